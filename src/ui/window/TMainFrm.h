#pragma once

#include "ui/window/MainLayout.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;

namespace pagora {

class TDocument;
class TFileFollow;
class THexGridView;
class THintWindow;
class TPageMap;
class TSplitterBar;
class TUsageBar;

// The main window: menus and actions, the controller chooser, the hex grid, the page map with
// its usage bars. Its handlers run the document flow on the document (TDocument), which owns
// the image, the chosen controller and the pages; whenever the document changes, the window
// hands every view what it shows from it.
class TMainFrm : public QWidget {
    Q_OBJECT
public:
    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override;

    // State of the window.
    QString FJumpAddress;
    // The open image, the chosen controller and its pages: the document.
    TDocument* FDocument = nullptr;
    // Follows the opened file and has the document read it again after a rebuild.
    TFileFollow* FFileFollow = nullptr;
    int FSavedHintHidePause = 0;
    int FSavedHintPause = 0;
    THintWindow* FHintWindow = nullptr;
    int FBlockSize = 25;
    std::uint8_t FArrangement = layout::kBelow;
    int FCellsPerRow = 0;

    // Controls.
    QMenuBar* ActionMainMenuBar1 = nullptr;
    QLabel* txt1 = nullptr;
    QComboBox* cbb_MC = nullptr;
    QLabel* txt2 = nullptr;
    THexGridView* VirtualStringTree1 = nullptr;
    TSplitterBar* spl1 = nullptr;
    QWidget* Panel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TPageMap* pb1 = nullptr;
    QWidget* pnlStatus = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    TUsageBar* PaintBox1 = nullptr;
    TUsageBar* pbPageStatus = nullptr;
    QLabel* lblMessage = nullptr;
    QMenu* PopupActionBar1 = nullptr;

    // Actions.
    QAction* FileOpen1 = nullptr;
    QAction* acClose = nullptr;
    QAction* acOption = nullptr;
    QAction* acGotoAdress = nullptr;
    QAction* acAbout = nullptr;

    // The grid's extent: its height with the page map below, its width with it on the right.
    int GridExtent() const { return gridExtent_; }
    void SetGridExtent(int extent);

    // A message in the status panel's line below the bars, which shows only while there is one
    // (the panel grows by that line); empty when none shows.
    void ShowStatusMessage(const QString& text);
    void ClearStatusMessage();
    QString StatusMessage() const;

    void ApplyArrangement();
    void SizePageMap();
    void FormResize();
    bool spl1CanResize(int newExtent);
    void spl1Moved();

    // The document flow: a file opened (read by TDocument::ReadHexFile), a controller chosen.
    void FileOpen1BeforeExecute(QFileDialog& dialog);
    void FileOpen1Accept(const QString& fileName);
    void cbb_MCChange();
    // Whether the "Fehler" box tells that the image does not fit: after a choice and an open it
    // does; after a rebuild that was too large already and still is, it keeps silent.
    enum class OverflowBox : std::uint8_t { Show, Silent };
    void cbb_MCChange(OverflowBox box);
    // The open dialog as the action shows it.
    std::unique_ptr<QFileDialog> CreateOpenDialog();
    // What the command line asks for: the file opened as if accepted in the open dialog (its
    // errors shown as there), then the controller chosen as in the chooser; either may be
    // empty. The controller's name has been checked against the catalogue already.
    Q_INVOKABLE void OpenFromCommandLine(const QString& file, const QString& controller);

    // Commands. The page map passes itself as sender to jump without a dialog.
    void acGotoAdressExecute(QObject* sender);
    void acOptionExecute();
    void acAboutExecute();
    void acCloseExecute();
    // A wheel turn no control under the pointer took goes to the focused control.
    void FormMouseWheel(QWheelEvent& wheel);
    void PopupActionBar1Popup();

    // Opens a dropped file as if it had been chosen in the open dialog: the first local file.
    void OpenDroppedUrls(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Q_SLOT void ApplyStoredOuterSize();
    void CreateControls();
    // The parts of CreateControls: the menu bar with the controller chooser, the grid with
    // the splitter, the page map in its scroll box, and the status panel with the bars.
    void CreateMenuRow();
    void CreateGrid();
    void CreatePageMap();
    void CreateStatusPanel();
    void CreateActions();
    void FormCreate();
    void FormClose();
    void LayoutControls();
    layout::Docking Docked() const;
    void FileOpen1Execute();
    QSize ScrollBoxClientSize() const;
    void EnableJump();
    // Hands every view what it shows of the document: the grid the store and the controller,
    // the page map and the bars the pages, whether the image fits, and whether there is
    // anything to draw (the image has lines and a controller is chosen).
    void ShowDocument();
    // Around the document's reading a rebuilt file again: where the user was in the grid and
    // the page map is kept, and the controller's layout is told as after a choice.
    void KeepPlace();
    void ReturnToPlace(bool wasTooLarge);
    void ShowFollowNote(const QString& note);

    // Where the user was before a rebuilt file was read again: the grid's top row, selected
    // row and focused column, the page map's scroll position.
    struct Place {
        int gridTop = 0;
        int selected = -1;
        int column = -1;
        int mapTop = 0;
    };
    Place place_;
    bool created_ = false; // FormCreate has run: layout rules may use FBlockSize
    int gridExtent_ = layout::kDesignedGridExtent;
    int pendingOuterWidth_ = 0; // stored outer size, applied once the frame is known
    int pendingOuterHeight_ = 0;
};

} // namespace pagora

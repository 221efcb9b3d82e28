#pragma once

#include "MainLayout.h"
#include "image/THexContainer.h"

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
class QTimer;

namespace pagora {

class TMikrocontroller;
class THexGridView;
class TFileWatch;
class THintWindow;
class TPageMap;
class TSplitterBar;
class TUsageBar;

// The main window: menus and actions, the controller chooser, the hex grid, the page map with
// its usage bars, and the document flow that runs when a file is opened or a controller chosen.
class TMainFrm : public QWidget {
    Q_OBJECT
public:
    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override;

    // State of the window.
    QString FJumpAddress;
    std::unique_ptr<THexContainer> FHexContainer;
    int FSavedHintHidePause = 0;
    int FSavedHintPause = 0;
    THintWindow* FHintWindow = nullptr;
    int FBlockSize = 25;
    std::uint8_t FArrangement = layout::kBelow;
    const TMikrocontroller* FController = nullptr;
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

    // The document flow.
    void FileOpen1BeforeExecute(QFileDialog& dialog);
    void FileOpen1Accept(const QString& fileName);
    // Reads the file into the store under the hourglass; raises the reader's errors.
    void ReadHexFile(const QString& fileName);
    void cbb_MCChange();
    // When the "Fehler" box tells that the image does not fit: after every layout, or only
    // when the image fitted before (a followed file that stays too large).
    enum class OverflowBox : std::uint8_t { Always, WhenNew };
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

    // Following the opened file: once a build has rewritten it and it has been quiet for a
    // moment, it is read again as an accepted open reads it, keeping the grid's and the page
    // map's positions. A read that fails, or a text that lacks its end-of-file record or ends
    // in a cut record, keeps the shown image. FReloadGiveUpMs after its last change, a file
    // still unreadable is reported once in the standard error box (naming the file and the
    // line), and one still unfinished is read as it is, which the status panel says.
    TFileWatch* FFileWatch = nullptr;
    int FReloadGiveUpMs = 2000;
    Q_SLOT void ReloadWatchedFile();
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
    void CreateFileWatch();
    void ReloadWatchedFile(bool takeUnfinished);
    void ReloadGiveUp();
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
    void RowsChanged();
    // Hands the page map and the usage bars whether there is anything to draw and the chosen
    // flash: the grid has rows and a controller is chosen.
    void HandOverShownState();

    QTimer* reloadGiveUp_ = nullptr; // runs from the last change of the watched file
    QString reloadError_;            // why the last reload failed; empty after one that read
    bool reloadErrorShown_ = false;
    bool reloadUnfinished_ = false; // the last reload found the file not yet finished
    // What the status panel's message line tells of the followed file.
    enum class StatusNote : std::uint8_t { None, FileMissing, Unfinished };
    StatusNote statusNote_ = StatusNote::None;
    bool created_ = false; // FormCreate has run: layout rules may use FBlockSize
    int gridExtent_ = layout::kDesignedGridExtent;
    int pendingOuterWidth_ = 0; // stored outer size, applied once the frame is known
    int pendingOuterHeight_ = 0;
};

} // namespace pagora

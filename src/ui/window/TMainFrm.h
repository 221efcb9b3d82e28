#pragma once

#include "image/ImageFile.h"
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
class TSymbolListFrm;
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
    // While an ELF file is open, a row above the bars: "RAM Benutzt:" and the RAM its program
    // uses against the controller's SRAM.
    QLabel* lblRam = nullptr;
    QLabel* lblRamUsed = nullptr;
    // The status panel's message line, its top row, shown while any of its texts is: what a
    // reload changed, the records with a wrong checksum, and the note on the followed file.
    QLabel* lblChanged = nullptr;
    QLabel* lblChecksum = nullptr;
    QLabel* lblMessage = nullptr;
    QMenu* PopupActionBar1 = nullptr;
    // The symbol list, made when first opened.
    TSymbolListFrm* FSymbolList = nullptr;

    // Actions.
    QAction* FileOpen1 = nullptr;
    QAction* acClose = nullptr;
    QAction* acOption = nullptr;
    QAction* acGotoAdress = nullptr;
    QAction* acAbout = nullptr;
    // "Symbole...": the symbol list; in the file menu only while an ELF file is open, enabled
    // when its image has symbols.
    QAction* acSymbols = nullptr;

    // The grid's extent: its height with the page map below, its width with it on the right.
    int GridExtent() const { return gridExtent_; }
    void SetGridExtent(int extent);

    // The note on the followed file in the status panel's message line, which shows only while
    // it or another of its texts is there (the panel grows upwards by that line, and the page
    // map's panel gives the room); empty when none shows.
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
    // Opens a file; of an ELF file, the image of that kind. A file that cannot be opened is
    // told in the error box, which names it, and changes nothing: then false.
    bool FileOpen1Accept(const QString& fileName, Memory kind = Memory::Flash);
    // Which image the open dialog's chosen filter opens: the EEPROM image for "Eeprom aus
    // ELF-Datei (*.elf)", the flash image (or a HEX file's one image) for every other.
    static Memory KindOfFilter(const QString& nameFilter);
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
    // Opens the symbol list, and brings it to the front when it is open.
    void acSymbolsExecute();
    // A symbol of the list chosen (its index among the document's symbols): the grid focuses
    // its first byte as go-to-address does, the page map outlines its pages.
    void ShowSymbol(std::size_t index);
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
    // Shows a text in a label of the status panel, or hides the label for an empty text, and
    // lays the panel out again.
    void SetStatusText(QLabel* label, const QString& text);
    // After the status panel's rows changed: the window laid out again, the page map sized
    // again when the panel's height changed. No control moves: the page map's panel (and with
    // the page map on the right, the grid) gives or takes the room.
    void StatusPanelChanged(int heightBefore);
    // Places the message line's texts, the RAM row and the bars in a panel of that width.
    void LayoutStatusPanel(int width);
    bool MessageLineShown() const;
    int StatusHeight() const;
    // The RAM row, the message line's texts of the document, the symbol list and its action.
    void ShowFileDetails();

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

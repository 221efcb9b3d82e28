#pragma once

#include "image/ImageFile.h"
#include "ui/grid/THexGridView.h"
#include "ui/window/MainLayout.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;

namespace pagora {

class TDocument;
class TMikrocontroller;
class TFileFollow;
class TFileWatch;
class TPageMapPane;
class TSplitterBar;
class TChooserTexts;
class TStatusPanel;
class TSymbolListFrm;
class TFusesFrm;
class TSearchFrm;

// The main window: the menu bar with its actions, the controller chooser and its texts in the
// row of the menu bar, the hex grid, the splitter, the page map's pane (TPageMapPane) and the
// status panel (TStatusPanel). Its handlers run the document flow on the document (TDocument),
// which owns the image, the chosen controller and the pages; whenever the document changes, the
// window hands every view what it shows from it. Every control carries its name as its
// objectName, which is how anything outside the window finds it.
class TMainFrm : public QWidget {
    Q_OBJECT
public:
    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override = default;

    // The open image, the chosen controller and its pages.
    const TDocument& Document() const { return *FDocument; }
    // Follows the opened file and has the document read it again after a rebuild.
    TFileFollow& FileFollow() const { return *FFileFollow; }
    // The side of a page square, and where the page map stands (layout::kRight, kBelow).
    int BlockSize() const { return FBlockSize; }
    std::uint8_t Arrangement() const { return FArrangement; }

    // The grid's extent: its height with the page map below, its width with it on the right.
    int GridExtent() const { return gridExtent_; }
    void SetGridExtent(int extent);
    // The status panel's note on the followed file; empty when none shows.
    QString StatusMessage() const;

    void FormResize();
    bool spl1CanResize(int newExtent);
    void spl1Moved();
    void SizePageMap();

    // The document flow: a file opened, a controller chosen.
    void FileOpen1BeforeExecute(QFileDialog& dialog);
    // Opens a file as an image of that memory, laid onto the controller's memory of that kind
    // (of a file of every memory, its image of that memory); while no controller is chosen, the
    // part the file names is chosen. A file that cannot be opened is told in the error box,
    // which names it, and changes nothing: then false.
    bool FileOpen1Accept(const QString& fileName, Memory kind = Memory::Flash);
    void cbb_MCChange();
    // The open dialog as the action shows it.
    std::unique_ptr<QFileDialog> CreateOpenDialog();
    // What the command line asks for: the file opened as if accepted in the open dialog (its
    // errors shown as there), then the controller chosen as in the chooser; either may be
    // empty. The controller's name has been checked against the catalogue already.
    Q_INVOKABLE void OpenFromCommandLine(const QString& file, const QString& controller);
    // Lays a boot loader's image over the open one, until the next explicit open, and follows
    // its file; a file that cannot be read is told in the error box, which names it, and
    // changes nothing: then false.
    bool LoadBootLoader(const QString& fileName);
    // Compares the open image with a second file (a read-back of the chip, any format) until
    // the next explicit open or "Vergleich beenden"; a file that cannot be read is told in the
    // error box, which names it, and changes nothing: then false.
    bool CompareWith(const QString& fileName);
    // Opens a dropped file as if it had been chosen in the open dialog: the first local file.
    void OpenDroppedUrls(const QList<QUrl>& urls);
    void PopupActionBar1Popup();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The controls and actions: the menu bar with the controller chooser, the grid with the
    // splitter, the page map's pane and the status panel.
    void CreateActions();
    void CreateMenuRow();
    void CreateGrid();
    void CreatePanes();
    void CreateChooser();
    void FormCreate();
    void FormClose();
    void ApplyArrangement();
    void LayoutControls();
    layout::Docking Docked() const;
    void FileOpen1Execute();
    void EnableJump();
    // Whether the "Fehler" box tells that the image does not fit: after a choice and an open it
    // does; after a rebuild that was too large already and still is, it keeps silent.
    enum class OverflowBox : std::uint8_t { Show, Silent };
    void cbb_MCChange(OverflowBox box);
    // Hands every view what it shows of the document: the grid the store and the controller,
    // the page map the pages, whether the image fits and what to outline, the status panel the
    // rest; the file's name, the symbol list and its action.
    void ShowDocument();
    // Around the document's reading a rebuilt file again: where the user was in the grid and
    // the page map is kept, and the controller's layout is told as after a choice.
    void KeepPlace();
    void ReturnToPlace(bool wasTooLarge);
    // Commands. The page map passes itself as sender to jump without a dialog.
    void acGotoAdressExecute(QObject* sender);
    void acOptionExecute();
    void acAboutExecute();
    void acCloseExecute();
    // Opens the symbol list, and brings it to the front when it is open.
    void acSymbolsExecute();
    // Opens the window of the fuses, the lock byte, the signature and the user row, and brings
    // it to the front when it is open.
    void acFusesExecute();
    // Shows the other image of a file of flash and EEPROM: the file opened again as that one.
    void ShowMemory(Memory memory);
    // "Bootbereich": fills the menu for the chosen controller (none; from the fuses, where the
    // file's set one; each size the part has), the choice checked.
    void FillBootMenu();
    // "Bootloader dazuladen...": the open dialog, then LoadBootLoader.
    void acBootLoaderExecute();
    void acCompareExecute();
    // The open dialog under a title, in the open file's folder: the file chosen, or nothing.
    QString AskForSecondFile(const QString& title);
    // The boot loader's file rewritten: read again; one that fails to read keeps the shown one.
    void ReloadBootLoader();
    // The compared file rewritten (the chip read back again): read again.
    void ReloadComparedFile();
    // "Bearbeiten": the selected bytes (or the focused one) to the clipboard, as hexadecimal
    // text or as a C array's elements.
    void CopyBytes(bool asCArray);
    // The search: its window, and a search forward or backward for its pattern from the
    // focused byte (past a run found there), the run found selected.
    void acFindExecute();
    void Find(bool backward);
    // The next (backward: previous) row a reload changed, focused and selected.
    void GoToChangedRow(bool backward);
    // A symbol of the list chosen (its index among the document's symbols): the grid focuses
    // its first byte as go-to-address does, the page map outlines its pages.
    void ShowSymbol(std::size_t index);
    // The status panel's line of the symbol the focused byte belongs to.
    void ShowFocusedSymbol(std::optional<std::uint32_t> address);
    // A wheel turn no control under the pointer took goes to the focused control.
    void FormMouseWheel(QWheelEvent& wheel);

    // State of the window.
    QString FJumpAddress;
    TDocument* FDocument = nullptr;
    TFileFollow* FFileFollow = nullptr;
    int FBlockSize = 25;
    std::uint8_t FArrangement = layout::kBelow;
    TSymbolListFrm* FSymbolList = nullptr; // made when first opened
    TFusesFrm* FFuses = nullptr;           // made when first opened

    // Controls and actions.
    QMenuBar* ActionMainMenuBar1 = nullptr;
    QComboBox* cbb_MC = nullptr;
    TChooserTexts* chooserTexts_ = nullptr; // txt1, txt2 and lblFileName
    THexGridView* VirtualStringTree1 = nullptr;
    TSplitterBar* spl1 = nullptr;
    TPageMapPane* Panel1 = nullptr;
    TStatusPanel* pnlStatus = nullptr;
    QMenu* PopupActionBar1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* acClose = nullptr;
    QAction* acOption = nullptr;
    QAction* acGotoAdress = nullptr;
    QAction* acAbout = nullptr;
    // "Symbole...": the symbol list; in the file menu only while an ELF file is open, enabled
    // when its image has symbols.
    QAction* acSymbols = nullptr;
    // "Fuses und Lock-Bits...": enabled while the file holds any of them.
    QAction* acFuses = nullptr;
    // "Speicher" with "Flash" and "EEPROM", shown while the file holds both images.
    QMenu* menuSpeicher = nullptr;
    QAction* acFlash = nullptr;
    QAction* acEeprom = nullptr;
    QActionGroup* memories_ = nullptr; // one of the two checked
    // "Bootbereich", its choices made anew for each controller, and "Bootloader dazuladen...".
    QMenu* menuBootbereich = nullptr;
    QActionGroup* bootChoices_ = nullptr;
    const TMikrocontroller* bootMenuFor_ = nullptr; // the controller its sizes are for
    QAction* acBootLoader = nullptr;
    QAction* acCompare = nullptr;
    QAction* acEndCompare = nullptr;
    // "Bearbeiten": copying, the search, the rows a reload changed, reading the file again.
    QAction* acCopy = nullptr;
    QAction* acCopyCArray = nullptr;
    QAction* acFind = nullptr;
    QAction* acFindNext = nullptr;
    QAction* acFindPrevious = nullptr;
    QAction* acNextChange = nullptr;
    QAction* acPreviousChange = nullptr;
    QAction* acReload = nullptr;
    TSearchFrm* FSearch = nullptr; // made when first opened
    bool searchPlaced_ = false;
    std::optional<std::vector<std::uint8_t>> searchValues_; // the image's bytes, while unchanged
    TFileWatch* bootLoaderWatch_ = nullptr;
    TFileWatch* compareWatch_ = nullptr;

    // Where the user was before a rebuilt file was read again: in the grid, and how far the
    // page map was scrolled.
    THexGridView::Place gridPlace_;
    int mapTop_ = 0;
    bool created_ = false; // FormCreate has run: layout rules may use FBlockSize
    int gridExtent_ = layout::kDesignedGridExtent;
};

} // namespace pagora

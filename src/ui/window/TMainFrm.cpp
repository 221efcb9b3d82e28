// The main window: controls, actions, docking, the resize and splitter limits and the geometry
// kept between runs; the handlers of the document flow (open, choose a controller, a dropped
// file, a rebuilt one) and the hand-over of the document to the views.
#include "ui/window/TMainFrm.h"

#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"
#include "image/HexToInt.h"
#include "pages/BootSection.h"
#include "pages/ByteSearch.h"
#include "pages/ChipReadings.h"
#include "settings/Settings.h"
#include "ui/common/Fonts.h"
#include "ui/common/Messages.h"
#include "ui/common/ToolWindow.h"
#include "ui/common/WheelForward.h"
#include "ui/dialogs/OpenDialog.h"
#include "ui/dialogs/TAboutDlg.h"
#include "ui/dialogs/TGotoAdressFrm.h"
#include "ui/dialogs/TOptionenFrm.h"
#include "ui/dialogs/TSearchFrm.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileFollow.h"
#include "ui/document/TFileWatch.h"
#include "ui/fuses/TFusesFrm.h"
#include "ui/grid/GotoAddress.h"
#include "ui/grid/THexGridModel.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/pagemap/TPageMapPane.h"
#include "ui/symbols/TSymbolListFrm.h"
#include "ui/window/ControllerChooser.h"
#include "ui/window/TChooserTexts.h"
#include "ui/window/TSplitterBar.h"
#include "ui/window/TStatusPanel.h"
#include "ui/window/WindowSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <vector>

namespace pagora {

namespace {

bool IsLocalFile(const QUrl& url) {
    return url.isLocalFile() && !url.toLocalFile().isEmpty();
}

// The chosen controller's sizes of the memory the image is laid onto, right of the chooser:
// "FlashSize: 32768, PageSize: 128", "EEPROMSize: 1024, PageSize: 4", "ATtiny28: kein EEPROM";
// empty while none is chosen.
QString SizesText(const TDocument& document) {
    const TMikrocontroller* controller = document.Controller();
    if (controller == nullptr) {
        return {};
    }
    if (document.Kind() == Memory::Eeprom) {
        if (controller->EEPROMSize() < 0) {
            return QStringLiteral("%1: kein EEPROM")
                .arg(QString::fromStdString(controller->ControllerName()));
        }
        return QStringLiteral("EEPROMSize: %1, PageSize: %2")
            .arg(static_cast<qint64>(controller->EEPROMSize()) + 1)
            .arg(controller->EEPROMPageSize());
    }
    return QStringLiteral("FlashSize: %1, PageSize: %2")
        .arg(static_cast<qint64>(controller->FlashSize()) + 1)
        .arg(controller->FlashPageSize());
}

} // namespace

TMainFrm::TMainFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(ApplicationTitle());
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    CreateActions();
    CreateMenuRow();
    CreateGrid();
    CreatePanes();
    CreateChooser();
    FormCreate();
}

void TMainFrm::CreateActions() {
    // An action named after its control, its handler run guarded: an exception it raises is
    // shown in the standard error box.
    const auto action = [this](const char* name, const QString& caption,
                               const QList<QKeySequence>& shortcuts, auto handler) {
        auto* made = new QAction(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setShortcuts(shortcuts);
        connect(made, &QAction::triggered, this, [this, handler] { RunGuarded(this, handler); });
        return made;
    };
    FileOpen1 = action("FileOpen1", QStringLiteral("Ö&ffnen..."), {Qt::CTRL | Qt::Key_O},
                       [this] { FileOpen1Execute(); });
    FileOpen1->setToolTip(QStringLiteral("Öffnen"));
    FileOpen1->setStatusTip(QStringLiteral("Vorhandene Datei öffnen"));
    acClose = action("acClose", QStringLiteral("&Beenden"), {Qt::ALT | Qt::Key_F4},
                     [this] { acCloseExecute(); });
    acOption = action("acOption", QStringLiteral("&Optionen"), {}, [this] { acOptionExecute(); });
    acGotoAdress = action("acGotoAdress", QStringLiteral("Springe an Adresse"),
                          {Qt::ALT | Qt::Key_G, Qt::CTRL | Qt::Key_F},
                          [this] { acGotoAdressExecute(acGotoAdress); });
    addAction(acGotoAdress); // reached by its shortcuts and the context menu only
    acSymbols =
        action("acSymbols", QStringLiteral("&Symbole..."), {}, [this] { acSymbolsExecute(); });
    acSymbols->setStatusTip(QStringLiteral("Funktionen und Objekte der ELF-Datei"));
    acSymbols->setVisible(false); // while no ELF file is open
    acSymbols->setEnabled(false);
    acFuses = action("acFuses", QStringLiteral("Fuses und &Lock-Bits..."), {},
                     [this] { acFusesExecute(); });
    acFuses->setStatusTip(QStringLiteral("Fuses, Lock-Bits und Signatur der Datei"));
    acFuses->setEnabled(false); // while the file holds none of them
    // "Speicher": which of the images of a file of flash and EEPROM is shown.
    acFlash =
        action("acFlash", QStringLiteral("&Flash"), {}, [this] { ShowMemory(Memory::Flash); });
    acEeprom =
        action("acEeprom", QStringLiteral("&EEPROM"), {}, [this] { ShowMemory(Memory::Eeprom); });
    memories_ = new QActionGroup(this);
    for (QAction* memory : {acFlash, acEeprom}) {
        memory->setCheckable(true);
        memories_->addAction(memory);
    }
    acBootLoader = action("acBootLoader", QStringLiteral("Bootloader &dazuladen..."), {},
                          [this] { acBootLoaderExecute(); });
    acBootLoader->setStatusTip(
        QStringLiteral("Das Abbild eines Bootloaders über das offene legen"));
    acBootLoader->setEnabled(false); // while no file is open
    acCompare = action("acCompare", QStringLiteral("&Vergleichen mit..."), {},
                       [this] { acCompareExecute(); });
    acCompare->setStatusTip(QStringLiteral(
        "Das offene Abbild mit einer anderen Datei vergleichen, etwa dem aus dem Chip gelesenen"));
    acCompare->setEnabled(false); // while no file is open
    acEndCompare = action("acEndCompare", QStringLiteral("Vergleich be&enden"), {},
                          [this] { FDocument->EndComparison(); });
    acEndCompare->setEnabled(false); // while nothing is compared
    acCopy = action("acCopy", QStringLiteral("&Kopieren"), {QKeySequence::Copy},
                    [this] { CopyBytes(false); });
    acCopyCArray = action("acCopyCArray", QStringLiteral("Als &C-Array kopieren"),
                          {Qt::CTRL | Qt::SHIFT | Qt::Key_C}, [this] { CopyBytes(true); });
    acFind = action("acFind", QStringLiteral("&Suchen..."), {Qt::CTRL | Qt::SHIFT | Qt::Key_F},
                    [this] { acFindExecute(); });
    acFindNext = action("acFindNext", QStringLiteral("&Weitersuchen"), {Qt::Key_F3},
                        [this] { Find(false); });
    acFindPrevious = action("acFindPrevious", QStringLiteral("&Rückwärts suchen"),
                            {Qt::SHIFT | Qt::Key_F3}, [this] { Find(true); });
    acNextChange = action("acNextChange", QStringLiteral("&Nächste Änderung"), {Qt::Key_F8},
                          [this] { GoToChangedRow(false); });
    acPreviousChange = action("acPreviousChange", QStringLiteral("&Vorige Änderung"),
                              {Qt::SHIFT | Qt::Key_F8}, [this] { GoToChangedRow(true); });
    acReload = action("acReload", QStringLiteral("Datei neu &lesen"), {Qt::Key_F5},
                      [this] { FFileFollow->ReloadWatchedFile(); });
    acAbout = action("acAbout", QStringLiteral("Ü&ber..."), {}, [this] { acAboutExecute(); });
}

void TMainFrm::CreateMenuRow() {
    LoadFonts(); // Tahoma is known before any text is measured in it
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setMinimumSize(300, 300);

    ActionMainMenuBar1 = new QMenuBar(this);
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    ActionMainMenuBar1->setNativeMenuBar(false);
    ActionMainMenuBar1->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    ActionMainMenuBar1->setStyleSheet(
        QStringLiteral("QMenuBar::item:selected { background: white; color: black; }"));
    QMenu* file = ActionMainMenuBar1->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("menuDatei"));
    file->addAction(FileOpen1);
    menuSpeicher = file->addMenu(QStringLiteral("S&peicher"));
    menuSpeicher->setObjectName(QStringLiteral("menuSpeicher"));
    menuSpeicher->addAction(acFlash);
    menuSpeicher->addAction(acEeprom);
    menuSpeicher->menuAction()->setVisible(false); // while the file holds one image
    file->addAction(acSymbols);
    file->addAction(acFuses);
    menuBootbereich = file->addMenu(QStringLiteral("Boot&bereich"));
    menuBootbereich->setObjectName(QStringLiteral("menuBootbereich"));
    bootChoices_ = new QActionGroup(this);
    file->addAction(acBootLoader);
    file->addAction(acCompare);
    file->addAction(acEndCompare);
    file->addSeparator();
    file->addAction(acClose);
    QMenu* edit = ActionMainMenuBar1->addMenu(QStringLiteral("B&earbeiten"));
    edit->setObjectName(QStringLiteral("menuBearbeiten"));
    edit->addAction(acCopy);
    edit->addAction(acCopyCArray);
    edit->addSeparator();
    edit->addAction(acFind);
    edit->addAction(acFindNext);
    edit->addAction(acFindPrevious);
    edit->addSeparator();
    edit->addAction(acNextChange);
    edit->addAction(acPreviousChange);
    edit->addAction(acReload);
    ActionMainMenuBar1->addAction(acOption);
    ActionMainMenuBar1->addAction(acAbout);
}

void TMainFrm::CreateChooser() {
    // The chooser and its texts stand in the row of the menu bar, right of the menus, and
    // over the controls made before them.
    chooserTexts_ = new TChooserTexts(*this);
    cbb_MC = new QComboBox(this);
    cbb_MC->setObjectName(QStringLiteral("cbb_MC"));
    cbb_MC->setEditable(false);
    cbb_MC->setAccessibleName(QStringLiteral("Controller"));
    // The text before it names it for a screen reader too.
    findChild<QLabel*>(QStringLiteral("txt1"))->setBuddy(cbb_MC);
    cbb_MC->setGeometry(324, 2, 145, 21);
    connect(cbb_MC, &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded(this, [this] { cbb_MCChange(); }); });
}

void TMainFrm::CreateGrid() {
    PopupActionBar1 = new QMenu(this);
    PopupActionBar1->setObjectName(QStringLiteral("PopupActionBar1"));
    PopupActionBar1->addAction(acGotoAdress);
    PopupActionBar1->addAction(acCopy);
    PopupActionBar1->addAction(acCopyCArray);
    connect(PopupActionBar1, &QMenu::aboutToShow, this, [this] { PopupActionBar1Popup(); });

    VirtualStringTree1 = new THexGridView(this);
    VirtualStringTree1->setObjectName(QStringLiteral("VirtualStringTree1"));
    VirtualStringTree1->SetContextMenu(PopupActionBar1);
    VirtualStringTree1->setAccessibleName(QStringLiteral("Speicherabbild"));
    EnableJump();

    connect(VirtualStringTree1, &THexGridView::FocusedAddressChanged, this,
            [this](std::optional<std::uint32_t> address) { ShowFocusedSymbol(address); });

    spl1 = new TSplitterBar(this);
    spl1->setObjectName(QStringLiteral("spl1"));
    spl1->SetExtentSource([this] { return gridExtent_; });
    connect(spl1, &TSplitterBar::Proposed, this, [this](int n) {
        if (spl1CanResize(n)) {
            SetGridExtent(n);
        }
    });
    connect(spl1, &TSplitterBar::Moved, this,
            [this] { RunGuarded(this, [this] { spl1Moved(); }); });
}

void TMainFrm::CreatePanes() {
    Panel1 = new TPageMapPane(this);
    TPageMap& map = Panel1->Map();
    map.SetContextMenu(PopupActionBar1);
    connect(&map, &TPageMap::jumpAddressChanged, this,
            [this](const QString& address) { FJumpAddress = address; });
    connect(&map, &TPageMap::focusPageChanged, this,
            [this](const QString& text) { pnlStatus->SetPageNote(text); });
    connect(&map, &TPageMap::jumpRequested, this,
            [this] { RunGuarded(this, [this] { acGotoAdressExecute(&Panel1->Map()); }); });

    // The status panel grows or shrinks at its top, and the page map's pane (beside the page
    // map, the grid too) gives or takes the difference: every control keeps its place.
    pnlStatus = new TStatusPanel(this);
    connect(pnlStatus, &TStatusPanel::HeightChanged, this, [this] {
        LayoutControls();
        SizePageMap();
    });
}

void TMainFrm::FormCreate() {
    RunGuarded(this, [this] {
        TOptionenFrm::RegisterProgramPath(QCoreApplication::applicationFilePath().toStdString());
    });
    // The empty document, without a controller; the views show it from now on.
    FDocument = new TDocument(this);
    connect(FDocument, &TDocument::Changed, this, [this] { ShowDocument(); });
    ShowDocument();
    FFileFollow = new TFileFollow(*FDocument, this);
    connect(FFileFollow, &TFileFollow::AboutToReload, this, [this] { KeepPlace(); });
    connect(FFileFollow, &TFileFollow::Reloaded, this,
            [this](bool wasTooLarge) { ReturnToPlace(wasTooLarge); });
    connect(FFileFollow, &TFileFollow::NoteChanged, pnlStatus, &TStatusPanel::SetFollowNote);
    connect(FFileFollow, &TFileFollow::ReloadFailed, this,
            [this](const QString& message) { ShowErrorBox(this, message); });

    FillControllerChooser(*cbb_MC, ControllerList());

    FBlockSize = layout::BlockSizeFromText(QString::fromStdString(TOptionenFrm::ReadBlockSize()));
    FArrangement = TOptionenFrm::ReadArrangement();
    ApplyArrangement();

    RestoreStoredSize(*this, {layout::kClientWidth, layout::kClientHeight});
    if (const std::int32_t extent = StoredGridExtent(FArrangement); extent != NoValue) {
        gridExtent_ = extent;
    }
    created_ = true;
    LayoutControls();
}

void TMainFrm::SetGridExtent(int extent) {
    gridExtent_ = std::max(extent, 0);
    LayoutControls();
}

layout::Docking TMainFrm::Docked() const {
    return layout::Dock(width(), height(), FArrangement, gridExtent_, pnlStatus->RowsHeight());
}

QString TMainFrm::StatusMessage() const {
    return pnlStatus->FollowNote();
}

void TMainFrm::LayoutControls() {
    const layout::Docking d = Docked();
    ActionMainMenuBar1->setGeometry(d.menuBar);
    VirtualStringTree1->setGeometry(d.grid);
    spl1->setGeometry(d.splitter);
    Panel1->setGeometry(d.panel);
    Panel1->Place();
    pnlStatus->setGeometry(d.status);
    chooserTexts_->Layout(width());
}

void TMainFrm::ApplyArrangement() {
    if (FArrangement != layout::kRight && FArrangement != layout::kBelow) {
        return;
    }
    spl1->SetVertical(FArrangement == layout::kBelow);
    LayoutControls();
}

void TMainFrm::SizePageMap() {
    if (!created_) {
        return; // a size notification while the window is still being built
    }
    Panel1->SizePageMap(FDocument->PageList().Count(), FBlockSize);
}

void TMainFrm::FormResize() {
    if (!created_) {
        return;
    }
    const int arrangement = TOptionenFrm::ReadArrangement();
    const layout::Docking d = Docked();
    SetGridExtent(layout::ResizeLimitedExtent(d, width(), arrangement, gridExtent_));
    SizePageMap();
}

bool TMainFrm::spl1CanResize(int newExtent) {
    const layout::Docking d = Docked();
    return layout::SplitterAccepts(newExtent, d.status.top(), width(),
                                   TOptionenFrm::ReadArrangement());
}

void TMainFrm::spl1Moved() {
    SizePageMap();
}

void TMainFrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!created_) {
        return;
    }
    LayoutControls();
    RunGuarded(this, [this] { FormResize(); });
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept(); // closing cannot be cancelled
}

void TMainFrm::FormClose() {
    const QSize outer = frameGeometry().size();
    RunGuarded(this, [&] { StoreGeometry(outer, FArrangement, gridExtent_); });
    Panel1->Map().HideHint();
    if (FSymbolList != nullptr) {
        FSymbolList->hide();
    }
    if (FFuses != nullptr) {
        FFuses->hide();
    }
}

void TMainFrm::wheelEvent(QWheelEvent* event) {
    FormMouseWheel(*event);
}

void TMainFrm::FormMouseWheel(QWheelEvent& wheel) {
    // A wheel turn that no control under the pointer took (over the status panel, the menu
    // bar, a label, the splitter) goes to the focused control, which scrolls itself.
    QWidget* focused = focusWidget();
    if (focused == nullptr || focused == this) {
        QWidget::wheelEvent(&wheel);
        return;
    }
    wheel.setAccepted(ForwardWheel(wheel, focused));
}

void TMainFrm::PopupActionBar1Popup() {
    EnableJump();
}

void TMainFrm::ShowDocument() {
    const TDocument& document = *FDocument;
    THexGridModel& grid = VirtualStringTree1->Model();
    grid.SetMemoryEnd(document.MemoryEnd());
    grid.SetStore(&document.HexContainer());
    VirtualStringTree1->SetChanges(&document.Changes()); // the rows a reload changed, marked
    VirtualStringTree1->SetDifferences(&document.Differences()); // and the compared file's
    Panel1->ShowDocument(document);
    pnlStatus->ShowDocument(document);
    chooserTexts_->SetFile(document.FileName());
    chooserTexts_->SetSizes(SizesText(document));
    chooserTexts_->Layout(width());
    // Which image is shown, where the file holds both.
    menuSpeicher->menuAction()->setVisible(document.HoldsBothMemories());
    (document.Kind() == Memory::Eeprom ? acEeprom : acFlash)->setChecked(true);
    // The fuses, the lock byte, the signature and the user row, named for the controller.
    acFuses->setEnabled(!document.Chip().Empty());
    if (FFuses != nullptr) {
        FFuses->SetChip(document.Chip(), document.Controller());
    }
    // The boot section's choices, and the boot loader laid over the image.
    FillBootMenu();
    acBootLoader->setEnabled(!document.FileName().isEmpty() && document.Kind() == Memory::Flash);
    VirtualStringTree1->SetBootLoader(document.BootLoader() ? &*document.BootLoader() : nullptr);
    if (bootLoaderWatch_ != nullptr && bootLoaderWatch_->Path() != document.BootLoaderFile()) {
        bootLoaderWatch_->Watch(document.BootLoaderFile());
    }
    // The compared file is followed while the comparison lasts.
    if (compareWatch_ != nullptr && compareWatch_->Path() != document.ComparedFile()) {
        compareWatch_->Watch(document.ComparedFile());
    }
    // The symbol list, and its entry in the file menu while an ELF file is open.
    acSymbols->setVisible(document.IsElf());
    acSymbols->setEnabled(!document.ListedSymbols().empty());
    if (FSymbolList != nullptr) {
        FSymbolList->SetSymbols(&document.ListedSymbols());
    }
    // The jump and its shortcuts work exactly while the grid has rows; copying and searching
    // too, the search over the image's bytes as they are now.
    EnableJump();
    searchValues_.reset();
    const bool rows = VirtualStringTree1->RowCount() > 0;
    for (QAction* needsRows : {acCopy, acCopyCArray, acFind, acFindNext, acFindPrevious}) {
        needsRows->setEnabled(rows);
    }
    // F8 walks the differences from a compared file, else the rows a reload changed.
    const bool walk = !document.Changes().Empty() || !document.Differences().Empty();
    acNextChange->setEnabled(walk);
    acPreviousChange->setEnabled(walk);
    const bool differences = !document.Differences().Empty();
    acNextChange->setText(differences ? QStringLiteral("&Nächster Unterschied")
                                      : QStringLiteral("&Nächste Änderung"));
    acPreviousChange->setText(differences ? QStringLiteral("&Voriger Unterschied")
                                          : QStringLiteral("&Vorige Änderung"));
    acCompare->setEnabled(!document.FileName().isEmpty());
    acEndCompare->setEnabled(document.Comparing());
    acReload->setEnabled(!document.FileName().isEmpty());
}

void TMainFrm::acSymbolsExecute() {
    if (FSymbolList == nullptr) {
        FSymbolList = new TSymbolListFrm(this);
        connect(FSymbolList, &TSymbolListFrm::SymbolChosen, this, [this](std::size_t index) {
            RunGuarded(this, [this, index] { ShowSymbol(index); });
        });
        FSymbolList->SetSymbols(&FDocument->ListedSymbols());
    }
    FSymbolList->ShowBeside(*this);
}

void TMainFrm::acFusesExecute() {
    if (FFuses == nullptr) {
        FFuses = new TFusesFrm(this);
        FFuses->SetChip(FDocument->Chip(), FDocument->Controller());
    }
    FFuses->ShowBeside(*this);
}

void TMainFrm::ShowMemory(Memory memory) {
    if (memory != FDocument->Kind() && !FDocument->FileName().isEmpty()) {
        FileOpen1Accept(FDocument->FileName(), memory);
    }
    // A file that failed to open again leaves the image shown, and its mark.
    (FDocument->Kind() == Memory::Eeprom ? acEeprom : acFlash)->setChecked(true);
}

void TMainFrm::FillBootMenu() {
    const TMikrocontroller* controller = FDocument->Controller();
    const bool flash = FDocument->Kind() == Memory::Flash;
    menuBootbereich->setEnabled(controller != nullptr && flash &&
                                !BootSizesOf(*controller).empty());
    // The choices are made anew for another controller; an action is never deleted while its
    // own trigger runs.
    if (bootMenuFor_ != controller || menuBootbereich->isEmpty()) {
        bootMenuFor_ = controller;
        for (QAction* old : menuBootbereich->actions()) {
            menuBootbereich->removeAction(old);
            bootChoices_->removeAction(old);
            old->deleteLater();
        }
        const auto choice = [this](const QString& text, TDocument::BootChoice which,
                                   std::uint32_t bytes) {
            auto* made = new QAction(text, menuBootbereich);
            made->setCheckable(true);
            made->setData(static_cast<int>(bytes));
            made->setProperty("choice", static_cast<int>(which));
            menuBootbereich->addAction(made);
            bootChoices_->addAction(made);
            connect(made, &QAction::triggered, this, [this, which, bytes] {
                RunGuarded(this, [&] { FDocument->ChooseBoot(which, bytes); });
            });
        };
        choice(QStringLiteral("Aus den Fuses"), TDocument::BootChoice::Fuses, 0);
        choice(QStringLiteral("Keiner"), TDocument::BootChoice::None, 0);
        if (controller != nullptr) {
            menuBootbereich->addSeparator();
            for (const std::uint32_t size : BootSizesOf(*controller)) {
                choice(QString::fromStdString(BootSizeText(size, *controller)),
                       TDocument::BootChoice::Size, size);
            }
        }
    }
    // The choice checked; "Aus den Fuses" open while the file's fuses set a boot section, or
    // while it is the choice.
    for (QAction* action : bootChoices_->actions()) {
        const auto which = static_cast<TDocument::BootChoice>(action->property("choice").toInt());
        action->setChecked(
            FDocument->Boot() == which &&
            (which != TDocument::BootChoice::Size ||
             FDocument->BootBytes() == static_cast<std::uint32_t>(action->data().toInt())));
        if (which == TDocument::BootChoice::Fuses) {
            action->setEnabled(FDocument->FusesSetBoot() ||
                               FDocument->Boot() == TDocument::BootChoice::Fuses);
        }
    }
}

QString TMainFrm::AskForSecondFile(const QString& title) {
    std::unique_ptr<QFileDialog> dialog = CreateOpenDialog();
    dialog->setWindowTitle(title);
    dialog->setDirectory(QFileInfo(FDocument->FileName()).absolutePath());
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        return dialog->selectedFiles().first();
    }
    return {};
}

void TMainFrm::acCompareExecute() {
    if (const QString file = AskForSecondFile(QStringLiteral("Vergleichen mit ..."));
        !file.isEmpty()) {
        CompareWith(file);
    }
}

bool TMainFrm::CompareWith(const QString& fileName) {
    try {
        FDocument->CompareWith(fileName);
    } catch (const std::exception& error) {
        ShowOpenErrorBox(this, fileName, error);
        return false;
    }
    if (compareWatch_ == nullptr) {
        compareWatch_ = new TFileWatch(this);
        compareWatch_->setObjectName(QStringLiteral("compareWatch"));
        connect(compareWatch_, &TFileWatch::Settled, this,
                [this] { RunGuarded(this, [this] { ReloadComparedFile(); }); });
    }
    compareWatch_->Watch(fileName);
    return true;
}

void TMainFrm::ReloadComparedFile() {
    if (QApplication::activeModalWidget() == nullptr) { // a dialog open: the next change reads it
        FDocument->ReadComparedAgain();
    }
}

void TMainFrm::acBootLoaderExecute() {
    if (const QString file = AskForSecondFile(QStringLiteral("Bootloader dazuladen ..."));
        !file.isEmpty()) {
        LoadBootLoader(file);
    }
}

bool TMainFrm::LoadBootLoader(const QString& fileName) {
    try {
        FDocument->ReadBootLoader(fileName);
    } catch (const std::exception& error) {
        ShowOpenErrorBox(this, fileName, error);
        return false;
    }
    if (bootLoaderWatch_ == nullptr) {
        bootLoaderWatch_ = new TFileWatch(this);
        connect(bootLoaderWatch_, &TFileWatch::Settled, this,
                [this] { RunGuarded(this, [this] { ReloadBootLoader(); }); });
    }
    bootLoaderWatch_->Watch(fileName);
    return true;
}

void TMainFrm::ReloadBootLoader() {
    const QString file = FDocument->BootLoaderFile();
    if (file.isEmpty() || QApplication::activeModalWidget() != nullptr) {
        return; // no boot loader any more, or a dialog open: the next change reads it
    }
    try {
        FDocument->ReadBootLoader(file);
    } catch (const std::exception&) {
        // Half written, or broken: the boot loader shown stays until the file reads again.
    }
}

void TMainFrm::CopyBytes(bool asCArray) {
    std::optional<TByteRange> range = VirtualStringTree1->ByteSelection();
    if (!range) {
        const std::optional<std::uint32_t> focused = VirtualStringTree1->FocusedAddress();
        if (!focused) {
            return; // nothing to copy
        }
        range = TByteRange{*focused, *focused};
    }
    const THexContainer& store = FDocument->HexContainer();
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(asCArray ? CArrayText(store, range->First, range->Last)
                                        : HexBytesText(store, range->First, range->Last)));
}

void TMainFrm::acFindExecute() {
    if (FSearch == nullptr) {
        FSearch = new TSearchFrm(this);
        connect(FSearch, &TSearchFrm::SearchRequested, this,
                [this](bool backward) { RunGuarded(this, [&] { Find(backward); }); });
        ShowBeside(*FSearch, *this, searchPlaced_);
    }
    FSearch->ShowInFront();
}

void TMainFrm::Find(bool backward) {
    if (FSearch == nullptr) {
        acFindExecute(); // nothing to find yet: the window to type it in
        return;
    }
    const std::optional<std::vector<std::uint8_t>> pattern = FSearch->Pattern();
    if (!pattern) {
        return; // the window says why
    }
    if (!searchValues_) {
        searchValues_ = ImageValues(FDocument->HexContainer());
    }
    // From the focused byte; past a run selected there, so that the search moves on.
    const std::optional<TByteRange> selected = VirtualStringTree1->ByteSelection();
    std::uint32_t from = VirtualStringTree1->FocusedAddress().value_or(0);
    if (selected && !backward) {
        from = selected->First + 1;
    } else if (selected) {
        from = selected->First;
    }
    const std::optional<std::uint32_t> found = FindBytes(*searchValues_, *pattern, from, backward);
    if (!found) {
        FSearch->SetResult(QStringLiteral("Nicht gefunden"));
        return;
    }
    FSearch->SetResult(
        QStringLiteral("Gefunden bei %1").arg(QString::fromStdString(ToHex(*found, 6))));
    VirtualStringTree1->SelectBytes(*found,
                                    *found + static_cast<std::uint32_t>(pattern->size()) - 1);
}

void TMainFrm::GoToChangedRow(bool backward) {
    if (!FDocument->Differences().Empty()) {
        // The next run of bytes that differ from the compared file, selected.
        const std::optional<TByteRange> next =
            FDocument->Differences().NextRange(VirtualStringTree1->FocusedAddress(), backward);
        const auto bytes = static_cast<std::uint64_t>(VirtualStringTree1->RowCount()) * 16;
        if (next && next->First < bytes) {
            VirtualStringTree1->SelectBytes(
                next->First,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(next->Last, bytes - 1)));
        }
        return;
    }
    const std::optional<std::uint32_t> focused = VirtualStringTree1->FocusedAddress();
    const int selected = VirtualStringTree1->SelectedRow();
    // From the focused row; before any, from before the first row (backward: past the last).
    std::uint32_t row = 0;
    if (focused) {
        row = *focused / 16;
    } else if (selected >= 0) {
        row = static_cast<std::uint32_t>(selected);
    } else if (!backward) {
        row = std::numeric_limits<std::uint32_t>::max();
    }
    const std::optional<std::uint32_t> next = FDocument->Changes().NextRow(row, backward);
    if (!next || static_cast<int>(*next) >= VirtualStringTree1->RowCount()) {
        return;
    }
    VirtualStringTree1->ClearByteSelection();
    VirtualStringTree1->FocusRow(static_cast<int>(*next));
    VirtualStringTree1->SelectRow(static_cast<int>(*next));
    VirtualStringTree1->ScrollToCentre(static_cast<int>(*next));
}

void TMainFrm::ShowSymbol(std::size_t index) {
    const std::vector<TImageSymbol>& symbols = FDocument->ListedSymbols();
    if (index >= symbols.size() || !symbols[index].InImage) {
        return; // an object only in RAM has no byte in the grid
    }
    const TImageSymbol& symbol = symbols[index];
    GotoAddress(*VirtualStringTree1, symbol.Address, this);
    // Its whole range selected, so that Ctrl+C copies it.
    if (symbol.Size > 0 && static_cast<std::uint64_t>(symbol.Address) + symbol.Size <=
                               static_cast<std::uint64_t>(VirtualStringTree1->RowCount()) * 16) {
        VirtualStringTree1->SelectBytes(symbol.Address, symbol.Address + symbol.Size - 1);
    }
    Panel1->ShowSymbol(*FDocument, symbol);
}

void TMainFrm::ShowFocusedSymbol(std::optional<std::uint32_t> address) {
    // The function or object the focused byte belongs to, of an ELF file's image.
    QString text;
    if (FDocument->IsElf() && address) {
        text = QStringLiteral("Symbol: keines");
        for (const TImageSymbol& symbol : FDocument->Symbols()) {
            if (*address >= symbol.Address && *address - symbol.Address < symbol.Size) {
                const std::uint32_t offset = *address - symbol.Address;
                text = QStringLiteral("Symbol: %1").arg(QString::fromStdString(symbol.Name));
                if (offset > 0) {
                    text += QStringLiteral(" + 0x") + QString::number(offset, 16).toUpper();
                }
                break;
            }
        }
    }
    pnlStatus->SetSymbolNote(text);
}

void TMainFrm::EnableJump() {
    acGotoAdress->setEnabled(VirtualStringTree1->RowCount() > 0);
}

void TMainFrm::acGotoAdressExecute(QObject* sender) {
    const QString text =
        sender == &Panel1->Map() ? FJumpAddress : TGotoAdressFrm::AskAddress(FJumpAddress, this);
    FJumpAddress.clear();
    if (text == QStringLiteral("-1")) {
        return;
    }
    GotoAddress(*VirtualStringTree1, text, this);
}

void TMainFrm::acOptionExecute() {
    TOptionenFrm::ShowOptions(this);
    FBlockSize = layout::BlockSizeFromText(QString::fromStdString(TOptionenFrm::ReadBlockSize()));
    FArrangement = TOptionenFrm::ReadArrangement();
    ApplyArrangement();
    FormResize();
    SizePageMap();
}

void TMainFrm::acCloseExecute() {
    close();
}

void TMainFrm::acAboutExecute() {
    TAboutDlg::ShowAbout(this);
}

std::unique_ptr<QFileDialog> TMainFrm::CreateOpenDialog() {
    return MakeOpenDialog(this);
}

void TMainFrm::FileOpen1BeforeExecute(QFileDialog& dialog) {
    dialog.setDirectory(QCoreApplication::applicationDirPath());
}

void TMainFrm::FileOpen1Execute() {
    std::unique_ptr<QFileDialog> dialog = CreateOpenDialog();
    FileOpen1BeforeExecute(*dialog);
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        const QString file = dialog->selectedFiles().first();
        FileOpen1Accept(file, MemoryOfFilter(dialog->selectedNameFilter(), file));
    }
}

bool TMainFrm::FileOpen1Accept(const QString& fileName, Memory kind) {
    // A file that fails to read leaves the document, and so every view, as it was; its box
    // names the file.
    try {
        FDocument->ReadHexFile(fileName, kind);
    } catch (const std::exception& error) {
        ShowOpenErrorBox(this, fileName, error);
        return false;
    }
    // From now on a rebuilt file is read again; the watch on the file before ends, and so
    // does all it had to say.
    FFileFollow->Follow(fileName);
    // While no controller is chosen, the part the file names is chosen as if by the user.
    if (cbb_MC->currentIndex() < 0) {
        if (const TMikrocontroller* part =
                PartOfFile(FDocument->Layout().File(), ControllerList())) {
            const QSignalBlocker quiet(cbb_MC);
            cbb_MC->setCurrentIndex(
                cbb_MC->findText(QString::fromStdString(part->ControllerName()), Qt::MatchExactly));
        }
    }
    cbb_MCChange();
    // Another file starts at its first row, with the grid's left edge in view.
    VirtualStringTree1->ShowFromStart();
    return true;
}

void TMainFrm::OpenFromCommandLine(const QString& file, const QString& controller) {
    // The controller named is chosen before the file opens, so that the part the file names
    // never takes its place; the file's open lays the image onto it.
    const int index = controller.isEmpty() ? -1 : cbb_MC->findText(controller, Qt::MatchExactly);
    if (index >= 0) {
        const QSignalBlocker quiet(cbb_MC);
        cbb_MC->setCurrentIndex(index);
    }
    bool opened = false;
    if (!file.isEmpty()) {
        RunGuarded(this, [&] {
            opened = FileOpen1Accept(QFileInfo(file).absoluteFilePath(), MemoryOfName(file));
        });
    }
    if (!opened && index >= 0) {
        RunGuarded(this, [this] { cbb_MCChange(); });
    }
}

void TMainFrm::cbb_MCChange() {
    cbb_MCChange(OverflowBox::Show);
}

void TMainFrm::cbb_MCChange(OverflowBox box) {
    const QString name = cbb_MC->currentIndex() >= 0 ? cbb_MC->currentText() : QString();
    FDocument->ChooseController(ControllerList().FindByName(name.toStdString()));
    if (FDocument->Controller() != nullptr) {
        SizePageMap(); // the page map's row measure and height for the new pages
        if (FDocument->DataDoesNotFit() && box == OverflowBox::Show) {
            // The map and the bars turn red before the message says why, so the window never
            // shows the last image's picture behind it: the window paints now, outside any
            // paint event, before the box shows.
            repaint();
            ShowDoesNotFitBox(this);
        }
    }
    if (VirtualStringTree1->isEnabled() && VirtualStringTree1->isVisible()) {
        VirtualStringTree1->setFocus();
    }
}

void TMainFrm::KeepPlace() {
    gridPlace_ = VirtualStringTree1->CurrentPlace();
    mapTop_ = Panel1->ScrollPosition();
}

void TMainFrm::ReturnToPlace(bool wasTooLarge) {
    // An image that was too large already and still is turns red again without a box; the
    // box shows when a rebuild makes the image too large.
    RunGuarded(this, [&] { cbb_MCChange(wasTooLarge ? OverflowBox::Silent : OverflowBox::Show); });
    VirtualStringTree1->ReturnTo(gridPlace_);
    Panel1->SetScrollPosition(mapTop_);
}

void TMainFrm::OpenDroppedUrls(const QList<QUrl>& urls) {
    const auto local = std::find_if(urls.begin(), urls.end(), IsLocalFile); // the first
    if (local != urls.end()) {
        RunGuarded(this, [&] {
            FileOpen1Accept(local->toLocalFile(), MemoryOfName(local->toLocalFile()));
        });
    }
}

void TMainFrm::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), IsLocalFile)) {
        event->acceptProposedAction();
    }
}

void TMainFrm::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        return;
    }
    event->acceptProposedAction();
    OpenDroppedUrls(event->mimeData()->urls());
}

} // namespace pagora

// The main window: controls, actions, docking, the resize and splitter limits, the page map's
// size, the mouse wheel over the page map and the geometry kept between runs; the handlers of
// the document flow (open, choose a controller, a dropped file, a rebuilt one) and the hand-over
// of the document to the views.
#include "ui/window/TMainFrm.h"

#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"
#include "pages/PageSquares.h"
#include "pages/StatusTexts.h"
#include "settings/Settings.h"
#include "ui/bars/TUsageBar.h"
#include "ui/common/LocaleText.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/TAboutDlg.h"
#include "ui/dialogs/TGotoAdressFrm.h"
#include "ui/dialogs/TOptionenFrm.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileFollow.h"
#include "ui/grid/GotoAddress.h"
#include "ui/grid/THexGridModel.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/HintTiming.h"
#include "ui/pagemap/THintWindow.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/symbols/TSymbolListFrm.h"
#include "ui/window/TSplitterBar.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <vector>

namespace pagora {

namespace {

// Width of the bars and distance of the percentage labels from the right edge, as designed
// for a client width of 850.
constexpr int kBarLeft = 129;
constexpr int kBarRightGap = layout::kClientWidth - kBarLeft - 669;
constexpr int kPercentRightGap = layout::kClientWidth - 806;
// The space between two texts of the status panel's message line.
constexpr int kStatusTextGap = 24;

// The open dialog's filter that opens an ELF file's EEPROM image; every other filter opens
// the flash image of an ELF file.
const char* const kEepromFromElfFilter = "Eeprom aus ELF-Datei (*.elf)";

// A label named after its control, fitted to its text, with its top-left corner at (x, y).
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    label->move(x, y);
    return label;
}

// Shows a text in a label fitted to it, or hides and empties the label for an empty text.
void ShowText(QLabel* label, const QString& text) {
    if (text.isEmpty()) {
        label->hide();
        label->clear();
        return;
    }
    if (label->text() != text) {
        label->setText(text);
        label->adjustSize();
    }
    label->show();
}

// A symbol's first address as go-to-address takes it: six upper-case hexadecimal digits.
QString AddressText(std::uint32_t address) {
    return QStringLiteral("%1").arg(address, 6, 16, QLatin1Char('0')).toUpper();
}

// The first local file among the urls; empty when there is none.
QString FirstLocalFile(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            return url.toLocalFile();
        }
    }
    return {};
}

} // namespace

TMainFrm::TMainFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(ApplicationTitle());
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    CreateActions();
    CreateControls();
    FormCreate();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::CreateActions() {
    FileOpen1 = new QAction(QStringLiteral("Ö&ffnen..."), this);
    FileOpen1->setObjectName(QStringLiteral("FileOpen1"));
    FileOpen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpen1->setToolTip(QStringLiteral("Öffnen"));
    FileOpen1->setStatusTip(QStringLiteral("Vorhandene Datei öffnen"));
    connect(FileOpen1, &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { FileOpen1Execute(); }); });

    acClose = new QAction(QStringLiteral("&Beenden"), this);
    acClose->setObjectName(QStringLiteral("acClose"));
    acClose->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(acClose, &QAction::triggered, this, [this] { acCloseExecute(); });

    acOption = new QAction(QStringLiteral("&Optionen"), this);
    acOption->setObjectName(QStringLiteral("acOption"));
    connect(acOption, &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { acOptionExecute(); }); });

    acGotoAdress = new QAction(QStringLiteral("Springe an Adresse"), this);
    acGotoAdress->setObjectName(QStringLiteral("acGotoAdress"));
    acGotoAdress->setShortcuts(
        {QKeySequence(Qt::ALT | Qt::Key_G), QKeySequence(Qt::CTRL | Qt::Key_F)});
    connect(acGotoAdress, &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { acGotoAdressExecute(acGotoAdress); }); });
    addAction(acGotoAdress); // reached by its shortcuts and the context menu only

    acSymbols = new QAction(QStringLiteral("&Symbole..."), this);
    acSymbols->setObjectName(QStringLiteral("acSymbols"));
    acSymbols->setStatusTip(QStringLiteral("Funktionen und Objekte der ELF-Datei"));
    acSymbols->setVisible(false); // while no ELF file is open
    acSymbols->setEnabled(false);
    connect(acSymbols, &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { acSymbolsExecute(); }); });

    acAbout = new QAction(QStringLiteral("Ü&ber..."), this);
    acAbout->setObjectName(QStringLiteral("acAbout"));
    connect(acAbout, &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { acAboutExecute(); }); });
}

void TMainFrm::CreateControls() {
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setMinimumSize(300, 300);

    CreateMenuRow();
    PopupActionBar1 = new QMenu(this);
    PopupActionBar1->setObjectName(QStringLiteral("PopupActionBar1"));
    PopupActionBar1->addAction(acGotoAdress);
    connect(PopupActionBar1, &QMenu::aboutToShow, this, [this] { PopupActionBar1Popup(); });
    CreateGrid();
    CreatePageMap();
    CreateStatusPanel();

    // The chooser and its texts stand in the row of the menu bar, right of the menus.
    txt1->raise();
    cbb_MC->raise();
    txt2->raise();
}

void TMainFrm::CreateMenuRow() {
    ActionMainMenuBar1 = new QMenuBar(this);
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    ActionMainMenuBar1->setNativeMenuBar(false);
    ActionMainMenuBar1->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    ActionMainMenuBar1->setStyleSheet(
        QStringLiteral("QMenuBar::item:selected { background: white; color: black; }"));
    QMenu* file = ActionMainMenuBar1->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("menuDatei"));
    file->addAction(FileOpen1);
    file->addAction(acSymbols);
    file->addSeparator();
    file->addAction(acClose);
    ActionMainMenuBar1->addAction(acOption);
    ActionMainMenuBar1->addAction(acAbout);

    txt1 = MakeLabel(this, "txt1", QStringLiteral("Controller:"), 268, 6);
    cbb_MC = new QComboBox(this);
    cbb_MC->setObjectName(QStringLiteral("cbb_MC"));
    cbb_MC->setEditable(false);
    cbb_MC->setGeometry(324, 2, 145, 21);
    connect(cbb_MC, &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded(this, [this] { cbb_MCChange(); }); });
    txt2 = MakeLabel(this, "txt2", QString(), 484, 6);
}

void TMainFrm::CreateGrid() {
    VirtualStringTree1 = new THexGridView(this);
    VirtualStringTree1->setObjectName(QStringLiteral("VirtualStringTree1"));
    VirtualStringTree1->SetContextMenu(PopupActionBar1);
    EnableJump();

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

void TMainFrm::CreatePageMap() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ScrollBox1 = new QScrollArea(Panel1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox1->setPalette(white);
    ScrollBox1->viewport()->setPalette(white);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    pb1 = new TPageMap();
    pb1->setObjectName(QStringLiteral("pb1"));
    ScrollBox1->setWidget(pb1);
    ScrollBox1->viewport()->installEventFilter(this);
    ScrollBox1->installEventFilter(this);
    pb1->installEventFilter(this);
    pb1->SetContextMenu(PopupActionBar1);
    connect(pb1, &TPageMap::jumpAddressChanged, this,
            [this](const QString& address) { FJumpAddress = address; });
    connect(pb1, &TPageMap::jumpRequested, this,
            [this] { RunGuarded(this, [this] { acGotoAdressExecute(pb1); }); });
}

void TMainFrm::CreateStatusPanel() {
    pnlStatus = new QWidget(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    Label2 = MakeLabel(pnlStatus, "Label2", QStringLiteral("Pages Benutzt:"), 8, 6);
    Label1 = MakeLabel(pnlStatus, "Label1", QStringLiteral("Flash-Speicher Benutzt:"), 8, 23);
    Label3 = MakeLabel(pnlStatus, "Label3", QStringLiteral("%"), 806, 6);
    Label4 = MakeLabel(pnlStatus, "Label4", QStringLiteral("%"), 806, 23);
    Label3->hide();
    Label4->hide();
    PaintBox1 = new TUsageBar(TUsageBar::Kind::Pages, pnlStatus);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(kBarLeft, 6, 669, 13);
    PaintBox1->SetLabel(Label3);
    pbPageStatus = new TUsageBar(TUsageBar::Kind::Bytes, pnlStatus);
    pbPageStatus->setObjectName(QStringLiteral("pbPageStatus"));
    pbPageStatus->setGeometry(kBarLeft, 23, 669, 13);
    pbPageStatus->SetLabel(Label4);
    pb1->SetBars(PaintBox1, pbPageStatus);
    // Rows above the bars, hidden, and the panel at its designed height, while they have
    // nothing to say: a line for what the window tells without a box, and the RAM row of an
    // ELF file. LayoutStatusPanel places them.
    lblChanged = MakeLabel(pnlStatus, "lblChanged", QString(), 8, 0);
    lblChecksum = MakeLabel(pnlStatus, "lblChecksum", QString(), 8, 0);
    lblMessage = MakeLabel(pnlStatus, "lblMessage", QString(), 8, 0);
    lblRam = MakeLabel(pnlStatus, "lblRam", QStringLiteral("RAM Benutzt:"), 8, 0);
    lblRamUsed = MakeLabel(pnlStatus, "lblRamUsed", QString(), kBarLeft, 0);
    for (QLabel* label : {lblChanged, lblChecksum, lblMessage, lblRam, lblRamUsed}) {
        label->hide();
    }
}

void TMainFrm::FormCreate() {
    RunGuarded(this, [this] {
        TOptionenFrm::RegisterProgramPath(QCoreApplication::applicationFilePath().toStdString());
    });
    FHintWindow = new THintWindow(this);
    pb1->SetHintWindow(FHintWindow);
    // The empty document, without a controller; the views show it from now on.
    FDocument = new TDocument(this);
    connect(FDocument, &TDocument::Changed, this, [this] { ShowDocument(); });
    ShowDocument();
    FFileFollow = new TFileFollow(*FDocument, this);
    connect(FFileFollow, &TFileFollow::AboutToReload, this, [this] { KeepPlace(); });
    connect(FFileFollow, &TFileFollow::Reloaded, this,
            [this](bool wasTooLarge) { ReturnToPlace(wasTooLarge); });
    connect(FFileFollow, &TFileFollow::NoteChanged, this,
            [this](const QString& note) { ShowFollowNote(note); });
    connect(FFileFollow, &TFileFollow::ReloadFailed, this,
            [this](const QString& message) { ShowErrorBox(this, message); });
    FSavedHintHidePause = HintTiming::HidePause();
    FSavedHintPause = HintTiming::Pause();
    pb1->SetSavedHintTiming(FSavedHintHidePause, FSavedHintPause);

    cbb_MC->blockSignals(true);
    for (const TMikrocontroller& controller : ControllerList()) {
        cbb_MC->addItem(QString::fromStdString(controller.ControllerName()));
    }
    cbb_MC->setCurrentIndex(-1);
    cbb_MC->blockSignals(false);

    FBlockSize = layout::BlockSizeFromText(QString::fromStdString(TOptionenFrm::ReadBlockSize()));
    FArrangement = TOptionenFrm::ReadArrangement();
    ApplyArrangement();

    const std::int32_t width = TOptionenFrm::ReadIntSetting("Width");
    const std::int32_t height = TOptionenFrm::ReadIntSetting("Height");
    pendingOuterWidth_ = width != NoValue ? width : 0;
    pendingOuterHeight_ = height != NoValue ? height : 0;
    resize(std::max(pendingOuterWidth_ > 0 ? pendingOuterWidth_ : layout::kClientWidth, 300),
           std::max(pendingOuterHeight_ > 0 ? pendingOuterHeight_ : layout::kClientHeight, 300));
    const char* extentName = FArrangement == layout::kRight ? "SplitterLeft" : "SplitterTop";
    const std::int32_t extent = TOptionenFrm::ReadIntSetting(extentName);
    if (extent != NoValue) {
        gridExtent_ = extent;
    }

    // Centred on the screen with its restored size; the position itself is never stored.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(this->width() / 2, this->height() / 2));
    }
    created_ = true;
    LayoutControls();
}

void TMainFrm::SetGridExtent(int extent) {
    gridExtent_ = std::max(extent, 0);
    LayoutControls();
}

layout::Docking TMainFrm::Docked() const {
    return layout::Dock(width(), height(), FArrangement, gridExtent_, StatusHeight());
}

bool TMainFrm::MessageLineShown() const {
    return !lblChanged->isHidden() || !lblChecksum->isHidden() || !lblMessage->isHidden();
}

int TMainFrm::StatusHeight() const {
    return layout::StatusHeight(!lblRam->isHidden(), MessageLineShown());
}

void TMainFrm::SetStatusText(QLabel* label, const QString& text) {
    const int before = StatusHeight();
    ShowText(label, text);
    StatusPanelChanged(before);
}

void TMainFrm::StatusPanelChanged(int heightBefore) {
    // The panel grows or shrinks at its top, and the page map's panel (beside the page map,
    // the grid too) gives or takes the difference: every control keeps its place.
    LayoutControls();
    if (StatusHeight() != heightBefore) {
        SizePageMap();
    }
}

void TMainFrm::LayoutStatusPanel(int width) {
    // From the top: the message line with its texts one after another, the RAM row, the two
    // bars. The rows above the bars push the panel's top up, so the bars stay at the window's
    // foot.
    const int lineHeight = MessageLineShown() ? layout::kMessageLineHeight : 0;
    int left = 8;
    for (QLabel* label : {lblChanged, lblChecksum, lblMessage}) {
        if (!label->isHidden()) {
            label->move(left, 2);
            left += label->width() + kStatusTextGap;
        }
    }
    lblRam->move(8, lineHeight + 6);
    lblRamUsed->move(kBarLeft, lineHeight + 6);
    const int barsTop = lineHeight + (lblRam->isHidden() ? 0 : layout::kRamRowHeight);
    const int barWidth = std::max(width - kBarLeft - kBarRightGap, 0);
    Label2->move(8, barsTop + 6);
    Label1->move(8, barsTop + 23);
    PaintBox1->setGeometry(kBarLeft, barsTop + 6, barWidth, 13);
    pbPageStatus->setGeometry(kBarLeft, barsTop + 23, barWidth, 13);
    Label3->move(width - kPercentRightGap, barsTop + 6);
    Label4->move(width - kPercentRightGap, barsTop + 23);
}

void TMainFrm::ShowStatusMessage(const QString& text) {
    SetStatusText(lblMessage, text);
}

void TMainFrm::ClearStatusMessage() {
    SetStatusText(lblMessage, QString());
}

QString TMainFrm::StatusMessage() const {
    return lblMessage->isHidden() ? QString() : lblMessage->text();
}

void TMainFrm::LayoutControls() {
    const layout::Docking d = Docked();
    ActionMainMenuBar1->setGeometry(d.menuBar);
    VirtualStringTree1->setGeometry(d.grid);
    spl1->setGeometry(d.splitter);
    Panel1->setGeometry(d.panel);
    pnlStatus->setGeometry(d.status);
    // The scroll box leaves 3 pixels free at its top and 1 at the other sides of Panel1.
    ScrollBox1->setGeometry(1, 3, std::max(d.panel.width() - 2, 0),
                            std::max(d.panel.height() - 4, 0));
    LayoutStatusPanel(d.status.width());
    // The page map spans the scroll box's client width.
    pb1->resize(ScrollBoxClientSize().width(), pb1->height());
}

void TMainFrm::ApplyArrangement() {
    if (FArrangement != layout::kRight && FArrangement != layout::kBelow) {
        return;
    }
    spl1->SetVertical(FArrangement == layout::kBelow);
    LayoutControls();
}

QSize TMainFrm::ScrollBoxClientSize() const {
    // Worked out from the scroll box's own size, since its viewport follows only once the
    // box has handled its resize.
    QSize client = ScrollBox1->maximumViewportSize();
    if (pb1->height() > client.height()) {
        client.rwidth() -= ScrollBox1->verticalScrollBar()->sizeHint().width();
    }
    return client.expandedTo(QSize(0, 0));
}

void TMainFrm::SizePageMap() {
    if (!created_) {
        return; // a size notification while the window is still being built
    }
    const int pages = static_cast<int>(FDocument->PageList().Count());
    const layout::PageMapGeometry map =
        layout::FitPageMap(ScrollBox1->maximumViewportSize(),
                           ScrollBox1->verticalScrollBar()->sizeHint().width(), pages, FBlockSize);
    FCellsPerRow = map.cellsPerRow;
    pb1->resize(map.width, map.height);
    pb1->SetBlockSize(FBlockSize);
    pb1->SetCellsPerRow(FCellsPerRow);
    pb1->update();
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

void TMainFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (pendingOuterWidth_ > 0 || pendingOuterHeight_ > 0) {
        // The stored size is the outer one; once the frame is known, take it off.
        QTimer::singleShot(0, this, SLOT(ApplyStoredOuterSize()));
    }
}

void TMainFrm::ApplyStoredOuterSize() {
    const QSize frame = frameGeometry().size() - size();
    const int w = pendingOuterWidth_ > 0 ? pendingOuterWidth_ - frame.width() : width();
    const int h = pendingOuterHeight_ > 0 ? pendingOuterHeight_ - frame.height() : height();
    pendingOuterWidth_ = pendingOuterHeight_ = 0;
    resize(std::max(w, 1), std::max(h, 1));
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept(); // closing cannot be cancelled
}

void TMainFrm::FormClose() {
    const QSize outer = frameGeometry().size();
    RunGuarded(this, [&] {
        TOptionenFrm::WriteIntSetting("Width", outer.width());
        TOptionenFrm::WriteIntSetting("Height", outer.height());
        if (FArrangement == layout::kRight) {
            TOptionenFrm::WriteIntSetting("SplitterLeft", gridExtent_);
        } else if (FArrangement == layout::kBelow) {
            TOptionenFrm::WriteIntSetting("SplitterTop", gridExtent_);
        }
    });
    if (FHintWindow != nullptr) {
        FHintWindow->hide();
    }
    if (FSymbolList != nullptr) {
        FSymbolList->hide();
    }
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == ScrollBox1 || watched == ScrollBox1->viewport() || watched == pb1)) {
        // The wheel over the page map scrolls it, whichever control has the focus: a notch
        // away from the user (120) scrolls 120 pixels up.
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() - wheel->angleDelta().y());
        wheel->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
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
    if (auto* area = qobject_cast<QAbstractScrollArea*>(focused)) {
        focused = area->viewport(); // a scroll area takes the wheel on its viewport
    }
    const QPointF global = wheel.globalPosition();
    QWheelEvent forwarded(focused->mapFromGlobal(global), global, wheel.pixelDelta(),
                          wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(),
                          wheel.inverted(), wheel.source());
    // Sent, not spontaneous: a turn the focused control leaves is not passed to its parents.
    QCoreApplication::sendEvent(focused, &forwarded);
    wheel.setAccepted(forwarded.isAccepted());
}

void TMainFrm::PopupActionBar1Popup() {
    EnableJump();
}

void TMainFrm::ShowDocument() {
    const TDocument& document = *FDocument;
    THexGridModel& grid = VirtualStringTree1->Model();
    grid.SetController(document.Controller());
    grid.SetStore(&document.HexContainer());
    const bool shown = !document.HexContainer().Empty() && document.Controller() != nullptr;
    pb1->SetCanDraw(shown);
    pb1->SetPages(&document.PageList(), document.DataDoesNotFit());
    for (TUsageBar* bar : {PaintBox1, pbPageStatus}) {
        bar->SetPages(&document.PageList(), document.DataDoesNotFit());
        bar->SetFlashSize(shown ? std::optional(document.Controller()->FlashSize()) : std::nullopt);
    }
    // What the file brings besides its image: an ELF file's symbols in the hint, the bytes the
    // last reload changed, marked in the grid and outlined on the map. A symbol's outline goes
    // with every change.
    VirtualStringTree1->SetChanges(&document.Changes());
    pb1->SetPageSymbols(document.IsElf() ? &document.PageSymbols() : nullptr);
    pb1->SetChangedPages(document.Controller() != nullptr
                             ? document.Changes().Pages(document.PageList().PageSize)
                             : std::vector<std::size_t>());
    pb1->SetSymbolPages(std::nullopt);
    ShowFileDetails();
    // The jump and its shortcuts work exactly while the grid has rows.
    EnableJump();
}

void TMainFrm::ShowFileDetails() {
    const TDocument& document = *FDocument;
    const TMikrocontroller* controller = document.Controller();
    const int before = StatusHeight();
    // The RAM an ELF file's program uses, against the chosen controller's SRAM.
    const std::optional<std::uint32_t> ram = document.RamUsed();
    ShowText(lblRam, ram ? QStringLiteral("RAM Benutzt:") : QString());
    ShowText(lblRamUsed,
             ram ? QString::fromStdString(RamText(
                       *ram,
                       controller != nullptr ? std::optional(controller->SRAMSize()) : std::nullopt,
                       DecimalSeparator()))
                 : QString());
    // What the last reload changed, and the records of the file read last with a wrong
    // checksum.
    // Of an image that runs past the flash, only the flash's pages count; the bytes past it
    // are told apart.
    const TImageChanges& changes = document.Changes();
    std::optional<std::size_t> pages;
    std::uint64_t past = 0;
    if (controller != nullptr) {
        const std::vector<std::size_t> changed = changes.Pages(document.PageList().PageSize);
        pages = static_cast<std::size_t>(
            std::count_if(changed.begin(), changed.end(),
                          [&](std::size_t page) { return page < document.PageList().Count(); }));
        past = changes.BytesFrom(static_cast<std::uint64_t>(controller->FlashSize()) + 1);
    }
    ShowText(lblChanged, changes.Empty() ? QString()
                                         : QString::fromStdString(
                                               ChangedText(changes.Bytes() - past, pages, past)));
    ShowText(lblChecksum, QString::fromStdString(ChecksumText(document.ChecksumErrors())));
    StatusPanelChanged(before);

    // The symbol list, and its entry in the file menu while an ELF file is open.
    acSymbols->setVisible(document.IsElf());
    acSymbols->setEnabled(!document.Symbols().empty());
    if (FSymbolList != nullptr) {
        FSymbolList->SetSymbols(&document.Symbols());
        if (document.Symbols().empty()) {
            FSymbolList->hide();
        }
    }
}

void TMainFrm::acSymbolsExecute() {
    if (FSymbolList == nullptr) {
        FSymbolList = new TSymbolListFrm(this);
        connect(FSymbolList, &TSymbolListFrm::SymbolChosen, this, [this](std::size_t index) {
            RunGuarded(this, [this, index] { ShowSymbol(index); });
        });
        // Beside the window where the screen has room, so that it hides nothing of the grid.
        const QScreen* screen = this->screen();
        FSymbolList->move(layout::SymbolListPlace(
            frameGeometry(), FSymbolList->frameGeometry().size(),
            screen != nullptr ? screen->availableGeometry() : frameGeometry()));
        FSymbolList->SetSymbols(&FDocument->Symbols());
    }
    FSymbolList->show();
    FSymbolList->raise();
    FSymbolList->activateWindow();
}

void TMainFrm::ShowSymbol(std::size_t index) {
    const std::vector<TImageSymbol>& symbols = FDocument->Symbols();
    if (index >= symbols.size()) {
        return;
    }
    const TImageSymbol& symbol = symbols[index];
    GotoAddress(*VirtualStringTree1, AddressText(symbol.Address), this);
    // Its pages outlined on the map, the first of them brought into view.
    const std::size_t pageCount = FDocument->PageList().Count();
    const std::size_t first = FDocument->PageSymbols().FirstPage(symbol);
    if (FDocument->Controller() == nullptr || first >= pageCount) {
        pb1->SetSymbolPages(std::nullopt);
        return;
    }
    const std::size_t last = std::min(FDocument->PageSymbols().LastPage(symbol), pageCount - 1);
    pb1->SetSymbolPages(std::pair(first, last));
    const TRect square = PageSquare(first, pb1->CellsPerRow(), pb1->BlockSize());
    ScrollBox1->ensureVisible((square.Left + square.Right) / 2, (square.Top + square.Bottom) / 2, 0,
                              pb1->BlockSize());
}

void TMainFrm::EnableJump() {
    acGotoAdress->setEnabled(VirtualStringTree1->RowCount() > 0);
}

void TMainFrm::acGotoAdressExecute(QObject* sender) {
    const QString text =
        sender == pb1 ? FJumpAddress : TGotoAdressFrm::AskAddress(FJumpAddress, this);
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
    auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Datei öffnen ..."));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(
        {QStringLiteral("Flash-Datei (*.hex)"), QStringLiteral("Eeprom-Datei (*.eep)"),
         QStringLiteral("ELF-Datei (*.elf)"), QString::fromUtf8(kEepromFromElfFilter),
         QStringLiteral("Alle Dateien (*.*)")});
    dialog->selectNameFilter(QStringLiteral("Flash-Datei (*.hex)"));
    dialog->setDefaultSuffix(QStringLiteral("hex"));
    return dialog;
}

void TMainFrm::FileOpen1BeforeExecute(QFileDialog& dialog) {
    dialog.setDirectory(QCoreApplication::applicationDirPath());
}

void TMainFrm::FileOpen1Execute() {
    std::unique_ptr<QFileDialog> dialog = CreateOpenDialog();
    FileOpen1BeforeExecute(*dialog);
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        FileOpen1Accept(dialog->selectedFiles().first(),
                        KindOfFilter(dialog->selectedNameFilter()));
    }
}

Memory TMainFrm::KindOfFilter(const QString& nameFilter) {
    return nameFilter == QString::fromUtf8(kEepromFromElfFilter) ? Memory::Eeprom
                                                                 : Memory::Flash;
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
    cbb_MCChange();
    // Another file starts at its first row, with the grid's left edge in view.
    VirtualStringTree1->ShowFromStart();
    return true;
}

void TMainFrm::OpenFromCommandLine(const QString& file, const QString& controller) {
    if (!file.isEmpty()) {
        RunGuarded(this, [&] { FileOpen1Accept(QFileInfo(file).absoluteFilePath()); });
    }
    const int index = controller.isEmpty() ? -1 : cbb_MC->findText(controller, Qt::MatchExactly);
    if (index >= 0) {
        cbb_MC->setCurrentIndex(index); // the chooser's change runs cbb_MCChange
    }
}

void TMainFrm::cbb_MCChange() {
    cbb_MCChange(OverflowBox::Show);
}

void TMainFrm::cbb_MCChange(OverflowBox box) {
    const QString name = cbb_MC->currentIndex() >= 0 ? cbb_MC->currentText() : QString();
    FDocument->ChooseController(ControllerList().FindByName(name.toStdString()));
    if (const TMikrocontroller* controller = FDocument->Controller()) {
        SizePageMap(); // the page map's row measure and height for the new pages
        txt2->setText(QStringLiteral("FlashSize: %1, PageSize: %2")
                          .arg(static_cast<qint64>(controller->FlashSize()) + 1)
                          .arg(controller->FlashPageSize()));
        txt2->adjustSize();
        if (FDocument->DataDoesNotFit() && box == OverflowBox::Show) {
            // The map and the bars turn red before the message says why, so the window never
            // shows the last image's picture behind it: the window paints now, outside any
            // paint event, before the box shows.
            repaint();
            ShowHeadedMessage(this, QMessageBox::Critical, QStringLiteral("Fehler"),
                              QStringLiteral("Fehler"),
                              QStringLiteral("Das ausgewählte Hex-File pass nicht in den "
                                             "Controller!\r\nBitte verwednen Sie einen anderen!"));
        }
    }
    if (VirtualStringTree1->isEnabled() && VirtualStringTree1->isVisible()) {
        VirtualStringTree1->setFocus();
    }
}

void TMainFrm::KeepPlace() {
    place_.gridTop = VirtualStringTree1->verticalScrollBar()->value();
    place_.selected = VirtualStringTree1->SelectedRow();
    place_.column = VirtualStringTree1->currentIndex().column();
    place_.mapTop = ScrollBox1->verticalScrollBar()->value();
}

void TMainFrm::ReturnToPlace(bool wasTooLarge) {
    // An image that was too large already and still is turns red again without a box; the
    // box shows when a rebuild makes the image too large.
    RunGuarded(this, [&] { cbb_MCChange(wasTooLarge ? OverflowBox::Silent : OverflowBox::Show); });
    if (place_.selected >= 0 && place_.selected < VirtualStringTree1->RowCount()) {
        VirtualStringTree1->FocusRow(place_.selected);
        VirtualStringTree1->SelectRow(place_.selected);
    }
    if (place_.column >= 0) {
        VirtualStringTree1->FocusColumn(place_.column);
    }
    VirtualStringTree1->verticalScrollBar()->setValue(place_.gridTop);
    ScrollBox1->verticalScrollBar()->setValue(place_.mapTop);
}

void TMainFrm::ShowFollowNote(const QString& note) {
    if (note.isEmpty()) {
        ClearStatusMessage();
    } else {
        ShowStatusMessage(note);
    }
}

void TMainFrm::OpenDroppedUrls(const QList<QUrl>& urls) {
    const QString file = FirstLocalFile(urls);
    if (!file.isEmpty()) {
        RunGuarded(this, [&] { FileOpen1Accept(file); });
    }
}

void TMainFrm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && !FirstLocalFile(event->mimeData()->urls()).isEmpty()) {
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

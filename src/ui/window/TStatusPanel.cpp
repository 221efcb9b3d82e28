// The status panel: its rows, laid out by a layout of its own, and what it shows of the
// document.
#include "ui/window/TStatusPanel.h"

#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"
#include "pages/BootSection.h"
#include "pages/ChipReadings.h"
#include "pages/PageFill.h"
#include "pages/StatusTexts.h"
#include "ui/bars/TUsageBar.h"
#include "ui/common/FitText.h"
#include "ui/common/LocaleText.h"
#include "ui/document/TDocument.h"
#include "ui/grid/THexGridDelegate.h"
#include "ui/window/MainLayout.h"

#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QWidgetItem>
#include <algorithm>
#include <memory>
#include <vector>

namespace pagora {

namespace {

// Places within the panel, as designed for a width of 850: the bars from 129 to 52 pixels from
// the right edge, the percentages 44 pixels from it, the names at 8; the bars' rows 6 and 23
// pixels below the bars' part of the panel, 41 high. The message line's texts stand 24 pixels
// apart.
constexpr int kLeft = 8;
constexpr int kBarLeft = 129;
constexpr int kBarRightGap = layout::kClientWidth - kBarLeft - 669;
constexpr int kPercentRightGap = layout::kClientWidth - 806;
constexpr int kFirstBarTop = 6;
constexpr int kSecondBarTop = 23;
constexpr int kBarHeight = 13;
constexpr int kMessageTop = 2;
constexpr int kRowTextTop = 6;
constexpr int kTextGap = 24;
constexpr int kNameGap = 6; // between a bar's name and the bar

} // namespace

// The panel's layout: each row's controls placed by role, the message line and the RAM row
// only while they show, the bars always at the foot.
class TStatusLayout : public QLayout {
public:
    enum class Role { Message, RamName, RamFigure, Name, Bar, Percent };

    explicit TStatusLayout(QWidget* panel) : QLayout(panel) {
        setSizeConstraint(QLayout::SetNoConstraint);
        setContentsMargins(0, 0, 0, 0);
    }
    ~TStatusLayout() override {
        for (const Entry& entry : entries_) {
            delete entry.item;
        }
    }
    TStatusLayout(const TStatusLayout&) = delete;
    TStatusLayout& operator=(const TStatusLayout&) = delete;

    // A control of the panel in its role; `wholeText` the text it shows elided where needed
    // (none for the controls whose text never outgrows its place). Bars and their names and
    // percentages come in pairs: the pages' first.
    void Add(QWidget* control, Role role, const QString* wholeText = nullptr) {
        addChildWidget(control);
        entries_.push_back({new QWidgetItem(control), role, wholeText});
        invalidate();
    }

    void addItem(QLayoutItem* item) override { entries_.push_back({item, Role::Message, nullptr}); }
    int count() const override { return static_cast<int>(entries_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item
                                             : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) {
            return nullptr;
        }
        QLayoutItem* item = entries_[static_cast<std::size_t>(index)].item;
        entries_.erase(entries_.begin() + index);
        return item;
    }

    bool Shows(Role role) const {
        return std::any_of(entries_.begin(), entries_.end(), [role](const Entry& entry) {
            return entry.role == role && !entry.item->widget()->isHidden();
        });
    }
    int RowsHeight() const {
        return layout::StatusHeight(Shows(Role::RamName), Shows(Role::Message));
    }
    QSize sizeHint() const override { return {layout::kClientWidth, RowsHeight()}; }
    QSize minimumSize() const override { return {0, RowsHeight()}; }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const int width = rect.width();
        // From the top: the message line, the RAM row, the two bars; the rows above the bars
        // push the panel's top up, so the bars stay at the window's foot.
        const int lineHeight = Shows(Role::Message) ? layout::kMessageLineHeight : 0;
        const int ramTop = lineHeight;
        const int barsTop = lineHeight + (Shows(Role::RamName) ? layout::kRamRowHeight : 0);
        // The bars start at 129, or right of the widest name where a name is longer
        // ("EEPROM-Speicher Benutzt:"); the RAM's figure stands above them.
        int barLeft = kBarLeft;
        for (const Entry& entry : entries_) {
            if (entry.role == Role::Name) {
                barLeft =
                    std::max(barLeft, kLeft + entry.item->widget()->sizeHint().width() + kNameGap);
            }
        }
        const int barWidth = std::max(width - barLeft - kBarRightGap, 0);
        int messageLeft = kLeft;
        for (const Entry& entry : entries_) {
            // Every control has its place, shown or not; the message line's texts follow one
            // another, so only those that show take room in it.
            QWidget* control = entry.item->widget();
            auto* label = qobject_cast<QLabel*>(control);
            switch (entry.role) {
            case Role::Message:
                if (control->isHidden()) {
                    break;
                }
                if (label != nullptr && entry.wholeText != nullptr) {
                    const QMargins margins = label->contentsMargins();
                    FitText(label, *entry.wholeText,
                            width - kLeft - messageLeft - margins.left() - margins.right());
                }
                control->move(messageLeft, kMessageTop);
                messageLeft += control->width() + kTextGap;
                break;
            case Role::RamName:
                control->move(kLeft, ramTop + kRowTextTop);
                break;
            case Role::RamFigure:
                if (label != nullptr && entry.wholeText != nullptr && !control->isHidden()) {
                    FitText(label, *entry.wholeText, width - barLeft - kLeft);
                }
                control->move(barLeft, ramTop + kRowTextTop);
                break;
            case Role::Name:
                control->setGeometry(QRect(QPoint(kLeft, barsTop + RowTop(entry)),
                                           control->sizeHint())); // the whole name
                break;
            case Role::Bar:
                control->setGeometry(barLeft, barsTop + RowTop(entry), barWidth, kBarHeight);
                break;
            case Role::Percent:
                control->move(width - kPercentRightGap, barsTop + RowTop(entry));
                break;
            }
        }
    }

private:
    struct Entry {
        QLayoutItem* item;
        Role role;
        const QString* wholeText;
    };
    // The top of a bar row's control: the first of its role is the pages' row, the second the
    // bytes'.
    int RowTop(const Entry& entry) const {
        int before = 0;
        for (const Entry& other : entries_) {
            if (&other == &entry) {
                break;
            }
            before += other.role == entry.role ? 1 : 0;
        }
        return before == 0 ? kFirstBarTop : kSecondBarTop;
    }

    std::vector<Entry> entries_;
};

namespace {

// A line of the message line with its legend: a square in the colours its marks have in the
// grid (the fill) and in the page map (the frame), left of its text.
class TLegendLabel : public QLabel {
public:
    TLegendLabel(QWidget* parent, const QColor& fill, const QColor& frame)
        : QLabel(parent), fill_(fill), frame_(frame) {
        setContentsMargins(kSquare + kSquareGap, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        const QRect square(0, (height() - kSquare) / 2, kSquare, kSquare);
        painter.fillRect(square, frame_);
        painter.fillRect(square.adjusted(2, 2, -2, -2), fill_);
    }

private:
    static constexpr int kSquare = 11;
    static constexpr int kSquareGap = 4;
    QColor fill_;
    QColor frame_;
};

// How many of the memory's pages hold a byte of these changes; nothing without a controller.
std::optional<std::size_t> PagesInMemory(const TImageChanges& changes, const TDocument& document) {
    if (!document.MemoryEnd()) {
        return std::nullopt;
    }
    const TPageList& pages = document.PageList();
    const std::vector<std::size_t> touched = changes.Pages(pages.PageSize);
    return static_cast<std::size_t>(std::count_if(
        touched.begin(), touched.end(), [&](std::size_t page) { return page < pages.Count(); }));
}

QColor ToColour(const Rgb& rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    return label;
}

} // namespace

TStatusPanel::TStatusPanel(QWidget* parent)
    : QWidget(parent), layout_(new TStatusLayout(this)), height_(layout::kStatusHeight) {
    setObjectName(QStringLiteral("pnlStatus"));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Pages Benutzt:"));
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Flash-Speicher Benutzt:"));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("%"));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("%"));
    Label3->hide();
    Label4->hide();
    PaintBox1 = new TUsageBar(TUsageBar::Kind::Pages, this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->SetLabel(Label3);
    pbPageStatus = new TUsageBar(TUsageBar::Kind::Bytes, this);
    pbPageStatus->setObjectName(QStringLiteral("pbPageStatus"));
    pbPageStatus->SetLabel(Label4);
    lblChanged =
        new TLegendLabel(this, THexGridDelegate::ChangedRowColour(), ToColour(kChangedOutline));
    lblChanged->setObjectName(QStringLiteral("lblChanged"));
    lblCompare = new TLegendLabel(this, ToColour(kDifferenceFill), ToColour(kDifferenceOutline));
    lblCompare->setObjectName(QStringLiteral("lblCompare"));
    lblChecksum = MakeLabel(this, "lblChecksum", QString());
    lblMessage = MakeLabel(this, "lblMessage", QString());
    lblSignature = MakeLabel(this, "lblSignature", QString());
    lblBoot = MakeLabel(this, "lblBoot", QString());
    lblCollision = MakeLabel(this, "lblCollision", QString());
    lblPage = MakeLabel(this, "lblPage", QString());
    lblSymbol = MakeLabel(this, "lblSymbol", QString());
    QPalette red = lblCollision->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblCollision->setPalette(red);
    lblRam = MakeLabel(this, "lblRam", QStringLiteral("RAM Benutzt:"));
    lblRamUsed = MakeLabel(this, "lblRamUsed", QString());
    for (QLabel* label : {lblChanged, lblCompare, lblChecksum, lblSignature, lblBoot, lblCollision,
                          lblPage, lblSymbol, lblMessage, lblRam, lblRamUsed}) {
        label->hide();
    }
    using Role = TStatusLayout::Role;
    layout_->Add(lblChanged, Role::Message, &changed_);
    layout_->Add(lblCompare, Role::Message, &compare_);
    layout_->Add(lblChecksum, Role::Message, &checksum_);
    layout_->Add(lblSignature, Role::Message, &signature_);
    layout_->Add(lblBoot, Role::Message, &boot_);
    layout_->Add(lblCollision, Role::Message, &collision_);
    layout_->Add(lblPage, Role::Message, &page_);
    layout_->Add(lblSymbol, Role::Message, &symbol_);
    layout_->Add(lblMessage, Role::Message, &note_);
    layout_->Add(lblRam, Role::RamName);
    layout_->Add(lblRamUsed, Role::RamFigure, &ram_);
    layout_->Add(Label2, Role::Name);
    layout_->Add(PaintBox1, Role::Bar);
    layout_->Add(Label3, Role::Percent);
    layout_->Add(Label1, Role::Name);
    layout_->Add(pbPageStatus, Role::Bar);
    layout_->Add(Label4, Role::Percent);
}

int TStatusPanel::RowsHeight() const {
    return layout_->RowsHeight();
}

QSize TStatusPanel::sizeHint() const {
    return layout_->sizeHint();
}

void TStatusPanel::SetText(QLabel* label, QString* whole, const QString& text) {
    *whole = text;
    if (text.isEmpty()) {
        label->hide();
        label->clear();
        label->setToolTip(QString());
    } else {
        label->show();
    }
}

void TStatusPanel::RowsChanged() {
    layout_->setGeometry(rect()); // at once: the window places its controls by the new height
    const int height = RowsHeight();
    if (height != height_) {
        height_ = height;
        Q_EMIT HeightChanged(height);
    }
}

void TStatusPanel::ShowDocument(const TDocument& document) {
    const TMikrocontroller* controller = document.Controller();
    // The bars: their shares of the memory the image is laid onto (the flash, or the EEPROM
    // for an EEPROM image), while there is anything to show; a part without EEPROM has none.
    const bool eeprom = document.Kind() == Memory::Eeprom;
    const std::optional<std::int32_t> memoryEnd = document.MemoryEnd();
    const bool shown = !document.HexContainer().Empty() && memoryEnd && *memoryEnd >= 0;
    for (TUsageBar* bar : {PaintBox1, pbPageStatus}) {
        bar->SetPages(&document.PageList(), document.DataDoesNotFit());
        bar->SetFlashSize(shown ? memoryEnd : std::nullopt);
    }
    Label1->setText(eeprom ? QStringLiteral("EEPROM-Speicher Benutzt:")
                           : QStringLiteral("Flash-Speicher Benutzt:"));
    Label1->adjustSize();
    // A bar is read by its label's name and its percentage.
    PaintBox1->setAccessibleName(Label2->text().chopped(1));
    pbPageStatus->setAccessibleName(Label1->text().chopped(1));
    // The RAM an ELF file's program uses, against the chosen controller's SRAM; red when it
    // uses more than the SRAM holds.
    const std::optional<std::uint32_t> ram = document.RamUsed();
    lblRam->setVisible(ram.has_value());
    SetText(lblRamUsed, &ram_,
            ram ? QString::fromStdString(RamText(
                      *ram,
                      controller != nullptr ? std::optional(controller->SRAMSize()) : std::nullopt,
                      DecimalSeparator()))
                : QString());
    const bool ramOver = ram && controller != nullptr &&
                         static_cast<std::int64_t>(*ram) > std::max(controller->SRAMSize(), 0);
    QPalette ramColours = lblRamUsed->palette();
    ramColours.setColor(QPalette::WindowText,
                        ramOver ? QColor(Qt::red) : palette().windowText().color());
    lblRamUsed->setPalette(ramColours);
    // What the last reload changed (of an image that runs past the memory, only the memory's
    // pages count; the bytes past it are told apart), and the records of the file read last
    // with a wrong checksum.
    const TImageChanges& changes = document.Changes();
    const std::optional<std::size_t> pages = PagesInMemory(changes, document);
    const std::uint64_t past =
        memoryEnd ? changes.BytesFrom(static_cast<std::uint64_t>(std::max(*memoryEnd + 1, 0))) : 0;
    SetText(lblChanged, &changed_,
            changes.Empty()
                ? QString()
                : QString::fromStdString(ChangedText(changes.Bytes() - past, pages, past,
                                                     eeprom ? "EEPROM" : "Flash")));
    // Where the image differs from the file it is compared with.
    QString compare;
    if (document.Comparing()) {
        const TImageChanges& differences = document.Differences();
        compare = QString::fromStdString(
            DifferenceText(QFileInfo(document.ComparedFile()).fileName().toStdString(),
                           differences.Bytes(), PagesInMemory(differences, document),
                           differences.Empty() ? 0 : differences.Ranges().front().First));
    }
    SetText(lblCompare, &compare_, compare);
    SetText(lblChecksum, &checksum_,
            QString::fromStdString(ChecksumText(document.ChecksumErrors())));
    // The application's room beside the boot section, and the bytes a boot loader laid over
    // the image and the application both write.
    QString boot;
    if (const std::optional<TBootSection> section = document.BootSection()) {
        const THexContainer& application = document.ApplicationStore();
        const std::uint64_t roomStart = section->RoomStart;
        boot = QString::fromStdString(ApplicationRoomText(
            DataBytesIn(application, roomStart, roomStart + section->RoomBytes), section->RoomBytes,
            DataBytesIn(application, section->Start,
                        std::uint64_t{section->Start} + section->Bytes),
            DecimalSeparator(), GroupSeparator()));
    }
    SetText(lblBoot, &boot_, boot);
    const std::optional<TBootLoaderOverlay>& loader = document.BootLoader();
    SetText(lblCollision, &collision_,
            loader && loader->CollisionCount > 0
                ? QString::fromStdString(
                      CollisionText(loader->CollisionCount, loader->Collisions.front().First))
                : QString());
    // A signature that belongs to another part than the chosen one.
    SetText(lblSignature, &signature_,
            QString::fromStdString(
                SignatureMismatchText(document.Chip().Signature, controller, ControllerList())));
    RowsChanged();
}

void TStatusPanel::SetPageNote(const QString& text) {
    SetText(lblPage, &page_, text);
    RowsChanged();
}

void TStatusPanel::SetSymbolNote(const QString& text) {
    if (text != symbol_) {
        SetText(lblSymbol, &symbol_, text);
        RowsChanged();
    }
}

void TStatusPanel::SetFollowNote(const QString& note) {
    SetText(lblMessage, &note_, note);
    RowsChanged();
}

} // namespace pagora

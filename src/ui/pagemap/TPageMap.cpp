#include "ui/pagemap/TPageMap.h"

#include "image/ImageBytes.h"
#include "pages/PageFill.h"
#include "pages/PageSquares.h"
#include "pages/PageSymbols.h"
#include "ui/common/LocaleText.h"
#include "ui/common/RgbColor.h"
#include "ui/pagemap/HintTiming.h"
#include "ui/pagemap/THintWindow.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <string>

namespace pagora {

namespace {

const QColor kWhite(255, 255, 255);

// A flag for each page listed below `limit`, by index; as long as the last page flagged.
std::vector<bool> PageFlags(const std::vector<std::size_t>& pages,
                            std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    std::vector<bool> flags;
    for (const std::size_t page : pages) {
        if (page < limit) {
            flags.resize(std::max(flags.size(), page + 1), false);
            flags[page] = true;
        }
    }
    return flags;
}

} // namespace

TPageMap::TPageMap(QWidget* parent)
    : QWidget(parent), savedHintHidePause_(HintTiming::HidePause()),
      savedHintPause_(HintTiming::Pause()) {
    setObjectName(QStringLiteral("pb1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Page-Karte"));
}

void TPageMap::SetFocusPage(std::size_t page) {
    const std::size_t count = pages_ != nullptr ? pages_->Count() : 0;
    focusPage_ = count == 0 ? 0 : std::min(page, count - 1);
    const QString text = FocusPageText();
    setAccessibleDescription(text);
    if (hasFocus()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
        Q_EMIT focusPageChanged(text);
    }
    update();
}

QString TPageMap::FocusPageText() const {
    if (!canDraw_ || pages_ == nullptr || focusPage_ >= pages_->Count()) {
        return {};
    }
    // The hint's lines, their indent gone, joined into one.
    QStringList lines = HintTextOf(focusPage_).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line = line.trimmed();
    }
    return lines.join(QStringLiteral("; "));
}

void TPageMap::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = pages_ != nullptr && canDraw_ ? pages_->Count() : 0;
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const auto row = static_cast<std::ptrdiff_t>(std::max(cellsPerRow_, 0) + 1);
    const auto page = static_cast<std::ptrdiff_t>(focusPage_);
    std::ptrdiff_t next = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        next = page - 1;
        break;
    case Qt::Key_Right:
        next = page + 1;
        break;
    case Qt::Key_Up:
        next = page - row;
        break;
    case Qt::Key_Down:
        next = page + row;
        break;
    case Qt::Key_PageUp:
        next = page - 4 * row;
        break;
    case Qt::Key_PageDown:
        next = page + 4 * row;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = static_cast<std::ptrdiff_t>(count) - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // As a double click on the square.
        const TRect square = PageSquare(focusPage_, cellsPerRow_, blockSize_);
        pb1DblClick((square.Left + square.Right) / 2, (square.Top + square.Bottom) / 2);
        event->accept();
        return;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    SetFocusPage(static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(next, 0, static_cast<std::ptrdiff_t>(count) - 1)));
    event->accept();
}

void TPageMap::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    SetFocusPage(focusPage_);
}

void TPageMap::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    Q_EMIT focusPageChanged(QString());
    update();
}

void TPageMap::SetPages(const TPageList* pages, bool dataDoesNotFit) {
    pages_ = pages;
    dataDoesNotFit_ = dataDoesNotFit;
    update();
    if (hintWindow_ != nullptr && hintWindow_->isVisible()) {
        FollowPointer();
    }
}

void TPageMap::SetPageSymbols(const TPageSymbols* symbols) {
    symbols_ = symbols;
}

void TPageMap::SetChangedPages(const std::vector<std::size_t>& pages) {
    changedPages_ = PageFlags(pages);
    update();
}

bool TPageMap::IsChangedPage(std::size_t index) const {
    return index < changedPages_.size() && changedPages_[index];
}

void TPageMap::SetDifferences(const TImageChanges* differences) {
    differences_ = differences != nullptr && !differences->Empty() ? differences : nullptr;
    differentPages_ = differences_ != nullptr && pages_ != nullptr
                          ? PageFlags(differences_->Pages(pages_->PageSize), pages_->Count())
                          : std::vector<bool>();
    update();
}

bool TPageMap::IsDifferentPage(std::size_t index) const {
    return index < differentPages_.size() && differentPages_[index];
}

void TPageMap::SetSymbolPages(std::optional<std::pair<std::size_t, std::size_t>> pages) {
    symbolPages_ = pages;
    update();
}

bool TPageMap::IsSymbolPage(std::size_t index) const {
    return symbolPages_ && index >= symbolPages_->first && index <= symbolPages_->second;
}

void TPageMap::SetBootPages(std::optional<std::pair<std::size_t, std::size_t>> pages) {
    bootPages_ = pages;
    update();
}

bool TPageMap::IsBootPage(std::size_t index) const {
    return bootPages_ && index >= bootPages_->first && index <= bootPages_->second;
}

void TPageMap::SetCollisionPages(const std::vector<std::size_t>& pages) {
    collisionPages_ = PageFlags(pages);
    update();
}

bool TPageMap::IsCollisionPage(std::size_t index) const {
    return index < collisionPages_.size() && collisionPages_[index];
}

void TPageMap::SetCanDraw(bool canDraw) {
    canDraw_ = canDraw;
}

void TPageMap::SetBlockSize(int blockSize) {
    blockSize_ = std::max(blockSize, 1);
}

void TPageMap::SetCellsPerRow(int cellsPerRow) {
    cellsPerRow_ = cellsPerRow;
}

void TPageMap::SetHintWindow(THintWindow* hintWindow) {
    hintWindow_ = hintWindow;
}

void TPageMap::SetContextMenu(QMenu* menu) {
    contextMenu_ = menu;
}

void TPageMap::SetSavedHintTiming(int hidePause, int pause) {
    savedHintHidePause_ = hidePause;
    savedHintPause_ = pause;
}

QString TPageMap::HintText(std::size_t index, std::int32_t pageSize, const TPage& page) {
    return QString::fromStdString(PageHintText(index, pageSize, page, DecimalSeparator()));
}

std::ptrdiff_t TPageMap::PageUnder(int x, int y) const {
    if (!canDraw_ || pages_ == nullptr) {
        return -1; // no square is drawn
    }
    return PageIndexAt(x, y, pages_->Count(), cellsPerRow_, blockSize_);
}

QString TPageMap::HintTextAt(int x, int y) const {
    const std::ptrdiff_t found = PageUnder(x, y);
    return found < 0 ? QString() : HintTextOf(static_cast<std::size_t>(found));
}

QString TPageMap::HintTextOf(std::size_t index) const {
    // Under the page's three lines: whether it lies in the boot section or holds a collision,
    // then its symbols.
    std::vector<std::string> more;
    if (IsBootPage(index)) {
        more.emplace_back("Bootbereich");
    }
    if (IsCollisionPage(index)) {
        more.emplace_back("Kollision: Bootloader und Anwendung schreiben hier");
    }
    if (IsDifferentPage(index)) {
        const auto size = static_cast<std::uint64_t>(pages_->PageSize);
        const std::uint64_t bytes =
            differences_->BytesFrom(index * size) - differences_->BytesFrom((index + 1) * size);
        more.push_back("Unterschiede zum Vergleich: " + std::to_string(bytes) +
                       (bytes == 1 ? " Byte" : " Bytes"));
    }
    if (symbols_ != nullptr) {
        const std::vector<std::string> lines = symbols_->HintLines(index);
        more.insert(more.end(), lines.begin(), lines.end());
    }
    if (more.empty()) {
        return HintText(index, pages_->PageSize, pages_->Items(index));
    }
    return QString::fromStdString(
        PageHintText(index, pages_->PageSize, pages_->Items(index), DecimalSeparator(), more));
}

QString TPageMap::JumpAddressAt(int x, int y) const {
    const std::ptrdiff_t index = PageUnder(x, y);
    return index < 0 ? QString()
                     : QString::fromStdString(
                           PageAddressText(static_cast<std::size_t>(index), pages_->PageSize));
}

void TPageMap::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    pb1Paint(painter, event->rect());
}

void TPageMap::pb1Paint(QPainter& painter, const QRect& exposed) {
    painter.fillRect(rect(), kWhite);
    if (!canDraw_ || pages_ == nullptr) {
        return;
    }

    // Only squares that meet the exposed area are drawn, in device pixels, so that at a
    // fractional scale every square keeps the same size and frame.
    const std::int32_t pageSize = pages_->PageSize;
    // Device pixels per pixel: the screen's scale, or that of the image the map renders into.
    const qreal scale = painter.deviceTransform().m11() > 0 ? painter.deviceTransform().m11() : 1.0;
    painter.save();
    painter.scale(1.0 / scale, 1.0 / scale);
    const QRect exposedDevice(QPoint(qFloor(exposed.left() * scale), qFloor(exposed.top() * scale)),
                              QPoint(qCeil((exposed.right() + 1) * scale) - 1,
                                     qCeil((exposed.bottom() + 1) * scale) - 1));
    // The outlines' rings first, in the gaps around their squares, as wide as a square's frame:
    // no square is ever painted over by a ring.
    const auto squareAt = [&](std::size_t index) {
        const DeviceSquare square =
            DeviceSquareOf(PageSquare(index, cellsPerRow_, blockSize_), scale);
        return std::pair(QRect(square.left, square.top, square.side, square.side), square.frame);
    };
    if (!changedPages_.empty() || !differentPages_.empty() || symbolPages_ ||
        !collisionPages_.empty()) {
        for (std::size_t index = 0; index < pages_->Count(); ++index) {
            const bool collision = IsCollisionPage(index);
            const bool chosen = IsSymbolPage(index);
            if (!collision && !chosen && !IsChangedPage(index) && !IsDifferentPage(index)) {
                continue;
            }
            const auto [outer, frame] = squareAt(index);
            const QRect ring = outer.adjusted(-frame, -frame, frame, frame);
            if (outer.isValid() && ring.intersects(exposedDevice)) {
                painter.fillRect(ring, ToQColor(collision              ? kCollisionOutline
                                                : chosen               ? kSymbolOutline
                                                : IsChangedPage(index) ? kChangedOutline
                                                                       : kDifferenceOutline));
            }
        }
    }
    std::size_t index = 0;
    for (const TPage& page : *pages_) {
        const auto [outer, frame] = squareAt(index);
        if (outer.isValid() && outer.intersects(exposedDevice)) {
            const Rgb frameColour = IsCollisionPage(index)   ? kCollisionOutline
                                    : IsChangedPage(index)   ? kChangedOutline
                                    : IsDifferentPage(index) ? kDifferenceOutline
                                    : IsSymbolPage(index)    ? kSymbolOutline
                                                             : kSquareFrame;
            painter.fillRect(outer, ToQColor(frameColour));
            const QRect inner = outer.adjusted(frame, frame, -frame, -frame);
            if (inner.isValid()) {
                painter.fillRect(inner, ToQColor(SquareFillRgb(page, pageSize, dataDoesNotFit_)));
                if (IsBootPage(index)) {
                    // The boot section's mark: the lower right half of the square, below its
                    // diagonal, in violet.
                    const QPoint corners[] = {inner.topRight() + QPoint(1, 0),
                                              inner.bottomRight() + QPoint(1, 1),
                                              inner.bottomLeft() + QPoint(0, 1)};
                    painter.save();
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(ToQColor(kBootMark));
                    painter.drawPolygon(corners, 3);
                    painter.restore();
                }
            }
        }
        ++index;
    }
    // The keyboard's page: a dashed frame in the gap around its square.
    if (hasFocus() && focusPage_ < pages_->Count()) {
        const auto [outer, frame] = squareAt(focusPage_);
        QPen dashes(Qt::black, std::max(1, frame), Qt::DashLine);
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outer.adjusted(-frame - 1, -frame - 1, frame, frame));
    }
    painter.restore();
}

void TPageMap::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    pointer_ = mapToGlobal(pos);
    pb1MouseMove(pos.x(), pos.y());
}

void TPageMap::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FollowPointer(); // scrolled: another square may lie under the pointer now
}

void TPageMap::FollowPointer() {
    if (!pointer_) {
        return;
    }
    const QPoint pos = mapFromGlobal(*pointer_);
    const QWidget* parent = parentWidget();
    const bool visible =
        rect().contains(pos) &&
        (parent == nullptr || parent->rect().contains(parent->mapFromGlobal(*pointer_)));
    if (!visible) {
        HideHint();
        return;
    }
    pb1MouseMove(pos.x(), pos.y());
}

void TPageMap::pb1MouseMove(int x, int y) {
    const QString text = HintTextAt(x, y);
    if (text.isEmpty()) {
        HideHint();
        return;
    }
    if (hintWindow_ == nullptr) {
        return;
    }
    const QPoint global = mapToGlobal(QPoint(x, y));
    QScreen* screen = QGuiApplication::screenAt(global);
    if (screen == nullptr) {
        screen = this->screen();
    }
    const int maxWidth = screen != nullptr ? screen->geometry().width() : 1 << 16;
    QRect rect = hintWindow_->CalcHintRect(maxWidth, text);
    rect.moveTopLeft(global);
    hintWindow_->ActivateHint(rect, text);
}

void TPageMap::enterEvent(QEnterEvent* event) {
    pointer_ = event->globalPosition().toPoint();
    pb1MouseEnter();
}

void TPageMap::pb1MouseEnter() {
    HintTiming::SetHidePause(HintTiming::kForever);
    HintTiming::SetPause(0);
}

void TPageMap::leaveEvent(QEvent*) {
    pointer_.reset();
    pb1MouseLeave();
}

void TPageMap::pb1MouseLeave() {
    HintTiming::SetHidePause(savedHintHidePause_);
    HintTiming::SetPause(savedHintPause_);
    HideHint();
}

void TPageMap::contextMenuEvent(QContextMenuEvent* event) {
    pb1ContextPopup(event->pos().x(), event->pos().y());
    HideHint(); // the menu opens where the hint would stand over it
    if (contextMenu_ != nullptr) {
        contextMenu_->popup(event->globalPos());
    }
    event->accept();
}

void TPageMap::pb1ContextPopup(int x, int y) {
    jumpAddress_ = JumpAddressAt(x, y);
    Q_EMIT jumpAddressChanged(jumpAddress_);
}

void TPageMap::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    pb1DblClick(pos.x(), pos.y());
}

void TPageMap::pb1DblClick(int x, int y) {
    jumpAddress_ = JumpAddressAt(x, y);
    Q_EMIT jumpAddressChanged(jumpAddress_);
    if (!jumpAddress_.isEmpty()) {
        Q_EMIT jumpRequested();
    }
}

void TPageMap::HideHint() {
    if (hintWindow_ != nullptr && hintWindow_->isVisible()) {
        hintWindow_->hide();
    }
}

} // namespace pagora

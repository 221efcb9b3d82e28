#include "ui/grid/THexGridDelegate.h"

#include "image/CellText.h"
#include "image/ImageBytes.h"
#include "pages/BootSection.h"
#include "pages/PageFill.h"
#include "ui/grid/THexGridModel.h"

#include <QAbstractItemView>
#include <QPainter>

namespace pagora {

namespace {

// Whether the view's own highlighting of the selected row shows on a cell: only on the
// focused cell while the grid has the keyboard focus.
bool OwnHighlight(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_Selected) &&
           option.state.testFlag(QStyle::State_HasFocus);
}

} // namespace

THexGridDelegate::THexGridDelegate(QAbstractItemView& view)
    : QStyledItemDelegate(&view), view_(view),
      textMargin_(view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) {}

void THexGridDelegate::SetMarking(int row, int hexColumn, int charColumn) {
    markedRow_ = row;
    markedHex_ = hexColumn;
    markedChar_ = charColumn;
}

bool THexGridDelegate::IsMarked(int row, int column) const {
    return markedRow_ >= 0 && row == markedRow_ && cells::IsByteColumn(column) &&
           (column == markedHex_ || column == markedChar_);
}

void THexGridDelegate::SetChanges(const TImageChanges* changes) {
    changes_ = changes != nullptr && !changes->Empty() ? changes : nullptr;
    view_.viewport()->update();
}

void THexGridDelegate::SetDifferences(const TImageChanges* differences) {
    differences_ = differences != nullptr && !differences->Empty() ? differences : nullptr;
    view_.viewport()->update();
}

QColor THexGridDelegate::DifferenceColour() {
    return {kDifferenceFill.red, kDifferenceFill.green, kDifferenceFill.blue};
}

bool THexGridDelegate::IsDifferentByte(const QModelIndex& index) const {
    if (differences_ == nullptr) {
        return false;
    }
    const std::optional<std::uint32_t> address = AddressOf(index);
    if (!address) {
        return false;
    }
    const QVariant rowClass = index.data(THexGridModel::kRowClassRole);
    return rowClass.isValid() &&
           rowClass.toInt() != static_cast<int>(cells::RowClass::BeyondFlash) &&
           differences_->Touches(*address, *address);
}

void THexGridDelegate::SetByteSelection(std::optional<TByteRange> range) {
    byteSelection_ = range;
    view_.viewport()->update();
}

void THexGridDelegate::SetBootLoader(const TBootLoaderOverlay* overlay) {
    bootLoader_ = overlay;
    view_.viewport()->update();
}

std::optional<std::uint32_t> THexGridDelegate::AddressOf(const QModelIndex& index) {
    const int column = index.column();
    if (!cells::IsByteColumn(column) || index.row() < 0) {
        return std::nullopt;
    }
    const int byte = column >= cells::kFirstCharColumn ? column - cells::kFirstCharColumn
                                                       : column - cells::kFirstHexColumn;
    return static_cast<std::uint32_t>(index.row()) * 16 + static_cast<std::uint32_t>(byte);
}

bool THexGridDelegate::IsChangedRow(int row) const {
    if (changes_ == nullptr || row < 0) {
        return false;
    }
    const auto first = static_cast<std::uint32_t>(row) * 16;
    return changes_->Touches(first, first + 15);
}

bool THexGridDelegate::ShowsChange(const QModelIndex& index) const {
    if (changes_ == nullptr) {
        return false;
    }
    const QVariant rowClass = index.data(THexGridModel::kRowClassRole);
    return rowClass.isValid() &&
           rowClass.toInt() != static_cast<int>(cells::RowClass::BeyondFlash) &&
           IsChangedRow(index.row());
}

QBrush THexGridDelegate::Background(const QModelIndex& index) const {
    if (IsMarked(index.row(), index.column())) {
        return view_.palette().brush(QPalette::Active, QPalette::Highlight);
    }
    if (byteSelection_) {
        if (const std::optional<std::uint32_t> address = AddressOf(index);
            address && *address >= byteSelection_->First && *address <= byteSelection_->Last) {
            return QBrush(ByteSelectionColour());
        }
    }
    if (bootLoader_ != nullptr) {
        if (const std::optional<std::uint32_t> address = AddressOf(index)) {
            if (bootLoader_->IsCollision(*address)) {
                return QBrush(CollisionColour());
            }
            if (bootLoader_->IsLoaderByte(*address)) {
                return QBrush(BootLoaderColour());
            }
        }
    }
    if (IsDifferentByte(index)) {
        return QBrush(DifferenceColour());
    }
    if (ShowsChange(index)) {
        return changedRow_;
    }
    const QVariant fixed = index.data(Qt::BackgroundRole);
    return fixed.isValid() ? fixed.value<QBrush>()
                           : view_.palette().brush(QPalette::Active, QPalette::Base);
}

QVariant THexGridDelegate::Foreground(const QModelIndex& index) const {
    if (IsMarked(index.row(), index.column())) {
        return view_.palette().brush(QPalette::Active, QPalette::HighlightedText);
    }
    if (byteSelection_) {
        if (const std::optional<std::uint32_t> address = AddressOf(index);
            address && *address >= byteSelection_->First && *address <= byteSelection_->Last) {
            return QBrush(Qt::black);
        }
    }
    if (bootLoader_ != nullptr) {
        if (const std::optional<std::uint32_t> address = AddressOf(index)) {
            if (bootLoader_->IsCollision(*address)) {
                return QBrush(Qt::white);
            }
            if (bootLoader_->IsLoaderByte(*address)) {
                return QBrush(Qt::black);
            }
        }
    }
    if (IsDifferentByte(index) || ShowsChange(index)) {
        return changedText_;
    }
    return index.data(Qt::ForegroundRole);
}

QString THexGridDelegate::VirtualStringTree1GetText(const QModelIndex& index) {
    return index.data(Qt::DisplayRole).toString();
}

void THexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    VirtualStringTree1BeforeCellPaint(*painter, option, index);
    VirtualStringTree1PaintText(*painter, option, index);
}

void THexGridDelegate::VirtualStringTree1BeforeCellPaint(QPainter& painter,
                                                         const QStyleOptionViewItem& option,
                                                         const QModelIndex& index) const {
    painter.fillRect(option.rect, OwnHighlight(option)
                                      ? view_.palette().brush(QPalette::Active, QPalette::Highlight)
                                      : Background(index));
}

void THexGridDelegate::VirtualStringTree1PaintText(QPainter& painter,
                                                   const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const {
    const QString text = VirtualStringTree1GetText(index);
    if (text.isEmpty()) {
        return;
    }
    const QVariant foreground = Foreground(index);
    if (OwnHighlight(option)) {
        painter.setPen(view_.palette().color(QPalette::Active, QPalette::HighlightedText));
    } else if (foreground.isValid()) {
        painter.setPen(foreground.value<QBrush>().color());
    } else {
        painter.setPen(option.palette.color(
            option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
            QPalette::Text));
    }
    painter.setFont(option.font);
    painter.drawText(option.rect.adjusted(textMargin_, 0, -textMargin_, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace pagora

#include "ui/grid/THexGridView.h"

#include "image/CellText.h"
#include "ui/common/Fonts.h"
#include "ui/grid/THexGridDelegate.h"
#include "ui/grid/THexGridModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace pagora {

namespace {

// The column header: exactly 17 pixels high, whatever the font asks for.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    QSize sizeHint() const override {
        return {QHeaderView::sizeHint().width(), THexGridView::kHeaderHeight};
    }
};

} // namespace

THexGridView::THexGridView(QWidget* parent)
    : QTableView(parent), model_(new THexGridModel(this)), delegate_(new THexGridDelegate(*this)) {
    setHorizontalHeader(new TGridHeader(this));
    setModel(model_);
    setItemDelegate(delegate_);
    // Rows that go take the selection, and with it the marking, along.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateMarking(); });

    setFont(GridFont());

    QHeaderView* columns = horizontalHeader();
    columns->setMinimumSectionSize(1);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setSectionsMovable(false);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setStretchLastSection(false);
    ApplyColumnWidths();

    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setVisible(false);

    setShowGrid(false);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFocusPolicy(Qt::StrongFocus);
}

void THexGridView::ApplyColumnWidths() {
    QHeaderView* columns = horizontalHeader();
    for (int column = 0; column < cells::kColumnCount; ++column) {
        columns->resizeSection(column, THexGridModel::ColumnWidth(column));
    }
}

int THexGridView::RowCount() const {
    return model_->RowCount();
}

int THexGridView::SelectedRow() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        return -1;
    }
    int row = selection.first().top();
    for (const QItemSelectionRange& range : selection) {
        row = std::min(row, range.top());
    }
    return row;
}

bool THexGridView::VirtualStringTree1FocusChanging(int column) {
    return cells::IsByteColumn(column);
}

void THexGridView::FocusRow(int row) {
    if (row < 0 || row >= RowCount()) {
        return;
    }
    int column = currentIndex().column();
    if (!VirtualStringTree1FocusChanging(column)) {
        column =
            FFocusHexColumn >= cells::kFirstHexColumn ? FFocusHexColumn : cells::kFirstHexColumn;
    }
    // Focusing a row scrolls nothing: centring it is a step of its own.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
}

void THexGridView::SelectRow(int row) {
    if (row < 0 || row >= RowCount()) {
        return;
    }
    selectionModel()->select(model_->index(row, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void THexGridView::ScrollToCentre(int row) {
    if (row < 0 || row >= RowCount()) {
        return;
    }
    executeDelayedItemsLayout(); // the scroll range must know the current row count
    const int horizontal = horizontalScrollBar()->value();
    scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
    horizontalScrollBar()->setValue(horizontal);
}

void THexGridView::FocusColumn(int column) {
    if (!VirtualStringTree1FocusChanging(column)) {
        return;
    }
    int row = currentIndex().row();
    if (row < 0) {
        row = SelectedRow();
    }
    if (row < 0) {
        // No row to put the focus in: the column is taken all the same.
        VirtualStringTree1FocusChanged(column);
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
}

void THexGridView::ShowFromStart() {
    selectionModel()->clearSelection();
    if (currentIndex().isValid()) {
        FocusRow(0);
    }
    executeDelayedItemsLayout(); // the scroll range must know the current row count
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

int THexGridView::NearestByteColumn(int column, int fromColumn) {
    if (VirtualStringTree1FocusChanging(column)) {
        return column;
    }
    if (column == cells::kSpacerColumn) {
        // Of the two byte columns beside the spacer, the one on the side the focus comes from.
        return fromColumn >= cells::kFirstCharColumn ? cells::kFirstCharColumn
                                                     : cells::kLastHexColumn;
    }
    return cells::kFirstHexColumn;
}

void THexGridView::focusInEvent(QFocusEvent* event) {
    // Taking the keyboard focus moves no cell focus; the view would put it on the first cell.
    takingFocus_ = true;
    QTableView::focusInEvent(event);
    takingFocus_ = false;
}

QModelIndex THexGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // A key that aims at the address or the spacer lands on the nearest byte of the row it
    // aims at (Home: the row's first byte).
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (takingFocus_) {
        return currentIndex();
    }
    // Extending a selection, Left and Right go on over a row's end to the next row, in the
    // same cells (hex or characters), so that the run grows byte by byte.
    const QModelIndex current = currentIndex();
    if (extending_ && current.isValid()) {
        const int column = current.column();
        const bool first = column == cells::kFirstHexColumn || column == cells::kFirstCharColumn;
        const bool last = column == cells::kLastHexColumn || column == cells::kLastCharColumn;
        if (cursorAction == MoveLeft && first && current.row() > 0) {
            return model_->index(current.row() - 1, column + 15);
        }
        if (cursorAction == MoveRight && last && current.row() + 1 < RowCount()) {
            return model_->index(current.row() + 1, column - 15);
        }
    }
    if (next.isValid() && !VirtualStringTree1FocusChanging(next.column())) {
        return model_->index(next.row(), NearestByteColumn(next.column(), currentIndex().column()));
    }
    return next;
}

bool THexGridView::PointerOnVetoedColumn(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    return index.isValid() && !VirtualStringTree1FocusChanging(index.column());
}

void THexGridView::mousePressEvent(QMouseEvent* event) {
    // The right button only opens the context menu; it moves neither focus nor selection.
    if (event->button() == Qt::RightButton || PointerOnVetoedColumn(event->position().toPoint())) {
        event->accept();
        return;
    }
    const std::optional<std::uint32_t> from = FocusedAddress();
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ShiftModifier) &&
        from) {
        // Shift and a click: the byte selection from its anchor to the byte clicked; the click
        // itself moves the focus as a plain one does.
        const std::uint32_t anchor = anchor_.value_or(*from);
        QMouseEvent plain(event->type(), event->position(), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers() & ~Qt::ShiftModifier);
        QTableView::mousePressEvent(&plain);
        ExtendByteSelection(anchor);
        event->accept();
        return;
    }
    ClearByteSelection();
    QTableView::mousePressEvent(event);
}

void THexGridView::keyPressEvent(QKeyEvent* event) {
    static constexpr int kMoves[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                     Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    const bool move =
        std::find(std::begin(kMoves), std::end(kMoves), event->key()) != std::end(kMoves);
    if (!move) {
        QTableView::keyPressEvent(event);
        return;
    }
    const std::optional<std::uint32_t> from = FocusedAddress();
    if (event->modifiers().testFlag(Qt::ShiftModifier) && from) {
        // Shift and a move: the focus moves as the move alone moves it, and the byte selection
        // reaches from its anchor to the byte now focused.
        const std::uint32_t anchor = anchor_.value_or(*from);
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        extending_ = true;
        QTableView::keyPressEvent(&plain);
        extending_ = false;
        ExtendByteSelection(anchor);
        event->accept();
        return;
    }
    ClearByteSelection();
    QTableView::keyPressEvent(event);
}

std::optional<std::uint32_t> THexGridView::FocusedAddress() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !cells::IsByteColumn(current.column())) {
        return std::nullopt;
    }
    const int byte = current.column() >= cells::kFirstCharColumn
                         ? current.column() - cells::kFirstCharColumn
                         : current.column() - cells::kFirstHexColumn;
    return static_cast<std::uint32_t>(current.row()) * 16 + static_cast<std::uint32_t>(byte);
}

void THexGridView::ExtendByteSelection(std::uint32_t anchor) {
    anchor_ = anchor;
    const std::uint32_t to = FocusedAddress().value_or(anchor);
    SetByteSelection(TByteRange{std::min(anchor, to), std::max(anchor, to)});
}

void THexGridView::SetByteSelection(std::optional<TByteRange> range) {
    byteSelection_ = range;
    delegate_->SetByteSelection(range);
    Q_EMIT FocusedAddressChanged(FocusedAddress());
}

void THexGridView::ClearByteSelection() {
    anchor_.reset();
    if (byteSelection_) {
        SetByteSelection(std::nullopt);
    }
}

void THexGridView::SelectBytes(std::uint32_t first, std::uint32_t last) {
    if (RowCount() == 0) {
        return;
    }
    const std::uint32_t end = static_cast<std::uint32_t>(RowCount()) * 16 - 1;
    first = std::min(first, end);
    last = std::clamp(last, first, end);
    // The focus on the first byte, in its hex cell, its row selected and in view.
    const int row = static_cast<int>(first / 16);
    FocusRow(row);
    FocusColumn(cells::kFirstHexColumn + static_cast<int>(first % 16));
    SelectRow(row);
    ScrollToCentre(row);
    anchor_ = last;
    SetByteSelection(TByteRange{first, last});
}

void THexGridView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton && PointerOnVetoedColumn(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void THexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (PointerOnVetoedColumn(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void THexGridView::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu_ == nullptr) {
        QTableView::contextMenuEvent(event);
        return;
    }
    contextMenu_->popup(event->globalPos());
    event->accept();
}

void THexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current != previous && !removingRows_) {
        VirtualStringTree1FocusChanged(current.isValid() ? current.column() : -1);
    }
    Q_EMIT FocusedAddressChanged(FocusedAddress());
}

void THexGridView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // A focused row that goes away leaves the grid without focus and selection, as the rows
    // are gone; the focused column stays.
    const int row = currentIndex().row();
    if (row >= start && row <= end) {
        removingRows_ = true;
        selectionModel()->clearCurrentIndex();
        removingRows_ = false;
    }
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void THexGridView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    UpdateMarking();
}

void THexGridView::VirtualStringTree1FocusChanged(int column) {
    if (column >= cells::kFirstHexColumn && column <= cells::kLastHexColumn) {
        FFocusHexColumn = column;
        FFocusCharColumn = column + cells::kSpacerColumn;
    } else if (column >= cells::kFirstCharColumn && column <= cells::kLastCharColumn) {
        FFocusHexColumn = column - cells::kSpacerColumn;
        FFocusCharColumn = column;
    } else {
        FFocusHexColumn = -1;
        FFocusCharColumn = -1;
    }
    UpdateMarking();
}

void THexGridView::SetBootLoader(const TBootLoaderOverlay* overlay) {
    delegate_->SetBootLoader(overlay);
}

void THexGridView::SetChanges(const TImageChanges* changes) {
    delegate_->SetChanges(changes);
}

void THexGridView::SetDifferences(const TImageChanges* differences) {
    delegate_->SetDifferences(differences);
}

void THexGridView::UpdateMarking() {
    delegate_->SetMarking(SelectedRow(), FFocusHexColumn, FFocusCharColumn);
    viewport()->update();
}

THexGridView::Place THexGridView::CurrentPlace() const {
    return {verticalScrollBar()->value(), SelectedRow(), currentIndex().column()};
}

void THexGridView::ReturnTo(const Place& place) {
    if (place.selected >= 0 && place.selected < RowCount()) {
        FocusRow(place.selected);
        SelectRow(place.selected);
    }
    if (place.column >= 0) {
        FocusColumn(place.column);
    }
    verticalScrollBar()->setValue(place.top);
}

} // namespace pagora

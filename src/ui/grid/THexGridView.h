#pragma once

#include "image/ImageBytes.h"

#include <QStyleOptionViewItem>
#include <QTableView>
#include <cstdint>
#include <optional>

class QMenu;
class QPainter;

namespace pagora {

class THexGridDelegate;
class TImageChanges;
struct TBootLoaderOverlay;
class THexGridModel;

// The hex grid: one row per line of the store its model is handed, the address, 16 bytes in
// hex, a spacer and the 16 bytes as characters. The focus rests on one byte cell (never the
// address or spacer column); the row it is in can be selected, and the focused byte's hex and
// character cells of the selected row are marked in the highlight colours (the marking lives in
// the view's delegate, which paints every cell).
class THexGridView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 17;
    static constexpr int kRowHeight = 18;

    explicit THexGridView(QWidget* parent = nullptr);

    THexGridModel& Model() { return *model_; }
    const THexGridModel& Model() const { return *model_; }
    const THexGridDelegate& Delegate() const { return *delegate_; }
    // The bytes the last reload changed, whose rows the grid marks (not owned; nullptr: none).
    void SetChanges(const TImageChanges* changes);
    // The bytes that differ from a compared file, which the grid colours (not owned; nullptr:
    // none).
    void SetDifferences(const TImageChanges* differences);
    // A boot loader laid over the image, whose bytes and collisions the grid colours (not
    // owned; nullptr: none).
    void SetBootLoader(const TBootLoaderOverlay* overlay);

    int RowCount() const;
    // The selected row, -1 for none.
    int SelectedRow() const;

    // Moves the focus to a row, keeping the focused column; selects nothing.
    void FocusRow(int row);
    // Makes a row the one selected row.
    void SelectRow(int row);
    // Scrolls a row into the middle of the visible rows as far as the grid scrolls; the
    // horizontal position stays.
    void ScrollToCentre(int row);
    // Moves the focus to a column of the focused row; refused for the address and spacer.
    void FocusColumn(int column);
    // The view of a newly opened image: scrolled to the first row and the left edge, the focus
    // (if any) moved to the first row in its column, no row selected.
    void ShowFromStart();
    // Where the user is in the grid: its top row, its selected row and its focused column; and
    // back there, as far as the rows still reach, after the rows were set anew.
    struct Place {
        int top = 0;
        int selected = -1;
        int column = -1;
    };
    Place CurrentPlace() const;
    void ReturnTo(const Place& place);

    // Column of the focused byte's hex cell (1..16) and character cell (18..33), -1 for none;
    // both 0 until the focus moves for the first time.
    int FocusHexColumn() const { return FFocusHexColumn; }
    int FocusCharColumn() const { return FFocusCharColumn; }

    // Whether the focus may move to a column: never to the address or the spacer. The view's
    // key and mouse handling ask it before the focus moves.
    static bool VirtualStringTree1FocusChanging(int newColumn);
    // The byte column a keyboard move that aims at `column` from `fromColumn` lands on: the
    // column itself where the focus may go, else the byte column nearest to it on the side
    // the focus comes from.
    static int NearestByteColumn(int column, int fromColumn);

    // The context menu shown at the pointer (not owned; nullptr: none).
    void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }

    // The address of the focused byte; nothing while the focus rests on no byte.
    std::optional<std::uint32_t> FocusedAddress() const;
    // A run of bytes selected in address order, from an anchor to the focused byte: Shift with
    // the arrow keys, Page Up/Down, Home/End, or a click, extends it over the byte columns
    // (across rows: Shift+Left at a row's first byte goes on at the end of the row above,
    // Shift+Right at its last byte at the start of the next); a plain move or click ends it. Both
    // the hex and the character cells show it. Nothing while no run is selected.
    std::optional<TByteRange> ByteSelection() const { return byteSelection_; }
    // Selects the bytes from first to last (both included), the focus on the first, in view;
    // a run past the rows is cut at their end.
    void SelectBytes(std::uint32_t first, std::uint32_t last);
    void ClearByteSelection();

Q_SIGNALS:
    // The focused byte moved (nothing: no byte is focused), or the byte selection changed.
    void FocusedAddressChanged(std::optional<std::uint32_t> address);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // Takes the focused byte's hex and character columns from the newly focused column.
    void VirtualStringTree1FocusChanged(int column);
    // Hands the delegate the focused byte's cells in the selected row and repaints.
    void UpdateMarking();
    void ApplyColumnWidths();
    bool PointerOnVetoedColumn(const QPoint& position) const;

    THexGridModel* model_;
    THexGridDelegate* delegate_;
    QMenu* contextMenu_ = nullptr;
    int FFocusHexColumn = 0;
    int FFocusCharColumn = 0;
    // Extends the byte selection from its anchor to the focused byte.
    void ExtendByteSelection(std::uint32_t anchor);
    void SetByteSelection(std::optional<TByteRange> range);

    std::optional<TByteRange> byteSelection_;
    std::optional<std::uint32_t> anchor_; // where the selection began
    bool removingRows_ = false;
    bool takingFocus_ = false; // the grid is taking the keyboard focus
    bool extending_ = false;   // a key with Shift is moving the focus
};

} // namespace pagora

#pragma once

#include "image/ImageBytes.h"

#include <QBrush>
#include <QColor>
#include <QStyledItemDelegate>
#include <QVariant>
#include <cstdint>
#include <optional>

class QAbstractItemView;
class QPainter;

namespace pagora {

class TImageChanges;
struct TBootLoaderOverlay;

// Paints each cell of the hex grid: its background, then its text, left-aligned in one line, no
// focus rectangle. What a cell shows comes from the model's roles (display, and the background
// and foreground of the rows the model colours); what belongs to the view comes from here: the
// marking of the focused byte, which the view hands over, the rows a reload changed, and the
// colours of its palette. The focused cell of the selected row shows the view's own highlight
// while the grid has the keyboard focus.
class THexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit THexGridDelegate(QAbstractItemView& view);

    // The focused byte's two cells: its hex and its character column within the selected row
    // (row -1: nothing marked).
    void SetMarking(int row, int hexColumn, int charColumn);
    int MarkedRow() const { return markedRow_; }
    bool IsMarked(int row, int column) const;

    // The bytes the last reload changed (not owned; nullptr or empty: none). The byte cells of
    // a row that holds one take a light orange of their own with black text, over the silver of
    // a filler row; a row past the flash stays red.
    void SetChanges(const TImageChanges* changes);
    bool IsChangedRow(int row) const;
    static QColor ChangedRowColour() { return {255, 200, 120}; }

    // The bytes that differ from a file the image is compared with (not owned; nullptr or
    // empty: none): their hex and character cells take a light teal with black text, over a
    // reload's orange and a filler row's silver; a row past the flash stays red.
    void SetDifferences(const TImageChanges* differences);
    bool IsDifferentByte(const QModelIndex& index) const;
    static QColor DifferenceColour();

    // A boot loader laid over the image (not owned; nullptr: none): its byte cells take a light
    // violet, and the cells of a byte it and the application both write a red with white text,
    // over every other colour but the marked cells'.
    void SetBootLoader(const TBootLoaderOverlay* overlay);
    static QColor BootLoaderColour() { return {225, 205, 255}; }
    static QColor CollisionColour() { return {220, 0, 0}; }

    // The bytes selected in address order (nothing: none): their hex and character cells take a
    // light blue with black text, under the marked cells and over every other colour.
    void SetByteSelection(std::optional<TByteRange> range);
    static QColor ByteSelectionColour() { return {170, 210, 255}; }

    // The background and the text colour of a cell as the grid shows them without its own
    // highlight: the palette's highlight colours on the marked cells, else the model's colours,
    // else (an invalid text colour) the palette's.
    QBrush Background(const QModelIndex& index) const;
    QVariant Foreground(const QModelIndex& index) const;

    // The cell handlers: a cell's text, then, for every cell painted, its background and its
    // text.
    static QString VirtualStringTree1GetText(const QModelIndex& index);
    void VirtualStringTree1BeforeCellPaint(QPainter& painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const;
    void VirtualStringTree1PaintText(QPainter& painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // Whether a cell shows the change of its row: a byte cell of a changed row not past the
    // flash.
    bool ShowsChange(const QModelIndex& index) const;
    // The address of a byte cell, or nothing for another column.
    static std::optional<std::uint32_t> AddressOf(const QModelIndex& index);

    QAbstractItemView& view_;
    int textMargin_;
    int markedRow_ = -1;
    int markedHex_ = 0;
    int markedChar_ = 0;
    const TImageChanges* changes_ = nullptr;
    const TImageChanges* differences_ = nullptr;
    const TBootLoaderOverlay* bootLoader_ = nullptr;
    std::optional<TByteRange> byteSelection_;
    QBrush changedRow_{ChangedRowColour()};
    QBrush changedText_{QColor(0, 0, 0)};
};

} // namespace pagora

#pragma once

#include "image/CellText.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QStringList>
#include <optional>

namespace pagora {

class THexContainer;
class TMikrocontroller;

// The hex grid's cells, computed from one line of the store whenever the view asks for a
// visible cell: no text or object is built per row. There is one row per line of the store it
// is handed; row r shows line r, its address r * 16. The model colours rows by their line and
// the chosen controller; what belongs to the view (the focused byte's marking, the palette's
// colours) is the view's.
class THexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kAddressWidth = 80;
    static constexpr int kHexWidth = 26;
    static constexpr int kSpacerWidth = 20;
    static constexpr int kCharWidth = 19;
    // The role that tells how a byte cell's row is coloured (cells::RowClass as an int);
    // invalid for the address and spacer columns.
    static constexpr int kRowClassRole = Qt::UserRole;

    explicit THexGridModel(QObject* parent = nullptr);

    // The width in pixels of a column.
    static int ColumnWidth(int column);

    // The store the cells are read from (not owned; nullptr: none, and no rows), handed again
    // whenever its content changed: the rows follow its lines, and rows that stay keep their
    // selection in the view.
    void SetStore(const THexContainer* store);
    // The highest address of the memory the image is laid onto (the chosen controller's flash
    // or EEPROM), nothing without a controller: rows past it turn red.
    void SetMemoryEnd(std::optional<std::int32_t> highestAddress);
    int RowCount() const { return rows_; }

    // What a cell shows, straight from its line: the display text, and the background and text
    // colour where the row's line fixes them: silver for a blank line that fills the flash, red
    // past the flash, with black text on both; nullptr and invalid elsewhere, where the cell
    // takes the view's colours. The roles of data() answer from these.
    QString Text(int row, int column) const;
    const QBrush* Background(int row, int column) const;
    QVariant Foreground(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Asks the view to repaint every cell.
    void Refresh();
    // How the row of a byte cell is coloured; nothing for the address and spacer columns and
    // for a row without a line.
    std::optional<cells::RowClass> RowClassOf(int row, int column) const;
    // Whether the store holds the line of a row.
    bool HasLine(int row) const;

    const THexContainer* store_ = nullptr;
    std::optional<std::int32_t> memoryEnd_;
    int rows_ = 0;
    QBrush silver_{QColor(192, 192, 192)};
    QBrush red_{QColor(255, 0, 0)};
    QBrush black_{QColor(0, 0, 0)};
    QStringList captions_;
};

} // namespace pagora

#pragma once

#include "image/ImageFile.h"

#include <QWidget>
#include <cstddef>
#include <vector>

class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace pagora {

class TSymbolTableModel;

// The symbol list: a small window of its own beside the main window, with the functions and
// objects of the open ELF file's image (C++ names as their source writes them, the raw name as
// the tool tip), then the objects in RAM without bytes in the image ("RAM 0104"), a column each
// for the name, the address, the size and the section. Down in the filter moves into the list,
// Return chooses, Escape closes. A click on a column's header sorts by it (the address and the size
// by value, the texts in either case alike), the line above filters by name (any part of it, either
// case). Choosing a symbol (a click, or Enter on the current row) says which one, by its index
// among the symbols handed over.
class TSymbolListFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSymbolListFrm(QWidget* parent = nullptr);
    // Shows the list beside its main window where the screen has room, so that it hides
    // nothing of the grid (the first time; afterwards where the user left it), in front.
    void ShowBeside(const QWidget& mainWindow);

    // The symbols listed (not owned; nullptr: none), handed again whenever they changed. The
    // filter and the sort order stay; without symbols the list closes.
    void SetSymbols(const std::vector<TImageSymbol>* symbols);

    // Controls.
    QLineEdit* edtFilter = nullptr;
    QTableView* lvSymbols = nullptr;

    // The symbol a row of the list shows, as it is sorted and filtered: its index among the
    // symbols handed over; -1 past the last row.
    std::ptrdiff_t SymbolAt(int row) const;
    // Chooses the symbol shown in a row, as a click on it does.
    void ChooseRow(int row);

Q_SIGNALS:
    // A symbol was chosen: its index among the symbols handed over.
    void SymbolChosen(std::size_t index);

protected:
    // Escape closes the list; Down in the filter moves into the list.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lvSymbolsChoose(const QModelIndex& index);

    TSymbolTableModel* model_;
    QSortFilterProxyModel* proxy_;
    bool placed_ = false;
};

} // namespace pagora

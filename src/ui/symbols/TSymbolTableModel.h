#pragma once

#include "image/ImageFile.h"

#include <QAbstractTableModel>
#include <vector>

namespace pagora {

// The symbol list's rows: one per function or object of the image, in the order handed over;
// its name, its first address in the image (six upper-case hexadecimal digits), its size in
// bytes and its section. The sort role gives numbers for the address and the size, so that
// they sort by value.
class TSymbolTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kName, kAddress, kSize, kSection, kColumnCount };
    // Sorts: the name and section as texts, the address and size as numbers.
    static constexpr int kSortRole = Qt::UserRole;

    explicit TSymbolTableModel(QObject* parent = nullptr);

    // The symbols shown (not owned; nullptr: none), handed again whenever they changed.
    void SetSymbols(const std::vector<TImageSymbol>* symbols);
    // The symbol of a row of this model.
    const TImageSymbol& Symbol(int row) const { return (*symbols_)[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const std::vector<TImageSymbol>* symbols_ = nullptr;
};

} // namespace pagora

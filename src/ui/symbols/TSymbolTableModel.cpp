#include "ui/symbols/TSymbolTableModel.h"

namespace pagora {

TSymbolTableModel::TSymbolTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TSymbolTableModel::SetSymbols(const std::vector<TImageSymbol>* symbols) {
    beginResetModel();
    symbols_ = symbols;
    endResetModel();
}

int TSymbolTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || symbols_ == nullptr ? 0 : static_cast<int>(symbols_->size());
}

int TSymbolTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TSymbolTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != kSortRole && role != Qt::TextAlignmentRole &&
        role != Qt::ToolTipRole) {
        return {};
    }
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const TImageSymbol& symbol = Symbol(index.row());
    if (role == Qt::ToolTipRole) {
        // The name as the symbol table holds it, where it reads otherwise; an object's place in
        // RAM.
        if (index.column() == kName && !symbol.Mangled.empty()) {
            return QString::fromStdString(symbol.Mangled);
        }
        if (index.column() == kAddress && symbol.RamAddress) {
            return QStringLiteral("im RAM bei %1")
                .arg(QStringLiteral("%1")
                         .arg(*symbol.RamAddress, 4, 16, QLatin1Char('0'))
                         .toUpper());
        }
        return {};
    }
    const bool number = index.column() == kAddress || index.column() == kSize;
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    switch (index.column()) {
    case kName:
        return QString::fromStdString(symbol.Name);
    case kAddress:
        // An object only in RAM: its place there, after every address in the image.
        if (role == kSortRole) {
            return QVariant::fromValue(static_cast<qulonglong>(symbol.Address) +
                                       (symbol.InImage ? 0 : 0x1000000ULL));
        }
        if (!symbol.InImage) {
            return QStringLiteral("RAM %1").arg(symbol.Address, 4, 16, QLatin1Char('0')).toUpper();
        }
        return QStringLiteral("%1").arg(symbol.Address, 6, 16, QLatin1Char('0')).toUpper();
    case kSize:
        if (role == kSortRole) {
            return QVariant::fromValue(static_cast<qulonglong>(symbol.Size));
        }
        return QString::number(symbol.Size);
    case kSection:
        return QString::fromStdString(symbol.Section);
    default:
        return {};
    }
}

QVariant TSymbolTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case kName:
        return QStringLiteral("Name");
    case kAddress:
        return QStringLiteral("Adresse");
    case kSize:
        return QStringLiteral("Größe");
    case kSection:
        return QStringLiteral("Sektion");
    default:
        return {};
    }
}

} // namespace pagora

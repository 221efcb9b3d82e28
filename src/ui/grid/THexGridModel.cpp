#include "ui/grid/THexGridModel.h"

#include "devices/TMikrocontroller.h"
#include "image/CellText.h"
#include "image/THexContainer.h"

namespace pagora {

namespace {

QStringList MakeCaptions() {
    QStringList captions;
    captions.reserve(cells::kColumnCount);
    captions << QStringLiteral("Adresse");
    for (int i = 0; i < 16; ++i) {
        captions << QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    }
    captions << QString() << QStringLiteral("A") << QStringLiteral("S") << QStringLiteral("C")
             << QStringLiteral("I") << QStringLiteral("I");
    while (captions.size() < cells::kColumnCount) {
        captions << QString();
    }
    return captions;
}

} // namespace

THexGridModel::THexGridModel(QObject* parent)
    : QAbstractTableModel(parent), captions_(MakeCaptions()) {}

int THexGridModel::ColumnWidth(int column) {
    if (column == cells::kAddressColumn) {
        return kAddressWidth;
    }
    if (column >= cells::kFirstHexColumn && column <= cells::kLastHexColumn) {
        return kHexWidth;
    }
    if (column == cells::kSpacerColumn) {
        return kSpacerWidth;
    }
    return kCharWidth;
}

void THexGridModel::SetStore(const THexContainer* store) {
    store_ = store;
    const int rows = store_ != nullptr ? static_cast<int>(store_->Count()) : 0;
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    Refresh();
}

void THexGridModel::SetMemoryEnd(std::optional<std::int32_t> highestAddress) {
    memoryEnd_ = highestAddress;
    Refresh();
}

void THexGridModel::Refresh() {
    if (rows_ > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, cells::kColumnCount - 1),
                           {Qt::DisplayRole, Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

int THexGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int THexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cells::kColumnCount;
}

bool THexGridModel::HasLine(int row) const {
    // While rows go, the view may still ask for them after the store has lost their lines.
    return store_ != nullptr && row >= 0 && static_cast<std::size_t>(row) < store_->Count();
}

QString THexGridModel::Text(int row, int column) const {
    if (column == cells::kAddressColumn) {
        return QString::fromStdString(cells::AddressText(static_cast<std::size_t>(row)));
    }
    if (!HasLine(row)) {
        return QString();
    }
    const std::string text = cells::CellText(*store_, static_cast<std::size_t>(row), column);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<cells::RowClass> THexGridModel::RowClassOf(int row, int column) const {
    if (!cells::IsByteColumn(column) || !HasLine(row)) {
        return std::nullopt;
    }
    return cells::ClassifyRow(*store_, static_cast<std::size_t>(row),
                              memoryEnd_ ? std::int64_t{*memoryEnd_} : -1);
}

const QBrush* THexGridModel::Background(int row, int column) const {
    const std::optional<cells::RowClass> rowClass = RowClassOf(row, column);
    if (!rowClass) {
        return nullptr;
    }
    switch (*rowClass) {
    case cells::RowClass::NotUsed:
        return &silver_;
    case cells::RowClass::BeyondFlash:
        return &red_;
    case cells::RowClass::Normal:
        break;
    }
    return nullptr;
}

QVariant THexGridModel::Foreground(int row, int column) const {
    // Text on silver and red reads in black, whatever the palette's text colour.
    return Background(row, column) != nullptr ? QVariant(black_) : QVariant();
}

QVariant THexGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole &&
        role != Qt::TextAlignmentRole && role != kRowClassRole) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    if (!index.isValid() || row >= rows_ || column < 0 || column >= cells::kColumnCount) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return Text(row, column);
    case Qt::BackgroundRole: {
        const QBrush* background = Background(row, column);
        return background != nullptr ? QVariant(*background) : QVariant();
    }
    case Qt::ForegroundRole:
        return Foreground(row, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case kRowClassRole: {
        const std::optional<cells::RowClass> rowClass = RowClassOf(row, column);
        return rowClass ? QVariant(static_cast<int>(*rowClass)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant THexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= cells::kColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return captions_.at(section);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

Qt::ItemFlags THexGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace pagora

#include "ui/fuses/TFusesFrm.h"

#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"
#include "pages/ChipReadings.h"
#include "ui/common/ToolWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <vector>

namespace pagora {

namespace {

QString Hex(std::uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// A fuse or lock byte's name in the list: "Low-Fuse", "High-Fuse", "Extended-Fuse", "Fuse 3"
// for the bytes past them, "Lock-Byte".
QString ByteName(const TFuseReading& reading, bool lock) {
    if (lock) {
        return reading.Bytes > 1 ? QStringLiteral("Lock-Key") : QStringLiteral("Lock-Byte");
    }
    if (reading.Key == "low") {
        return QStringLiteral("Low-Fuse");
    }
    if (reading.Key == "high") {
        return QStringLiteral("High-Fuse");
    }
    if (reading.Key == "extended") {
        return QStringLiteral("Extended-Fuse");
    }
    if (reading.Key.starts_with("fuse")) {
        return QStringLiteral("Fuse %1").arg(reading.Offset);
    }
    return QString::fromStdString(reading.Key).toUpper(); // a register's name: "WDTCFG"
}

// A row of the list: at its top level, or under a row. The list owns it.
QTreeWidgetItem* AddRow(QTreeWidget& list, const QStringList& texts) {
    auto* item = new QTreeWidgetItem(texts);
    list.addTopLevelItem(item);
    return item;
}

QTreeWidgetItem* AddRow(QTreeWidgetItem* parent, const QStringList& texts) {
    auto* item = new QTreeWidgetItem(texts);
    parent->addChild(item);
    return item;
}

void MarkDiffering(QTreeWidgetItem* item, const QString& tip) {
    for (int column = 0; column < TFusesFrm::kColumns; ++column) {
        QFont font = item->font(column);
        font.setBold(true);
        item->setFont(column, font);
        item->setToolTip(column, tip);
    }
}

void AddByte(QTreeWidget& list, const TFuseReading& reading, bool lock) {
    const int digits = 2 * reading.Bytes;
    QTreeWidgetItem* byte =
        AddRow(list, {ByteName(reading, lock), Hex(reading.Value, digits), QString(),
                      reading.Factory ? Hex(*reading.Factory, digits) : QString()});
    if (reading.Factory && *reading.Factory != reading.Value) {
        MarkDiffering(byte, QStringLiteral("Anders als ab Werk"));
    }
    for (const TFuseReading::Bit& bit : reading.Bits) {
        const int value = (reading.Value >> bit.Number) & 1;
        QTreeWidgetItem* row = AddRow(
            byte,
            {QStringLiteral("Bit %1: %2").arg(bit.Number).arg(QString::fromStdString(bit.Name)),
             QString::number(value),
             // A newer part's bit is a value, neither programmed nor not.
             !reading.ActiveLow ? QString()
             : bit.Programmed   ? QStringLiteral("ja")
                                : QStringLiteral("nein"),
             reading.Factory ? QString::number((*reading.Factory >> bit.Number) & 1) : QString()});
        if (bit.Differs) {
            MarkDiffering(row, QStringLiteral("Anders als ab Werk"));
        }
    }
    byte->setExpanded(true);
}

void AddSignature(QTreeWidget& list, const TChipByteMap& signature) {
    if (signature.empty()) {
        return;
    }
    const std::optional<std::int32_t> whole = SignatureOf(signature);
    QString value;
    if (whole) {
        value = QString::fromStdString(SignatureText(*whole));
    } else {
        // Not all three bytes: those there, by their places.
        QStringList bytes;
        for (const auto& [at, byte] : signature) {
            bytes << QStringLiteral("%1: %2").arg(at).arg(Hex(byte, 2));
        }
        value = bytes.join(QStringLiteral(", "));
    }
    QTreeWidgetItem* row = AddRow(list, {QStringLiteral("Signatur"), value});
    if (!whole) {
        AddRow(row, {QStringLiteral("unvollständig")});
    } else {
        const std::vector<std::string> parts = PartsWithSignature(*whole, ControllerList());
        if (parts.empty()) {
            AddRow(row, {QStringLiteral("kein bekannter Controller")});
        }
        for (const std::string& part : parts) {
            AddRow(row, {QString::fromStdString(part)});
        }
    }
    row->setExpanded(true);
}

void AddUserRow(QTreeWidget& list, const TChipByteMap& userRow) {
    if (userRow.empty()) {
        return;
    }
    QTreeWidgetItem* row =
        AddRow(list, {QStringLiteral("Benutzerzeile"),
                      userRow.size() == 1 ? QStringLiteral("1 Byte")
                                          : QStringLiteral("%1 Bytes").arg(userRow.size())});
    // 16 bytes to a row, each by its place; a byte the file does not write shows as "--".
    for (auto next = userRow.begin(); next != userRow.end();) {
        const std::uint32_t start = next->first / 16 * 16;
        QStringList bytes;
        for (std::uint32_t at = start; at < start + 16; ++at) {
            const auto byte = userRow.find(at);
            bytes << (byte != userRow.end() ? Hex(byte->second, 2) : QStringLiteral("--"));
        }
        AddRow(row, {Hex(start, 4), bytes.join(QLatin1Char(' '))});
        next = userRow.lower_bound(start + 16);
    }
    row->setExpanded(true);
}

} // namespace

TFusesFrm::TFusesFrm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("FusesFrm"));
    setWindowTitle(QStringLiteral("Fuses und Lock-Bits"));
    resize(460, 580);

    lblPart = new QLabel(this);
    lblPart->setObjectName(QStringLiteral("lblPart"));

    tvFuses = new QTreeWidget(this);
    tvFuses->setObjectName(QStringLiteral("tvFuses"));
    tvFuses->setAccessibleName(QStringLiteral("Fuses und Lock-Bits"));
    tvFuses->setColumnCount(kColumns);
    tvFuses->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Wert"),
                              QStringLiteral("Programmiert"), QStringLiteral("Ab Werk")});
    tvFuses->setSelectionMode(QAbstractItemView::SingleSelection);
    tvFuses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvFuses->setUniformRowHeights(true);
    QHeaderView* header = tvFuses->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kName, QHeaderView::Stretch);
    header->resizeSection(kValue, 70);
    header->resizeSection(kProgrammed, 100);
    header->resizeSection(kFactory, 60);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(lblPart);
    layout->addWidget(tvFuses);
}

void TFusesFrm::SetChip(const TChipBytes& chip, const TMikrocontroller* part) {
    tvFuses->clear();
    if (chip.Empty()) {
        lblPart->clear();
        hide(); // a file without any of these bytes has nothing to show
        return;
    }
    lblPart->setText(part != nullptr
                         ? QStringLiteral("Bits benannt wie beim %1")
                               .arg(QString::fromStdString(part->ControllerName()))
                         : QStringLiteral("Kein Controller gewählt: die Bits bleiben ohne Namen"));
    for (const TFuseReading& fuse : ReadFuses(chip.Fuses, part)) {
        AddByte(*tvFuses, fuse, false);
    }
    if (const std::optional<TFuseReading> lock = ReadLock(chip.Lock, part)) {
        AddByte(*tvFuses, *lock, true);
    }
    AddSignature(*tvFuses, chip.Signature);
    AddUserRow(*tvFuses, chip.UserRow);
}

void TFusesFrm::ShowBeside(const QWidget& mainWindow) {
    pagora::ShowBeside(*this, mainWindow, placed_);
}

} // namespace pagora

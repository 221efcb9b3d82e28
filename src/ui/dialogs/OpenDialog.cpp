#include "ui/dialogs/OpenDialog.h"

#include <QFileDialog>

namespace pagora {

namespace {

// The filters that open a file as an EEPROM image: an .eep file, and an ELF file's EEPROM.
const char* const kEepromFilter = "Eeprom-Datei (*.eep)";
const char* const kEepromFromElfFilter = "Eeprom aus ELF-Datei (*.elf)";

} // namespace

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Datei öffnen ..."));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(
        {QStringLiteral("Flash-Datei (*.hex)"), QString::fromUtf8(kEepromFilter),
         QStringLiteral("ELF-Datei (*.elf)"), QString::fromUtf8(kEepromFromElfFilter),
         QStringLiteral("S-Record (*.srec *.s19 *.s28 *.s37 *.mot)"),
         QStringLiteral("Binärdatei (*.bin)"), QStringLiteral("Alle Dateien (*.*)")});
    dialog->selectNameFilter(QStringLiteral("Flash-Datei (*.hex)"));
    dialog->setDefaultSuffix(QStringLiteral("hex"));
    return dialog;
}

Memory MemoryOfFilter(const QString& nameFilter, const QString& fileName) {
    if (nameFilter == QString::fromUtf8(kEepromFilter) ||
        nameFilter == QString::fromUtf8(kEepromFromElfFilter)) {
        return Memory::Eeprom;
    }
    return MemoryOfName(fileName);
}

Memory MemoryOfName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".eep"), Qt::CaseInsensitive) ? Memory::Eeprom
                                                                          : Memory::Flash;
}

} // namespace pagora

#include "ui/dialogs/OpenDialog.h"

#include <QFileDialog>

namespace pagora {

namespace {

// The filter that opens an ELF file's EEPROM image; every other filter opens the flash image
// of an ELF file.
const char* const kEepromFromElfFilter = "Eeprom aus ELF-Datei (*.elf)";

} // namespace

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Datei öffnen ..."));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(
        {QStringLiteral("Flash-Datei (*.hex)"), QStringLiteral("Eeprom-Datei (*.eep)"),
         QStringLiteral("ELF-Datei (*.elf)"), QString::fromUtf8(kEepromFromElfFilter),
         QStringLiteral("Alle Dateien (*.*)")});
    dialog->selectNameFilter(QStringLiteral("Flash-Datei (*.hex)"));
    dialog->setDefaultSuffix(QStringLiteral("hex"));
    return dialog;
}

Memory MemoryOfFilter(const QString& nameFilter) {
    return nameFilter == QString::fromUtf8(kEepromFromElfFilter) ? Memory::Eeprom : Memory::Flash;
}

} // namespace pagora

#pragma once

#include "image/ImageFile.h"

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace pagora {

// The open dialog of "Öffnen...": titled "Datei öffnen ...", for an existing file, with the
// filters of the files the viewer reads, the flash image's first.
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent);

// Which memory a file chosen in the open dialog is shown as: the EEPROM for the filters
// "Eeprom-Datei (*.eep)" and "Eeprom aus ELF-Datei (*.elf)" and for a file named *.eep, the
// flash otherwise.
Memory MemoryOfFilter(const QString& nameFilter, const QString& fileName = QString());
// Which memory a file named on the command line or dropped is shown as: the EEPROM for a file
// named *.eep, the flash otherwise.
Memory MemoryOfName(const QString& fileName);

} // namespace pagora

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

// Which image the open dialog's chosen filter opens: the EEPROM image for "Eeprom aus
// ELF-Datei (*.elf)", the flash image (or a HEX file's one image) for every other.
Memory MemoryOfFilter(const QString& nameFilter);

} // namespace pagora

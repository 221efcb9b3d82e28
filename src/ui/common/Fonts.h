#pragma once

#include <QFont>

namespace pagora {

// Registers the free Tahoma of the fonts-wine package with the application, unless a Tahoma
// is installed already, so that texts keep the widths the fixed layouts were made for. Runs
// its work once, however often it is called; false when no Tahoma could be had.
bool LoadFonts();

// The grid's font: Courier New (or its metric twin where the system lacks it), 11 pixels.
QFont GridFont();

} // namespace pagora

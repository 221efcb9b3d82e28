#pragma once

class QWidget;

namespace pagora {

// Shows a tool window of the main window (the symbol list, the fuses) in front: the first time
// (placed false) beside the main window where the screen has room, so that it hides nothing of
// the grid; afterwards where the user left it.
void ShowBeside(QWidget& tool, const QWidget& mainWindow, bool& placed);

} // namespace pagora

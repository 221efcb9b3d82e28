#pragma once

namespace pagora {

// On Windows, where the viewer is a window program without a console of its own, connects
// standard output and error to the console the program was started from, where they lead
// nowhere else; elsewhere it does nothing.
void UseParentConsole();

} // namespace pagora

#pragma once

class QWheelEvent;
class QWidget;

namespace pagora {

// Hands a wheel turn to another control, as if it had turned over that control (a scroll area
// takes it on its viewport): sent, not spontaneous, so that a turn the control leaves is not
// passed on to its parents. Returns whether the control took it.
bool ForwardWheel(const QWheelEvent& wheel, QWidget* to);

} // namespace pagora

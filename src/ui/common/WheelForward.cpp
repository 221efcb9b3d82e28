#include "ui/common/WheelForward.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QWheelEvent>

namespace pagora {

bool ForwardWheel(const QWheelEvent& wheel, QWidget* to) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(to)) {
        to = area->viewport();
    }
    const QPointF global = wheel.globalPosition();
    QWheelEvent forwarded(to->mapFromGlobal(global), global, wheel.pixelDelta(), wheel.angleDelta(),
                          wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                          wheel.source());
    QCoreApplication::sendEvent(to, &forwarded);
    return forwarded.isAccepted();
}

} // namespace pagora

#include "ui/common/ToolWindow.h"

#include "ui/window/MainLayout.h"

#include <QScreen>
#include <QWidget>

namespace pagora {

void ShowBeside(QWidget& tool, const QWidget& mainWindow, bool& placed) {
    if (!placed) {
        const QScreen* screen = mainWindow.screen();
        const QRect frame = mainWindow.frameGeometry();
        tool.move(layout::ToolWindowPlace(frame, tool.frameGeometry().size(),
                                          screen != nullptr ? screen->availableGeometry() : frame));
        placed = true;
    }
    tool.show();
    tool.raise();
    tool.activateWindow();
}

} // namespace pagora

#include "ui/window/WindowSettings.h"

#include "settings/Settings.h"
#include "ui/dialogs/TOptionenFrm.h"
#include "ui/window/MainLayout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace pagora {

QSize StoredOuterSize() {
    const std::int32_t width = TOptionenFrm::ReadIntSetting("Width");
    const std::int32_t height = TOptionenFrm::ReadIntSetting("Height");
    return {width != NoValue ? width : 0, height != NoValue ? height : 0};
}

TFrameOff::TFrameOff(QWidget& window, QSize outer)
    : QObject(&window), window_(window), outer_(outer) {
    window.installEventFilter(this);
}

bool TFrameOff::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) {
        window_.removeEventFilter(this);
        QTimer::singleShot(0, this, SLOT(TakeFrameOff()));
    }
    return false;
}

void TFrameOff::TakeFrameOff() {
    const QSize frame = window_.frameGeometry().size() - window_.size();
    const int w = outer_.width() > 0 ? outer_.width() - frame.width() : window_.width();
    const int h = outer_.height() > 0 ? outer_.height() - frame.height() : window_.height();
    window_.resize(std::max(w, 1), std::max(h, 1));
    deleteLater();
}

void RestoreStoredSize(QWidget& window, QSize designed) {
    const QSize stored = StoredOuterSize();
    window.resize(std::max(stored.width() > 0 ? stored.width() : designed.width(), 300),
                  std::max(stored.height() > 0 ? stored.height() : designed.height(), 300));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
    if (stored.width() > 0 || stored.height() > 0) {
        new TFrameOff(window, stored);
    }
}

std::int32_t StoredGridExtent(std::uint8_t arrangement) {
    return TOptionenFrm::ReadIntSetting(arrangement == layout::kRight ? "SplitterLeft"
                                                                      : "SplitterTop");
}

void StoreGeometry(QSize outer, std::uint8_t arrangement, int gridExtent) {
    TOptionenFrm::WriteIntSetting("Width", outer.width());
    TOptionenFrm::WriteIntSetting("Height", outer.height());
    if (arrangement == layout::kRight) {
        TOptionenFrm::WriteIntSetting("SplitterLeft", gridExtent);
    } else if (arrangement == layout::kBelow) {
        TOptionenFrm::WriteIntSetting("SplitterTop", gridExtent);
    }
}

} // namespace pagora

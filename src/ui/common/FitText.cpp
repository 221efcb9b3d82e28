#include "ui/common/FitText.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace pagora {

void FitText(QLabel* label, const QString& whole, int width, Qt::TextElideMode mode,
             const QString& tip) {
    const QFontMetrics metrics(label->font());
    const QString shown = metrics.horizontalAdvance(whole) <= width
                              ? whole
                              : metrics.elidedText(whole, mode, std::max(width, 0));
    label->setToolTip(!tip.isEmpty() ? tip : shown != whole ? whole : QString());
    if (label->text() != shown) {
        label->setText(shown);
    }
    label->adjustSize();
}

} // namespace pagora

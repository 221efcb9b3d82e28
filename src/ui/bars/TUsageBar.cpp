#include "ui/bars/TUsageBar.h"

#include "pages/Usage.h"
#include "pages/UsageBar.h"
#include "ui/bars/PaintGradientBar.h"
#include "ui/common/LocaleText.h"

#include <QPaintEvent>
#include <QPainter>

namespace pagora {

TUsageBar::TUsageBar(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TUsageBar::SetLabel(QLabel* label) {
    label_ = label;
    Refresh();
}

void TUsageBar::SetPages(const TPageList* pages, bool dataDoesNotFit) {
    pages_ = pages;
    dataDoesNotFit_ = dataDoesNotFit;
    Refresh();
}

void TUsageBar::SetFlashSize(std::optional<std::int32_t> flashSize) {
    flashSize_ = flashSize;
    Refresh();
}

void TUsageBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (kind_ == Kind::Pages) {
        PaintBox1Paint(painter, event->rect());
    } else {
        pbPageStatusPaint(painter, event->rect());
    }
}

void TUsageBar::Refresh() {
    share_.reset();
    if (flashSize_ && pages_ != nullptr) {
        const UsedShares shares = UsedSharesOf(*pages_, *flashSize_);
        share_ = kind_ == Kind::Pages ? shares.pages : shares.bytes;
    }
    if (share_ && label_ != nullptr) {
        const QString text =
            QString::fromStdString(UsageLabel(*share_, dataDoesNotFit_, DecimalSeparator()));
        if (label_->text() != text) {
            label_->setText(text);
            label_->adjustSize(); // the label fits its text
        }
        if (label_->isHidden()) {
            label_->show();
        }
    }
    // What a screen reader reads of the bar: its percentage, or nothing without a share.
    setAccessibleDescription(share_ && label_ != nullptr ? label_->text() : QString());
    update();
}

void TUsageBar::Paint(QPainter& painter, const QRect& clip) {
    painter.fillRect(rect(), QColor(0, 0, 0));
    painter.fillRect(clip.adjusted(1, 1, -1, -1), QColor(255, 255, 255));
    if (!share_) {
        return;
    }
    const BarFill fill = UsageBarFill(*share_, dataDoesNotFit_, width());
    PaintGradientBar(painter, 1, 1, fill.Right, height() - 1, kBarWhite, fill.Colour);
}

} // namespace pagora

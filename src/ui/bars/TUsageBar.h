#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace pagora {

class TPageList;

// One of the two usage bars of the status panel: the share of pages that hold data (Pages) or
// of flash bytes that are not blank (Bytes), as a gradient strip in a black frame, with the
// percentage in a label beside it. The share is worked out from the pages whenever they, the
// fit or the flash size are handed over, which is when the label is written too; a paint only
// paints.
class TUsageBar : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Pages, Bytes };

    explicit TUsageBar(Kind kind, QWidget* parent = nullptr);

    // The label that shows the percentage: the bar writes its text and shows it whenever it is
    // handed data to show; without data the label keeps its text and visibility.
    void SetLabel(QLabel* label);
    // The pages the shares are counted on (not owned; nullptr: none) and whether the image they
    // were laid from fits them: a full red bar when it does not. Handed again whenever the
    // pages change. Repaints.
    void SetPages(const TPageList* pages, bool dataDoesNotFit);
    // The flash the shares refer to: the chosen controller's highest flash address, or none
    // while there is nothing to show (no controller chosen, or a grid without rows). Unset:
    // none. Repaints.
    void SetFlashSize(std::optional<std::int32_t> flashSize);

    // Paints the bar; `clip` is the area of this paint. The paint event calls it through the
    // handler named after the bar: PaintBox1Paint for the pages, pbPageStatusPaint for the bytes.
    void Paint(QPainter& painter, const QRect& clip);
    void PaintBox1Paint(QPainter& painter, const QRect& clip) { Paint(painter, clip); }
    void pbPageStatusPaint(QPainter& painter, const QRect& clip) { Paint(painter, clip); }

    QSize sizeHint() const override { return QSize(669, 13); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Works the share out again from the data handed over, writes the label and repaints.
    void Refresh();

    Kind kind_;
    QPointer<QLabel> label_;
    const TPageList* pages_ = nullptr;
    bool dataDoesNotFit_ = false;
    std::optional<std::int32_t> flashSize_;
    // The share in percent; nothing while there is nothing to show (no flash size, no pages).
    std::optional<double> share_;
};

} // namespace pagora

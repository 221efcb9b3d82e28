#pragma once

#include <QObject>
#include <QSize>
#include <cstdint>

class QWidget;

namespace pagora {

// The main window's geometry kept between runs in the settings store: its outer size, and the
// grid's extent for each arrangement ("SplitterLeft" with the page map on the right,
// "SplitterTop" with it below). The position is never kept.

// The stored outer size; 0 for a side that has no stored value.
QSize StoredOuterSize();
// Gives a window its stored outer size (the designed client size for a side without one, at
// least 300 by 300) and centres it on the screen: the position is never stored. Until the window
// is shown its frame is not known, so the stored size is its client size at first; once shown,
// the frame is taken off.
void RestoreStoredSize(QWidget& window, QSize designed);

// What RestoreStoredSize leaves with the window: it takes the frame off the stored outer size
// once the window is first shown and its frame is known, and then goes.
class TFrameOff : public QObject {
    Q_OBJECT
public:
    TFrameOff(QWidget& window, QSize outer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Q_SLOT void TakeFrameOff();

    QWidget& window_;
    QSize outer_;
};
// The grid's extent stored for an arrangement, or nothing (NoValue).
std::int32_t StoredGridExtent(std::uint8_t arrangement);
// Stores the outer size and the grid's extent of the arrangement shown; that of the other
// arrangement stays as it was stored. Raises the settings' write errors.
void StoreGeometry(QSize outer, std::uint8_t arrangement, int gridExtent);

} // namespace pagora

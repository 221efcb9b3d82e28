#pragma once

#include <QSize>
#include <QWidget>
#include <cstddef>

class QScrollArea;

namespace pagora {

class TDocument;
class TPageMap;
struct TImageSymbol;

// The page map's pane (Panel1): the scroll box (ScrollBox1: white, no frame, 3 pixels free at
// its top and 1 at its other sides) over the page map (pb1), which spans the box's client width
// and is as high as its squares need; and the hint window of the map's page details. The wheel over
// the pane scrolls the map, whichever control has the keyboard focus: a notch away from the user
// (120) scrolls 120 pixels up.
class TPageMapPane : public QWidget {
    Q_OBJECT
public:
    explicit TPageMapPane(QWidget* parent = nullptr);

    TPageMap& Map() const { return *pb1; }
    QScrollArea& ScrollBox() const { return *ScrollBox1; }

    // Places the scroll box in the pane and has the map span its client width; the window calls
    // it whenever it has given the pane a new size.
    void Place();
    // Hands the map what it shows of the document: the pages and whether the image fits them,
    // whether there is anything to draw (the image has lines and a controller is chosen), an
    // ELF file's symbols for the hint, and the pages the last reload changed to outline. A
    // chosen symbol's outline goes with every change.
    void ShowDocument(const TDocument& document);
    // Outlines the pages a symbol chosen in the symbol list has bytes in and brings the first
    // of them into view; nothing where it has none on the controller's pages.
    void ShowSymbol(const TDocument& document, const TImageSymbol& symbol);
    // Sizes the map for `pages` squares of `blockSize` pixels: its row measure (the squares a
    // row, less one) and its height; repaints it.
    void SizePageMap(std::size_t pages, int blockSize);
    // The scroll box's client area: without its vertical scroll bar, unless the map needs it.
    QSize ScrollBoxClientSize() const;
    // How far the map is scrolled down, in pixels.
    int ScrollPosition() const;
    void SetScrollPosition(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* ScrollBox1;
    TPageMap* pb1;
};

} // namespace pagora

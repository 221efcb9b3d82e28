#pragma once

#include "pages/TPageList.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pagora {

class TImageChanges;
class THintWindow;
class TPageSymbols;

// The page map (pb1): one small square per flash page of the pages it is handed, coloured by
// how much of the page holds data, with a hint of the page's number, address and used share
// (and an ELF file's symbols in it) under the pointer; the pages a reload changed and those of
// a chosen symbol are outlined. A double click or the context menu on a square hands the page's
// first address on to go-to-address. The map only paints and reports: the pages, its height, the
// block size and the squares per row are set by the main window, and the page under the
// pointer is found from the squares' geometry alone.
class TPageMap : public QWidget {
    Q_OBJECT

public:
    explicit TPageMap(QWidget* parent = nullptr);

    // The pages to show (not owned; nullptr: none) and whether the image they were laid from
    // fits them: every square is red when it does not. Repaints.
    void SetPages(const TPageList* pages, bool dataDoesNotFit);
    // The symbols of an ELF file on the pages (not owned; nullptr: none): the hint adds the
    // page's symbols under its three lines.
    void SetPageSymbols(const TPageSymbols* symbols);
    // The pages a reload changed, by index: outlined in orange. Repaints.
    void SetChangedPages(const std::vector<std::size_t>& pages);
    bool IsChangedPage(std::size_t index) const;
    // Where the image differs from a compared file (not owned; nullptr: nowhere): the pages
    // that hold a differing byte are outlined in teal, their hint telling how many. Repaints.
    void SetDifferences(const TImageChanges* differences);
    bool IsDifferentPage(std::size_t index) const;
    // The pages of the symbol chosen in the symbol list, first to last (both included): outlined
    // in blue; nothing: no outline. Repaints.
    void SetSymbolPages(std::optional<std::pair<std::size_t, std::size_t>> pages);
    bool IsSymbolPage(std::size_t index) const;
    // The pages of the boot section, first to last (both included): marked with a violet
    // triangle, the hint saying "Bootbereich"; nothing: none. Repaints.
    void SetBootPages(std::optional<std::pair<std::size_t, std::size_t>> pages);
    bool IsBootPage(std::size_t index) const;
    // The pages where a boot loader and the application both write a byte, by index: a dark red
    // ring, the hint saying "Kollision". Repaints.
    void SetCollisionPages(const std::vector<std::size_t>& pages);
    bool IsCollisionPage(std::size_t index) const;
    // Whether there is anything to draw (the grid has rows and a controller is chosen); without
    // it the map is white and no square answers the pointer. Unset: true.
    void SetCanDraw(bool canDraw);
    // Side of a square's cell in pixels (values below 1 count as 1).
    void SetBlockSize(int blockSize);
    int BlockSize() const { return blockSize_; }
    // The row measure: a row of the map holds cellsPerRow + 1 squares (one when it is 0 or less).
    void SetCellsPerRow(int cellsPerRow);
    int CellsPerRow() const { return cellsPerRow_; }
    // The page the keyboard focus rests on: the arrow keys move it (Up and Down a row of
    // squares, Page Up/Down a few rows, Home and End to the first and last page), Return jumps
    // to it as a double click does. While the map has the focus, a dashed frame shows it and its
    // hint text is the map's accessible description (without the hint window).
    std::size_t FocusPage() const { return focusPage_; }
    void SetFocusPage(std::size_t page);
    // The hint text of the page the focus rests on, in one line: what a screen reader reads
    // and the status panel shows; empty while there is no page.
    QString FocusPageText() const;
    // The window that shows the page details; owned by whoever made it.
    void SetHintWindow(THintWindow* hintWindow);
    // The shared context menu, shown at the pointer after a right click.
    void SetContextMenu(QMenu* menu);
    // The application's hint display time and delay as they were at start-up, restored when
    // the pointer leaves the map.
    void SetSavedHintTiming(int hidePause, int pause);

    // The address the last right click or double click handed on: six upper-case hex digits,
    // or empty.
    QString JumpAddress() const { return jumpAddress_; }

    // The hint for page `index` of a list of `pageSize`-byte pages.
    static QString HintText(std::size_t index, std::int32_t pageSize, const TPage& page);
    // The hint for the square under (x, y) in the map's own coordinates; empty off every square.
    QString HintTextAt(int x, int y) const;
    // The hint text of a page (which must be one of the pages).
    QString HintTextOf(std::size_t index) const;
    // The first address of the page under (x, y) as six upper-case hex digits, or empty.
    QString JumpAddressAt(int x, int y) const;

    // Hides the page details: the window closes.
    void HideHint();

    // Event handlers; positions are in the map's own coordinates.
    void pb1Paint(QPainter& painter, const QRect& exposed);
    void pb1MouseMove(int x, int y);
    void pb1MouseEnter();
    void pb1MouseLeave();
    void pb1ContextPopup(int x, int y);
    void pb1DblClick(int x, int y);

Q_SIGNALS:
    // A right click or a double click set the jump address (empty on a gap or margin).
    void jumpAddressChanged(const QString& address);
    // The keyboard focus moved onto the map, or from one page to another on it (its hint text
    // in one line), or left it (empty).
    void focusPageChanged(const QString& text);
    // A double click hit a square: go to the jump address without asking.
    void jumpRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The map moved, or its pages changed, under a resting pointer: the hint describes the
    // square now under it, or hides.
    void FollowPointer();
    // The index of the page whose square lies under (x, y), or -1.
    std::ptrdiff_t PageUnder(int x, int y) const;

    const TPageList* pages_ = nullptr;
    bool dataDoesNotFit_ = false;
    const TPageSymbols* symbols_ = nullptr;
    std::vector<bool> changedPages_;
    std::vector<bool> differentPages_;
    const TImageChanges* differences_ = nullptr;
    std::optional<std::pair<std::size_t, std::size_t>> symbolPages_;
    std::optional<std::pair<std::size_t, std::size_t>> bootPages_;
    std::vector<bool> collisionPages_;
    std::size_t focusPage_ = 0;
    int blockSize_ = 25;
    int cellsPerRow_ = 0;
    bool canDraw_ = true;
    QPointer<THintWindow> hintWindow_;
    QPointer<QMenu> contextMenu_;
    int savedHintHidePause_;
    int savedHintPause_;
    QString jumpAddress_;
    // Where the pointer rests on the screen while it is over the map.
    std::optional<QPoint> pointer_;
};

} // namespace pagora

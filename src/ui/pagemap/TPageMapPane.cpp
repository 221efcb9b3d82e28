#include "ui/pagemap/TPageMapPane.h"

#include "pages/PageSquares.h"
#include "ui/document/TDocument.h"
#include "ui/pagemap/HintTiming.h"
#include "ui/pagemap/THintWindow.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/window/MainLayout.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace pagora {

TPageMapPane::TPageMapPane(QWidget* parent)
    : QWidget(parent), ScrollBox1(new QScrollArea(this)), pb1(new TPageMap()) {
    setObjectName(QStringLiteral("Panel1"));
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox1->setPalette(white);
    ScrollBox1->viewport()->setPalette(white);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    ScrollBox1->setWidget(pb1);
    // Tab reaches the map itself, not the box around it; the page the keyboard rests on stays
    // in view.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    connect(pb1, &TPageMap::focusPageChanged, this, [this] {
        const TRect square = PageSquare(pb1->FocusPage(), pb1->CellsPerRow(), pb1->BlockSize());
        ScrollBox1->ensureVisible((square.Left + square.Right) / 2,
                                  (square.Top + square.Bottom) / 2, 0, pb1->BlockSize());
    });
    // The window that shows a page's details under the pointer, and the application's hint
    // timing as it was at start-up, which the map restores when the pointer leaves it.
    pb1->SetHintWindow(new THintWindow(this));
    pb1->SetSavedHintTiming(HintTiming::HidePause(), HintTiming::Pause());
    for (QObject* watched :
         {static_cast<QObject*>(ScrollBox1), static_cast<QObject*>(ScrollBox1->viewport()),
          static_cast<QObject*>(pb1)}) {
        watched->installEventFilter(this);
    }
}

void TPageMapPane::Place() {
    ScrollBox1->setGeometry(1, 3, std::max(width() - 2, 0), std::max(height() - 4, 0));
    pb1->resize(ScrollBoxClientSize().width(), pb1->height());
}

void TPageMapPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Place();
}

QSize TPageMapPane::ScrollBoxClientSize() const {
    // Worked out from the scroll box's own size, since its viewport follows only once the
    // box has handled its resize.
    QSize client = ScrollBox1->maximumViewportSize();
    if (pb1->height() > client.height()) {
        client.rwidth() -= ScrollBox1->verticalScrollBar()->sizeHint().width();
    }
    return client.expandedTo(QSize(0, 0));
}

void TPageMapPane::SizePageMap(std::size_t pages, int blockSize) {
    const layout::PageMapGeometry map = layout::FitPageMap(
        ScrollBox1->maximumViewportSize(), ScrollBox1->verticalScrollBar()->sizeHint().width(),
        static_cast<int>(pages), blockSize);
    pb1->resize(map.width, map.height);
    pb1->SetBlockSize(blockSize);
    pb1->SetCellsPerRow(map.cellsPerRow);
    pb1->update();
}

void TPageMapPane::ShowDocument(const TDocument& document) {
    pb1->SetCanDraw(!document.HexContainer().Empty() && document.Controller() != nullptr);
    pb1->SetPages(&document.PageList(), document.DataDoesNotFit());
    pb1->SetPageSymbols(document.IsElf() ? &document.PageSymbols() : nullptr);
    pb1->SetChangedPages(document.Controller() != nullptr
                             ? document.Changes().Pages(document.PageList().PageSize)
                             : std::vector<std::size_t>());
    pb1->SetDifferences(document.Controller() != nullptr ? &document.Differences() : nullptr);
    pb1->SetSymbolPages(std::nullopt);
    // The boot section's pages, and the pages where the boot loader and the application both
    // write.
    const std::optional<TBootSection> boot = document.BootSection();
    const std::int32_t pageSize = document.PageList().PageSize;
    const std::size_t pageCount = document.PageList().Count();
    if (boot && pageSize > 0 && pageCount > 0) {
        const auto size = static_cast<std::uint32_t>(pageSize);
        pb1->SetBootPages(std::pair<std::size_t, std::size_t>(
            boot->Start / size,
            std::min<std::size_t>((boot->Start + boot->Bytes - 1) / size, pageCount - 1)));
    } else {
        pb1->SetBootPages(std::nullopt);
    }
    std::vector<std::size_t> collisions;
    if (document.BootLoader() && pageSize > 0) {
        for (const TByteRange& range : document.BootLoader()->Collisions) {
            for (auto page = range.First / static_cast<std::uint32_t>(pageSize);
                 page <= range.Last / static_cast<std::uint32_t>(pageSize); ++page) {
                if (collisions.empty() || collisions.back() != page) {
                    collisions.push_back(page);
                }
            }
        }
    }
    pb1->SetCollisionPages(collisions);
    // The keyboard's page within the pages, and its text anew.
    pb1->SetFocusPage(pb1->FocusPage());
}

void TPageMapPane::ShowSymbol(const TDocument& document, const TImageSymbol& symbol) {
    const std::size_t pageCount = document.PageList().Count();
    const std::size_t first = document.PageSymbols().FirstPage(symbol);
    if (document.Controller() == nullptr || first >= pageCount) {
        pb1->SetSymbolPages(std::nullopt);
        return;
    }
    const std::size_t last = std::min(document.PageSymbols().LastPage(symbol), pageCount - 1);
    pb1->SetSymbolPages(std::pair(first, last));
    const TRect square = PageSquare(first, pb1->CellsPerRow(), pb1->BlockSize());
    ScrollBox1->ensureVisible((square.Left + square.Right) / 2, (square.Top + square.Bottom) / 2, 0,
                              pb1->BlockSize());
}

int TPageMapPane::ScrollPosition() const {
    return ScrollBox1->verticalScrollBar()->value();
}

void TPageMapPane::SetScrollPosition(int position) {
    ScrollBox1->verticalScrollBar()->setValue(position);
}

bool TPageMapPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() - wheel->angleDelta().y());
        wheel->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pagora

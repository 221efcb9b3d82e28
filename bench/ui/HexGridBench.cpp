// The hex grid over the largest image the store holds (262,145 rows, up to address 0x400000):
// its rows following a store that grows or shrinks, and painting it at its designed size at the
// top, middle and end.
#include "HexImages.h"
#include "image/THexContainer.h"
#include "ui/QtBenchMain.h"
#include "ui/grid/THexGridModel.h"
#include "ui/grid/THexGridView.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kGridWidth = 850;
constexpr int kGridHeight = 504;

const pagora::THexContainer& FullStore() {
    static const auto store = [] {
        auto full = std::make_unique<pagora::THexContainer>();
        full->LoadFromHexText(pagora::bench::MakeHexImage(pagora::THexContainer::kPrefillTop + 16));
        return full;
    }();
    return *store;
}

// The image as an 8 KiB controller's flash holds it: 512 lines.
const pagora::THexContainer& SmallStore() {
    static const auto store = [] {
        auto small = std::make_unique<pagora::THexContainer>();
        small->LoadFromHexText(pagora::bench::MakeHexImage(512 * 16));
        return small;
    }();
    return *store;
}

// A grid over the full store, at its designed size.
struct Grid {
    pagora::THexGridView view;
    explicit Grid(bool shown) {
        view.Model().SetStore(&FullStore());
        view.resize(kGridWidth, kGridHeight);
        if (shown) {
            view.show();
        }
        QCoreApplication::processEvents();
    }
};

int FullRows() {
    return static_cast<int>(FullStore().Count());
}

// From an empty store to the full one: the grid's rows follow, with the layout that follows them.
void BM_RowsGrow(benchmark::State& state) {
    Grid grid(false);
    const pagora::THexContainer empty;
    for (auto _ : state) {
        state.PauseTiming();
        grid.view.Model().SetStore(&empty);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        grid.view.Model().SetStore(&FullStore());
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = grid.view.RowCount();
}

// A smaller controller: the full grid shrinks to the 512 rows of an 8 KiB flash.
void BM_RowsShrink(benchmark::State& state) {
    Grid grid(false);
    for (auto _ : state) {
        state.PauseTiming();
        grid.view.Model().SetStore(&FullStore());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        grid.view.Model().SetStore(&SmallStore());
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = grid.view.RowCount();
}

enum Where { kFirst, kMiddle, kLast };

// One full paint of the grid, scrolled to the first, middle or last row, with a byte marked.
void BM_Paint(benchmark::State& state) {
    Grid grid(true);
    const int row = state.range(0) == kFirst    ? 0
                    : state.range(0) == kMiddle ? FullRows() / 2
                                                : FullRows() - 1;
    grid.view.FocusRow(row);
    grid.view.SelectRow(row);
    grid.view.ScrollToCentre(row);
    grid.view.FocusColumn(5);
    QCoreApplication::processEvents();
    QImage image(grid.view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        grid.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["top_row"] = grid.view.rowAt(0);
}

// A jump far down the grid and the paint that shows it.
void BM_ScrollAndPaint(benchmark::State& state) {
    Grid grid(true);
    QCoreApplication::processEvents();
    QImage image(grid.view.size(), QImage::Format_RGB32);
    int row = 0;
    for (auto _ : state) {
        row = (row + 100'003) % FullRows();
        grid.view.ScrollToCentre(row);
        grid.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_RowsGrow)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RowsShrink)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Paint)
    ->ArgName("first_middle_last")
    ->Arg(kFirst)
    ->Arg(kMiddle)
    ->Arg(kLast)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}

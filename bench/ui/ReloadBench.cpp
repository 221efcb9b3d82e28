// Opening and following a file: a full 256 KiB image opened as the open dialog opens it, and read
// again as the window does when a build has rewritten it (read, grid rows, the controller's
// pages), each with the window repainted; an ELF file of 256 KiB with 5,000 symbols opened so,
// its symbols laid onto the pages and the RAM row shown.
#include "ElfImages.h"
#include "HexImages.h"
#include "MainControls.h"
#include "ui/QtBenchMain.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileFollow.h"
#include "ui/window/TMainFrm.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pagora;

namespace {

// A full 256 KiB image in a file of its own (Intel HEX, or an ELF file with 5,000 symbols),
// and settings of the run's own.
struct ImageFile {
    explicit ImageFile(bool elfFile = false)
        : elf(elfFile), path(dir.filePath(elf ? QStringLiteral("firmware.elf")
                                              : QStringLiteral("firmware.hex"))) {}

    bool elf;
    QTemporaryDir dir;
    QString path;

    bool Write() {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        const std::string image =
            elf ? bench::MakeElfImage(256 * 1024, 5000) : bench::MakeHexImage(256 * 1024);
        file.write(image.data(), static_cast<qint64>(image.size()));
        file.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        return true;
    }
};

// The window at its first-start size, shown, with a controller whose flash takes the whole image.
void ShowForATmega2560(TMainFrm& window) {
    window.resize(850, 665);
    window.show();
    test::Controls(window).cbb_MC->setCurrentIndex(
        test::Controls(window).cbb_MC->findText(QStringLiteral("ATmega2560")));
}

void BM_Open256KiBAndRepaint(benchmark::State& state) {
    ImageFile file;
    if (!file.Write()) {
        state.SkipWithError("cannot write the image");
        return;
    }
    TMainFrm window;
    ShowForATmega2560(window);
    for (auto _ : state) {
        window.FileOpen1Accept(file.path);
        window.repaint();
        if (window.Document().HexContainer().Count() != 16384) {
            state.SkipWithError("the image was not opened");
            return;
        }
    }
}
BENCHMARK(BM_Open256KiBAndRepaint)->Unit(benchmark::kMillisecond);

// What the window does on opening an ELF file beyond the model's open: the document's copy of
// the symbols, their pages, the RAM row, the hand-over to the views, and the first paint.
void BM_OpenElf256KiB5000SymbolsAndRepaint(benchmark::State& state) {
    ImageFile file(true);
    if (!file.Write()) {
        state.SkipWithError("cannot write the image");
        return;
    }
    TMainFrm window;
    ShowForATmega2560(window);
    for (auto _ : state) {
        window.FileOpen1Accept(file.path);
        window.repaint();
        if (window.Document().HexContainer().Count() != 16384 ||
            window.Document().PageSymbols().Symbols().size() != 5000) {
            state.SkipWithError("the ELF file was not opened as made");
            return;
        }
    }
}
BENCHMARK(BM_OpenElf256KiB5000SymbolsAndRepaint)->Unit(benchmark::kMillisecond);

void BM_Reload256KiBAndRepaint(benchmark::State& state) {
    ImageFile file;
    if (!file.Write()) {
        state.SkipWithError("cannot write the image");
        return;
    }
    TMainFrm window;
    ShowForATmega2560(window);
    window.FileOpen1Accept(file.path);
    if (window.Document().HexContainer().Count() != 16384) {
        state.SkipWithError("the image was not opened");
        return;
    }
    for (auto _ : state) {
        window.FileFollow().ReloadWatchedFile();
        window.repaint();
        if (window.Document().HexContainer().Count() != 16384) {
            state.SkipWithError("the image was not read again");
            return;
        }
    }
}
BENCHMARK(BM_Reload256KiBAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}

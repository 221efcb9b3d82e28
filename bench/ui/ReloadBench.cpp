// Opening and following a file: a full 256 KiB image opened as the open dialog opens it, and read
// again as the window does when a build has rewritten it (read, grid rows, the controller's
// pages), each with the window repainted.
#include "HexImages.h"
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

// A full 256 KiB image in a file of its own, and settings of the run's own.
struct ImageFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("firmware.hex"));

    bool Write() {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        const std::string image = bench::MakeHexImage(256 * 1024);
        file.write(image.data(), static_cast<qint64>(image.size()));
        file.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        return true;
    }
};

void BM_Open256KiBAndRepaint(benchmark::State& state) {
    ImageFile file;
    if (!file.Write()) {
        state.SkipWithError("cannot write the image");
        return;
    }
    TMainFrm window;
    window.resize(850, 665);
    window.show();
    window.cbb_MC->setCurrentIndex(window.cbb_MC->findText(QStringLiteral("ATmega2560")));
    for (auto _ : state) {
        window.FileOpen1Accept(file.path);
        window.repaint();
        if (window.FDocument->HexContainer().Count() != 16384) {
            state.SkipWithError("the image was not opened");
            return;
        }
    }
}
BENCHMARK(BM_Open256KiBAndRepaint)->Unit(benchmark::kMillisecond);

void BM_Reload256KiBAndRepaint(benchmark::State& state) {
    ImageFile file;
    if (!file.Write()) {
        state.SkipWithError("cannot write the image");
        return;
    }
    TMainFrm window;
    window.resize(850, 665);
    window.show();
    window.cbb_MC->setCurrentIndex(window.cbb_MC->findText(QStringLiteral("ATmega2560")));
    window.FileOpen1Accept(file.path);
    if (window.FDocument->HexContainer().Count() != 16384) {
        state.SkipWithError("the image was not opened");
        return;
    }
    for (auto _ : state) {
        window.FFileFollow->ReloadWatchedFile();
        window.repaint();
        if (window.FDocument->HexContainer().Count() != 16384) {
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

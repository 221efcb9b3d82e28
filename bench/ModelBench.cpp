// The hot paths of opening a file: reading, fitting to the controller, laying onto pages.
#include "ElfImages.h"
#include "HexImages.h"
#include "devices/ControllerList.h"
#include "image/ImageFile.h"
#include "pages/ByteSearch.h"
#include "pages/MemoryLayout.h"
#include "pages/PageSymbols.h"
#include "pages/Usage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace pagora;

namespace {

void BM_ReadEmptyFile(benchmark::State& state) {
    const std::string text = ":00000001FF\r\n";
    THexContainer store;
    for (auto _ : state) {
        store.LoadFromHexText(text);
        benchmark::DoNotOptimize(store.Count());
    }
}
BENCHMARK(BM_ReadEmptyFile)->Unit(benchmark::kMillisecond);

void BM_Read256KiBFitFillATmega2560(benchmark::State& state) {
    const std::string text = bench::MakeHexImage(256 * 1024);
    const TMikrocontroller* mc = ControllerList().FindByName("ATmega2560");
    THexContainer store;
    TPageList pages;
    for (auto _ : state) {
        store.LoadFromHexText(text);
        LayOntoMemory(store, pages, mc->FlashSize(), mc->FlashPageSize());
        benchmark::DoNotOptimize(pages.Items(1023).Bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read256KiBFitFillATmega2560)->Unit(benchmark::kMillisecond);

// Reading alone, on the fast path and on the general path it must match.
void BM_Read256KiB(benchmark::State& state, ReadPath path) {
    const std::string text = bench::MakeHexImage(256 * 1024);
    THexContainer store;
    for (auto _ : state) {
        store.LoadFromHexText(text, path);
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_Read256KiB, fast, ReadPath::Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read256KiB, general, ReadPath::General)->Unit(benchmark::kMicrosecond);

// The same image as S-records, and as a raw binary: what reading them costs beside Intel HEX.
void BM_Read256KiBSRecords(benchmark::State& state) {
    const std::string text = bench::MakeSRecordImage(256 * 1024);
    THexContainer store;
    THexContainer intel;
    intel.LoadFromHexText(bench::MakeHexImage(256 * 1024));
    const THexReadResult read = store.LoadFromHexText(text, ReadPath::Fast, HexFormat::SRecord);
    if (!(store == intel) || !read.LooksComplete() || !read.ChecksumErrors.empty()) {
        state.SkipWithError("the S-records are not the Intel HEX text's image");
    }
    for (auto _ : state) {
        store.LoadFromHexText(text, ReadPath::Fast, HexFormat::SRecord);
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read256KiBSRecords)->Unit(benchmark::kMicrosecond);

void BM_Read256KiBBinary(benchmark::State& state) {
    std::string bytes(256 * 1024, '\0');
    std::uint32_t x = 1;
    for (char& byte : bytes) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<char>((x >> 16) & 0xFF);
    }
    THexContainer store;
    for (auto _ : state) {
        store.LoadFromHexText(bytes, ReadPath::Fast, HexFormat::Binary);
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Read256KiBBinary)->Unit(benchmark::kMicrosecond);

// The same image read from a file, a block at a time.
void BM_Read256KiBFile(benchmark::State& state) {
    const std::string text = bench::MakeHexImage(256 * 1024);
    const std::string path =
        (std::filesystem::temp_directory_path() / "pagora-bench-256k.hex").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    THexContainer store;
    for (auto _ : state) {
        store.LoadFromHexFile(path);
        benchmark::DoNotOptimize(store.Count());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read256KiBFile)->Unit(benchmark::kMicrosecond);

// Only the pages: a full 256 KiB image laid onto the ATmega2560's 1,024 pages of 256 bytes
// (the store already has the flash's length, so fitting it changes nothing).
void BM_RebuildFillATmega2560(benchmark::State& state) {
    THexContainer store;
    store.LoadFromHexText(bench::MakeHexImage(256 * 1024));
    TPageList pages;
    for (auto _ : state) {
        LayOntoMemory(store, pages, 0x3FFFF, 256);
        benchmark::DoNotOptimize(pages.Items(1023).Bytes.data());
    }
}
BENCHMARK(BM_RebuildFillATmega2560)->Unit(benchmark::kMicrosecond);

void BM_Read4MiB(benchmark::State& state, ReadPath path) {
    const std::string text = bench::MakeHexImage(4 * 1024 * 1024);
    THexContainer store;
    for (auto _ : state) {
        store.LoadFromHexText(text, path);
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["store_MiB"] =
        static_cast<double>(store.Count() * sizeof(THexLine)) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(BM_Read4MiB, fast, ReadPath::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read4MiB, general, ReadPath::General)->Unit(benchmark::kMillisecond);

// What the window does on opening the largest image: read it, lay it onto the ATmega2560's
// flash (it does not fit: every page is filled before the bytes run over).
void BM_Read4MiBFitFillATmega2560(benchmark::State& state) {
    const std::string text = bench::MakeHexImage(4 * 1024 * 1024);
    const TMikrocontroller* mc = ControllerList().FindByName("ATmega2560");
    THexContainer store;
    TPageList pages;
    for (auto _ : state) {
        store.LoadFromHexText(text);
        benchmark::DoNotOptimize(LayOntoMemory(store, pages, mc->FlashSize(), mc->FlashPageSize()));
        benchmark::DoNotOptimize(UsedSharesOf(pages, mc->FlashSize()));
    }
}
BENCHMARK(BM_Read4MiBFitFillATmega2560)->Unit(benchmark::kMillisecond);

void BM_UsageShares(benchmark::State& state) {
    const std::string text = bench::MakeHexImage(256 * 1024);
    THexContainer store;
    store.LoadFromHexText(text);
    TPageList pages;
    LayOntoMemory(store, pages, 0x3FFFF, 256);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UsedSharesOf(pages, 0x3FFFF));
    }
}
BENCHMARK(BM_UsageShares)->Unit(benchmark::kMicrosecond);

// Opening a 256 KiB ELF file with 5,000 symbols on an ATmega2560, as the window will: read the
// file (the ELF, its flash image as HEX text, that text into the store), lay the store onto the
// 1,024 pages of 256 bytes, and find every page's symbols. The whole must stay within a frame
// (16 ms).
void BM_OpenElf256KiB5000Symbols(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "pagora-bench-256k.elf").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << bench::MakeElfImage(256 * 1024, 5000);
    }
    const TMikrocontroller* mc = ControllerList().FindByName("ATmega2560");
    THexContainer store;
    TPageList pages;
    std::size_t symbols = 0;
    for (auto _ : state) {
        const TImageFile file = LoadImageFile(store, path);
        LayOntoMemory(store, pages, mc->FlashSize(), mc->FlashPageSize());
        const TPageSymbols pageSymbols(file.Symbols(Memory::Flash), mc->FlashPageSize(),
                                       pages.Count());
        symbols = pageSymbols.Symbols().size();
        benchmark::DoNotOptimize(pageSymbols.HintLines(512));
    }
    std::remove(path.c_str());
    if (symbols != 5000 || store.Count() != 256 * 1024 / 16) {
        state.SkipWithError("the generated ELF file was not read as made");
    }
}
BENCHMARK(BM_OpenElf256KiB5000Symbols)->Unit(benchmark::kMillisecond);

// Its parts: the ELF file read from memory into the store, and the pages' symbols alone.
void BM_ReadElf256KiB5000Symbols(benchmark::State& state) {
    const std::string bytes = bench::MakeElfImage(256 * 1024, 5000);
    THexContainer store;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadImageBytes(store, bytes).Elf->Symbols().size());
    }
}
BENCHMARK(BM_ReadElf256KiB5000Symbols)->Unit(benchmark::kMillisecond);

void BM_PageSymbols5000OnATmega2560(benchmark::State& state) {
    THexContainer store;
    const std::vector<TImageSymbol> symbols =
        LoadImageBytes(store, bench::MakeElfImage(256 * 1024, 5000)).Symbols(Memory::Flash);
    for (auto _ : state) {
        const TPageSymbols pageSymbols(symbols, 256, 1024);
        benchmark::DoNotOptimize(pageSymbols.Count(1023));
    }
}
BENCHMARK(BM_PageSymbols5000OnATmega2560)->Unit(benchmark::kMicrosecond);

} // namespace

// The grid's search over the largest image: its bytes as values, then four bytes that stand
// nowhere in it (the whole image is searched, round to where the search began).
void BM_Search4MiB(benchmark::State& state) {
    THexContainer store;
    store.LoadFromHexText(bench::MakeHexImage(4 * 1024 * 1024));
    const std::vector<std::uint8_t> pattern = {0xDE, 0xAD, 0xBE, 0xEF, 0x55, 0xAA};
    for (auto _ : state) {
        const std::vector<std::uint8_t> image = ImageValues(store);
        benchmark::DoNotOptimize(FindBytes(image, pattern, 0x200000, false));
    }
    state.SetBytesProcessed(state.iterations() * 4 * 1024 * 1024);
}
BENCHMARK(BM_Search4MiB)->Unit(benchmark::kMillisecond);

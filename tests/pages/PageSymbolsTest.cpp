// The symbols of each page, as the page map's hint and pagora-info's picture list them.
#include "pages/PageSymbols.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace pagora;

namespace {

TImageSymbol Symbol(const std::string& name, std::uint32_t address, std::uint32_t size) {
    return {.Name = name, .Address = address, .Size = size, .Section = ".text", .Function = true};
}

} // namespace

struct HintCase {
    const char* name;
    std::vector<TImageSymbol> symbols;
    std::size_t page; // of 64 bytes, 4 pages
    std::vector<std::string> lines;
    friend void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }
};

class PageSymbolHints : public testing::TestWithParam<HintCase> {};

TEST_P(PageSymbolHints, Lines) {
    const HintCase& c = GetParam();
    EXPECT_EQ(TPageSymbols(c.symbols, 64, 4).HintLines(c.page), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageSymbolHints,
    testing::Values(HintCase{"none", {Symbol("main", 0x40, 8)}, 0, {}},
                    HintCase{"one", {Symbol("main", 0x40, 62)}, 1, {"main (62 Bytes)"}},
                    HintCase{"one_byte", {Symbol("flag", 0x7F, 1)}, 1, {"flag (1 Byte)"}},
                    // A symbol across a page end has a share in each page.
                    HintCase{"across_a_page_end_first",
                             {Symbol("table", 0x30, 0x20), Symbol("main", 0x50, 0x10)},
                             0,
                             {"table (16 Bytes)"}},
                    HintCase{"across_a_page_end_second",
                             {Symbol("table", 0x30, 0x20), Symbol("main", 0x50, 0x10)},
                             1,
                             {"table (16 Bytes)", "main (16 Bytes)"}},
                    // The largest share first, not the largest symbol.
                    HintCase{"largest_share_first",
                             {Symbol("big", 0x00, 0x44), Symbol("small", 0x44, 0x08)},
                             1,
                             {"small (8 Bytes)", "big (4 Bytes)"}},
                    // Equal shares: the lower address first, then the name.
                    HintCase{"ties_by_address_then_name",
                             {Symbol("b", 0x10, 4), Symbol("c", 0x04, 4), Symbol("a", 0x10, 4)},
                             0,
                             {"c (4 Bytes)", "a (4 Bytes)", "b (4 Bytes)"}},
                    HintCase{"at_most_five",
                             {Symbol("s1", 0, 1), Symbol("s2", 1, 2), Symbol("s3", 3, 3),
                              Symbol("s4", 6, 4), Symbol("s5", 10, 5), Symbol("s6", 15, 6),
                              Symbol("s7", 21, 7)},
                             0,
                             {"s7 (7 Bytes)", "s6 (6 Bytes)", "s5 (5 Bytes)", "s4 (4 Bytes)",
                              "s3 (3 Bytes)", "+ 2 weitere"}},
                    // A page wholly inside a long symbol, with a small one beside it there.
                    HintCase{"inside_a_long_symbol",
                             {Symbol("huge", 0x10, 0xE0), Symbol("tiny", 0x80, 2)},
                             2,
                             {"huge (64 Bytes)", "tiny (2 Bytes)"}},
                    // Past the memory's last page nothing is counted.
                    HintCase{"past_the_memory", {Symbol("far", 0xF0, 0x40)}, 3, {"far (16 Bytes)"}},
                    HintCase{"page_past_the_last", {Symbol("far", 0xF0, 0x40)}, 4, {}}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST(PageSymbols, FirstAndLastPage) {
    const TPageSymbols pages({}, 64, 4);
    EXPECT_EQ(pages.FirstPage(Symbol("a", 0x3F, 2)), 0u);
    EXPECT_EQ(pages.LastPage(Symbol("a", 0x3F, 2)), 1u);
    EXPECT_EQ(pages.LastPage(Symbol("a", 0x40, 0x40)), 1u);
    EXPECT_EQ(pages.LastPage(Symbol("a", 0x100, 0x41)), 5u) << "past the memory";
    EXPECT_EQ(TPageSymbols({}, 0, 4).Count(0), 0u) << "a memory without pages";
}

// The pages are laid out from each symbol's first and last page and its runs of whole pages;
// held against counting every symbol's bytes in every page.
TEST(PageSymbols, AsEveryPageCountedByItself) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const std::int32_t pageSize = 1 << (random() % 5 + 2); // 4 to 64
        const std::size_t pageCount = random() % 20 + 1;
        std::vector<TImageSymbol> symbols;
        const std::size_t n = random() % 30;
        for (std::size_t i = 0; i < n; ++i) {
            const auto span = static_cast<std::uint32_t>(pageSize * (pageCount + 2));
            // Few names, so that equal shares at one address are told apart by them.
            std::string name(1, static_cast<char>('a' + random() % 10));
            const auto address = static_cast<std::uint32_t>(random() % span);
            const auto size =
                static_cast<std::uint32_t>(random() % 3 == 0 ? random() % span : random() % 9 + 1);
            symbols.push_back(Symbol(name, address, size));
        }
        const TPageSymbols pages(symbols, pageSize, pageCount);
        for (std::size_t page = 0; page < pageCount + 2; ++page) {
            std::vector<TPageSymbols::Share> all;
            const std::uint64_t from = page * static_cast<std::uint64_t>(pageSize);
            const std::uint64_t to = from + static_cast<std::uint64_t>(pageSize);
            for (std::size_t i = 0; i < symbols.size() && page < pageCount; ++i) {
                const std::uint64_t start = std::max<std::uint64_t>(symbols[i].Address, from);
                const std::uint64_t end = std::min<std::uint64_t>(
                    std::uint64_t{symbols[i].Address} + symbols[i].Size, to);
                if (start < end) {
                    all.push_back({i, static_cast<std::uint32_t>(end - start)});
                }
            }
            std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
                const auto key = [&](const TPageSymbols::Share& s) {
                    return std::make_tuple(-static_cast<std::int64_t>(s.Bytes),
                                           symbols[s.Symbol].Address, symbols[s.Symbol].Name,
                                           s.Symbol);
                };
                return key(a) < key(b);
            });
            ASSERT_EQ(pages.Count(page), all.size()) << "round " << round << ", page " << page;
            all.resize(std::min(all.size(), TPageSymbols::kLargest));
            ASSERT_EQ(pages.Largest(page), all) << "round " << round << ", page " << page;
        }
    }
}

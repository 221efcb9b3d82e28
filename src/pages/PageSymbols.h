#pragma once

#include "image/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pagora {

// Which symbols have bytes in each page of a memory, for the page map's hint and pagora-info's
// picture: built once per image and page size, then asked page by page. A page keeps its
// largest shares only, so that many symbols over many pages cost no more than their number
// and the pages': a symbol's first and last page get its share, the pages between are wholly
// its own and are counted as a run.
class TPageSymbols {
public:
    // A symbol's bytes in one page: the symbol's index in the list given, and how many.
    struct Share {
        std::size_t Symbol = 0;
        std::uint32_t Bytes = 0;
        friend bool operator==(const Share&, const Share&) = default;
    };

    TPageSymbols() = default;
    // Pages of pageSize bytes, pageCount of them; bytes past the last page belong to none.
    TPageSymbols(std::vector<TImageSymbol> symbols, std::int32_t pageSize, std::size_t pageCount);

    const std::vector<TImageSymbol>& Symbols() const { return symbols_; }
    // The largest shares of a page, at most kLargest, the largest first; of equal shares the
    // lower address first, then by name. None for a page past the last.
    const std::vector<Share>& Largest(std::size_t page) const;
    // How many symbols have bytes in a page.
    std::size_t Count(std::size_t page) const;
    // The first and the last page a symbol has bytes in (the last page past the memory's end
    // when the symbol runs past it).
    std::size_t FirstPage(const TImageSymbol& symbol) const;
    std::size_t LastPage(const TImageSymbol& symbol) const;

    // What the hint adds under its three lines: a line per symbol with bytes in the page,
    // "main (62 Bytes)", at most five, then "+ N weitere" for the rest.
    std::vector<std::string> HintLines(std::size_t page) const;

    static constexpr std::size_t kLargest = 5;

private:
    bool Before(const Share& a, const Share& b) const;

    std::vector<TImageSymbol> symbols_;
    std::uint32_t pageSize_ = 1;
    std::vector<std::vector<Share>> largest_;
    std::vector<std::size_t> counts_;
};

} // namespace pagora

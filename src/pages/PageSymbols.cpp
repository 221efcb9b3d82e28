#include "PageSymbols.h"

#include <algorithm>
#include <set>

namespace pagora {

bool TPageSymbols::Before(const Share& a, const Share& b) const {
    if (a.Bytes != b.Bytes) {
        return a.Bytes > b.Bytes;
    }
    const TImageSymbol& x = symbols_[a.Symbol];
    const TImageSymbol& y = symbols_[b.Symbol];
    if (x.Address != y.Address) {
        return x.Address < y.Address;
    }
    return x.Name != y.Name ? x.Name < y.Name : a.Symbol < b.Symbol;
}

TPageSymbols::TPageSymbols(std::vector<TImageSymbol> symbols, std::int32_t pageSize,
                           std::size_t pageCount)
    : symbols_(std::move(symbols)),
      pageSize_(static_cast<std::uint32_t>(std::max<std::int32_t>(pageSize, 1))),
      largest_(pageSize > 0 ? pageCount : 0), counts_(largest_.size(), 0) {
    const std::uint64_t size = pageSize_;
    const std::uint64_t pages = largest_.size();
    // The shares of first and last pages, and the runs of pages wholly a symbol's, by the page
    // they start at and the page after they end.
    std::vector<std::vector<Share>> ends(pages);
    std::vector<std::vector<std::size_t>> runStarts(pages);
    std::vector<std::vector<std::size_t>> runEnds(pages + 1);
    for (std::size_t index = 0; index < symbols_.size(); ++index) {
        const TImageSymbol& symbol = symbols_[index];
        const std::uint64_t start = symbol.Address;
        const std::uint64_t end = start + symbol.Size; // exclusive
        const std::uint64_t first = start / size;
        if (symbol.Size == 0 || first >= pages) {
            continue;
        }
        const std::uint64_t last = std::min((end - 1) / size, pages - 1);
        for (const std::uint64_t page : {first, last}) {
            const std::uint64_t from = std::max(start, page * size);
            const std::uint64_t to = std::min(end, (page + 1) * size);
            ends[page].push_back({index, static_cast<std::uint32_t>(to - from)});
            if (last == first) {
                break;
            }
        }
        if (last > first + 1) {
            runStarts[first + 1].push_back(index);
            runEnds[last].push_back(index);
        }
    }
    // The pages in order, with the symbols whose run covers the page ordered as their shares
    // (all a whole page) are: by address, then by name.
    const auto runOrder = [this](std::size_t a, std::size_t b) { return Before({a, 0}, {b, 0}); };
    std::set<std::size_t, decltype(runOrder)> runs(runOrder);
    for (std::size_t page = 0; page < pages; ++page) {
        for (const std::size_t index : runEnds[page]) {
            runs.erase(index);
        }
        for (const std::size_t index : runStarts[page]) {
            runs.insert(index);
        }
        std::vector<Share>& shares = ends[page];
        counts_[page] = shares.size() + runs.size();
        auto run = runs.begin();
        for (std::size_t i = 0; i < kLargest && run != runs.end(); ++i, ++run) {
            shares.push_back({*run, pageSize_});
        }
        const std::size_t kept = std::min(kLargest, shares.size());
        std::partial_sort(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(kept),
                          shares.end(),
                          [this](const Share& a, const Share& b) { return Before(a, b); });
        largest_[page].assign(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(kept));
    }
}

const std::vector<TPageSymbols::Share>& TPageSymbols::Largest(std::size_t page) const {
    static const std::vector<Share> kNone;
    return page < largest_.size() ? largest_[page] : kNone;
}

std::size_t TPageSymbols::Count(std::size_t page) const {
    return page < counts_.size() ? counts_[page] : 0;
}

std::size_t TPageSymbols::FirstPage(const TImageSymbol& symbol) const {
    return symbol.Address / pageSize_;
}

std::size_t TPageSymbols::LastPage(const TImageSymbol& symbol) const {
    const std::uint64_t last =
        std::uint64_t{symbol.Address} + std::max<std::uint32_t>(symbol.Size, 1) - 1;
    return static_cast<std::size_t>(last / pageSize_);
}

std::vector<std::string> TPageSymbols::HintLines(std::size_t page) const {
    std::vector<std::string> lines;
    for (const Share& share : Largest(page)) {
        lines.push_back(symbols_[share.Symbol].Name + " (" + std::to_string(share.Bytes) +
                        (share.Bytes == 1 ? " Byte)" : " Bytes)"));
    }
    if (Count(page) > lines.size()) {
        lines.push_back("+ " + std::to_string(Count(page) - lines.size()) + " weitere");
    }
    return lines;
}

} // namespace pagora

#include "ByteSearch.h"

#include "image/HexToInt.h"

#include <algorithm>
#include <functional>

namespace pagora {

namespace {

std::uint8_t ValueAt(const THexContainer& store, std::uint32_t address) {
    return ByteValueAt(store, address).value_or(0xFF);
}

} // namespace

std::vector<std::uint8_t> ImageValues(const THexContainer& store) {
    std::vector<std::uint8_t> values(store.Count() * 16, 0xFF);
    for (std::size_t row = 0; row < store.Count(); ++row) {
        const THexLine& line = store[row];
        for (int b = 1; b <= line.CountValue() && b <= 16; ++b) {
            values[row * 16 + static_cast<std::size_t>(b - 1)] =
                ByteValue(line.GetByteText(b)).value_or(0xFF);
        }
    }
    return values;
}

std::string HexBytesText(const THexContainer& store, std::uint32_t first, std::uint32_t last) {
    std::string text;
    for (std::uint64_t address = first; address <= last; ++address) {
        if (address != first) {
            text += ' ';
        }
        text += ToHex(ValueAt(store, static_cast<std::uint32_t>(address)), 2);
    }
    return text;
}

std::string CArrayText(const THexContainer& store, std::uint32_t first, std::uint32_t last) {
    std::string text;
    for (std::uint64_t address = first; address <= last; ++address) {
        if (address != first) {
            text += (address - first) % 16 == 0 ? ",\n" : ", ";
        }
        text += "0x" + ToHex(ValueAt(store, static_cast<std::uint32_t>(address)), 2);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> SearchHexBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0 || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> SearchTextBytes(std::u32string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char32_t c : text) {
        if (c > 0xFF) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint32_t> FindBytes(const std::vector<std::uint8_t>& image,
                                       const std::vector<std::uint8_t>& pattern, std::uint32_t from,
                                       bool backward) {
    if (pattern.empty() || pattern.size() > image.size()) {
        return std::nullopt;
    }
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    const auto begin = image.begin();
    const auto start = begin + std::min<std::size_t>(from, image.size());
    if (!backward) {
        // From `from` to the end, then from the start round to `from`'s last possible match.
        auto found = std::search(start, image.end(), searcher);
        if (found == image.end()) {
            const auto end = begin + std::min(image.size(), std::size_t{from} + pattern.size() - 1);
            found = std::search(begin, end, searcher);
            if (found == end) {
                return std::nullopt;
            }
        }
        return static_cast<std::uint32_t>(found - begin);
    }
    // Backward: the last match that starts before `from`, else the last of all.
    const auto lastBefore =
        [&](std::vector<std::uint8_t>::const_iterator end) -> std::optional<std::uint32_t> {
        std::optional<std::uint32_t> last;
        for (auto at = begin;; ++at) {
            at = std::search(at, end, searcher);
            if (at == end) {
                return last;
            }
            last = static_cast<std::uint32_t>(at - begin);
        }
    };
    const auto end = begin + std::min(image.size(), std::size_t{from} + pattern.size() - 1);
    if (const std::optional<std::uint32_t> found = lastBefore(end); found && *found < from) {
        return found;
    }
    return lastBefore(image.end());
}

} // namespace pagora

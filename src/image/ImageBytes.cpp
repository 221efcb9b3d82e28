#include "ImageBytes.h"

#include "HexToInt.h"
#include "Sha256.h"

#include <algorithm>
#include <iterator>

namespace pagora {

namespace {

constexpr std::string_view kBlank = "FF";

} // namespace

std::optional<std::uint8_t> ByteValue(std::string_view text) {
    if (text.size() != 2) {
        return std::nullopt;
    }
    const int high = HexDigitValue(text[0]);
    const int low = HexDigitValue(text[1]);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(high * 16 + low);
}

bool SameByte(std::string_view a, std::string_view b) {
    const std::optional<std::uint8_t> value = ByteValue(a);
    return value ? value == ByteValue(b) : a == b;
}

std::string_view ByteTextAt(const THexContainer& store, std::uint64_t address) {
    const std::uint64_t row = address / 16;
    if (row >= store.Count()) {
        return kBlank;
    }
    return store[static_cast<std::size_t>(row)].GetByteText(static_cast<int>(address % 16) + 1);
}

std::optional<std::uint8_t> ByteValueAt(const THexContainer& store, std::uint64_t address) {
    return ByteValue(ByteTextAt(store, address));
}

std::uint64_t UsedBytes(const THexContainer& store) {
    std::uint64_t used = 0;
    for (std::size_t row = 0; row < store.Count(); ++row) {
        for (int n = 1; n <= THexLine::kBytesPerLine; ++n) {
            used += store[row].GetByteText(n) == kBlank ? 0 : 1;
        }
    }
    return used;
}

TImageChanges::TImageChanges(const THexContainer& before, const THexContainer& after) {
    const std::size_t rows = std::max(before.Count(), after.Count());
    const THexLine blank;
    for (std::size_t row = 0; row < rows; ++row) {
        const THexLine& a = row < before.Count() ? before[row] : blank;
        const THexLine& b = row < after.Count() ? after[row] : blank;
        // Lines that hold the same count and characters give the same texts for every byte.
        if (a.CountValue() == b.CountValue() && a.Data() == b.Data()) {
            continue;
        }
        for (int n = 1; n <= THexLine::kBytesPerLine; ++n) {
            if (SameByte(a.GetByteText(n), b.GetByteText(n))) {
                continue;
            }
            const auto address =
                static_cast<std::uint32_t>(row * 16 + static_cast<unsigned>(n - 1));
            if (!ranges_.empty() && ranges_.back().Last + 1 == address) {
                ranges_.back().Last = address;
            } else {
                ranges_.push_back({address, address});
            }
            ++bytes_;
        }
    }
}

bool TImageChanges::Touches(std::uint32_t first, std::uint32_t last) const {
    // The first range that does not end before first.
    const auto range = std::lower_bound(
        ranges_.begin(), ranges_.end(), first,
        [](const TByteRange& r, std::uint32_t address) { return r.Last < address; });
    return range != ranges_.end() && range->First <= last;
}

std::uint64_t TImageChanges::BytesFrom(std::uint64_t first) const {
    std::uint64_t bytes = 0;
    for (const TByteRange& range : ranges_) {
        if (range.Last >= first) {
            bytes += range.Last - std::max<std::uint64_t>(range.First, first) + 1;
        }
    }
    return bytes;
}

std::optional<std::uint32_t> TImageChanges::NextRow(std::uint32_t row, bool backward) const {
    if (ranges_.empty()) {
        return std::nullopt;
    }
    if (!backward) {
        for (const TByteRange& range : ranges_) {
            if (range.Last / 16 > row) {
                return std::max(range.First / 16, row + 1);
            }
        }
        return ranges_.front().First / 16; // round to the first
    }
    for (auto range = ranges_.rbegin(); range != ranges_.rend(); ++range) {
        if (range->First / 16 < row) {
            return std::min(range->Last / 16, row - 1);
        }
    }
    return ranges_.back().Last / 16; // round to the last
}

std::optional<TByteRange> TImageChanges::NextRange(std::optional<std::uint32_t> from,
                                                   bool backward) const {
    if (ranges_.empty()) {
        return std::nullopt;
    }
    if (!backward) {
        // The first run that starts after it.
        const auto next =
            from ? std::upper_bound(ranges_.begin(), ranges_.end(), *from,
                                    [](std::uint32_t address, const TByteRange& range) {
                                        return address < range.First;
                                    })
                 : ranges_.begin();
        return next != ranges_.end() ? *next : ranges_.front();
    }
    // The last run that ends before it: the one before the first that does not.
    const auto notBefore =
        from ? std::lower_bound(ranges_.begin(), ranges_.end(), *from,
                                [](const TByteRange& range, std::uint32_t address) {
                                    return range.Last < address;
                                })
             : ranges_.end();
    return notBefore != ranges_.begin() ? *std::prev(notBefore) : ranges_.back();
}

std::vector<std::size_t> TImageChanges::Pages(std::int32_t pageSize) const {
    std::vector<std::size_t> pages;
    if (pageSize < 1) {
        return pages;
    }
    const auto size = static_cast<std::uint32_t>(pageSize);
    for (const TByteRange& range : ranges_) {
        for (std::size_t page =
                 std::max<std::size_t>(range.First / size, pages.empty() ? 0 : pages.back() + 1);
             page <= range.Last / size; ++page) {
            pages.push_back(page);
        }
    }
    return pages;
}

TImageFingerprint FingerprintOf(const THexContainer& store, std::uint64_t bytes) {
    TImageFingerprint fingerprint;
    TSha256 hash;
    std::string values;
    values.reserve(16);
    for (std::uint64_t row = 0; row * 16 < bytes; ++row) {
        values.clear();
        for (std::uint64_t address = row * 16; address < bytes && address < row * 16 + 16;
             ++address) {
            const std::optional<std::uint8_t> value = ByteValueAt(store, address);
            if (!value) {
                fingerprint.NoValueAt = static_cast<std::int64_t>(address);
                return fingerprint;
            }
            values.push_back(static_cast<char>(*value));
        }
        hash.Add(values);
    }
    fingerprint.Sha256 = hash.HexDigest();
    return fingerprint;
}

} // namespace pagora

#pragma once

#include "THexContainer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagora {

// The image's bytes as values rather than texts: what two builds share, where they differ,
// and a fingerprint of them. A byte past the store's end, or one no record wrote, reads FF.
//
// The store keeps each byte as the two characters its file wrote. ByteValue is the one place
// such a text becomes a value: whatever compares, hashes or looks for bytes goes through it.
// Only the usage counts keep to the text, as the viewer always has: a blank byte is the text
// "FF" exactly, and a byte written "ff" counts as used.

// The value of a byte text: two hexadecimal digits of either case; nothing for any other text
// (characters a record held where its data should be, which the reader keeps as written).
std::optional<std::uint8_t> ByteValue(std::string_view text);

// The text of the byte at an address of the store: "FF" past its end.
std::string_view ByteTextAt(const THexContainer& store, std::uint64_t address);
// The value of the byte at an address of the store, as ByteValue reads its text: FF past the
// store's end and where no record wrote.
std::optional<std::uint8_t> ByteValueAt(const THexContainer& store, std::uint64_t address);

// Whether two byte texts hold the same byte: by value, so "ff" equals "FF"; texts that are no
// byte are the same only when written alike.
bool SameByte(std::string_view a, std::string_view b);

// The bytes that are not exactly "FF", as the usage bars count them ("ff" counts as used).
std::uint64_t UsedBytes(const THexContainer& store);

// A run of addresses, both ends included.
struct TByteRange {
    std::uint32_t First = 0;
    std::uint32_t Last = 0;
    std::uint32_t Bytes() const { return Last - First + 1; }
    friend bool operator==(const TByteRange&, const TByteRange&) = default;
};

// Where two images differ: the addresses whose bytes differ, merged into ranges of adjacent
// addresses, in address order. Record order, line length and gaps never count: only the value
// each address reads.
class TImageChanges {
public:
    TImageChanges() = default;
    TImageChanges(const THexContainer& before, const THexContainer& after);

    const std::vector<TByteRange>& Ranges() const { return ranges_; }
    bool Empty() const { return ranges_.empty(); }
    // All differing bytes.
    std::uint64_t Bytes() const { return bytes_; }
    // The differing bytes at first or past it (past a memory's last address, say).
    std::uint64_t BytesFrom(std::uint64_t first) const;
    // Whether a byte from first to last (both included) differs; the grid asks this per row.
    bool Touches(std::uint32_t first, std::uint32_t last) const;
    // The pages of pageSize bytes that hold a differing byte, in order; none for a page size
    // below 1.
    std::vector<std::size_t> Pages(std::int32_t pageSize) const;
    // The next row of 16 bytes after `row` (backward: before it) that holds a differing byte,
    // wrapping round past the last; nothing without any.
    std::optional<std::uint32_t> NextRow(std::uint32_t row, bool backward) const;
    // The next run of differing bytes that starts after the address `from` (backward: the one
    // before it that ends before it), wrapping round past the last; without an address, the
    // first (backward: the last). Nothing without any.
    std::optional<TByteRange> NextRange(std::optional<std::uint32_t> from, bool backward) const;

private:
    std::vector<TByteRange> ranges_;
    std::uint64_t bytes_ = 0;
};

// A fingerprint of the image's first `bytes` bytes (FF past the store's end): the SHA-256 of
// their values as 64 lower-case hexadecimal digits. A byte written with characters that are no
// hexadecimal digits has no value: then Sha256 is empty and NoValueAt names the first such
// address.
struct TImageFingerprint {
    std::string Sha256;
    std::int64_t NoValueAt = -1;
};
TImageFingerprint FingerprintOf(const THexContainer& store, std::uint64_t bytes);

} // namespace pagora

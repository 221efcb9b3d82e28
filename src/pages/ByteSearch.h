#pragma once

#include "image/ImageBytes.h"
#include "image/THexContainer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagora {

// Bytes of an image found, copied and searched for by value: what the grid's selection copies
// and what its search finds.

// The image's bytes as values, from address 0 to its last line; FF where no record wrote and
// where a record held characters that are no byte.
std::vector<std::uint8_t> ImageValues(const THexContainer& store);

// The bytes from first to last (both included) as hexadecimal text, upper case, a blank between
// bytes: "0C 94 5C 00"; bytes past the store read FF. As a C array's elements instead: "0x0C,
// 0x94, 0x5C, 0x00", a line of at most 16 bytes each.
std::string HexBytesText(const THexContainer& store, std::uint32_t first, std::uint32_t last);
std::string CArrayText(const THexContainer& store, std::uint32_t first, std::uint32_t last);

// What the search is to find: hexadecimal bytes ("DE AD BE EF", blanks optional; nothing for an
// odd number of digits or any other character), or text, each character a byte as the
// character columns show it (nothing for a character beyond one byte).
std::optional<std::vector<std::uint8_t>> SearchHexBytes(std::string_view text);
std::optional<std::vector<std::uint8_t>> SearchTextBytes(std::u32string_view text);

// The first address at which the pattern stands, searching forward from `from` (itself
// included) or backward from before it, wrapping round at the image's end; nothing where it
// stands nowhere (or is empty).
std::optional<std::uint32_t> FindBytes(const std::vector<std::uint8_t>& image,
                                       const std::vector<std::uint8_t>& pattern, std::uint32_t from,
                                       bool backward);

} // namespace pagora

#include "PageSquares.h"

#include "Usage.h"
#include "image/HexToInt.h"

#include <algorithm>
#include <cmath>

namespace pagora {

SquareCell CellOfPage(std::size_t index, std::int32_t rowMeasure) {
    const std::size_t perRow = static_cast<std::size_t>(std::max(rowMeasure, 0)) + 1;
    return {static_cast<std::int32_t>(index % perRow), static_cast<std::int32_t>(index / perRow)};
}

TRect SquareRect(SquareCell cell, std::int32_t blockSize) {
    const std::int32_t b = blockSize;
    const std::int32_t x = cell.column * b;
    const std::int32_t y = cell.row * b;
    return {x + 9, y + 9, x + b + 7, y + b + 7};
}

DeviceSquare DeviceSquareOf(const TRect& square, double scale) {
    const auto device = [scale](std::int32_t pixels) {
        return static_cast<std::int32_t>(std::lround(pixels * scale));
    };
    return {device(square.Left), device(square.Top), device(square.Right - square.Left),
            std::max<std::int32_t>(device(1), 1)};
}

std::ptrdiff_t PageIndexAt(std::int32_t x, std::int32_t y, std::size_t pageCount,
                           std::int32_t rowMeasure, std::int32_t blockSize) {
    constexpr std::int32_t kMargin = 9;
    if (x < kMargin || y < kMargin || blockSize < 1) {
        return -1;
    }
    const std::int64_t column = (x - kMargin) / blockSize;
    const std::int64_t row = (y - kMargin) / blockSize;
    const std::int64_t perRow = std::int64_t{std::max(rowMeasure, 0)} + 1;
    // Inside the square, not in the two pixels to its neighbour.
    const bool onSquare =
        (x - kMargin) % blockSize < blockSize - 2 && (y - kMargin) % blockSize < blockSize - 2;
    const std::int64_t index = row * perRow + column;
    if (!onSquare || column >= perRow || index >= static_cast<std::int64_t>(pageCount)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(index);
}

std::string PageAddressText(std::size_t index, std::int32_t pageSize) {
    return ToHex(
        static_cast<std::uint32_t>(index * static_cast<std::size_t>(std::max(pageSize, 0))), 6);
}

std::array<std::string, 3> PageHintLines(std::size_t index, std::int32_t pageSize,
                                         const TPage& page, char decimalSeparator) {
    const std::size_t address = index * static_cast<std::size_t>(std::max(pageSize, 0));
    return {"Page " + std::to_string(index),
            "Adresse: 0x" + PageAddressText(index, pageSize) + " (" + std::to_string(address) +
                "d)",
            "Benutzt: " + FormatPercent(PageUsedShare(page, pageSize), decimalSeparator) + "%"};
}

std::string PageHintText(std::size_t index, std::int32_t pageSize, const TPage& page,
                         char decimalSeparator, const std::vector<std::string>& moreLines) {
    std::string text;
    const auto add = [&text](const std::string& line) {
        text += (text.empty() ? "" : "\r\n");
        text += "          " + line;
    };
    for (const std::string& line : PageHintLines(index, pageSize, page, decimalSeparator)) {
        add(line);
    }
    for (const std::string& line : moreLines) {
        add(line);
    }
    return text;
}

} // namespace pagora

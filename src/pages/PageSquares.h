#pragma once

#include "TPage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pagora {

// The picture of the page map without any widget: where each page's square lies and what the
// hint over a square reads. The window's map paints from these, and a text tool can draw the
// same field.

// A square's place in the map's field: column and row, both counted from 0.
struct SquareCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
    friend bool operator==(const SquareCell&, const SquareCell&) = default;
};

// The cell of page `index`, left to right and top to bottom. A row holds rowMeasure + 1
// squares; with a measure of 0 or less every square starts a new row.
SquareCell CellOfPage(std::size_t index, std::int32_t rowMeasure);

// The square in `cell` for cells of blockSize pixels: left column * B + 9, top row * B + 9,
// right (exclusive) column * B + B + 7, bottom (exclusive) row * B + B + 7. A square is B - 2
// pixels a side, neighbours lie 2 pixels apart and the field starts 9 pixels in.
TRect SquareRect(SquareCell cell, std::int32_t blockSize);

// The square of page `index`.
inline TRect PageSquare(std::size_t index, std::int32_t rowMeasure, std::int32_t blockSize) {
    return SquareRect(CellOfPage(index, rowMeasure), blockSize);
}

// A square as a screen of `scale` device pixels per pixel shows it: its top-left corner on the
// device pixel nearest to the square's, and every square of one map the same size with the
// same frame, whole device pixels each, so that no square looks thicker than its neighbour.
// At scale 1 it is the square itself with a one-pixel frame.
struct DeviceSquare {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t side = 0;  // the frame's outer side
    std::int32_t frame = 0; // the frame's width; the fill lies inside it
    friend bool operator==(const DeviceSquare&, const DeviceSquare&) = default;
};
DeviceSquare DeviceSquareOf(const TRect& square, double scale);

// The index of the page whose square holds the point (x, y) in a map of pageCount squares, or
// -1 on a gap, a margin or past the last page: PageSquare read backwards, from the geometry
// alone.
std::ptrdiff_t PageIndexAt(std::int32_t x, std::int32_t y, std::size_t pageCount,
                           std::int32_t rowMeasure, std::int32_t blockSize);

// The first address of page `index` of pageSize-byte pages, as six upper-case hexadecimal
// digits (page 2 of 64-byte pages gives "000080").
std::string PageAddressText(std::size_t index, std::int32_t pageSize);

// What the hint over page `index` says, a line each: its number ("Page 3"), its first
// address in hexadecimal and decimal ("Adresse: 0x000180 (384d)") and its used share with one
// decimal ("Benutzt: 37,5%").
std::array<std::string, 3> PageHintLines(std::size_t index, std::int32_t pageSize,
                                         const TPage& page, char decimalSeparator);

// The hint as the window shows it: those lines each indented by ten blanks, CR LF between them,
// and under them, indented alike, the lines given (the page's symbols of an ELF file).
std::string PageHintText(std::size_t index, std::int32_t pageSize, const TPage& page,
                         char decimalSeparator, const std::vector<std::string>& moreLines = {});

} // namespace pagora

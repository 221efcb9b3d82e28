#include "pages/PageSquares.h"

#include "pages/MemoryLayout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

using namespace pagora;

namespace pagora {
void PrintTo(const TRect& r, std::ostream* os) {
    *os << '{' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << '}';
}
} // namespace pagora

TEST(PageSquares, CellsRunLeftToRightThenDown) {
    const struct {
        std::size_t index;
        std::int32_t rowMeasure;
        SquareCell cell;
    } cases[] = {
        {0, 3, {0, 0}},   {3, 3, {3, 0}},    {4, 3, {0, 1}},           {19, 3, {3, 4}}, // 4 a row
        {0, 0, {0, 0}},   {1, 0, {0, 1}},    {7, 0, {0, 7}},                            // 1 a row
        {5, -4, {0, 5}}, // below 0: 1
        {32, 31, {0, 1}}, {31, 31, {31, 0}}, {262143, 1, {1, 131071}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellOfPage(c.index, c.rowMeasure), c.cell)
            << "page " << c.index << ", measure " << c.rowMeasure;
    }
}

TEST(PageSquares, SquareEdgesForEachBlockSize) {
    const struct {
        SquareCell cell;
        std::int32_t blockSize;
        TRect rect;
    } cases[] = {
        {{0, 0}, 25, {9, 9, 32, 32}},      {{1, 0}, 25, {34, 9, 57, 32}},
        {{3, 0}, 25, {84, 9, 107, 32}},    {{0, 1}, 25, {9, 34, 32, 57}},
        {{3, 4}, 25, {84, 109, 107, 132}}, {{0, 0}, 5, {9, 9, 12, 12}},
        {{2, 3}, 5, {19, 24, 22, 27}}, // 3 x 3: frame and 1 pixel
        {{1, 1}, 30, {39, 39, 67, 67}},    {{4, 2}, 10, {49, 29, 57, 37}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SquareRect(c.cell, c.blockSize), c.rect)
            << "cell " << c.cell.column << "/" << c.cell.row << ", block " << c.blockSize;
        EXPECT_EQ(c.rect.Right - c.rect.Left, c.blockSize - 2);
        EXPECT_EQ(c.rect.Bottom - c.rect.Top, c.blockSize - 2);
    }
}

// Squares recorded in the pages' Rects, as a painter that keeps them would, answer PageAt.
TEST(PageSquares, RecordedSquaresAnswerPageAt) {
    TPageList pages;
    RebuildForMemory(pages, 20 * 64 - 1, 64);
    EXPECT_EQ(pages.PageAt(9, 9), nullptr) << "no square before the first laying";
    std::size_t index = 0;
    for (TPage& page : pages) {
        page.Rect = PageSquare(index++, 3, 25);
    }
    EXPECT_EQ(pages.Items(19).Rect, (TRect{84, 109, 107, 132}));
    EXPECT_EQ(pages.PageAt(34, 9), &pages.Items(1));  // left-top corner belongs to the square
    EXPECT_EQ(pages.PageAt(56, 31), &pages.Items(1)); // its last pixel too
    EXPECT_EQ(pages.PageAt(57, 9), nullptr);          // the 2-pixel gap
    EXPECT_EQ(pages.PageAt(9, 34), &pages.Items(4));  // the fifth page starts the second row
    EXPECT_EQ(pages.PageAt(8, 8), nullptr);           // the margin
}

TEST(PageSquares, AddressAndHintTexts) {
    EXPECT_EQ(PageAddressText(0, 64), "000000");
    EXPECT_EQ(PageAddressText(2, 64), "000080");
    EXPECT_EQ(PageAddressText(2047, 128), "03FF80");

    TPage page;
    page.SetPageSize(128);
    for (int k = 0; k < 48; ++k) {
        page.Bytes[static_cast<std::size_t>(k)].Assign("0C");
    }
    EXPECT_EQ(PageHintText(3, 128, page, ','), "          Page 3\r\n"
                                               "          Adresse: 0x000180 (384d)\r\n"
                                               "          Benutzt: 37,5%");
    EXPECT_EQ(PageHintText(0, 128, page, '.'), "          Page 0\r\n"
                                               "          Adresse: 0x000000 (0d)\r\n"
                                               "          Benutzt: 37.5%");
    // An ELF file's symbols go under the three lines, indented alike.
    EXPECT_EQ(PageHintText(3, 128, page, ',', {"main (40 Bytes)", "+ 2 weitere"}),
              "          Page 3\r\n"
              "          Adresse: 0x000180 (384d)\r\n"
              "          Benutzt: 37,5%\r\n"
              "          main (40 Bytes)\r\n"
              "          + 2 weitere");
}

// On a screen with a fractional scale every square of a map shows alike: the same side and the
// same frame in whole device pixels, its corner on the device pixel nearest to its own; at
// scale 1 a square is drawn exactly where it lies, with a one-pixel frame.
TEST(PageSquares, DeviceSquaresLookAlike) {
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        for (const std::int32_t blockSize : {5, 10, 25, 100}) {
            const DeviceSquare first = DeviceSquareOf(PageSquare(0, 7, blockSize), scale);
            EXPECT_GE(first.frame, 1);
            EXPECT_GT(first.side, 2 * first.frame - 1);
            for (std::size_t page = 1; page < 40; ++page) {
                const TRect square = PageSquare(page, 7, blockSize);
                const DeviceSquare device = DeviceSquareOf(square, scale);
                EXPECT_EQ(device.side, first.side) << scale << " " << blockSize << " " << page;
                EXPECT_EQ(device.frame, first.frame) << scale << " " << blockSize << " " << page;
                EXPECT_LE(std::abs(device.left - square.Left * scale), 0.5);
                EXPECT_LE(std::abs(device.top - square.Top * scale), 0.5);
            }
        }
    }
    const TRect square = PageSquare(5, 3, 25);
    EXPECT_EQ(DeviceSquareOf(square, 1.0), (DeviceSquare{square.Left, square.Top, 23, 1}));
    EXPECT_EQ(DeviceSquareOf(PageSquare(1, 3, 25), 1.5), (DeviceSquare{51, 14, 35, 2}));
}

// Reading a point back to its page from the geometry alone agrees, point for point, with
// looking for the square that holds it.
TEST(PageSquares, PageUnderAPointFromTheGeometry) {
    for (const std::int32_t blockSize : {1, 2, 3, 5, 12, 25}) {
        for (const std::int32_t rowMeasure : {-1, 0, 1, 3, 7}) {
            const std::size_t pages = 23;
            for (std::int32_t y = -2; y < 9 + 24 * blockSize; ++y) {
                for (std::int32_t x = -2; x < 9 + 9 * blockSize; ++x) {
                    std::ptrdiff_t expected = -1;
                    for (std::size_t i = 0; i < pages && expected < 0; ++i) {
                        if (PageSquare(i, rowMeasure, blockSize).Contains(x, y)) {
                            expected = static_cast<std::ptrdiff_t>(i);
                        }
                    }
                    ASSERT_EQ(PageIndexAt(x, y, pages, rowMeasure, blockSize), expected)
                        << "(" << x << ", " << y << ") block " << blockSize << ", measure "
                        << rowMeasure;
                }
            }
        }
    }
    EXPECT_EQ(PageIndexAt(0, 0, 0, 3, 25), -1);
}

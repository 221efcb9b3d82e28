// The bytes the grid copies and searches for, by value.
#include "pages/ByteSearch.h"

#include <gtest/gtest.h>

using namespace pagora;

namespace {

THexContainer Store(const char* text) {
    THexContainer store;
    store.LoadFromHexText(text);
    return store;
}

using Bytes = std::vector<std::uint8_t>;

} // namespace

TEST(ByteSearch, CopiedAsHexAndAsACArray) {
    // 0C 94 5C 00 at 0, a byte written "ff" at 4, 17 bytes over a row's end.
    const THexContainer store = Store(":050000000C945C00ff00\n:0300100011223387\n:00000001FF\n");
    EXPECT_EQ(HexBytesText(store, 0, 3), "0C 94 5C 00");
    EXPECT_EQ(HexBytesText(store, 4, 4), "FF");
    EXPECT_EQ(HexBytesText(store, 0x0F, 0x11), "FF 11 22"); // over a row's end, a gap read FF
    EXPECT_EQ(HexBytesText(store, 0x40, 0x41), "FF FF");    // past the store
    EXPECT_EQ(CArrayText(store, 0, 3), "0x0C, 0x94, 0x5C, 0x00");
    EXPECT_EQ(CArrayText(store, 0, 16),
              "0x0C, 0x94, 0x5C, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, "
              "0xFF, 0xFF, 0xFF,\n0x11");
}

TEST(ByteSearch, WhatIsSearchedFor) {
    EXPECT_EQ(SearchHexBytes("DE AD BE EF"), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(SearchHexBytes("deadbeef"), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(SearchHexBytes("0C9 4"), (Bytes{0x0C, 0x94}));
    for (const char* wrong : {"", "   ", "ABC", "0x12", "GG", "12,34"}) {
        EXPECT_FALSE(SearchHexBytes(wrong).has_value()) << wrong;
    }
    EXPECT_EQ(SearchTextBytes(U"APP"), (Bytes{'A', 'P', 'P'}));
    EXPECT_EQ(SearchTextBytes(U"\u00E4"), (Bytes{0xE4}));
    EXPECT_FALSE(SearchTextBytes(U"\u20AC").has_value()); // no byte
    EXPECT_FALSE(SearchTextBytes(U"").has_value());
}

// Forward from the focused byte, wrapping round at the end; backward from before it.
TEST(ByteSearch, FindsForwardAndBackwardWrapping) {
    const Bytes image = {1, 2, 3, 9, 1, 2, 3, 9, 0, 1, 2};
    const Bytes pattern = {1, 2, 3};
    EXPECT_EQ(FindBytes(image, pattern, 0, false), 0u);
    EXPECT_EQ(FindBytes(image, pattern, 1, false), 4u);
    EXPECT_EQ(FindBytes(image, pattern, 5, false), 0u); // wrapped
    EXPECT_EQ(FindBytes(image, pattern, 4, true), 0u);
    EXPECT_EQ(FindBytes(image, pattern, 0, true), 4u); // wrapped to the last
    EXPECT_EQ(FindBytes(image, pattern, 5, true), 4u);
    EXPECT_EQ(FindBytes(image, Bytes{1, 2}, 9, false), 9u);
    EXPECT_EQ(FindBytes(image, Bytes{7}, 0, false), std::nullopt);
    EXPECT_EQ(FindBytes(image, Bytes{}, 0, false), std::nullopt);
    EXPECT_EQ(FindBytes(Bytes{1}, Bytes{1, 2}, 0, false), std::nullopt);
    // The only match is where the search starts: found there going forward, and going backward
    // after wrapping.
    EXPECT_EQ(FindBytes(Bytes{5, 6, 7}, Bytes{6}, 1, false), 1u);
    EXPECT_EQ(FindBytes(Bytes{5, 6, 7}, Bytes{6}, 1, true), 1u);
}

TEST(ByteSearch, ImageValuesAreTheBytes) {
    const THexContainer store = Store(":03000200ABcdZZ0E\n:00000001FF\n");
    const Bytes values = ImageValues(store);
    ASSERT_EQ(values.size(), 16u);
    EXPECT_EQ(values[0], 0xFF); // no record wrote it
    EXPECT_EQ(values[2], 0xAB);
    EXPECT_EQ(values[3], 0xCD);
    EXPECT_EQ(values[4], 0xFF); // "ZZ" is no byte
}

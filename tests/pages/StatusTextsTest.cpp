// The status panel's lines about a file just read, and the RAM share.
#include "pages/StatusTexts.h"

#include "pages/Usage.h"

#include <gtest/gtest.h>

using namespace pagora;

TEST(StatusTexts, ChangedBytesAndPages) {
    EXPECT_EQ(ChangedText(120, 2), "Geändert: 120 Bytes in 2 Pages");
    EXPECT_EQ(ChangedText(1, 1), "Geändert: 1 Byte in 1 Page");
    EXPECT_EQ(ChangedText(2, std::nullopt), "Geändert: 2 Bytes");
    // An image past the flash: its pages, and the bytes past them apart.
    EXPECT_EQ(ChangedText(32768, 256, 4092),
              "Geändert: 32768 Bytes in 256 Pages und 4092 Bytes hinter dem Flash");
    EXPECT_EQ(ChangedText(0, 0, 1), "Geändert: 1 Byte hinter dem Flash");
    EXPECT_EQ(ChangedText(4, 1, 2, "EEPROM"),
              "Geändert: 4 Bytes in 1 Page und 2 Bytes hinter dem EEPROM");
}

TEST(StatusTexts, WrongChecksums) {
    EXPECT_EQ(ChecksumText({}), "");
    EXPECT_EQ(ChecksumText({{12, 0x3F, 0x41}}), "Prüfsumme falsch in Zeile 12");
    EXPECT_EQ(ChecksumText({{12, 0x3F, 0x41}, {14, 0, 1}, {90, 2, 3}}),
              "Prüfsumme falsch in 3 Zeilen, zuerst Zeile 12");
}

TEST(StatusTexts, DifferencesToAComparedFile) {
    EXPECT_EQ(DifferenceText("read.bin", 9, 2, 0x40),
              "Unterschiede zu read.bin: 9 Bytes in 2 Pages, zuerst 000040");
    EXPECT_EQ(DifferenceText("r.hex", 1, 1, 0x1FFFF),
              "Unterschiede zu r.hex: 1 Byte in 1 Page, zuerst 01FFFF");
    EXPECT_EQ(DifferenceText("r.hex", 3, std::nullopt, 0),
              "Unterschiede zu r.hex: 3 Bytes, zuerst 000000")
        << "no controller, no pages";
    EXPECT_EQ(DifferenceText("read.bin", 0, 0, 0), "identisch mit read.bin");
    EXPECT_EQ(CollisionText(3, 0x7E03), "Kollision: 3 Bytes, zuerst bei 007E03");
}

TEST(StatusTexts, RamAgainstTheSram) {
    EXPECT_EQ(RamText(512, 2048, ','), "512 von 2048 Bytes (25,0%)");
    EXPECT_EQ(RamText(0, 2048, ','), "0 von 2048 Bytes (0,0%)");
    EXPECT_EQ(RamText(3000, 2048, '.'), "3000 von 2048 Bytes (146.5%)") << "more than the SRAM";
    EXPECT_EQ(RamText(1, std::nullopt, ','), "1 Byte") << "no controller";
    EXPECT_EQ(RamText(9, 0, ','), "9 Bytes, kein SRAM");
}

TEST(Usage, RamShare) {
    EXPECT_DOUBLE_EQ(*RamShare(512, 2048), 25.0);
    EXPECT_DOUBLE_EQ(*RamShare(3000, 2048), 146.484375) << "more than the SRAM";
    EXPECT_FALSE(RamShare(0, 0).has_value()) << "no SRAM";
}

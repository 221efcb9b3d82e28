// The image's bytes as values: SHA-256 against its published test vectors, where two images
// differ, the bytes used and the fingerprint of an image.
#include "image/ImageBytes.h"

#include "image/Sha256.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pagora;

namespace {

// A data record at a 16-bit address with its data as hexadecimal text; the checksum is not
// read, so it is left 00.
std::string Record(unsigned address, const std::string& data) {
    char head[16];
    std::snprintf(head, sizeof head, ":%02X%04X00", static_cast<unsigned>(data.size() / 2),
                  address);
    return head + data + "00\r\n";
}

// An extended linear address record: the records after it lie from upper * 64 KiB.
std::string Linear(unsigned upper) {
    char text[32];
    std::snprintf(text, sizeof text, ":02000004%04X00\r\n", upper);
    return text;
}

THexContainer Image(const std::string& records) {
    THexContainer store;
    store.LoadFromHexText(records + ":00000001FF\r\n");
    return store;
}

} // namespace

TEST(Sha256, PublishedVectors) {
    EXPECT_EQ(TSha256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(TSha256::Of("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(TSha256::Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(TSha256::Of("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnop"
                          "jklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
              "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    EXPECT_EQ(TSha256::Of(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// However the bytes come, in one piece or many, across block boundaries or not, the digest is
// the same; lengths around the 55 bytes that still take the length in the same block included.
TEST(Sha256, PiecesGiveTheWholeDigest) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        bytes.push_back(static_cast<char>(i * 7 + 3));
    }
    for (std::size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 300}) {
        const std::string message = bytes.substr(0, length);
        const std::string whole = TSha256::Of(message);
        for (std::size_t piece : {1, 3, 64, 100}) {
            TSha256 hash;
            for (std::size_t at = 0; at < message.size(); at += piece) {
                hash.Add(std::string_view(message).substr(at, piece));
            }
            EXPECT_EQ(hash.HexDigest(), whole) << length << " bytes in pieces of " << piece;
        }
    }
}

TEST(ImageBytes, ByteValuesAndSameness) {
    EXPECT_EQ(ByteValue("ff"), 255);
    EXPECT_EQ(ByteValue("0A"), 10);
    EXPECT_EQ(ByteValue("F"), std::nullopt);
    EXPECT_EQ(ByteValue("ZZ"), std::nullopt);
    EXPECT_EQ(ByteValue("FFF"), std::nullopt);
    // In a store: as written, FF where no record wrote and past the end.
    const THexContainer store = Image(":04000200ff41ZZ00\n:00000001FF\n");
    EXPECT_EQ(ByteValueAt(store, 1), 0xFF);
    EXPECT_EQ(ByteValueAt(store, 2), 0xFF);
    EXPECT_EQ(ByteValueAt(store, 3), 0x41);
    EXPECT_EQ(ByteValueAt(store, 4), std::nullopt);
    EXPECT_EQ(ByteValueAt(store, 1u << 30), 0xFF);
    EXPECT_TRUE(SameByte("ff", "FF"));
    EXPECT_FALSE(SameByte("FE", "FF"));
    EXPECT_TRUE(SameByte("ZZ", "ZZ"));
    EXPECT_FALSE(SameByte("ZZ", "zz"));
    EXPECT_FALSE(SameByte("F", "FF"));
}

struct ChangeCase {
    const char* name;
    std::string before;
    std::string after;
    std::vector<TByteRange> ranges;
    std::vector<std::size_t> pages; // of 64 bytes
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ImageChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(ImageChanges, RangesAndPages) {
    const ChangeCase& c = GetParam();
    const TImageChanges changes(Image(c.before), Image(c.after));
    EXPECT_EQ(changes.Ranges(), c.ranges);
    std::uint64_t bytes = 0;
    for (const TByteRange& range : c.ranges) {
        bytes += range.Bytes();
    }
    EXPECT_EQ(changes.Bytes(), bytes);
    EXPECT_EQ(changes.Empty(), c.ranges.empty());
    EXPECT_EQ(changes.Pages(64), c.pages);
    // The other way round, the same addresses differ.
    EXPECT_EQ(TImageChanges(Image(c.after), Image(c.before)).Ranges(), c.ranges);
}

const std::string k16 = "000102030405060708090A0B0C0D0E0F";

INSTANTIATE_TEST_SUITE_P(
    Pairs, ImageChanges,
    testing::Values(
        ChangeCase{"itself",
                   Record(0, k16) + Record(0x40, k16),
                   Record(0, k16) + Record(0x40, k16),
                   {},
                   {}},
        // Written in records of 8 bytes in reverse order, with FF bytes written out and an
        // empty line between: the same bytes.
        ChangeCase{"record_order_length_and_gaps_do_not_count",
                   Record(0, k16) + Record(0x20, "FFFF11"),
                   Record(0x22, "11") + Record(0x08, k16.substr(16)) + Record(0, k16.substr(0, 16)),
                   {},
                   {}},
        ChangeCase{"letter_case_does_not_count", Record(0, "abcdef"), Record(0, "ABCDEF"), {}, {}},
        ChangeCase{"one_byte",
                   Record(0, k16),
                   Record(0, "0001020304AA060708090A0B0C0D0E0F"),
                   {{5, 5}},
                   {0}},
        ChangeCase{"bytes_apart_stay_apart",
                   Record(0x0C, "11223344") + Record(0x10, "55667788"),
                   Record(0x0C, "AA223344") + Record(0x10, "55667799"),
                   {{0x0C, 0x0C}, {0x13, 0x13}},
                   {0}},
        ChangeCase{"a_run_across_a_line_end",
                   Record(0x0C, "11223344") + Record(0x10, "55667788"),
                   Record(0x0C, "1122AAAA") + Record(0x10, "AA667788"),
                   {{0x0E, 0x10}},
                   {0}},
        ChangeCase{"a_range_crossing_a_page",
                   "",
                   Record(0x3C, "0102030405060708"),
                   {{0x3C, 0x43}},
                   {0, 1}},
        ChangeCase{"first_and_last_byte_of_a_32KiB_flash",
                   Record(0, "00") + Record(0x7FFF, "00"),
                   Record(0x7FFF, "01") + Record(0, "01"),
                   {{0, 0}, {0x7FFF, 0x7FFF}},
                   {0, 511}},
        ChangeCase{"first_and_last_byte_of_a_256KiB_flash",
                   Record(0, "00") + Linear(3) + Record(0xFFFF, "00"),
                   Linear(3) + Record(0xFFFF, "01") + Linear(0) + Record(0, "01"),
                   {{0, 0}, {0x3FFFF, 0x3FFFF}},
                   {0, 4095}},
        ChangeCase{"shorter_against_longer",
                   Record(0, k16),
                   Record(0, k16) + Record(0x10, k16),
                   {{0x10, 0x1F}},
                   {0}},
        ChangeCase{
            "longer_ends_in_FF", Record(0, k16), Record(0, k16) + Record(0x10, "FFFF"), {}, {}},
        ChangeCase{"ranges_in_pages_far_apart",
                   Record(0x100, "00") + Record(0x1C0, "00"),
                   Record(0x100, "01") + Record(0x1C0, "01"),
                   {{0x100, 0x100}, {0x1C0, 0x1C0}},
                   {4, 7}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(ImageChanges, TouchesTellsRowsApart) {
    const TImageChanges changes(Image(Record(0x10, k16) + Record(0x40, "00")),
                                Image(Record(0x10, "AA" + k16.substr(2)) + Record(0x40, "01")));
    ASSERT_EQ(changes.Ranges(), (std::vector<TByteRange>{{0x10, 0x10}, {0x40, 0x40}}));
    EXPECT_FALSE(changes.Touches(0x00, 0x0F));
    EXPECT_TRUE(changes.Touches(0x10, 0x1F));
    EXPECT_FALSE(changes.Touches(0x11, 0x3F));
    EXPECT_TRUE(changes.Touches(0x30, 0x40));
    EXPECT_FALSE(changes.Touches(0x41, 0xFFFFFFFF));
    EXPECT_FALSE(TImageChanges().Touches(0, 0xFFFFFFFF));
    EXPECT_TRUE(TImageChanges().Pages(64).empty());
    EXPECT_TRUE(changes.Pages(0).empty());
}

TEST(ImageBytes, UsedBytesAsTheBarsCountThem) {
    // FF written out is blank, ff from a lower-case file is data, a gap is blank.
    EXPECT_EQ(UsedBytes(Image(Record(0, "00FFff11") + Record(0x20, "22"))), 4u);
    EXPECT_EQ(UsedBytes(Image("")), 0u);
}

TEST(ImageBytes, FingerprintOfTheBytesWithFFPastTheImage) {
    const THexContainer image = Image(Record(0, "0102") + Record(0x13, "ff"));
    std::string bytes(0x40, '\xFF');
    bytes[0] = 1;
    bytes[1] = 2;
    EXPECT_EQ(FingerprintOf(image, 0x40).Sha256, TSha256::Of(bytes));
    EXPECT_EQ(FingerprintOf(image, 0x40).NoValueAt, -1);
    EXPECT_EQ(FingerprintOf(image, 3).Sha256, TSha256::Of(bytes.substr(0, 3)));
    EXPECT_EQ(FingerprintOf(Image(""), 0).Sha256, TSha256::Of(""));
    // The same bytes written another way give the same fingerprint.
    EXPECT_EQ(
        FingerprintOf(Image(Record(0x13, "FF") + Record(0, "01") + Record(1, "02")), 0x40).Sha256,
        TSha256::Of(bytes));
}

TEST(ImageBytes, NoFingerprintOfABytesWithoutValue) {
    const TImageFingerprint fingerprint = FingerprintOf(Image(Record(0x20, "0011ZZ")), 0x40);
    EXPECT_EQ(fingerprint.Sha256, "");
    EXPECT_EQ(fingerprint.NoValueAt, 0x22);
    // Past the bytes asked for, it does not matter.
    EXPECT_NE(FingerprintOf(Image(Record(0x20, "0011ZZ")), 0x22).Sha256, "");
}

// F8 and Shift+F8 walk the rows a reload changed, round past either end.
TEST(ImageChanges, NextAndPreviousChangedRow) {
    THexContainer before;
    before.LoadFromHexText(":00000001FF\n");
    before.FitToSize(0x1FF);
    THexContainer after = before;
    // Rows 1, 5 to 6 (one run over a row's end) and 20.
    for (const std::uint32_t address : {0x12u, 0x5Fu, 0x60u, 0x140u}) {
        THexLine& line = after[address / 16];
        line.WriteData(static_cast<int>(address % 16) * 2, "00");
        line.SetCount(16);
        line.SetUsed(true);
    }
    const TImageChanges changes(before, after);
    EXPECT_EQ(changes.NextRow(0, false), 1u);
    EXPECT_EQ(changes.NextRow(1, false), 5u);
    EXPECT_EQ(changes.NextRow(5, false), 6u);
    EXPECT_EQ(changes.NextRow(6, false), 20u);
    EXPECT_EQ(changes.NextRow(20, false), 1u); // round to the first
    EXPECT_EQ(changes.NextRow(20, true), 6u);
    EXPECT_EQ(changes.NextRow(6, true), 5u);
    EXPECT_EQ(changes.NextRow(1, true), 20u); // round to the last
    EXPECT_EQ(TImageChanges().NextRow(3, false), std::nullopt);

    // The runs of differing bytes, walked from a focused byte: a run the focus lies in is
    // passed over forward, and left backward from its first byte.
    const TByteRange one{0x12, 0x12};
    const TByteRange two{0x5F, 0x60};
    const TByteRange three{0x140, 0x140};
    EXPECT_EQ(changes.NextRange(std::nullopt, false), one) << "no focus: from before the first";
    EXPECT_EQ(changes.NextRange(std::nullopt, true), three) << "no focus: from past the last";
    EXPECT_EQ(changes.NextRange(0x12, false), two);
    EXPECT_EQ(changes.NextRange(0x5F, false), three);
    EXPECT_EQ(changes.NextRange(0x60, false), three);
    EXPECT_EQ(changes.NextRange(0x140, false), one) << "round to the first";
    EXPECT_EQ(changes.NextRange(0x5F, true), one);
    EXPECT_EQ(changes.NextRange(0x100, true), two);
    EXPECT_EQ(changes.NextRange(0x12, true), three) << "round to the last";
    EXPECT_EQ(TImageChanges().NextRange(3, false), std::nullopt);
}

// The S-record reader: records laid exactly as the Intel HEX records of the same bytes, the chip's
// other memories kept apart alike, wrong checksums told alike, hostile records refused with the
// Intel HEX reader's messages and the line they stand at, a finished text told by its end record
// or its count of records; and a raw binary's bytes laid alike.
#include "image/Errors.h"
#include "image/THexContainer.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pagora;

namespace {

constexpr ReadPath kPaths[] = {ReadPath::Fast, ReadPath::General};

// The bytes written as pairs of hexadecimal digits, added up.
unsigned SumOf(const std::string& digits) {
    unsigned sum = 0;
    for (std::size_t at = 0; at + 1 < digits.size(); at += 2) {
        sum += static_cast<unsigned>(std::stoul(digits.substr(at, 2), nullptr, 16));
    }
    return sum;
}

std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// An S-record of the type, its address written in as many bytes as the type takes, its data
// given as digits; its checksum right, or off from right.
std::string SRec(int type, std::uint32_t address, const std::string& data, unsigned off = 0) {
    constexpr int kAddressBytes[] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    const int addressBytes = kAddressBytes[type];
    const std::string body =
        Hex(static_cast<std::uint32_t>(addressBytes + data.size() / 2 + 1), 2) +
        Hex(address, 2 * addressBytes) + data;
    return "S" + std::to_string(type) + body + Hex((~SumOf(body) + off) & 0xFF, 2) + "\n";
}

// The Intel HEX records of the same data: the upper address, then the data record.
std::string Intel(std::uint32_t address, const std::string& data) {
    const auto record = [](const std::string& body) {
        return ":" + body + Hex((0x100 - (SumOf(body) & 0xFF)) & 0xFF, 2) + "\n";
    };
    return record("02000004" + Hex(address >> 16, 4)) +
           record(Hex(static_cast<std::uint32_t>(data.size() / 2), 2) + Hex(address & 0xFFFF, 4) +
                  "00" + data);
}

// A record without its line end, and in small letters.
std::string Bare(const std::string& record) {
    return record.substr(0, record.size() - 1);
}
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c + 32) : c; });
    return text;
}

const std::string kIntelEnd = ":00000001FF\n";
const std::string kEnd = SRec(9, 0, "");
const std::string k16 = "000102030405060708090A0B0C0D0E0F";

THexReadResult Read(THexContainer& store, const std::string& text, ReadPath path) {
    return store.LoadFromHexText(text, path, HexFormat::SRecord);
}

// A read function for LoadFromHexPieces that hands over text, at most grain characters a call.
auto TextSource(const std::string& text, std::size_t grain, std::size_t& at) {
    return [&text, grain, &at](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, grain, text.size() - at});
        text.copy(buffer, n, at);
        at += n;
        return n;
    };
}

struct SameAsIntel {
    const char* name;
    std::string srec;
    std::string intel; // the Intel HEX text of the same image
    bool ended;        // an end record was read
};

void PrintTo(const SameAsIntel& c, std::ostream* os) {
    *os << c.name;
}

class SRecordLays : public testing::TestWithParam<SameAsIntel> {};

} // namespace

// Each text's store, and how it ends, is exactly the Intel HEX text's of the same bytes: on
// either path, whole or in pieces of every size.
TEST_P(SRecordLays, AsIntelHexRecords) {
    const SameAsIntel& c = GetParam();
    THexContainer intel;
    intel.LoadFromHexText(c.intel);
    ASSERT_GT(intel.Count(), 0u);
    for (ReadPath path : kPaths) {
        THexContainer store;
        const THexReadResult read = Read(store, c.srec, path);
        EXPECT_TRUE(store == intel) << (path == ReadPath::Fast ? "fast" : "general");
        EXPECT_EQ(read.EndOfFileRecord, c.ended);
        EXPECT_TRUE(read.ChecksumErrors.empty());
        for (std::size_t pieceSize : {1, 5, 42, 43, 64}) {
            std::size_t at = 0;
            THexContainer pieces;
            pieces.LoadFromHexPieces(TextSource(c.srec, 3, at), pieceSize, path,
                                     HexFormat::SRecord);
            EXPECT_TRUE(pieces == intel) << "in pieces of " << pieceSize;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, SRecordLays,
    testing::Values(
        SameAsIntel{"s1_whole_line", SRec(0, 0, "6869") + SRec(1, 0, k16) + kEnd,
                    Intel(0, k16) + kIntelEnd, true},
        SameAsIntel{"s1_into_the_next_line", SRec(1, 8, k16) + kEnd, Intel(8, k16), true},
        SameAsIntel{"s2_at_24_bits", SRec(2, 0x012345, k16 + "AABB") + SRec(8, 0, ""),
                    Intel(0x012345, k16 + "AABB"), true},
        SameAsIntel{"s3_at_32_bits", SRec(3, 0x0003FFF0, k16) + SRec(7, 0, ""),
                    Intel(0x0003FFF0, k16), true},
        SameAsIntel{"top_of_span", SRec(2, 0x400000, "41"), Intel(0x400000, "41"), false},
        // The counts of records lay nothing, whatever they say; nor does a reserved S4.
        SameAsIntel{"counts_lay_nothing",
                    SRec(1, 0, "41") + SRec(5, 7, "") + SRec(6, 0, "") + "S4030000FC\n" + kEnd,
                    Intel(0, "41"), true},
        SameAsIntel{"nothing_read_after_the_end", SRec(1, 0, "41") + kEnd + SRec(1, 0x20, "42"),
                    Intel(0, "41"), true},
        SameAsIntel{"lower_case_digits", Lower(SRec(1, 0xAB00, "ABCD")), Intel(0xAB00, "abcd"),
                    false},
        SameAsIntel{"line_ends_and_byte_order_mark",
                    "\xEF\xBB\xBF" + Bare(SRec(1, 0, "41")) + "\r" + Bare(SRec(1, 1, "42")) +
                        "\r\n" + Bare(SRec(1, 2, "43")),
                    Intel(0, "414243"), false},
        // Lines that are no record are passed over, an Intel HEX record among them: the fast
        // path of Intel HEX never takes a line of an S-record text.
        SameAsIntel{"other_lines_passed_over",
                    "\n; notes\n:10000000" + k16 + "78\n  " + SRec(1, 0, "42") +
                        SRec(1, 0x20, "43"),
                    Intel(0x20, "43"), false},
        // Read as far as it goes, as an Intel HEX record: a record cut short in its data lays
        // what it holds, with its count as declared; a record without data fills the gap.
        SameAsIntel{"cut_in_the_data", SRec(1, 0x10, "41424344").substr(0, 12), ":040010004142\n",
                    false},
        SameAsIntel{"without_data", SRec(1, 4, ""), ":00000400FC\n", false},
        SameAsIntel{"out_of_order_and_overlapping",
                    SRec(1, 8, "08090A0B0C0D0E0F") + SRec(1, 0, "0001020304050607") +
                        SRec(1, 2, "AAAB"),
                    Intel(0, "0001AAAB0405060708090A0B0C0D0E0F"), false}),
    [](const testing::TestParamInfo<SameAsIntel>& info) { return std::string(info.param.name); });

// From 0x810000 on the records write the chip's other memories, kept apart as Intel HEX's are.
TEST(SRecord, ChipMemoriesKeptApart) {
    const std::string srec = SRec(1, 0, "41") + SRec(3, 0x810010, "5566") +
                             SRec(2, 0x820000, "FFDEFD") + SRec(3, 0x830000, "EF") +
                             SRec(3, 0x840000, "0F951E") + SRec(3, 0x850002, "AABB") + kEnd;
    const std::string intel = Intel(0, "41") + Intel(0x810010, "5566") + Intel(0x820000, "FFDEFD") +
                              Intel(0x830000, "EF") + Intel(0x840000, "0F951E") +
                              Intel(0x850002, "AABB") + kIntelEnd;
    THexContainer intelStore;
    const THexReadResult expected = intelStore.LoadFromHexText(intel);
    ASSERT_TRUE(expected.Eeprom.has_value());
    for (ReadPath path : kPaths) {
        THexContainer store;
        const THexReadResult read = Read(store, srec, path);
        EXPECT_TRUE(store == intelStore);
        ASSERT_TRUE(read.Eeprom.has_value());
        EXPECT_TRUE(*read.Eeprom == *expected.Eeprom);
        EXPECT_EQ(read.EepromBytes, 2u);
        EXPECT_EQ(read.Chip, expected.Chip);
        EXPECT_EQ(read.Chip.Fuses, (TChipByteMap{{0, 0xFF}, {1, 0xDE}, {2, 0xFD}}));
    }
}

// A wrong checksum (one that leaves the sum of the bytes from the count on other than FF) is
// told with its line, the checksum stated and the one the bytes call for, and the record laid
// all the same. Records cut short, or with data that are no digits, are not checked.
TEST(SRecord, WrongChecksumsAreToldAndLaid) {
    const std::vector<std::string> records = {
        SRec(0, 0, "6869", 1),     // 1: the header, wrong
        SRec(1, 0, k16),           // 2: right
        "\n",                      // 3: an empty line
        SRec(2, 0x20, "41", 0x42), // 4: wrong
        "S1040030ZZ00\n",          // 5: data that are no digits: not checked
        SRec(1, 0x40, "4142", 5),  // 6: wrong
        SRec(1, 0x50, "41") + "",  // 7: right
        "S105006041\n",            // 8: cut short: no checksum to check
        SRec(5, 5, "", 7),         // 9: the count of records, wrong
        SRec(9, 0, "", 3),         // 10: the end record, wrong
        SRec(1, 0x80, "41", 1),    // 11: after the end: not read
    };
    std::string text;
    std::string right; // the same records with right checksums
    for (const std::string& record : records) {
        text += record;
        right += record == records[0]   ? SRec(0, 0, "6869")
                 : record == records[3] ? SRec(2, 0x20, "41")
                 : record == records[5] ? SRec(1, 0x40, "4142")
                                        : record;
    }
    const auto computed = [](const std::string& record) {
        return static_cast<std::uint8_t>(~SumOf(record.substr(2, record.size() - 5)) & 0xFF);
    };
    const auto stated = [](const std::string& record) {
        return static_cast<std::uint8_t>(SumOf(record.substr(record.size() - 3, 2)));
    };
    std::vector<TChecksumError> expected;
    for (int line : {1, 4, 6, 9, 10}) {
        const std::string& record = records[static_cast<std::size_t>(line - 1)];
        expected.push_back({line, stated(record), computed(record)});
    }
    for (ReadPath path : kPaths) {
        THexContainer store;
        const THexReadResult read = Read(store, text, path);
        EXPECT_EQ(read.ChecksumErrors, expected);
        THexContainer fixed;
        EXPECT_EQ(Read(fixed, right, path).ChecksumErrors.size(), 2u); // lines 9 and 10
        EXPECT_TRUE(store == fixed);
        EXPECT_EQ(store[4].GetByteText(1), "41");
    }
    // The checksum of an S-record is the complement of the sum, not Intel HEX's negation: the
    // records avr-objcopy writes for "AB" at 0.
    THexContainer store;
    EXPECT_TRUE(
        Read(store, "S1040000AB50\nS9030000FC\n", ReadPath::General).ChecksumErrors.empty());
}

namespace {

struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;
    int line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class SRecordFails : public testing::TestWithParam<ErrorCase> {};

const std::string kTooLarge = "Das hex-File ist zu Groß für den gewählten Controller!";
const std::string kTooShort = "S-Record: Byteanzahl zu klein für Adresse und Prüfsumme";

} // namespace

// A hostile record is refused with the message an Intel HEX record of its kind gets, at its line,
// whole or in pieces, and the store keeps the image it held.
TEST_P(SRecordFails, KeepsThePreviousImage) {
    const ErrorCase& c = GetParam();
    for (ReadPath path : kPaths) {
        THexContainer store;
        Read(store, SRec(1, 0, k16), path);
        const THexContainer before = store;
        for (std::size_t pieceSize : {0, 7, 64}) { // 0: the whole text at once
            try {
                if (pieceSize == 0) {
                    Read(store, c.text, path);
                } else {
                    std::size_t at = 0;
                    store.LoadFromHexPieces(TextSource(c.text, 5, at), pieceSize, path,
                                            HexFormat::SRecord);
                }
                ADD_FAILURE() << "no error in pieces of " << pieceSize;
            } catch (const ELineError& e) {
                EXPECT_EQ(e.what(), c.message) << "in pieces of " << pieceSize;
                EXPECT_EQ(e.Line(), c.line) << "in pieces of " << pieceSize;
            }
            EXPECT_TRUE(store == before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, SRecordFails,
    testing::Values(
        ErrorCase{"type_not_a_digit", "SX050000414200\n", "No Hex-Number", 1},
        ErrorCase{"count_not_hex", "S1G50000414200\n", "No Hex-Number", 1},
        ErrorCase{"address_not_hex", SRec(1, 0, "41") + "S1050G00414200\n", "No Hex-Number", 2},
        ErrorCase{"end_address_not_hex", "S903000G00\n", "No Hex-Number", 1},
        ErrorCase{"fuse_not_a_number", SRec(3, 0x820000, "41").replace(12, 2, "ZZ"),
                  "No Hex-Number", 1},
        // A count that leaves no room for the address and the checksum.
        ErrorCase{"count_without_room_for_the_checksum", "S1020000FD\n", kTooShort, 1},
        ErrorCase{"count_of_nothing", "\r\n" + SRec(1, 0, "41") + "S100\n", kTooShort, 3},
        ErrorCase{"s3_count_of_a_16_bit_address", "S30300000000FC\n", kTooShort, 1},
        ErrorCase{"end_record_too_short", "S8030000FC\n", kTooShort, 1},
        // Addresses where no memory lies.
        ErrorCase{"past_the_span", SRec(2, 0x400010, "41"), kTooLarge, 1},
        ErrorCase{"carried_past_the_span", SRec(2, 0x400008, k16), kTooLarge, 1},
        ErrorCase{"ram_at_0x800000", SRec(3, 0x800000, "41"), kTooLarge, 1},
        ErrorCase{"past_the_user_row", SRec(3, 0x860000, "41"), kTooLarge, 1},
        ErrorCase{"eeprom_into_the_fuses", SRec(3, 0x81FFF8, k16), kTooLarge, 1},
        ErrorCase{"top_of_32_bits", "\n\n" + SRec(3, 0xFFFFFFF0, k16), kTooLarge, 3},
        ErrorCase{"after_a_long_line", std::string(5000, 'x') + "\n" + SRec(3, 0xFFFFFFFF, "41"),
                  kTooLarge, 2}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Whether a text ends as a finished file does, as the Intel HEX reader tells it: with its end
// record, and no record shorter than its count declares. A build writing the file leaves one
// or the other.
TEST(SRecord, TellsHowTheTextEnds) {
    const std::string good = SRec(1, 0, k16);
    const struct {
        const char* name;
        std::string text;
        bool ended;
        bool cut;
    } cases[] = {
        {"finished", good + kEnd, true, false},
        {"no_end_record", good + good, false, false},
        {"cut_after_the_mark", good + "S", false, true},
        {"cut_in_the_count", good + "S11", false, true},
        {"cut_in_the_address", good + "S11300", false, true},
        {"cut_in_the_checksum", good + good.substr(0, good.size() - 2), false, true},
        {"end_record_cut", good + "S903000", true, true},
        // srec_cat ends its records with their count unless it is given a start address.
        {"counted", good + good + SRec(5, 2, ""), true, false},
        {"counted_in_24_bits", SRec(0, 0, "") + good + SRec(6, 1, ""), true, false},
        {"count_of_other_records", good + SRec(5, 2, ""), false, false},
        {"count_cut", good + Bare(SRec(5, 1, "")).substr(0, 6), false, true},
        {"data_after_the_count", good + SRec(5, 1, "") + good, false, false},
        {"longer_than_declared", good + SRec(1, 0x10, "41").substr(0, 12) + "4142\n", false, false},
    };
    for (const auto& c : cases) {
        for (ReadPath path : kPaths) {
            SCOPED_TRACE(c.name);
            THexContainer store;
            const THexReadResult read = Read(store, c.text, path);
            EXPECT_EQ(read.EndOfFileRecord, c.ended);
            EXPECT_EQ(read.LastRecordCut, c.cut);
            EXPECT_EQ(store[0].Data(), k16);
        }
    }
    // A text without a single S-record is no image.
    THexContainer store;
    EXPECT_THROW(Read(store, ":10000000" + k16 + "78\n", ReadPath::Fast), EFormatError);
}

// A raw binary's bytes from address 0, two upper-case digits each, laid as the Intel HEX records
// of the same bytes are, however the pieces fall; an empty one is an empty image, ended as a
// finished file. More than 4 MiB is refused, at no line.
TEST(Binary, BytesLaidAsRecordsOfThem) {
    std::string bytes;
    std::string digits;
    for (int i = 0; i < 37; ++i) {
        bytes.push_back(static_cast<char>(i * 7 + 0xF0));
        digits += Hex(static_cast<std::uint32_t>(i * 7 + 0xF0) & 0xFF, 2);
    }
    bytes[3] = '\n';
    digits.replace(6, 2, "0A");
    THexContainer intel;
    intel.LoadFromHexText(Intel(0, digits));
    for (std::size_t pieceSize : {1, 5, 16, 17, 64}) {
        std::size_t at = 0;
        THexContainer store;
        const THexReadResult read = store.LoadFromHexPieces(TextSource(bytes, 3, at), pieceSize,
                                                            ReadPath::Fast, HexFormat::Binary);
        EXPECT_TRUE(store == intel) << "in pieces of " << pieceSize;
        EXPECT_TRUE(read.LooksComplete());
    }
    THexContainer empty;
    EXPECT_TRUE(empty.LoadFromHexText("", ReadPath::Fast, HexFormat::Binary).LooksComplete());
    EXPECT_EQ(empty.Count(), 0u);

    THexContainer store;
    store.LoadFromHexText(std::string(kMostBinaryBytes, '\x42'), ReadPath::Fast, HexFormat::Binary);
    EXPECT_EQ(store.Count(), kMostBinaryBytes / 16);
    EXPECT_EQ(store[store.Count() - 1].GetByteText(16), "42");
    try {
        store.LoadFromHexText(std::string(kMostBinaryBytes + 1, '\0'), ReadPath::Fast,
                              HexFormat::Binary);
        ADD_FAILURE() << "read more than 4 MiB";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Binärdatei ist zu groß: mehr als 4 MiB, und so groß ist kein "
                               "Abbild eines AVR-Controllers");
        EXPECT_EQ(e.Line(), 0);
    }
    EXPECT_EQ(store.Count(), kMostBinaryBytes / 16);
}

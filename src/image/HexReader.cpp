// Reading Intel HEX text into the line store.
#include "HexReader.h"

#include "Errors.h"
#include "HexToInt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>

namespace pagora {

namespace {

// The characters of a field; a field that reaches past the end of the line holds only what
// is there.
std::string_view Field(std::string_view line, std::size_t pos, std::size_t len) {
    if (pos >= line.size()) {
        return {};
    }
    return line.substr(pos, len);
}

// Each character's value as a hexadecimal digit; 0x100 for any other character, so that a
// pair with a non-digit reads above 0xFF.
constexpr std::array<std::uint16_t, 256> kDigitValues = [] {
    std::array<std::uint16_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const int digit = HexDigitValue(static_cast<char>(c));
        values[static_cast<std::size_t>(c)] = digit < 0 ? 0x100 : static_cast<std::uint16_t>(digit);
    }
    return values;
}();

// The byte written as the two hexadecimal digits at p; above 0xFF when either is no digit.
unsigned HexPair(const char* p) {
    return (kDigitValues[static_cast<unsigned char>(p[0])] << 4) |
           kDigitValues[static_cast<unsigned char>(p[1])];
}

// Whether text may hold an LF or a CR: whether any of its characters lies below 0x0E, tested
// eight at a time. Data characters are hexadecimal digits, far above that; a record with a
// tab or a NUL in its data is left to the general path.
bool MayHoldLineBreak(std::string_view text) {
    constexpr std::uint64_t kBelow = 0x0E0E0E0E0E0E0E0E;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t found = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        // The high bit of a byte below 0x0E (and maybe of bytes above one that is): not 0
        // exactly when there is such a byte.
        found |= (word - kBelow) & ~word & kHighBits;
    }
    for (; i < text.size(); ++i) {
        found |= static_cast<unsigned char>(text[i]) < 0x0E ? 1 : 0;
    }
    return found != 0;
}

// Adds the 16 bytes written as the 32 characters at p to sum; false, with sum unchanged, when
// one of them is no hexadecimal digit. Sixteen characters at a time, as vectors of the
// compiler's (GCC's and Clang's vector extensions): which are digits, their digit values, then
// the pairs' values added up.
bool AddDataBytes(const char* p, unsigned& sum) {
    using Chars = unsigned char __attribute__((vector_size(16)));
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
    constexpr std::uint64_t kLanes = 0x0001000100010001; // adds the four 16-bit lanes
    std::uint64_t pairs = 0;                             // the pairs' values in 16-bit lanes
    for (const char* half : {p, p + 16}) {
        Chars chars;
        std::memcpy(&chars, half, sizeof chars);
        const Chars folded = chars | 0x20; // A to F as a to f
        const auto digit = reinterpret_cast<Chars>((chars - '0') < 10);
        const auto letter = reinterpret_cast<Chars>((folded - 'a') < 6);
        // '0' to '9' give their low four bits; letters, with bit 6 set, nine more.
        const Chars values = (chars & 0x0F) + ((chars >> 6) & 1) * 9;
        const Chars either = digit | letter;
        std::uint64_t valid[2];
        std::uint64_t words[2];
        std::memcpy(valid, &either, sizeof valid);
        std::memcpy(words, &values, sizeof words);
        if ((valid[0] & valid[1]) != ~std::uint64_t{0}) {
            return false;
        }
        for (const std::uint64_t word : words) {
            // Little-endian: the first character of each pair is the lower byte of its lane.
            pairs += ((word & kEvenBytes) << 4) + ((word >> 8) & kEvenBytes);
        }
    }
    sum += static_cast<unsigned>((pairs * kLanes) >> 48);
    return true;
}

// Whether the line that ends at end (at a line break, or at the end of text) is whole: its
// break lies in text and, for a CR, so does the character after it, which may be the LF of a
// CR LF. Everything is whole in the last piece of a file.
bool WholeLine(std::string_view text, std::size_t end, bool last) {
    return last || (end < text.size() && !(text[end] == '\r' && end + 1 == text.size()));
}

// Where the line after the one that ends at end begins: past an LF, a CR LF or a lone CR.
std::size_t NextLineStart(std::string_view text, std::size_t end) {
    if (end >= text.size()) {
        return text.size();
    }
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
        return end + 2;
    }
    return end + 1;
}

} // namespace

// Nearly every line of an image is one pattern: a record of 16 bytes at a line's first address
// (":10aaa000"), 32 data characters, a checksum and an LF or a CR LF. Such a line is recognised
// and laid with a few tests and one store of the whole line. Returns the line's length with its
// break, or 0 for every other line, which Record then reads.
std::size_t HexReader::WholeLineRecord(const char* p, std::size_t left) {
    constexpr std::size_t kLf = 43; // where the line break of such a line stands
    if (left < kLf + 1 || p[0] != ':' || p[1] != '1' || p[2] != '0' || p[6] != '0' || p[7] != '0' ||
        p[8] != '0') {
        return 0;
    }
    std::size_t length = 0;
    if (p[kLf] == '\n') {
        length = kLf + 1;
    } else if (p[kLf] == '\r' && left > kLf + 1 && p[kLf + 1] == '\n') {
        length = kLf + 2;
    } else {
        return 0;
    }
    const unsigned addressHigh = HexPair(p + 3);
    const unsigned addressLow = HexPair(p + 5);
    // The data and the checksum: no line may end before the break found above.
    if ((addressHigh | addressLow) > 0xFF || MayHoldLineBreak({p + 9, kLf - 9})) {
        return 0;
    }
    // The checksum, when every data character is a digit.
    unsigned sum = 0x10 + addressHigh + addressLow;
    const unsigned stated = HexPair(p + 41);
    if (stated <= 0xFF && AddDataBytes(p + 9, sum)) {
        CheckSum(sum, stated);
    }
    LayWholeLine(((addressHigh << 8) | addressLow) + base_, p + 9);
    sawRecord_ = true;
    return length;
}

// Records a wrong checksum for the line being read: the record's bytes but the checksum add up
// to sum, and with the stated checksum their low byte must be 0. (An S-record's checksum makes
// its low byte FF: its sum is handed over one more.)
void HexReader::CheckSum(unsigned sum, unsigned stated) {
    if (((sum + stated) & 0xFF) != 0) {
        checksumErrors_.push_back({linesRead_ + 1, static_cast<std::uint8_t>(stated),
                                   static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF)});
    }
}

namespace {

// The number of characters a record declares: the colon, its byte count, address and type, its
// data and its checksum; the least a record has while its count is cut short. 0 when its count
// field holds a character that is no hexadecimal digit.
std::size_t DeclaredRecordLength(std::string_view line) {
    constexpr std::size_t kFrame = 11;
    if (line.size() < 3) {
        return line.size() < 2 || HexDigitValue(line[1]) >= 0 ? kFrame : 0;
    }
    const unsigned count = HexPair(line.data() + 1);
    return count > 0xFF ? 0 : kFrame + 2 * std::size_t{count};
}

// The bytes of the address each type of S-record carries (S5 and S6 carry a count of records in
// its place); none for S4, which no tool writes.
constexpr std::array<std::size_t, 10> kSRecordAddressBytes = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// The number of characters an S-record declares: "S", its type, its byte count and the bytes it
// counts (address, data and checksum); the least a record has while its count is cut short. 0
// when its count field holds a character that is no hexadecimal digit.
std::size_t DeclaredSRecordLength(std::string_view line) {
    constexpr std::size_t kFrame = 4;
    if (line.size() < kFrame) {
        return line.size() < 3 || HexDigitValue(line[2]) >= 0 ? kFrame + 2 : 0;
    }
    const unsigned count = HexPair(line.data() + 2);
    return count > 0xFF ? 0 : kFrame + 2 * std::size_t{count};
}

// The sum of the bytes written as the pairs of digits from `from` up to `to`, and whether all of
// them are digits.
bool SumOfPairs(std::string_view line, std::size_t from, std::size_t to, unsigned& sum) {
    unsigned pairs = 0;
    for (std::size_t at = from; at + 1 < to; at += 2) {
        const unsigned value = HexPair(line.data() + at);
        sum += value;
        pairs |= value;
    }
    return pairs <= 0xFF;
}

} // namespace

std::size_t HexReader::Feed(std::string_view text, bool last) {
    if (format_ == HexFormat::Binary) {
        FeedBinary(text, last);
        return text.size();
    }
    try {
        return FeedLines(text, last);
    } catch (ELineError& error) {
        error.SetLine(linesRead_ + 1);
        throw;
    }
}

std::size_t HexReader::FeedLines(std::string_view text, bool last) {
    std::size_t pos = 0;
    if (!started_) {
        if (!last && text.size() < kUtf8ByteOrderMark.size() &&
            kUtf8ByteOrderMark.starts_with(text)) {
            return 0; // maybe the start of a byte-order mark: wait for the rest
        }
        started_ = true;
        // Editors on some systems put a UTF-8 byte-order mark before the first record; it is
        // not part of that record's line.
        if (text.starts_with(kUtf8ByteOrderMark)) {
            pos = kUtf8ByteOrderMark.size();
        }
    }
    std::size_t nextLf = 0; // position of the next LF at or after pos, or npos
    bool lfKnown = false;
    while (pos < text.size() && !ended_) {
        if (path_ == ReadPath::Fast && format_ == HexFormat::IntelHex) {
            if (const std::size_t length = WholeLineRecord(text.data() + pos, text.size() - pos);
                length != 0) {
                pos += length;
                ++linesRead_;
                lastRecordCut_ = false;
                continue;
            }
        }
        if (!lfKnown || (nextLf != std::string_view::npos && nextLf < pos)) {
            const void* lf = std::memchr(text.data() + pos, '\n', text.size() - pos);
            nextLf = lf ? static_cast<const char*>(lf) - text.data() : std::string_view::npos;
            lfKnown = true;
        }
        const std::size_t limit = nextLf == std::string_view::npos ? text.size() : nextLf;
        const void* cr = std::memchr(text.data() + pos, '\r', limit - pos);
        const std::size_t end = cr ? static_cast<const char*>(cr) - text.data() : limit;
        if (!WholeLine(text, end, last)) {
            break;
        }
        ended_ = !Record(text.substr(pos, end - pos));
        ++linesRead_;
        pos = NextLineStart(text, end);
    }
    return pos;
}

// A raw binary's bytes from where the pieces before ended, two upper-case digits each, laid as
// a record of them would be: a whole line at once, the rest of a line at its own offsets.
void HexReader::FeedBinary(std::string_view bytes, bool last) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    if (bytes.size() > kMostBinaryBytes - binaryBytes_) {
        throw EListError(kBinaryTooLarge);
    }
    char chars[THexLine::kDataChars];
    while (!bytes.empty()) {
        const std::uint32_t offset = binaryBytes_ % THexLine::kBytesPerLine;
        const std::size_t n = std::min<std::size_t>(THexLine::kBytesPerLine - offset, bytes.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            chars[2 * i] = kDigits[byte >> 4];
            chars[2 * i + 1] = kDigits[byte & 0x0F];
        }
        if (n == THexLine::kBytesPerLine) {
            LayWholeLine(binaryBytes_, chars);
        } else {
            Lay(binaryBytes_, static_cast<int>(offset), static_cast<int>(n), {chars, 2 * n});
        }
        binaryBytes_ += static_cast<std::uint32_t>(n);
        bytes.remove_prefix(n);
    }
    ended_ = last;
}

void HexReader::Finish() {
    if (!sawRecord_ && format_ != HexFormat::Binary) {
        // Not one line begins with the record mark: whatever the text is, it is no image.
        throw EFormatError(kNoIntelHex);
    }
    const auto cutBack = [](THexContainer& store, std::size_t lines) {
        store.Truncate(lines);
        for (std::size_t i = 0; i < lines; ++i) {
            store.lines_[i].SetUsed(true);
        }
    };
    cutBack(store_, lines_);
    if (eeprom_) {
        cutBack(*eeprom_, eepromLines_);
    }
}

// Handles one line of the file; false after an end-of-file record.
bool HexReader::Record(std::string_view line) {
    return format_ == HexFormat::SRecord ? SRecord(line) : IntelRecord(line);
}

bool HexReader::IntelRecord(std::string_view line) {
    if (line.empty() || line[0] != ':') {
        return true;
    }
    sawRecord_ = true;
    const std::size_t declared = DeclaredRecordLength(line);
    lastRecordCut_ = line.size() < declared;
    if (declared != 0 && !lastRecordCut_) {
        // Every byte of the record from its count to its checksum, if all are written in digits.
        unsigned sum = 0;
        const unsigned stated = HexPair(line.data() + declared - 2);
        if (SumOfPairs(line, 1, declared - 2, sum) && stated <= 0xFF) {
            CheckSum(sum, stated);
        }
    }
    const std::int32_t type = HexToInt(Field(line, 7, 2));
    switch (type) {
    case 0x00: {
        const std::int32_t count = HexToInt(Field(line, 1, 2));
        const std::int32_t address = HexToInt(Field(line, 3, 4));
        const std::string_view data = Field(line, 9, 2 * static_cast<std::size_t>(count));
        Lay(static_cast<std::uint32_t>(address) + base_, address % 16, count, data);
        return true;
    }
    case 0x01:
        return false;
    case 0x02:
    case 0x04: {
        const std::int32_t count = HexToInt(Field(line, 1, 2));
        const auto value = static_cast<std::uint32_t>(
            HexToInt(Field(line, 9, 2 * static_cast<std::size_t>(count))));
        base_ = type == 0x02 ? value * 16u : value << 16;
        return true;
    }
    default:
        return true; // 03, 05 and the rest carry nothing for the image
    }
}

// An S-record: "S", its type (a digit), its byte count, its address (2, 3 or 4 bytes by its
// type), its data and its checksum, which makes the sum of the bytes from the count on FF. S1, S2
// and S3 carry data at 16-, 24- and 32-bit addresses, laid as an Intel HEX record's; S7, S8 and
// S9 end the records, as does an S5 or S6 that counts the data records before it; S0's header
// carries nothing for the image. Each is read as far as it goes, as an Intel HEX record is: a
// record cut short lays the data it holds; a count too small for the record's address and checksum
// is refused.
bool HexReader::SRecord(std::string_view line) {
    if (line.empty() || line[0] != 'S') {
        return true;
    }
    sawRecord_ = true;
    const std::size_t declared = DeclaredSRecordLength(line);
    lastRecordCut_ = line.size() < declared;
    if (line.size() < 2) {
        return true; // cut after its mark
    }
    const int type = line[1] - '0';
    if (type < 0 || type > 9) {
        throw EConvertError(kNoHexNumber);
    }
    const std::string_view countField = Field(line, 2, 2);
    const auto count = static_cast<std::size_t>(HexToInt(countField));
    const std::size_t addressBytes = kSRecordAddressBytes[static_cast<std::size_t>(type)];
    if (countField.size() < 2 || addressBytes == 0) {
        return true; // cut in its count, or an S4
    }
    if (count < addressBytes + 1) {
        throw ERecordError(kRecordTooShort);
    }
    const std::string_view addressField = Field(line, 4, 2 * addressBytes);
    const auto address = static_cast<std::uint32_t>(HexToInt(addressField));
    if (!lastRecordCut_) {
        // Every byte of the record from its count to its checksum, if all are written in digits.
        unsigned sum = 0;
        const unsigned stated = HexPair(line.data() + declared - 2);
        if (SumOfPairs(line, 2, declared - 2, sum) && stated <= 0xFF) {
            CheckSum(sum + 1, stated);
        }
    }
    switch (type) {
    case 1:
    case 2:
    case 3: {
        if (addressField.size() < 2 * addressBytes) {
            return true; // cut in its address: nothing to lay yet
        }
        const std::size_t bytes = count - addressBytes - 1;
        const std::string_view data = Field(line, 4 + 2 * addressBytes, 2 * bytes);
        Lay(address, static_cast<int>(address % 16), static_cast<int>(bytes), data);
        ++dataRecords_;
        counted_ = false;
        return true;
    }
    case 5:
    case 6:
        // The number of data records before it: when it is theirs, the records are all there
        // (srec_cat ends them so unless it is given a start address); any other is passed over.
        counted_ = addressField.size() == 2 * addressBytes && address == dataRecords_;
        return true;
    case 7:
    case 8:
    case 9:
        return false;
    default:
        return true; // S0
    }
}

// Lays a record of 16 bytes at a line's first address, chars its 32 data characters: the line
// is replaced whole, which is what Lay would make of it.
void HexReader::LayWholeLine(std::uint32_t address, const char* chars) {
    std::size_t index = address / 16;
    if (index >= store_.Count()) {
        if (InChipMemories(address)) {
            Lay(address, 0, THexLine::kBytesPerLine, {chars, THexLine::kDataChars});
            return;
        }
        index = store_.FindLineIndex(address); // raises the error
    }
    store_.lines_[index] = THexLine::Whole(chars);
    lines_ = std::max(lines_, index + 1);
}

// Puts a data record's bytes at their own offsets: a record that reaches past its line carries
// on into the lines after it, and bytes the line held stay counted.
void HexReader::Lay(std::uint32_t address, int offset, int count, std::string_view data) {
    if (InChipMemories(address)) {
        LayChipMemory(address, count, data);
        return;
    }
    LayInto(store_, lines_, address, offset, count, data);
}

// The bytes of a record at 0x810000 and on, which belong to the chip's other memories: the
// EEPROM's into its own store, those of the fuses, the lock byte, the signature and the user row
// by value, a byte at a time. A record that runs past the last of them is past every memory.
void HexReader::LayChipMemory(std::uint32_t address, int count, std::string_view data) {
    if (address < kFuseOffset) {
        if (!eeprom_) {
            eeprom_.emplace();
            eeprom_->Prefill();
            eepromWritten_.assign(std::size_t{kFuseOffset - kEepromOffset}, false);
        }
        const std::uint32_t at = address - kEepromOffset;
        const std::size_t bytes = data.size() / 2;
        if (at + bytes > kFuseOffset - kEepromOffset) {
            throw EListError(kHexFileTooLarge); // into the fuses: no EEPROM is that large
        }
        LayInto(*eeprom_, eepromLines_, at, static_cast<int>(at % 16), count, data);
        for (std::size_t i = 0; i < bytes; ++i) {
            if (!eepromWritten_[at + i]) {
                eepromWritten_[at + i] = true;
                ++eepromBytes_;
            }
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < data.size(); i += 2, ++address) {
        TChipByteMap* memory = address < kLockOffset        ? &chip_.Fuses
                               : address < kSignatureOffset ? &chip_.Lock
                               : address < kUserRowOffset   ? &chip_.Signature
                               : address < kChipMemoriesEnd ? &chip_.UserRow
                                                            : nullptr;
        if (memory == nullptr) {
            throw EListError(kHexFileTooLarge);
        }
        const unsigned value = HexPair(data.data() + i);
        if (value > 0xFF) {
            throw EConvertError(kNoHexNumber); // a fuse is read as a number, never as text
        }
        (*memory)[address & 0xFFFF] = static_cast<std::uint8_t>(value);
    }
}

void HexReader::LayInto(THexContainer& store, std::size_t& lines, std::uint32_t address, int offset,
                        int count, std::string_view data) {
    std::size_t index = store.FindLineIndex(address);
    THexLine* line = &store.lines_[index];
    int held = line->DataLength() / 2;
    int written = line->WriteData(2 * offset, data);
    data.remove_prefix(static_cast<std::size_t>(written));
    line->SetCount(std::max(held, data.empty() ? offset + count : 16));
    line->SetUsed(true);
    while (!data.empty()) {
        ++index;
        if (index >= store.Count()) {
            throw EListError(kHexFileTooLarge);
        }
        line = &store.lines_[index];
        held = line->DataLength() / 2;
        written = line->WriteData(0, data);
        data.remove_prefix(static_cast<std::size_t>(written));
        line->SetCount(std::max(held, written / 2));
        line->SetUsed(true);
    }
    lines = std::max(lines, index + 1);
}

} // namespace pagora

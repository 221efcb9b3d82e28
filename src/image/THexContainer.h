#pragma once

#include "ChipMemories.h"
#include "THexLine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagora {

// How the reader takes the lines of a file. Fast: a line of the most common shape (a record of
// 16 bytes at a line's first address, its checksum and an LF or CR LF) is recognised and laid in
// one step, every other line as General reads it. General: every line is split at its break
// and read field by field. Both give the same store or the same error; General is the plain
// path that the tests and the fuzzer hold the fast one against.
enum class ReadPath : std::uint8_t { Fast, General };

// How a file writes its image: as Intel HEX records (":10000000..."), as Motorola S-records
// ("S1130000..."), each a line of text, or as the image's bytes themselves from address 0 (a raw
// binary, as avr-objcopy -O binary and avrdude's read-backs write it). The fast path is Intel
// HEX's; the other formats take the general one either way.
enum class HexFormat : std::uint8_t { IntelHex, SRecord, Binary };

// The most bytes of a raw binary: the span of the image, 4 MiB. A larger file is no image of an
// AVR controller's memory.
inline constexpr std::uint32_t kMostBinaryBytes = 0x400000;

// A record whose checksum does not match its bytes: its line (counted from 1), the checksum it
// states and the one its other bytes call for. The record is laid all the same.
struct TChecksumError {
    int Line = 0;
    std::uint8_t Stated = 0;
    std::uint8_t Computed = 0;
    friend bool operator==(const TChecksumError&, const TChecksumError&) = default;
};

struct THexReadResult;

// The loaded image as an ordered, owning list of 16-byte lines; line i covers the addresses
// 16*i to 16*i+15. The lines sit in one block of memory: a prefilled blank line is all-zero
// memory, so prefilling the whole 4 MiB span costs one zeroed allocation and no per-line work.
class THexContainer {
public:
    static constexpr std::uint32_t kPrefillTop = 0x400000;             // last line's address
    static constexpr std::size_t kPrefillLines = kPrefillTop / 16 + 1; // 262,145

    THexContainer() = default;
    ~THexContainer();
    THexContainer(const THexContainer& other);
    THexContainer& operator=(const THexContainer& other);
    THexContainer(THexContainer&& other) noexcept;
    THexContainer& operator=(THexContainer&& other) noexcept;
    friend void swap(THexContainer& a, THexContainer& b) noexcept;

    // The usual list operations.
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    THexLine& Items(std::size_t index) { return lines_[index]; }
    const THexLine& Items(std::size_t index) const { return lines_[index]; }
    THexLine& operator[](std::size_t index) { return lines_[index]; }
    const THexLine& operator[](std::size_t index) const { return lines_[index]; }
    // Index of a line of this store, or -1.
    std::ptrdiff_t IndexOf(const THexLine* line) const;
    // Appends a copy of line; returns its index.
    std::size_t Add(const THexLine& line);
    // Deletes the line at index; the lines after it move up but keep their Address.
    void Delete(std::size_t index);
    void Clear();

    // Address of the line's first byte as upper-case hex without leading zeros; "" for a line
    // appended by FitToSize.
    std::string Address(std::size_t index) const;
    bool AddressEmpty(std::size_t index) const {
        return (lines_[index].flags_ & THexLine::kAddressEmpty) != 0;
    }
    // The numeric address (0 for an empty Address).
    std::uint32_t AddressValue(std::size_t index) const;

    // Appends the blank lines of the whole prefilled span (addresses 0 to 0x400000).
    void Prefill();
    // The line that holds an address given as hex text; EListError beyond the last line.
    THexLine& FindLine(std::string_view addressText);
    // Index of the line that holds an address; EListError beyond the last line.
    std::size_t FindLineIndex(std::uint32_t address) const;
    // The line after the given one, or nullptr for the last line or a line not in the store.
    THexLine* NextLine(const THexLine* line);
    // Makes the store end exactly at the line of highestAddress without dropping Used lines.
    void FitToSize(std::int32_t highestAddress);

    // Reads an Intel HEX file into the store. On any error the store is left as it was; a
    // reader's error (EConvertError, EListError, ERecordError) carries the line it was raised
    // at.
    THexReadResult LoadFromHexFile(const std::string& fileName, ReadPath path = ReadPath::Fast);
    // The same for a file's whole content already in memory, written in the format given. A raw
    // binary larger than kMostBinaryBytes is refused (EListError kBinaryTooLarge, at no line).
    THexReadResult LoadFromHexText(std::string_view text, ReadPath path = ReadPath::Fast,
                                   HexFormat format = HexFormat::IntelHex);
    // The same for a text that read hands over in pieces: read(buffer, size) puts up to size
    // characters into buffer and returns how many, 0 at the end. pieceSize is the size of the
    // buffer; a longer line makes it grow up to kKeptLineChars, and of a line longer still only
    // that many characters are kept, which hold everything a record can say: memory stays
    // bounded whatever the text.
    THexReadResult LoadFromHexPieces(const std::function<std::size_t(char*, std::size_t)>& read,
                                     std::size_t pieceSize = kPieceSize,
                                     ReadPath path = ReadPath::Fast,
                                     HexFormat format = HexFormat::IntelHex);
    static constexpr std::size_t kPieceSize = std::size_t{64} * 1024;
    // The longest record: the colon, a count of 255, the address, the type, 255 data bytes and
    // the checksum, two characters a byte (an S-record, "S" and its type before a count of 255,
    // is shorter). A longer line says nothing more to the reader.
    static constexpr std::size_t kLongestRecordChars = 1 + 2 * (1 + 2 + 1 + 255 + 1);
    static constexpr std::size_t kKeptLineChars = 1024;

    friend bool operator==(const THexContainer& a, const THexContainer& b);

private:
    friend class HexReader;
    void Reserve(std::size_t capacity);
    // Grows the store by n all-zero lines (blank prefilled lines).
    void AppendZeroed(std::size_t n);
    void Truncate(std::size_t count);

    THexLine* lines_ = nullptr;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
};

// What a read tells besides the image: whether the text ended the way a finished file does,
// the records whose checksum is wrong, and the chip's memories besides the flash that the text
// holds (records at 0x810000 and on, ChipMemories.h): they are no part of the image.
struct THexReadResult {
    // An end-of-file record was read (Intel HEX's type 01, an S7, S8 or S9 record, or the last
    // record an S5 or S6 that counts the data records before it); a raw binary ends with its
    // file.
    bool EndOfFileRecord = false;
    bool LastRecordCut = false; // the last record holds fewer characters than it declares
    // In the order of the file. A record is checked when it holds every character its byte
    // count declares and all of them are hexadecimal digits; records after the end-of-file
    // record are not read.
    std::vector<TChecksumError> ChecksumErrors;
    // A file still being written shows one or the other.
    bool LooksComplete() const { return EndOfFileRecord && !LastRecordCut; }
    // The EEPROM image, from address 0: the records at 0x810000 and on; nothing when the text
    // has none. EepromBytes counts the EEPROM bytes its records write.
    std::optional<THexContainer> Eeprom;
    std::uint32_t EepromBytes = 0;
    // The fuses, the lock byte, the signature and the user row as the text writes them.
    TChipBytes Chip;
};

} // namespace pagora

#pragma once

#include "THexContainer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pagora {

// Editors on some systems put a UTF-8 byte-order mark before a text's first line; it is no part
// of that line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Lays the records of an Intel HEX or S-record text, or the bytes of a raw binary, onto a freshly
// prefilled store. The text may come in pieces: each piece is read up to its last whole line,
// and the caller hands the rest again at the start of the next piece. Both kinds of text are
// read line by line alike, and their data laid alike: they differ in their records alone.
class HexReader {
public:
    explicit HexReader(THexContainer& store, ReadPath path = ReadPath::Fast,
                       HexFormat format = HexFormat::IntelHex)
        : store_(store), path_(path), format_(format) {}

    // Reads the lines that text holds whole and returns how many characters they took. With
    // last, text is the end of the file and everything is read. Raises the reader's errors,
    // which carry the number of the line they were raised at. A raw binary's bytes are all
    // taken, each piece laid after the one before; past kMostBinaryBytes they are refused
    // (EListError kBinaryTooLarge, at no line).
    std::size_t Feed(std::string_view text, bool last);
    // After the end-of-file record, nothing more is read; a raw binary ends with its last piece.
    bool Ended() const { return ended_; }
    // The text ended as a finished file does: with its end-of-file record, or in S-records with
    // a count of records that is the number of data records before it.
    bool Finished() const { return ended_ || counted_; }
    // The last record read has fewer characters than its byte count declares.
    bool LastRecordCut() const { return lastRecordCut_; }
    // The records read so far whose checksum is wrong, in the order of the file.
    const std::vector<TChecksumError>& ChecksumErrors() const { return checksumErrors_; }
    // The chip's memories besides the flash, as the records at 0x810000 and on write them: the
    // EEPROM image (none without such records, cut back by Finish) and how many of its bytes
    // the records write, and the small memories' bytes.
    std::optional<THexContainer>& Eeprom() { return eeprom_; }
    std::uint32_t EepromBytes() const { return eepromBytes_; }
    const TChipBytes& Chip() const { return chip_; }
    // Cuts the store back after the last line with data; what remains belongs to the image.
    // A text in which no line begins with the record mark (":", or "S" for S-records) is no
    // image at all (EFormatError "keine Intel-HEX-Datei"); one that holds an end-of-file record
    // alone is an empty image, as is an empty raw binary.
    void Finish();

private:
    std::size_t FeedLines(std::string_view text, bool last);
    void FeedBinary(std::string_view bytes, bool last);
    std::size_t WholeLineRecord(const char* p, std::size_t left);
    bool Record(std::string_view line);
    bool IntelRecord(std::string_view line);
    bool SRecord(std::string_view line);
    void LayWholeLine(std::uint32_t address, const char* chars);
    void Lay(std::uint32_t address, int offset, int count, std::string_view data);
    void LayChipMemory(std::uint32_t address, int count, std::string_view data);
    static void LayInto(THexContainer& store, std::size_t& lines, std::uint32_t address, int offset,
                        int count, std::string_view data);
    void CheckSum(unsigned sum, unsigned stated);

    THexContainer& store_;
    ReadPath path_;
    HexFormat format_;
    std::uint32_t base_ = 0;
    std::uint32_t binaryBytes_ = 0; // the bytes of a raw binary laid so far
    std::uint32_t dataRecords_ = 0; // S1, S2 and S3 records read
    bool counted_ = false;          // an S5 or S6 counted them, and none came after it
    std::size_t lines_ = 0;         // lines up to and including the last that received data
    bool started_ = false;          // the start of the file has been seen
    bool ended_ = false;
    bool lastRecordCut_ = false;
    bool sawRecord_ = false; // a line began with the record mark
    int linesRead_ = 0;      // lines of the file read whole; the one being read is the next
    std::vector<TChecksumError> checksumErrors_;
    std::optional<THexContainer> eeprom_;
    std::size_t eepromLines_ = 0;
    std::vector<bool> eepromWritten_; // which EEPROM addresses a record wrote
    std::uint32_t eepromBytes_ = 0;
    TChipBytes chip_;
};

} // namespace pagora

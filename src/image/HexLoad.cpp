// Opening an image's text (Intel HEX, S-records) or a raw binary's bytes into the line store: the
// reader fills a fresh store, which takes the place of the old one only when the whole read
// succeeded.
#include "Errors.h"
#include "HexReader.h"
#include "ReadFile.h"
#include "THexContainer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace pagora {

namespace {

std::string ErrnoText(int error) {
    switch (error) {
    case ENOENT:
        return "Das System kann die angegebene Datei nicht finden";
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case EISDIR:
        return "Die Datei ist ein Verzeichnis";
    default:
        return std::strerror(error);
    }
}

THexReadResult ResultOf(HexReader& reader) {
    THexReadResult result;
    result.EndOfFileRecord = reader.Finished();
    result.LastRecordCut = reader.LastRecordCut();
    result.ChecksumErrors = reader.ChecksumErrors();
    result.Eeprom = std::move(reader.Eeprom());
    result.EepromBytes = reader.EepromBytes();
    result.Chip = reader.Chip();
    return result;
}

} // namespace

THexReadResult THexContainer::LoadFromHexText(std::string_view text, ReadPath path,
                                              HexFormat format) {
    THexContainer fresh;
    fresh.Prefill();
    HexReader reader(fresh, path, format);
    reader.Feed(text, true);
    reader.Finish();
    swap(*this, fresh);
    return ResultOf(reader);
}

THexReadResult
THexContainer::LoadFromHexPieces(const std::function<std::size_t(char*, std::size_t)>& read,
                                 std::size_t pieceSize, ReadPath path, HexFormat format) {
    std::vector<char> buffer(std::max<std::size_t>(pieceSize, 1));
    THexContainer fresh;
    fresh.Prefill();
    HexReader reader(fresh, path, format);
    std::size_t filled = 0; // characters in the buffer, from its start
    // While a line longer than any record is read: its first kKeptLineChars characters, at the
    // buffer's start, stand for the whole line, and the rest is dropped up to its line break.
    bool dropping = false;
    for (;;) {
        bool last = false;
        while (filled < buffer.size()) {
            const std::size_t n = read(buffer.data() + filled, buffer.size() - filled);
            if (n == 0) {
                last = true;
                break;
            }
            if (dropping) {
                const char* arrived = buffer.data() + filled;
                const char* lineBreak = std::find_if(arrived, arrived + n,
                                                     [](char c) { return c == '\n' || c == '\r'; });
                if (lineBreak == arrived + n) {
                    continue; // still inside the long line: nothing of it is kept
                }
                const auto rest = static_cast<std::size_t>(arrived + n - lineBreak);
                std::memmove(buffer.data() + filled, lineBreak, rest);
                filled += rest;
                dropping = false;
                continue;
            }
            filled += n;
        }
        const std::size_t taken = reader.Feed({buffer.data(), filled}, last);
        if (last || reader.Ended()) {
            break;
        }
        std::memmove(buffer.data(), buffer.data() + taken, filled - taken);
        filled -= taken;
        if (filled == buffer.size()) { // one line fills the buffer
            if (buffer.size() <= kKeptLineChars) {
                buffer.resize(2 * buffer.size());
            } else {
                filled = kKeptLineChars;
                dropping = true;
            }
        }
    }
    reader.Finish();
    swap(*this, fresh);
    return ResultOf(reader);
}

THexReadResult THexContainer::LoadFromHexFile(const std::string& fileName, ReadPath path) {
    const TReadFile file(fileName);
    // Read a block at a time: the text is never held whole, and nothing after the end-of-file
    // record is read.
    return LoadFromHexPieces(
        [&file](char* buffer, std::size_t size) { return file.Read(buffer, size); }, kPieceSize,
        path);
}

TReadFile::TReadFile(const std::string& fileName, std::uint64_t mostBytes)
    : name_(fileName), file_(nullptr, &std::fclose), mostBytes_(mostBytes) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(fileName, ignored);
    if (std::filesystem::is_directory(status)) {
        throw EFileError(CannotOpen(EISDIR));
    }
    file_.reset(std::fopen(fileName.c_str(), "rb"));
    if (!file_) {
        throw EFileError(CannotOpen(errno));
    }
    // A regular file tells its size; a pipe or a device is counted as it is read.
    if (std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(fileName, ignored) > mostBytes_ && !ignored) {
        throw EFileError(TooLarge());
    }
}

std::string TReadFile::TooLarge() const {
    return "Datei \"" + name_ + "\" ist zu groß: mehr als " + std::to_string(mostBytes_ >> 20) +
           " MiB, und so groß ist kein Abbild eines AVR-Controllers";
}

std::string TReadFile::CannotOpen(int error) const {
    return "Datei \"" + name_ + "\" kann nicht geöffnet werden. " + ErrnoText(error);
}

std::size_t TReadFile::Read(char* buffer, std::size_t size) const {
    // One byte more than the limit is asked for, so that a stream just at the limit still ends.
    const std::uint64_t left = mostBytes_ + 1 - std::min(read_, mostBytes_ + 1);
    const std::size_t n = std::fread(
        buffer, 1, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)), file_.get());
    if (n == 0 && std::ferror(file_.get()) != 0) {
        throw EFileError("Fehler beim Lesen der Datei \"" + name_ + "\". " + ErrnoText(errno));
    }
    read_ += n;
    if (read_ > mostBytes_) {
        throw EFileError(TooLarge());
    }
    return n;
}

} // namespace pagora

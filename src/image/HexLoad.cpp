// Opening an Intel HEX text or file into the line store: the reader fills a fresh store, which
// takes the place of the old one only when the whole read succeeded.
#include "Errors.h"
#include "HexReader.h"
#include "ReadFile.h"
#include "THexContainer.h"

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

THexReadResult ResultOf(const HexReader& reader) {
    return {reader.Ended(), reader.LastRecordCut(), reader.ChecksumErrors()};
}

} // namespace

THexReadResult THexContainer::LoadFromHexText(std::string_view text, ReadPath path) {
    THexContainer fresh;
    fresh.Prefill();
    HexReader reader(fresh, path);
    reader.Feed(text, true);
    reader.Finish();
    swap(*this, fresh);
    return ResultOf(reader);
}

THexReadResult
THexContainer::LoadFromHexPieces(const std::function<std::size_t(char*, std::size_t)>& read,
                                 std::size_t pieceSize, ReadPath path) {
    std::vector<char> buffer(std::max<std::size_t>(pieceSize, 1));
    THexContainer fresh;
    fresh.Prefill();
    HexReader reader(fresh, path);
    std::size_t filled = 0; // characters in the buffer, from its start
    for (;;) {
        bool last = false;
        while (filled < buffer.size()) {
            const std::size_t n = read(buffer.data() + filled, buffer.size() - filled);
            if (n == 0) {
                last = true;
                break;
            }
            filled += n;
        }
        const std::size_t taken = reader.Feed({buffer.data(), filled}, last);
        if (last || reader.Ended()) {
            break;
        }
        std::memmove(buffer.data(), buffer.data() + taken, filled - taken);
        filled -= taken;
        if (filled == buffer.size()) { // a line longer than the buffer
            buffer.resize(2 * buffer.size());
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

TReadFile::TReadFile(const std::string& fileName) : name_(fileName), file_(nullptr, &std::fclose) {
    std::error_code ignored;
    if (std::filesystem::is_directory(fileName, ignored)) {
        throw EFileError(CannotOpen(EISDIR));
    }
    file_.reset(std::fopen(fileName.c_str(), "rb"));
    if (!file_) {
        throw EFileError(CannotOpen(errno));
    }
}

std::string TReadFile::CannotOpen(int error) const {
    return "Datei \"" + name_ + "\" kann nicht geöffnet werden. " + ErrnoText(error);
}

std::size_t TReadFile::Read(char* buffer, std::size_t size) const {
    const std::size_t n = std::fread(buffer, 1, size, file_.get());
    if (n == 0 && std::ferror(file_.get()) != 0) {
        throw EFileError("Fehler beim Lesen der Datei \"" + name_ + "\". " + ErrnoText(errno));
    }
    return n;
}

} // namespace pagora

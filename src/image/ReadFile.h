#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace pagora {

// The most bytes a file may hold to be read at all. The largest image the program shows spans
// 4 MiB; written as Intel HEX in records of a single byte each (15 characters a byte with its
// line end) that is 64 MiB of text, in the usual records of 16 bytes about 12 MB. A quarter of a
// GiB leaves room for every legal file, comments and long line ends included, and keeps a
// device or a pipe that never ends (/dev/zero) from being read for ever.
inline constexpr std::uint64_t kMostFileBytes = std::uint64_t{256} << 20;

// A file opened to be read, a block at a time; its errors are EFileError with the messages the
// reader gives ("Datei ... kann nicht geöffnet werden. ..."). A regular file larger than
// mostBytes is refused when it is opened, before anything is read; a stream (a pipe, a device)
// is read up to mostBytes and refused once it holds more.
class TReadFile {
public:
    explicit TReadFile(const std::string& fileName, std::uint64_t mostBytes = kMostFileBytes);
    // Puts up to size bytes into buffer and returns how many; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size) const;

private:
    std::string CannotOpen(int error) const;
    std::string TooLarge() const;

    std::string name_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::uint64_t mostBytes_;
    mutable std::uint64_t read_ = 0;
};

} // namespace pagora

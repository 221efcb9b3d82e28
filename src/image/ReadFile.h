#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace pagora {

// A file opened to be read, a block at a time; its errors are EFileError with the messages the
// reader gives ("Datei ... kann nicht geöffnet werden. ...").
class TReadFile {
public:
    explicit TReadFile(const std::string& fileName);
    // Puts up to size bytes into buffer and returns how many; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size) const;

private:
    std::string CannotOpen(int error) const;

    std::string name_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

} // namespace pagora

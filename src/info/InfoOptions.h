#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pagora::info {

// What the command line asks for.
struct InfoOptions {
    std::string File;
    std::optional<std::string> Controller;
    bool Dump = false;
    bool Pages = false;
    bool Json = false;
    bool ListControllers = false;
    // The controller's EEPROM in place of its flash.
    bool Eeprom = false;
    // The highest bytes share allowed, in percent (0 to 100).
    std::optional<double> MaxUsed;
    // The bytes at the top of the memory that must stay blank.
    std::optional<std::int64_t> Reserve;
    // The image to compare with, page by page.
    std::optional<std::string> Diff;
    // FILE and OTHER are raw binaries, whatever their names and bytes.
    bool Binary = false;
    // A wrong checksum makes the exit status 65.
    bool Strict = false;
    // The summary ends with the image's fingerprint.
    bool Sha256 = false;
    // An ELF file's symbols in place of the summary.
    bool Symbols = false;
    // The fuse and lock bits the file writes, each named, in place of the summary.
    bool Fuses = false;
    // The boot section: "fuses" (the file's), or its size in bytes; and a boot loader's image to
    // lay over the image.
    std::optional<std::string> Boot;
    std::optional<std::int64_t> BootBytes; // --boot's size, unless it says "fuses"
    std::optional<std::string> BootLoader;
    // The highest share of the controller's SRAM an ELF file's program may take, in percent.
    std::optional<double> MaxRam;
    // Where the picture of the page map goes: a file, or "-" for standard output in place of
    // the report.
    std::optional<std::string> Svg;
    std::int32_t SvgColumns = 32;
    std::int32_t SvgBlock = 12;
};

// Parses the command line. Returns the options, or the exit status to end with at once:
// 0 after --help or --version (printed to standard output), 64 after a usage error (told on
// standard error).
struct ParsedOptions {
    InfoOptions Options;
    std::optional<int> Exit;
};
ParsedOptions ParseOptions(int argc, const char* const* argv);

} // namespace pagora::info

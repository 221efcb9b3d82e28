#pragma once

#include "image/THexContainer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagora {

// Lines of the window's status panel about a file just read, in the window's German.

// After a reload that changed bytes: "Geändert: 120 Bytes in 2 Pages" ("1 Byte in 1 Page");
// without a controller, and so without pages, "Geändert: 120 Bytes". Of an image that runs
// past the memory, bytes counts those in its pages, and the bytes past it are told apart:
// "Geändert: 32768 Bytes in 256 Pages und 4092 Bytes hinter dem Flash".
std::string ChangedText(std::uint64_t bytes, std::optional<std::size_t> pages,
                        std::uint64_t bytesPast = 0, const char* memory = "Flash");

// The records with a wrong checksum: "Prüfsumme falsch in 3 Zeilen, zuerst Zeile 12", for one
// "Prüfsumme falsch in Zeile 12"; "" for none.
std::string ChecksumText(const std::vector<TChecksumError>& errors);

// The RAM an ELF file's program takes, against the controller's SRAM: "512 von 2048 Bytes
// (25,0%)"; "512 Bytes" without a controller (sramSize nullopt), "512 Bytes, kein SRAM" for a
// controller without SRAM.
std::string RamText(std::uint64_t used, std::optional<std::int32_t> sramSize,
                    char decimalSeparator);

// A number with its thousands grouped by the separator given ('.' in German: "32.256"); none
// with the separator 0.
std::string Grouped(std::uint64_t number, char groupSeparator);

// The application's room beside the boot section, and what the application uses of it:
// "Anwendung: 30.208 von 32.256 Bytes (93,6%)", and where the application has bytes in the
// boot section ", 12 Bytes im Bootbereich".
std::string ApplicationRoomText(std::uint64_t used, std::uint64_t room, std::uint64_t inBoot,
                                char decimalSeparator, char groupSeparator);

// The bytes a boot loader and the application both write: "Kollision: 3 Bytes, zuerst bei
// 007E03" ("1 Byte"); "" for none.
std::string CollisionText(std::uint64_t bytes, std::uint32_t first);

// Where the image differs from a file it is compared with, named by its file name:
// "Unterschiede zu read.bin: 9 Bytes in 2 Pages, zuerst 000040" ("1 Byte in 1 Page"), without
// a controller "Unterschiede zu read.bin: 9 Bytes, zuerst 000040"; for no difference
// "identisch mit read.bin".
std::string DifferenceText(const std::string& name, std::uint64_t bytes,
                           std::optional<std::size_t> pages, std::uint32_t first);

} // namespace pagora

#pragma once

#include "ElfFile.h"
#include "THexContainer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagora {

// A memory of the chip: the flash, or the EEPROM. Which image of a file is read: a HEX file
// holds one image, which is read as it is either way; an ELF file holds one of each.
enum class Memory : std::uint8_t { Flash, Eeprom };

// A function or object with its bytes in an image: where they lie in the image (for .data in
// the flash, its initial values after .text; in the EEPROM image, from 0).
struct TImageSymbol {
    std::string Name; // as the source writes it: a C++ name demangled
    std::uint32_t Address = 0;
    std::uint32_t Size = 0;
    std::string Section;
    bool Function = false;
    // The name as the symbol table holds it, where it differs from Name (a mangled C++ name).
    std::string Mangled{};
    // Where an object in RAM lies in the data space (.data, .bss, .noinit: from 0x100 on an
    // ATmega328p, say); nothing for one that is not in RAM.
    std::optional<std::uint32_t> RamAddress{};
    // Whether its bytes lie in the image (then Address is their place there); an object in
    // .bss or .noinit has none, and its Address is its place in RAM.
    bool InImage = true;
    friend bool operator==(const TImageSymbol&, const TImageSymbol&) = default;
};

// The formats an image file is read in.
enum class ImageFormat : std::uint8_t { IntelHex, SRecord, Binary, Elf };

// What opening a file gave besides the image in the store: the format it was read in, how the
// text ended and its wrong checksums, and for an ELF file the file itself, with its sections,
// symbols and RAM.
struct TImageFile {
    ImageFormat Format = ImageFormat::IntelHex;
    THexReadResult Read;
    std::optional<TElfFile> Elf;
    // Whether the file holds a flash image (records below the 4 MiB span), and an EEPROM image
    // (records at 0x810000 and on): a file avr-objcopy made of a whole ELF file holds both.
    bool HasFlash = false;
    bool HasEeprom = false;

    // The symbols with bytes in the image of that kind, largest first; none for a HEX file.
    std::vector<TImageSymbol> Symbols(Memory kind) const;
    // The objects in RAM without bytes in any image (.bss, .noinit), largest first; their
    // Address is their place in the data space too.
    std::vector<TImageSymbol> RamObjects() const;
};

// An ELF file larger than this is refused before it is read whole: avr-gcc's output, debug
// information included, stays far below it.
inline constexpr std::uint64_t kMostElfFileBytes = std::uint64_t{64} << 20;

// How many of a file's first bytes ImageFormatOf is handed.
inline constexpr std::size_t kFormatStartBytes = 4096;

// The format a file is read in, by its first bytes (start) and then by its name: ELF by its magic
// number, S-records when the first line that is not empty begins with "S" and a digit (S0 to
// S9), Intel HEX when it begins with the record mark ":". Raw bytes bear no mark: a file named
// *.bin (in any letter case) is a raw binary unless its first line is such a record written in
// hexadecimal digits alone; any other file is read as Intel HEX, whose reader skips the lines
// before its first record and refuses a text without one ("keine Intel-HEX-Datei").
ImageFormat ImageFormatOf(std::string_view start, std::string_view fileName);

// Reads a file into the store in the format given, or by default the one ImageFormatOf decides.
// An ELF file's flash or EEPROM image is taken as avr-objcopy cuts them. In the text formats,
// records at 0x810000 and on are the chip's other memories: the EEPROM image there is the file's
// EEPROM image, and a file without one holds a single image, read as either (as is a raw
// binary's). The fuses, the lock byte, the signature and the user row are told in Read.Chip.
// On any error the store is left as it was: the HEX reader's errors, EFileError, and EElfError
// for an ELF file this program cannot read.
TImageFile LoadImageFile(THexContainer& store, const std::string& fileName,
                         Memory kind = Memory::Flash,
                         std::optional<ImageFormat> format = std::nullopt);

// The same for a file's bytes already in memory, which have no name: by default read as
// ImageFormatOf decides from the bytes alone.
TImageFile LoadImageBytes(THexContainer& store, std::string_view bytes, Memory kind = Memory::Flash,
                          std::optional<ImageFormat> format = std::nullopt);

} // namespace pagora

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pagora {

// Raised for a file that starts as an ELF file but is not one this program reads: another
// machine or class, big-endian, cut short, or with tables that point outside the file.
class EElfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One section of the file as the linker laid it out.
struct TElfSection {
    std::string Name;
    std::uint32_t Address = 0;     // where the program sees it (AVR data lies from 0x800000)
    std::uint32_t LoadAddress = 0; // where it is stored: .data's initial values follow .text
    std::uint32_t Size = 0;
    bool Allocated = false;   // it occupies memory of the controller
    bool HasContents = false; // its bytes are in the file (not .bss or .noinit)
    bool Executable = false;  // it holds code
    // Where its bytes lie in the file, for the ones that have contents.
    std::uint32_t FileOffset = 0;
};

// A function or an object with a size, as the symbol table names it (and code with a size but
// without a type, as assembly leaves it).
struct TElfSymbol {
    std::string Name;
    std::uint32_t Address = 0; // its value, as avr-nm prints it
    std::uint32_t Size = 0;
    std::string Section;           // the section it lies in
    bool Function = false;         // a function (else an object)
    std::uint32_t LoadAddress = 0; // where its bytes are stored, as its section's
};

// A 32-bit little-endian AVR ELF file (what avr-gcc links), read from its bytes with every
// offset checked against the file. Only what the viewer shows is kept: the sections, the
// functions and objects with a size, and the bytes of the memory images.
class TElfFile {
public:
    // Whether the bytes start with ELF's magic number: such a file is read as ELF, whatever
    // its name.
    static bool HasElfMagic(std::string_view bytes);

    // Reads the file; EElfError when it is not an AVR ELF file this program can read.
    explicit TElfFile(std::string_view bytes);

    const std::vector<TElfSection>& Sections() const { return sections_; }
    // Largest first; of equal size, by address and name. Read from the symbol table when first
    // asked for (a summary of the image needs none of them); EElfError when the table is
    // broken.
    const std::vector<TElfSymbol>& Symbols() const;

    // The flash image as avr-objcopy -O ihex -R .eeprom -R .fuse -R .lock -R .signature
    // -R .user_signatures writes it: every allocated section with contents, at its load
    // address, in records of 16 bytes.
    std::string FlashHexText() const;
    // The EEPROM image: the .eeprom section moved to address 0 (empty without one).
    std::string EepromHexText() const;
    // Every memory of the chip, as avr-objcopy -O ihex writes them without -R: the flash image,
    // and the EEPROM, the fuses, the lock byte, the signature and the user row at their places
    // from 0x810000 on (ChipMemories.h).
    std::string ImageHexText() const;
    // The part the file was linked for, as avr-gcc's start files name it in the note
    // .note.gnu.avr.deviceinfo ("atmega328p"); empty without that note.
    const std::string& DeviceName() const { return deviceName_; }
    // Whether the file has an .eeprom section with bytes.
    bool HasEeprom() const;
    // Where the EEPROM image's address 0 lies among the load addresses: the .eeprom section's.
    std::uint32_t EepromBase() const;

    // RAM the program uses: .data, .bss and .noinit, as avr-size counts data + bss.
    std::uint32_t RamUsed() const { return ramUsed_; }

    // Whether a section's bytes belong to the flash image, or to the EEPROM image.
    static bool InFlashImage(const TElfSection& section);
    static bool InEepromImage(const TElfSection& section);

private:
    std::string HexText(const std::vector<const TElfSection*>& sections, std::uint32_t base) const;
    std::vector<TElfSymbol> ReadSymbols() const;

    // Where the symbol table, its names and (in a file of very many sections) the section
    // index of each symbol lie in the file, checked against its size.
    struct SymbolTable {
        std::uint32_t Offset = 0;
        std::uint32_t Size = 0;
        std::uint32_t NamesOffset = 0;
        std::uint32_t NamesSize = 0;
        std::uint32_t IndexOffset = 0;
        std::uint32_t IndexSize = 0;
    };

    std::string bytes_;
    std::string deviceName_;
    std::vector<TElfSection> sections_;
    std::optional<SymbolTable> symbolTable_;
    mutable std::optional<std::vector<TElfSymbol>> symbols_;
    std::uint32_t ramUsed_ = 0;
};

} // namespace pagora

#pragma once

#include <cstdint>
#include <string>

namespace pagora::bench {

// A 32-bit AVR ELF file as avr-gcc links one, made from nothing: `textBytes` bytes of code in
// .text from address 0, one loadable segment, and `symbols` functions laid one after another
// from address 0, of 2 to 97 bytes each (wrapping round at the end of .text), in a symbol table
// with its names. Sections: null, .text, .symtab, .strtab, .shstrtab.
inline std::string MakeElfImage(std::uint32_t textBytes, std::uint32_t symbols,
                                std::uint32_t seed = 1) {
    std::string file;
    const auto put8 = [&file](std::uint32_t at, std::uint32_t v) {
        file[at] = static_cast<char>(v & 0xFF);
    };
    const auto put16 = [&](std::uint32_t at, std::uint32_t v) {
        put8(at, v);
        put8(at + 1, v >> 8);
    };
    const auto put32 = [&](std::uint32_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    const auto align4 = [&file] { file.resize((file.size() + 3) / 4 * 4, '\0'); };
    constexpr std::uint32_t kHeader = 52;
    constexpr std::uint32_t kSegment = 32;
    file.assign(kHeader + kSegment, '\0');

    // .text: bytes of a simple generator.
    const auto textAt = static_cast<std::uint32_t>(file.size());
    std::uint32_t x = seed;
    for (std::uint32_t i = 0; i < textBytes; ++i) {
        x = x * 1103515245u + 12345u;
        file.push_back(static_cast<char>((x >> 16) & 0xFF));
    }
    // The names of the functions, then the symbol table: the null symbol and the functions.
    std::string names(1, '\0');
    std::string table(16, '\0');
    std::uint32_t address = 0;
    for (std::uint32_t i = 0; i < symbols; ++i) {
        x = x * 1103515245u + 12345u;
        const std::uint32_t size = 2 + (x >> 16) % 96;
        if (address + size > textBytes) {
            address = 0;
        }
        std::string entry(16, '\0');
        const auto name = static_cast<std::uint32_t>(names.size());
        names += "function_" + std::to_string(i);
        names.push_back('\0');
        for (int b = 0; b < 4; ++b) {
            entry[b] = static_cast<char>((name >> (8 * b)) & 0xFF);
            entry[4 + b] = static_cast<char>((address >> (8 * b)) & 0xFF);
            entry[8 + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
        }
        entry[12] = 0x12; // global function
        entry[14] = 1;    // in section 1, .text
        table += entry;
        address += size;
    }
    align4();
    const auto symtabAt = static_cast<std::uint32_t>(file.size());
    file += table;
    const auto strtabAt = static_cast<std::uint32_t>(file.size());
    file += names;
    const std::string sectionNames = std::string("\0.text\0.symtab\0.strtab\0.shstrtab\0", 33);
    const auto shstrtabAt = static_cast<std::uint32_t>(file.size());
    file += sectionNames;
    align4();
    const auto sectionsAt = static_cast<std::uint32_t>(file.size());
    file.resize(file.size() + 5 * 40, '\0');
    // name, type, flags, address, offset, size, link, info, alignment, entry size
    const auto section = [&](std::uint32_t index, std::uint32_t name, std::uint32_t type,
                             std::uint32_t flags, std::uint32_t offset, std::uint32_t size,
                             std::uint32_t link, std::uint32_t entry) {
        const std::uint32_t at = sectionsAt + index * 40;
        put32(at, name);
        put32(at + 4, type);
        put32(at + 8, flags);
        put32(at + 16, offset);
        put32(at + 20, size);
        put32(at + 24, link);
        put32(at + 28, type == 2 ? 1 : 0);
        put32(at + 32, 1);
        put32(at + 36, entry);
    };
    section(1, 1, 1, 0x6, textAt, textBytes, 0, 0);
    section(2, 7, 2, 0, symtabAt, static_cast<std::uint32_t>(table.size()), 3, 16);
    section(3, 15, 3, 0, strtabAt, static_cast<std::uint32_t>(names.size()), 0, 0);
    section(4, 23, 3, 0, shstrtabAt, static_cast<std::uint32_t>(sectionNames.size()), 0, 0);

    // The file header: ELF, 32-bit, little-endian, version 1; an executable for AVR (83).
    file[0] = 0x7F;
    file[1] = 'E';
    file[2] = 'L';
    file[3] = 'F';
    put8(4, 1);
    put8(5, 1);
    put8(6, 1);
    put16(16, 2);
    put16(18, 83);
    put32(20, 1);
    put32(28, kHeader);
    put32(32, sectionsAt);
    put16(40, kHeader);
    put16(42, kSegment);
    put16(44, 1);
    put16(46, 40);
    put16(48, 5);
    put16(50, 4);
    // The one loadable segment: .text at 0, read and execute.
    put32(kHeader, 1);
    put32(kHeader + 4, textAt);
    put32(kHeader + 16, textBytes);
    put32(kHeader + 20, textBytes);
    put32(kHeader + 24, 5);
    put32(kHeader + 28, 2);
    return file;
}

} // namespace pagora::bench

// Reading a 32-bit AVR ELF file as the System V ABI's chapter "Object Files" lays it out:
// the file header, the section headers with their names, the program headers for the load
// addresses, and the symbol table. Every offset and size is checked against the file before
// anything is read there.
#include "ElfFile.h"

#include "ChipMemories.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace pagora {

namespace {

constexpr std::uint16_t kMachineAvr = 83; // EM_AVR
constexpr std::uint32_t kSectionSymtab = 2;
constexpr std::uint32_t kSectionNobits = 8;
constexpr std::uint32_t kFlagAlloc = 0x2;
constexpr std::uint32_t kSegmentLoad = 1;
constexpr std::size_t kHeaderSize = 52;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSegmentHeaderSize = 32;
constexpr std::size_t kSymbolSize = 16;
constexpr std::uint32_t kFlagExecutable = 0x4;
constexpr std::uint8_t kSymbolNoType = 0;
constexpr std::uint8_t kSymbolObject = 1;
constexpr std::uint8_t kSymbolFunction = 2;
constexpr std::uint32_t kSectionSymtabIndex = 18;       // SHT_SYMTAB_SHNDX
constexpr std::uint16_t kSectionIndexReserved = 0xFF00; // SHN_LORESERVE
constexpr std::uint16_t kSectionIndexExtended = 0xFFFF; // SHN_XINDEX
constexpr std::uint16_t kSegmentCountExtended = 0xFFFF; // PN_XNUM
// More bytes than the images of any controller hold, overlaps included: a file whose sections
// add up to more is refused before its text is made.
constexpr std::uint64_t kMostImageBytes = std::uint64_t{16} << 20;
// An image spans the addresses 0 to 0x40000F, the lines of the line store's prefilled span.
constexpr std::uint64_t kImageSpanBytes = std::uint64_t{0x400000} + 16;

// The sections that avr-objcopy leaves out of a flash image (-R): they go to the EEPROM, the
// fuses, the lock byte and the signature rows, which are programmed on their own.
constexpr std::array<std::string_view, 5> kNotFlash = {".eeprom", ".fuse", ".lock", ".signature",
                                                       ".user_signatures"};
// The sections whose bytes are RAM at run time.
constexpr std::array<std::string_view, 3> kRam = {".data", ".bss", ".noinit"};

// The bytes of the file, read little-endian, every read inside the file or an EElfError.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    void Need(std::uint64_t offset, std::uint64_t size, const char* what) const {
        if (offset > bytes_.size() || size > bytes_.size() - offset) {
            throw EElfError(std::string("ELF-Datei ist unvollständig: ") + what +
                            " liegt hinter dem Dateiende");
        }
    }
    std::uint8_t U8(std::uint64_t offset) const {
        Need(offset, 1, "ein Feld");
        return static_cast<std::uint8_t>(bytes_[offset]);
    }
    std::uint16_t U16(std::uint64_t offset) const {
        Need(offset, 2, "ein Feld");
        return static_cast<std::uint16_t>(U8(offset) | (U8(offset + 1) << 8));
    }
    std::uint32_t U32(std::uint64_t offset) const {
        Need(offset, 4, "ein Feld");
        return static_cast<std::uint32_t>(U16(offset)) |
               (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
    }
    // A name in a string table: up to its NUL, which must lie inside the table.
    std::string Name(std::uint64_t table, std::uint64_t tableSize, std::uint64_t index) const {
        Need(table, tableSize, "eine Namenstabelle");
        if (index >= tableSize) {
            throw EElfError("ELF-Datei ist beschädigt: ein Name liegt außerhalb seiner Tabelle");
        }
        const std::string_view rest = bytes_.substr(table + index, tableSize - index);
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) {
            throw EElfError("ELF-Datei ist beschädigt: ein Name endet nicht in seiner Tabelle");
        }
        return std::string(rest.substr(0, end));
    }

private:
    std::string_view bytes_;
};

struct SectionHeader {
    std::uint32_t name, type, flags, addr, offset, size, link, entsize;
};

struct Segment {
    std::uint32_t type, offset, vaddr, paddr, filesz, memsz;
};

bool Listed(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where a section is stored: through the loadable segment that holds its bytes, the segment's
// physical address plus the section's place in it (as BFD gives the load address); otherwise
// its own address.
std::uint32_t LoadAddressOf(const SectionHeader& section, const std::vector<Segment>& segments) {
    for (const Segment& segment : segments) {
        if (segment.type != kSegmentLoad) {
            continue;
        }
        const std::uint64_t vmaEnd = std::uint64_t{segment.vaddr} + segment.memsz;
        const bool inMemory =
            section.addr >= segment.vaddr && std::uint64_t{section.addr} + section.size <= vmaEnd;
        const bool inFile =
            section.type == kSectionNobits || (section.offset >= segment.offset &&
                                               std::uint64_t{section.offset} + section.size <=
                                                   std::uint64_t{segment.offset} + segment.filesz);
        if (inMemory && inFile && segment.memsz > 0) {
            return segment.paddr + (section.addr - segment.vaddr);
        }
    }
    return section.addr;
}

// The device's name in an AVR device note (.note.gnu.avr.deviceinfo): the note's name "AVR",
// then its description: six numbers (flash, SRAM and EEPROM start and size), the length of the
// offset table with its entries, and the string table the first entry points into. Empty for a
// note of any other shape.
std::string NoteDeviceName(std::string_view file, std::uint32_t offset, std::uint32_t size) {
    if (offset > file.size() || size > file.size() - offset || size < 12) {
        return {};
    }
    const std::string_view note = file.substr(offset, size);
    const auto u32 = [&note](std::size_t at) -> std::uint64_t {
        if (at + 4 > note.size()) {
            return ~std::uint64_t{0};
        }
        std::uint32_t value = 0;
        for (int b = 3; b >= 0; --b) {
            value =
                (value << 8) | static_cast<unsigned char>(note[at + static_cast<std::size_t>(b)]);
        }
        return value;
    };
    const std::uint64_t nameSize = u32(0);
    const std::uint64_t descSize = u32(4);
    if (nameSize != 4 || note.substr(12, 4) != std::string_view("AVR\0", 4)) {
        return {};
    }
    const std::size_t desc = 16;
    if (descSize > note.size() - desc || descSize < 32) {
        return {};
    }
    const std::uint64_t tableLength = u32(desc + 24);
    const std::uint64_t nameOffset = u32(desc + 28);
    const std::uint64_t strings = desc + 24 + tableLength;
    if (tableLength < 8 || strings >= desc + descSize || nameOffset >= desc + descSize - strings) {
        return {};
    }
    const std::string_view rest =
        note.substr(strings + nameOffset, desc + descSize - strings - nameOffset);
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos || end == 0) {
        return {};
    }
    return std::string(rest.substr(0, end));
}

constexpr char kDigits[] = "0123456789ABCDEF";

// One Intel HEX record: ":", count, address, type, data and the checksum, CR LF. Written into a
// buffer of its own and appended at once.
void AppendRecord(std::string& text, unsigned type, unsigned address, std::string_view data) {
    char record[1 + 2 * (4 + 255 + 1) + 2];
    std::size_t at = 0;
    unsigned sum = 0;
    const auto byte = [&](unsigned value) {
        sum += value;
        record[at++] = kDigits[(value >> 4) & 0xF];
        record[at++] = kDigits[value & 0xF];
    };
    record[at++] = ':';
    byte(static_cast<unsigned>(data.size()));
    byte((address >> 8) & 0xFF);
    byte(address & 0xFF);
    byte(type);
    for (char c : data) {
        byte(static_cast<unsigned char>(c));
    }
    byte((0x100 - (sum & 0xFF)) & 0xFF);
    record[at++] = '\r';
    record[at++] = '\n';
    text.append(record, at);
}

} // namespace

bool TElfFile::HasElfMagic(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\x7F"
                                                                       "ELF",
                                                                       4);
}

TElfFile::TElfFile(std::string_view bytes) : bytes_(bytes) {
    const Reader file(bytes_);
    if (!HasElfMagic(bytes_)) {
        throw EElfError("Keine ELF-Datei");
    }
    file.Need(0, kHeaderSize, "der Dateikopf");
    if (file.U8(4) != 1) {
        throw EElfError("ELF-Datei ist keine 32-Bit-Datei, wie AVR-Controller sie haben");
    }
    if (file.U8(5) == 2) {
        throw EElfError("ELF-Datei ist big-endian; AVR-Dateien sind little-endian");
    }
    if (file.U8(5) != 1) {
        throw EElfError("ELF-Datei gibt keine gültige Byte-Reihenfolge an (" +
                        std::to_string(file.U8(5)) + "; 1 steht für little-endian)");
    }
    if (file.U16(18) != kMachineAvr) {
        throw EElfError("ELF-Datei ist nicht für AVR-Controller (Maschine " +
                        std::to_string(file.U16(18)) + ")");
    }
    const std::uint32_t phoff = file.U32(28);
    const std::uint32_t shoff = file.U32(32);
    const std::uint16_t phentsize = file.U16(42);
    std::uint32_t phnum = file.U16(44);
    const std::uint16_t shentsize = file.U16(46);
    std::uint32_t shnum = file.U16(48);
    std::uint32_t shstrndx = file.U16(50);
    if (shoff == 0) {
        throw EElfError("ELF-Datei hat keine Sections");
    }
    if (shentsize != kSectionHeaderSize) {
        throw EElfError("ELF-Datei ist beschädigt: unbekannte Größe ihrer Tabellenzeilen");
    }
    // A file with more sections than the header's fields hold (a program linked with a section
    // for every function, tens of thousands of them) keeps the numbers in section 0: the count
    // in its size, the index of the section names in its link, the count of segments in its
    // info.
    if (shnum == 0 || shstrndx == kSectionIndexExtended || phnum == kSegmentCountExtended) {
        file.Need(shoff, kSectionHeaderSize, "die Section-Tabelle");
        shnum = shnum == 0 ? file.U32(shoff + 20) : shnum;
        shstrndx = shstrndx == kSectionIndexExtended ? file.U32(shoff + 24) : shstrndx;
        phnum = phnum == kSegmentCountExtended ? file.U32(shoff + 28) : phnum;
    }
    if (shnum == 0) {
        throw EElfError("ELF-Datei hat keine Sections");
    }
    if (phnum > 0 && phentsize != kSegmentHeaderSize) {
        throw EElfError("ELF-Datei ist beschädigt: unbekannte Größe ihrer Tabellenzeilen");
    }
    file.Need(shoff, std::uint64_t{shnum} * kSectionHeaderSize, "die Section-Tabelle");
    file.Need(phoff, std::uint64_t{phnum} * kSegmentHeaderSize, "die Segment-Tabelle");
    if (shstrndx >= shnum) {
        throw EElfError("ELF-Datei ist beschädigt: die Tabelle der Section-Namen fehlt");
    }

    std::vector<SectionHeader> headers(shnum);
    for (std::uint32_t i = 0; i < shnum; ++i) {
        const std::uint64_t at = shoff + std::uint64_t{i} * kSectionHeaderSize;
        headers[i] = {file.U32(at),      file.U32(at + 4),  file.U32(at + 8),  file.U32(at + 12),
                      file.U32(at + 16), file.U32(at + 20), file.U32(at + 24), file.U32(at + 36)};
        if (headers[i].type != kSectionNobits) {
            file.Need(headers[i].offset, headers[i].size, "eine Section");
        }
    }
    std::vector<Segment> segments(phnum);
    for (std::uint32_t i = 0; i < phnum; ++i) {
        const std::uint64_t at = phoff + std::uint64_t{i} * kSegmentHeaderSize;
        segments[i] = {file.U32(at),      file.U32(at + 4),  file.U32(at + 8),
                       file.U32(at + 12), file.U32(at + 16), file.U32(at + 20)};
    }

    const SectionHeader& names = headers[shstrndx];
    sections_.reserve(shnum);
    for (const SectionHeader& header : headers) {
        TElfSection section;
        section.Name = header.name == 0 && &header == &headers[0]
                           ? std::string()
                           : file.Name(names.offset, names.size, header.name);
        section.Address = header.addr;
        section.Size = header.size;
        section.Allocated = (header.flags & kFlagAlloc) != 0;
        section.HasContents = header.type != kSectionNobits && header.type != 0;
        section.Executable = (header.flags & kFlagExecutable) != 0;
        section.FileOffset = header.offset;
        section.LoadAddress = section.Allocated ? LoadAddressOf(header, segments) : header.addr;
        if (section.Allocated && Listed(kRam, section.Name)) {
            ramUsed_ += section.Size;
        }
        sections_.push_back(std::move(section));
    }

    // The part the file was linked for: avr-gcc's start files put its name in a note, after the
    // sizes of its memories and a table of offsets into the note's strings.
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].Name == ".note.gnu.avr.deviceinfo" && sections_[i].HasContents) {
            deviceName_ = NoteDeviceName(bytes_, headers[i].offset, headers[i].size);
        }
    }

    // The symbol table (a file has one at most), checked now and read when it is asked for.
    const auto symtab = std::find_if(headers.begin(), headers.end(), [](const SectionHeader& h) {
        return h.type == kSectionSymtab;
    });
    if (symtab != headers.end()) {
        const SectionHeader& table = *symtab;
        if (table.entsize != kSymbolSize || table.size % kSymbolSize != 0) {
            throw EElfError("ELF-Datei ist beschädigt: die Symboltabelle hat eine falsche Größe");
        }
        if (table.link >= shnum) {
            throw EElfError("ELF-Datei ist beschädigt: die Namen der Symbole fehlen");
        }
        const SectionHeader& strings = headers[table.link];
        file.Need(strings.offset, strings.size, "eine Namenstabelle");
        symbolTable_ = {table.offset, table.size, strings.offset, strings.size, 0, 0};
        // The section indices that do not fit a symbol's 16-bit field, one word per symbol.
        const auto symtabIndex = static_cast<std::uint32_t>(symtab - headers.begin());
        for (const SectionHeader& header : headers) {
            if (header.type == kSectionSymtabIndex && header.link == symtabIndex) {
                if (header.size < table.size / kSymbolSize * 4) {
                    throw EElfError("ELF-Datei ist beschädigt: die Section-Nummern der Symbole "
                                    "sind unvollständig");
                }
                symbolTable_->IndexOffset = header.offset;
                symbolTable_->IndexSize = header.size;
            }
        }
    }
}

const std::vector<TElfSymbol>& TElfFile::Symbols() const {
    if (!symbols_) {
        symbols_ = ReadSymbols();
    }
    return *symbols_;
}

std::vector<TElfSymbol> TElfFile::ReadSymbols() const {
    std::vector<TElfSymbol> symbols;
    if (!symbolTable_) {
        return symbols;
    }
    const Reader file(bytes_);
    const SymbolTable& table = *symbolTable_;
    const std::uint64_t count = table.Size / kSymbolSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = table.Offset + i * kSymbolSize;
        // The functions and objects with a size that lie in a section. A symbol of assembly code
        // may have a size but no type (avr-libc's startup code): it counts as a function where
        // it lies in code.
        const std::uint8_t kind = file.U8(at + 12) & 0xF;
        const std::uint32_t size = file.U32(at + 8);
        std::uint32_t index = file.U16(at + 14);
        if (index == kSectionIndexExtended && table.IndexSize > 0) {
            index = file.U32(table.IndexOffset + i * 4);
        } else if (index >= kSectionIndexReserved) {
            continue; // absolute, common or another special index: in no section
        }
        if ((kind != kSymbolFunction && kind != kSymbolObject && kind != kSymbolNoType) ||
            size == 0 || index == 0) {
            continue;
        }
        if (index >= sections_.size()) {
            throw EElfError("ELF-Datei ist beschädigt: ein Symbol liegt in keiner Section");
        }
        const TElfSection& section = sections_[index];
        TElfSymbol symbol;
        symbol.Name = file.Name(table.NamesOffset, table.NamesSize, file.U32(at));
        symbol.Address = file.U32(at + 4);
        symbol.Size = size;
        symbol.Function = kind == kSymbolFunction || (kind == kSymbolNoType && section.Executable);
        symbol.Section = section.Name;
        symbol.LoadAddress = section.LoadAddress + (symbol.Address - section.Address);
        symbols.push_back(std::move(symbol));
    }
    // Largest first: sorted as indices, which move cheaply, then moved into that order.
    std::vector<std::size_t> order(symbols.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&symbols](std::size_t i, std::size_t j) {
        const TElfSymbol& a = symbols[i];
        const TElfSymbol& b = symbols[j];
        if (a.Size != b.Size) {
            return a.Size > b.Size;
        }
        if (a.Address != b.Address) {
            return a.Address < b.Address;
        }
        return a.Name != b.Name ? a.Name < b.Name : i < j;
    });
    std::vector<TElfSymbol> sorted;
    sorted.reserve(symbols.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(symbols[i]));
    }
    return sorted;
}

bool TElfFile::InFlashImage(const TElfSection& section) {
    return section.Allocated && section.HasContents && section.Size > 0 &&
           !Listed(kNotFlash, section.Name);
}

bool TElfFile::InEepromImage(const TElfSection& section) {
    return section.Name == ".eeprom" && section.HasContents && section.Size > 0;
}

bool TElfFile::HasEeprom() const {
    return std::any_of(sections_.begin(), sections_.end(), InEepromImage);
}

std::uint32_t TElfFile::EepromBase() const {
    const auto eeprom = std::find_if(sections_.begin(), sections_.end(), InEepromImage);
    return eeprom == sections_.end() ? 0 : eeprom->LoadAddress;
}

std::string TElfFile::FlashHexText() const {
    std::vector<const TElfSection*> flash;
    for (const TElfSection& section : sections_) {
        if (InFlashImage(section)) {
            flash.push_back(&section);
        }
    }
    return HexText(flash, 0);
}

std::string TElfFile::EepromHexText() const {
    std::vector<const TElfSection*> eeprom;
    for (const TElfSection& section : sections_) {
        if (InEepromImage(section)) {
            eeprom.push_back(&section);
        }
    }
    return HexText(eeprom, EepromBase());
}

std::string TElfFile::ImageHexText() const {
    std::vector<const TElfSection*> all;
    for (const TElfSection& section : sections_) {
        if (InFlashImage(section) || (section.Allocated && section.HasContents &&
                                      section.Size > 0 && Listed(kNotFlash, section.Name))) {
            all.push_back(&section);
        }
    }
    return HexText(all, 0);
}

std::string TElfFile::HexText(const std::vector<const TElfSection*>& sections,
                              std::uint32_t base) const {
    std::vector<const TElfSection*> ordered = sections;
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const TElfSection* a, const TElfSection* b) { return a->LoadAddress < b->LoadAddress; });
    std::uint64_t total = 0;
    for (const TElfSection* section : ordered) {
        total += section->Size;
    }
    if (total > kMostImageBytes) {
        throw EElfError("ELF-Datei ist beschädigt: ihre Sections sind zusammen größer als jeder "
                        "Speicher eines AVR-Controllers");
    }
    for (const TElfSection* section : ordered) {
        const std::uint64_t start = std::uint64_t{section->LoadAddress} - base;
        const std::uint64_t end = start + section->Size;
        const bool chipMemory =
            base == 0 && InChipMemories(start) && end <= (start & ~std::uint64_t{0xFFFF}) + 0x10000;
        if (section->LoadAddress < base || (end > kImageSpanBytes && !chipMemory)) {
            char at[16];
            std::snprintf(at, sizeof at, "%06X", section->LoadAddress);
            throw EElfError("ELF-Datei legt die Section " + section->Name + " an die Adresse " +
                            at + ", außerhalb der 4 MiB, die ein Abbild umfasst");
        }
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(total / 16 * 45 + 64));
    std::uint32_t upper = 0; // the address bits above 16 that the last extended record set
    for (const TElfSection* section : ordered) {
        const std::string_view data(bytes_.data() + section->FileOffset, section->Size);
        std::uint32_t address = section->LoadAddress - base;
        for (std::size_t done = 0; done < data.size();) {
            if ((address >> 16) != upper) {
                upper = address >> 16;
                const char value[2] = {static_cast<char>(upper >> 8), static_cast<char>(upper)};
                AppendRecord(text, 0x04, 0, std::string_view(value, 2));
            }
            // 16 bytes a record, never across a 64 KiB boundary.
            const std::size_t toBoundary = 0x10000 - (address & 0xFFFF);
            const std::size_t chunk = std::min({std::size_t{16}, data.size() - done, toBoundary});
            AppendRecord(text, 0x00, address & 0xFFFF, data.substr(done, chunk));
            done += chunk;
            address += static_cast<std::uint32_t>(chunk);
        }
    }
    AppendRecord(text, 0x01, 0, {});
    return text;
}

} // namespace pagora

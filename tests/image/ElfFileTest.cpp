// The ELF reader: the examples' ELF files against what avr-objcopy, avr-nm and avr-size make of
// them, and hostile files that must give a message, never a crash.
#include "image/ElfFile.h"

#include "image/THexContainer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

using namespace pagora;

namespace {

std::string ReadBinary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Example(const std::string& name) {
    return std::string(PAGORA_EXAMPLES) + "/" + name;
}

// What a command prints on its standard output.
std::string Output(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        out.append(buffer, n);
    }
    return out;
}

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

THexContainer StoreOf(const std::string& hexText) {
    THexContainer store;
    store.LoadFromHexText(hexText);
    return store;
}

class ElfExample : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Have("avr-objcopy") && Have("avr-nm") && Have("avr-size"))
            << "binutils-avr missing (scripts/install-deps test installs it)";
        std::string pattern = testing::TempDir() + "pagora-elf-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        folder_ = pattern;
        elf_ = Example(std::string(GetParam()) + ".elf");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
    std::string elf_;
};

} // namespace

// The images are exactly what avr-objcopy cuts from the file: the flash without the EEPROM,
// fuse, lock and signature sections, and the EEPROM moved to 0.
TEST_P(ElfExample, ImagesAsAvrObjcopyCutsThem) {
    const TElfFile file(ReadBinary(elf_));
    const std::string flash = folder_ + "/flash.hex";
    ASSERT_EQ(std::system(("avr-objcopy -O ihex -R .eeprom -R .fuse -R .lock -R .signature "
                           "-R .user_signatures '" +
                           elf_ + "' '" + flash + "'")
                              .c_str()),
              0);
    THexContainer reference;
    reference.LoadFromHexFile(flash);
    EXPECT_TRUE(StoreOf(file.FlashHexText()) == reference);
    // The committed .hex was cut the same way.
    THexContainer committed;
    committed.LoadFromHexFile(Example(std::string(GetParam()) + ".hex"));
    EXPECT_TRUE(StoreOf(file.FlashHexText()) == committed);

    const std::string eeprom = folder_ + "/eeprom.hex";
    ASSERT_EQ(std::system(("avr-objcopy -O ihex -j .eeprom --change-section-lma .eeprom=0 '" +
                           elf_ + "' '" + eeprom + "'")
                              .c_str()),
              0);
    THexContainer referenceEeprom;
    referenceEeprom.LoadFromHexFile(eeprom);
    EXPECT_TRUE(StoreOf(file.EepromHexText()) == referenceEeprom);
    EXPECT_EQ(file.HasEeprom(), referenceEeprom.Count() > 0);
}

// The functions and objects, their addresses and sizes, as avr-nm -S --size-sort lists the
// symbols that have a size.
TEST_P(ElfExample, SymbolsAsAvrNmListsThem) {
    const TElfFile file(ReadBinary(elf_));
    std::multiset<std::tuple<std::string, std::uint32_t, std::uint32_t>> ours;
    for (const TElfSymbol& symbol : file.Symbols()) {
        ours.emplace(symbol.Name, symbol.Address, symbol.Size);
    }
    std::multiset<std::tuple<std::string, std::uint32_t, std::uint32_t>> nm;
    std::istringstream lines(Output("avr-nm -S --size-sort '" + elf_ + "'"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string address, size, type, name;
        words >> address >> size >> type >> name;
        nm.emplace(name, std::stoul(address, nullptr, 16), std::stoul(size, nullptr, 16));
    }
    EXPECT_FALSE(nm.empty());
    EXPECT_EQ(ours, nm);
    // Largest first.
    for (std::size_t i = 1; i < file.Symbols().size(); ++i) {
        EXPECT_GE(file.Symbols()[i - 1].Size, file.Symbols()[i].Size);
    }
}

// The RAM the program takes: avr-size's data and bss.
TEST_P(ElfExample, RamAsAvrSizeCountsIt) {
    const TElfFile file(ReadBinary(elf_));
    std::istringstream lines(Output("avr-size '" + elf_ + "'"));
    std::string header;
    std::getline(lines, header);
    unsigned text = 0, data = 0, bss = 0;
    lines >> text >> data >> bss;
    // avr-size counts the EEPROM's bytes with the data; the program's RAM is without them.
    unsigned eeprom = 0;
    for (const TElfSection& section : file.Sections()) {
        if (section.Name == ".eeprom") {
            eeprom = section.Size;
        }
    }
    EXPECT_EQ(file.RamUsed(), data - eeprom + bss);
}

INSTANTIATE_TEST_SUITE_P(Examples, ElfExample,
                         testing::Values("blink-atmega8", "blink-attiny85", "tables-atmega328p"));

TEST(ElfFile, MagicDecidesWhatIsElf) {
    EXPECT_TRUE(TElfFile::HasElfMagic(std::string("\x7F"
                                                  "ELF\x01\x01",
                                                  6)));
    EXPECT_FALSE(TElfFile::HasElfMagic(":10000000"));
    EXPECT_FALSE(TElfFile::HasElfMagic(std::string("\x7F"
                                                   "EL",
                                                   3)));
    EXPECT_FALSE(TElfFile::HasElfMagic(""));
}

namespace {

// The blink example with a change made at an offset: little-endian fields of 1, 2 or 4 bytes.
struct Hostile {
    const char* name;
    std::function<void(std::string&)> change;
    std::string message; // a part of what the message says
};

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
std::uint16_t Get16(const std::string& bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Where section header `index` starts, and the index of the first section of a type.
std::size_t SectionHeaderAt(const std::string& bytes, std::size_t index) {
    return Get32(bytes, 32) + index * 40;
}
std::size_t FirstOfType(const std::string& bytes, std::uint32_t type) {
    for (std::size_t i = 0; i < Get16(bytes, 48); ++i) {
        if (Get32(bytes, SectionHeaderAt(bytes, i) + 4) == type) {
            return i;
        }
    }
    return 0;
}

} // namespace

// A file of more sections than the header's 16-bit fields hold keeps the count in section 0's
// size and the index of the section names in section 0's link (e_shnum 0, e_shstrndx
// SHN_XINDEX); a symbol in a section past 0xFEFF has its index in a SHT_SYMTAB_SHNDX section.
// The example rewritten that way reads exactly as it is.
TEST(ElfFile, ExtendedSectionNumbering) {
    const std::string good = ReadBinary(Example("blink-atmega8.elf"));
    const TElfFile plain(good);
    std::string bytes = good;
    const std::uint16_t count = Get16(bytes, 48);
    const std::uint16_t names = Get16(bytes, 50);
    Put16(bytes, 48, 0);
    Put16(bytes, 50, 0xFFFF);
    Put32(bytes, SectionHeaderAt(bytes, 0) + 20, count);
    Put32(bytes, SectionHeaderAt(bytes, 0) + 24, names);

    // One symbol more: main's section index moved into an index section. The section table is
    // copied to the end of the file with that section added.
    const std::size_t symtab = FirstOfType(good, 2);
    const std::size_t symbols = Get32(good, SectionHeaderAt(good, symtab) + 16);
    const std::size_t symbolCount = Get32(good, SectionHeaderAt(good, symtab) + 20) / 16;
    std::string index(4 * symbolCount, '\0');
    std::size_t mainAt = 0;
    const std::size_t strings =
        Get32(good, SectionHeaderAt(good, Get32(good, SectionHeaderAt(good, symtab) + 24)) + 16);
    for (std::size_t i = 0; i < symbolCount; ++i) {
        const std::size_t at = symbols + 16 * i;
        if (std::strcmp(good.c_str() + strings + Get32(good, at), "main") == 0) {
            mainAt = at;
            Put32(index, 4 * i, Get16(good, at + 14));
            Put16(bytes, at + 14, 0xFFFF);
        }
    }
    ASSERT_NE(mainAt, 0u);
    const auto indexOffset = static_cast<std::uint32_t>(bytes.size());
    bytes += index;
    const auto table = static_cast<std::uint32_t>(bytes.size());
    bytes += bytes.substr(SectionHeaderAt(bytes, 0), std::size_t{count} * 40);
    std::string header(40, '\0');
    Put32(header, 4, 18); // SHT_SYMTAB_SHNDX
    Put32(header, 16, indexOffset);
    Put32(header, 20, static_cast<std::uint32_t>(index.size()));
    Put32(header, 24, static_cast<std::uint32_t>(symtab));
    Put32(header, 36, 4);
    bytes += header;
    Put32(bytes, 32, table);
    Put32(bytes, table + 20, count + 1u);

    const TElfFile extended(bytes);
    ASSERT_EQ(extended.Sections().size(), plain.Sections().size() + 1);
    for (std::size_t i = 0; i < plain.Sections().size(); ++i) {
        EXPECT_EQ(extended.Sections()[i].Name, plain.Sections()[i].Name);
        EXPECT_EQ(extended.Sections()[i].LoadAddress, plain.Sections()[i].LoadAddress);
    }
    EXPECT_EQ(extended.FlashHexText(), plain.FlashHexText());
    EXPECT_EQ(extended.EepromHexText(), plain.EepromHexText());
    ASSERT_EQ(extended.Symbols().size(), plain.Symbols().size());
    for (std::size_t i = 0; i < plain.Symbols().size(); ++i) {
        EXPECT_EQ(extended.Symbols()[i].Name, plain.Symbols()[i].Name);
        EXPECT_EQ(extended.Symbols()[i].Section, plain.Symbols()[i].Section);
        EXPECT_EQ(extended.Symbols()[i].LoadAddress, plain.Symbols()[i].LoadAddress);
    }
}

// The symbol table is read when its symbols are first asked for: a summary of the image needs
// none of them, and a broken entry is told then.
TEST(ElfFile, SymbolsAreReadWhenAskedFor) {
    std::string bytes = ReadBinary(Example("blink-atmega8.elf"));
    const std::size_t symtab = FirstOfType(bytes, 2);
    const std::size_t symbols = Get32(bytes, SectionHeaderAt(bytes, symtab) + 16);
    const std::size_t symbolCount = Get32(bytes, SectionHeaderAt(bytes, symtab) + 20) / 16;
    for (std::size_t i = 0; i < symbolCount; ++i) {
        if (Get32(bytes, symbols + 16 * i + 8) > 0) { // a symbol with a size: its name broken
            Put32(bytes, symbols + 16 * i, 0x7FFFFFFF);
        }
    }
    const TElfFile file(bytes);
    EXPECT_FALSE(file.FlashHexText().empty());
    EXPECT_THROW(file.Symbols(), EElfError);
}

TEST(ElfFile, HostileFilesGiveAMessage) {
    const std::string good = ReadBinary(Example("blink-atmega8.elf"));
    ASSERT_GT(good.size(), 52u);
    const Hostile cases[] = {
        {"truncated header", [](std::string& b) { b.resize(30); }, "unvollständig"},
        {"truncated section table", [](std::string& b) { b.resize(Get32(b, 32) + 50); },
         "unvollständig"},
        {"64-bit", [](std::string& b) { b[4] = 2; }, "32-Bit"},
        {"big-endian", [](std::string& b) { b[5] = 2; }, "big-endian"},
        {"no byte order", [](std::string& b) { b[5] = 0; }, "keine gültige Byte-Reihenfolge an (0"},
        {"byte order 3", [](std::string& b) { b[5] = 3; }, "keine gültige Byte-Reihenfolge an (3"},
        {"a section past the 4 MiB an image spans",
         [](std::string& b) {
             // .text loaded from 0x400000 on: its first bytes lie in the span, the rest not.
             const std::size_t text = SectionHeaderAt(b, 1);
             Put32(b, text + 12, 0x400000);
             for (std::size_t i = 0; i < Get16(b, 44); ++i) {
                 const std::size_t segment = Get32(b, 28) + i * 32;
                 Put32(b, segment + 8, Get32(b, segment + 8) + 0x400000);
                 Put32(b, segment + 12, Get32(b, segment + 12) + 0x400000);
             }
         },
         "Section .text an die Adresse 400000, außerhalb der 4 MiB"},
        {"another machine", [](std::string& b) { Put16(b, 18, 40); }, "nicht für AVR"},
        {"no sections", [](std::string& b) { Put16(b, 48, 0); }, "keine Sections"},
        {"section table past the end", [](std::string& b) { Put32(b, 32, 0xFFFFFFF0); },
         "unvollständig"},
        {"odd section header size", [](std::string& b) { Put16(b, 46, 41); }, "Tabellenzeilen"},
        {"names' table missing", [](std::string& b) { Put16(b, 50, 999); }, "Section-Namen"},
        {"section offset past the end",
         [](std::string& b) { Put32(b, SectionHeaderAt(b, 1) + 16, 0x7FFFFFF0); }, "unvollständig"},
        {"section size past the end",
         [](std::string& b) { Put32(b, SectionHeaderAt(b, 1) + 20, 0xFFFFFF00); }, "unvollständig"},
        {"name index past its table",
         [](std::string& b) { Put32(b, SectionHeaderAt(b, 1), 0x7FFFFFFF); }, "Name"},
        {"symbol table of odd size",
         [](std::string& b) {
             Put32(b, SectionHeaderAt(b, FirstOfType(b, 2)) + 20,
                   Get32(b, SectionHeaderAt(b, FirstOfType(b, 2)) + 20) - 3);
         },
         "Symboltabelle"},
        {"symbol names missing",
         [](std::string& b) { Put32(b, SectionHeaderAt(b, FirstOfType(b, 2)) + 24, 999); },
         "Namen der Symbole"},
        {"the whole file as flash, two thousand times over",
         [](std::string& b) {
             // A new section table at the end: the names' table first, then 2,000 sections
             // that each say they hold the whole file, from address 0, in flash.
             const std::string names = b.substr(SectionHeaderAt(b, Get16(b, 50)), 40);
             const auto table = static_cast<std::uint32_t>(b.size());
             b += names;
             for (int i = 1; i < 2000; ++i) {
                 std::string header(40, '\0');
                 Put32(header, 4, 1); // PROGBITS
                 Put32(header, 8, 2); // ALLOC
                 Put32(header, 20, table + 2000 * 40);
                 b += header;
             }
             Put32(b, 32, table);
             Put16(b, 48, 2000);
             Put16(b, 50, 0);
         },
         "zusammen größer"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.change(bytes);
        try {
            const TElfFile file(bytes);
            file.FlashHexText();
            ADD_FAILURE() << "read, but should say: " << c.message;
        } catch (const EElfError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

namespace {

// A section of an ELF file made for a test: its name, the address the program sees it at
// (VMA), the address it is loaded to (LMA), and its bytes; without bytes it takes no room in
// the file (.bss).
struct MadeSection {
    std::string Name;
    std::uint32_t Address;
    std::uint32_t LoadAddress;
    std::string Bytes;
    std::uint32_t Size = 0; // of a section without bytes
};

// A 32-bit AVR executable with these sections, each allocated and in a loadable segment of
// its own whose virtual and physical addresses are the section's two addresses, as avr-ld
// links them.
std::string MakeElf(const std::vector<MadeSection>& sections) {
    std::string file(52 + 32 * sections.size(), '\0');
    const auto put16 = [&file](std::size_t at, std::uint32_t v) {
        file[at] = static_cast<char>(v & 0xFF);
        file[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    std::vector<std::uint32_t> offsets;
    std::string names(1, '\0');
    std::vector<std::uint32_t> nameAt;
    for (const MadeSection& section : sections) {
        offsets.push_back(static_cast<std::uint32_t>(file.size()));
        file += section.Bytes;
        nameAt.push_back(static_cast<std::uint32_t>(names.size()));
        names += section.Name + '\0';
    }
    const auto shstrtabName = static_cast<std::uint32_t>(names.size());
    names += ".shstrtab";
    names += '\0';
    const auto namesAt = static_cast<std::uint32_t>(file.size());
    file += names;
    file.resize((file.size() + 3) / 4 * 4, '\0');
    const auto headersAt = static_cast<std::uint32_t>(file.size());
    const std::size_t count = sections.size() + 2; // the null section and .shstrtab
    file.resize(file.size() + 40 * count, '\0');
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const MadeSection& section = sections[i];
        const std::uint32_t size =
            section.Bytes.empty() ? section.Size : static_cast<std::uint32_t>(section.Bytes.size());
        const std::size_t at = headersAt + 40 * (i + 1);
        put32(at, nameAt[i]);
        put32(at + 4, section.Bytes.empty() ? 8 : 1); // NOBITS or PROGBITS
        put32(at + 8, 0x3);                           // allocated, writable
        put32(at + 12, section.Address);
        put32(at + 16, offsets[i]);
        put32(at + 20, size);
        put32(at + 32, 1);
        // Its segment: loaded from the file at its physical address, seen at its virtual one.
        const std::size_t segment = 52 + 32 * i;
        put32(segment, 1);
        put32(segment + 4, offsets[i]);
        put32(segment + 8, section.Address);
        put32(segment + 12, section.LoadAddress);
        put32(segment + 16, static_cast<std::uint32_t>(section.Bytes.size()));
        put32(segment + 20, size);
        put32(segment + 24, 6);
        put32(segment + 28, 1);
    }
    const std::size_t shstrtab = headersAt + 40 * (count - 1);
    put32(shstrtab, shstrtabName);
    put32(shstrtab + 4, 3);
    put32(shstrtab + 16, namesAt);
    put32(shstrtab + 20, static_cast<std::uint32_t>(names.size()));
    put32(shstrtab + 32, 1);

    file[0] = 0x7F;
    file[1] = 'E';
    file[2] = 'L';
    file[3] = 'F';
    file[4] = 1; // 32-bit
    file[5] = 1; // little-endian
    file[6] = 1;
    put16(16, 2);  // an executable
    put16(18, 83); // for AVR
    put32(20, 1);
    put32(28, 52);
    put32(32, headersAt);
    put16(40, 52);
    put16(42, 32);
    put16(44, static_cast<std::uint32_t>(sections.size()));
    put16(46, 40);
    put16(48, static_cast<std::uint32_t>(count));
    put16(50, static_cast<std::uint32_t>(count - 1));
    return file;
}

} // namespace

// The tinyAVR and megaAVR 0-series see their flash in the data space at 0x8000 (0x4000): avr-ld
// gives .rodata a virtual address there and loads it after .text, and .data after .rodata.
// The image is every section at its load address, as avr-objcopy makes it.
TEST(ElfFile, FlashMappedIntoTheDataSpace) {
    const std::string text(0x48, '\x11');
    const std::string rodata = "rodata in the mapped flash";
    const std::string data = "\x01\x02\x03\x04";
    const std::string elf = MakeElf({{".text", 0x0000, 0x0000, text},
                                     {".rodata", 0x8048, 0x0048, rodata},
                                     {".data", 0x803F00, 0x0062, data},
                                     {".bss", 0x803F04, 0x803F04, "", 16}});
    const TElfFile file(elf);
    THexContainer image = StoreOf(file.FlashHexText());
    const std::string bytes = text + rodata + data;
    std::string hex;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::string chunk = bytes.substr(at, 16);
        unsigned sum = static_cast<unsigned>(chunk.size()) + ((at >> 8) & 0xFF) + (at & 0xFF);
        char head[16];
        std::snprintf(head, sizeof head, ":%02X%04X00", static_cast<unsigned>(chunk.size()),
                      static_cast<unsigned>(at));
        hex += head;
        for (unsigned char c : chunk) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", c);
            hex += pair;
            sum += c;
        }
        char check[8];
        std::snprintf(check, sizeof check, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        hex += check;
    }
    hex += ":00000001FF\n";
    EXPECT_TRUE(image == StoreOf(hex));
    EXPECT_EQ(image.Count(), (bytes.size() + 15) / 16);

    // avr-objcopy cuts the same image from the same file.
    ASSERT_TRUE(Have("avr-objcopy")) << "binutils-avr missing (scripts/install-deps test)";
    std::string folder = testing::TempDir() + "pagora-xmega3-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    {
        std::ofstream out(folder + "/made.elf", std::ios::binary);
        out << elf;
    }
    ASSERT_EQ(
        std::system(
            ("avr-objcopy -O ihex '" + folder + "/made.elf' '" + folder + "/made.hex'").c_str()),
        0);
    THexContainer reference;
    reference.LoadFromHexFile(folder + "/made.hex");
    EXPECT_TRUE(image == reference);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

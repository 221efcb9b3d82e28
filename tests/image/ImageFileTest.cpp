// Opening an image file of any format: ELF recognised by its magic number whatever the file's
// name, S-records and Intel HEX by their first record, a raw binary by its name or as asked; an
// ELF file's flash and EEPROM images and the symbols in each, and a failed open that leaves the
// store as it was.
#include "image/ImageFile.h"

#include "image/Demangle.h"
#include "image/Errors.h"
#include "image/ReadFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

using namespace pagora;

namespace {

std::string Example(const std::string& name) {
    return std::string(PAGORA_EXAMPLES) + "/" + name;
}

std::string ReadBinary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of the test's own, removed at the end.
class ImageFile : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
            const std::string path =
                testing::TempDir() + "pagora-image-file-" + std::to_string(random());
            if (std::filesystem::create_directory(path)) {
                folder_ = path;
            }
        }
        ASSERT_FALSE(folder_.empty()) << testing::TempDir();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static THexContainer Hex(const std::string& path) {
        THexContainer store;
        store.LoadFromHexFile(path);
        return store;
    }
    std::string folder_;
};

} // namespace

TEST_F(ImageFile, ElfByItsMagicWhateverItsName) {
    const std::string elf = ReadBinary(Example("blink-atmega8.elf"));
    for (const char* name : {"firmware.elf", "firmware.hex", "firmware"}) {
        SCOPED_TRACE(name);
        const std::string path = Write(name, elf);
        THexContainer flash;
        const TImageFile file = LoadImageFile(flash, path);
        ASSERT_TRUE(file.Elf.has_value());
        EXPECT_TRUE(flash == Hex(Example("blink-atmega8.hex")));
        EXPECT_TRUE(file.Read.LooksComplete());
        EXPECT_TRUE(file.Read.ChecksumErrors.empty());
        THexContainer eeprom;
        EXPECT_TRUE(LoadImageFile(eeprom, path, Memory::Eeprom).Elf.has_value());
        EXPECT_TRUE(eeprom == Hex(Example("blink-atmega8.eep")));
    }
    // A HEX file named .elf is read as HEX, with its checksums checked; either kind of image
    // is the file's one image.
    const std::string hex = Write("named.elf", ":0100000041FF\n:00000001FF\n");
    for (Memory kind : {Memory::Flash, Memory::Eeprom}) {
        THexContainer store;
        const TImageFile file = LoadImageFile(store, hex, kind);
        EXPECT_FALSE(file.Elf.has_value());
        EXPECT_EQ(file.Read.ChecksumErrors.size(), 1u);
        EXPECT_EQ(store[0].GetByteText(1), "41");
    }
}

// A file with every memory, ELF or the whole .hex avr-objcopy makes of it: either gives the same
// flash image, EEPROM image and fuse, lock and signature bytes; the ELF file names its part.
TEST_F(ImageFile, EveryMemoryOfAWholeChipFile) {
    for (const char* part : {"atmega328p", "attiny85", "atmega8"}) {
        SCOPED_TRACE(part);
        const std::string stem = Example(std::string("fuses-") + part);
        THexContainer elfFlash;
        THexContainer hexFlash;
        const TImageFile elf = LoadImageFile(elfFlash, stem + ".elf");
        const TImageFile hex = LoadImageFile(hexFlash, stem + ".hex");
        EXPECT_TRUE(elfFlash == hexFlash);
        EXPECT_EQ(elf.Read.Chip, hex.Read.Chip);
        EXPECT_FALSE(elf.Read.Chip.Empty());
        EXPECT_TRUE(elf.HasFlash && elf.HasEeprom && hex.HasFlash && hex.HasEeprom);
        ASSERT_TRUE(elf.Elf.has_value());
        EXPECT_EQ(elf.Elf->DeviceName(), part);
        THexContainer elfEeprom;
        THexContainer hexEeprom;
        LoadImageFile(elfEeprom, stem + ".elf", Memory::Eeprom);
        LoadImageFile(hexEeprom, stem + ".hex", Memory::Eeprom);
        EXPECT_TRUE(elfEeprom == hexEeprom);
        EXPECT_EQ(elfEeprom[0].GetByteText(1), "55");
    }
    // A plain EEPROM image from address 0 is the file's one image, read as either memory.
    THexContainer eep;
    const TImageFile plain = LoadImageFile(eep, Example("blink-atmega8.eep"), Memory::Eeprom);
    EXPECT_TRUE(plain.HasFlash);
    EXPECT_FALSE(plain.HasEeprom);
    EXPECT_TRUE(eep == Hex(Example("blink-atmega8.eep")));
}

// The format of a file: its first bytes tell first, then a name ending in .bin (any letter case)
// makes raw bytes of whatever begins with no record written in digits alone.
TEST(ImageFormatOf, ContentThenName) {
    const std::string elf = std::string("\x7F"
                                        "ELF\x01\x01\x01",
                                        7);
    const struct {
        std::string start;
        const char* name;
        ImageFormat format;
    } cases[] = {
        {elf, "firmware.bin", ImageFormat::Elf},
        {"S00600004844521B\n", "firmware.hex", ImageFormat::SRecord},
        {"\r\n\nS1130000", "firmware", ImageFormat::SRecord},
        {"\xEF\xBB\xBFS9030000FC", "firmware.s19", ImageFormat::SRecord},
        {"S1G3\n", "firmware.srec", ImageFormat::SRecord}, // the reader tells what is wrong
        {":10000000", "firmware.srec", ImageFormat::IntelHex},
        {":10000000\r\n", "READ.BIN", ImageFormat::IntelHex},
        {"S1130000\n", "read.Bin", ImageFormat::SRecord},
        // The lines before an Intel HEX record are passed over, S-records' or not.
        {"; made by hand\nS1130000", "firmware.hex", ImageFormat::IntelHex},
        {"Sx\n:10000000", "firmware.hex", ImageFormat::IntelHex},
        {"", "firmware.hex", ImageFormat::IntelHex},
        // Raw bytes: an empty read-back, a program whose first bytes look like a record's mark.
        {"", "read.bin", ImageFormat::Binary},
        {":\xC0\x0C\x94", "read.bin", ImageFormat::Binary},
        {"S1\x94\n", "read.bin", ImageFormat::Binary},
        {"\n\x0C\x94\x34", "read.bin", ImageFormat::Binary},
        {"\x0C\x94\x34", "read.bin.hex", ImageFormat::IntelHex},
        {"\x0C\x94\x34", "bin", ImageFormat::IntelHex},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageFormatOf(c.start, c.name), c.format)
            << testing::PrintToString(c.start) << " named " << c.name;
    }
}

// The same image written as Intel HEX, as S-records or as raw bytes is read to the same store,
// whatever the file's name; a raw binary by its name or as asked.
TEST_F(ImageFile, EveryFormatGivesTheSameImage) {
    const std::string hex = ":0500000041FF420A432C\n:00000001FF\n";
    const std::string srec = "S008000068656C6C6FE3\nS108000041FF420A4328\nS9030000FC\n";
    const std::string bin = "\x41\xFF\x42\n\x43";
    const THexContainer expected = Hex(Write("image.hex", hex));
    ASSERT_EQ(expected[0].Data(), "41FF420A43");
    const struct {
        const char* name;
        std::string bytes;
        std::optional<ImageFormat> asked;
        ImageFormat read;
    } files[] = {
        {"image.srec", srec, std::nullopt, ImageFormat::SRecord},
        {"image.hex", srec, std::nullopt, ImageFormat::SRecord},
        {"image.bin", bin, std::nullopt, ImageFormat::Binary},
        {"IMAGE.BIN", bin, std::nullopt, ImageFormat::Binary},
        {"read-back", bin, ImageFormat::Binary, ImageFormat::Binary},
        {"image.bin", hex, std::nullopt, ImageFormat::IntelHex},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        THexContainer store;
        const TImageFile file =
            LoadImageFile(store, Write(f.name, f.bytes), Memory::Flash, f.asked);
        EXPECT_EQ(file.Format, f.read);
        EXPECT_TRUE(file.Read.LooksComplete());
        EXPECT_TRUE(file.Read.ChecksumErrors.empty());
        EXPECT_TRUE(store == expected);
    }
    // Asked for, raw bytes are read whatever they are: the text's own characters.
    THexContainer store;
    EXPECT_EQ(
        LoadImageFile(store, Write("text.hex", hex), Memory::Flash, ImageFormat::Binary).Format,
        ImageFormat::Binary);
    EXPECT_EQ(store[0].GetByteText(1), "3A");
    // An empty read-back is an empty image, finished.
    const TImageFile empty = LoadImageFile(store, Write("empty.bin", ""));
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(empty.Read.LooksComplete());
}

// A raw binary larger than the 4 MiB span is refused, as it is read; one of 4 MiB is read.
TEST_F(ImageFile, RawBinaryPastTheSpanIsRefused) {
    const std::string big = folder_ + "/big.bin";
    std::ofstream(big, std::ios::binary).close();
    std::filesystem::resize_file(big, kMostBinaryBytes + 1);
    THexContainer store;
    try {
        LoadImageFile(store, big);
        ADD_FAILURE() << "read more than 4 MiB";
    } catch (const EListError& error) {
        EXPECT_STREQ(error.what(), "Binärdatei ist zu groß: mehr als 4 MiB, und so groß ist kein "
                                   "Abbild eines AVR-Controllers");
    }
    EXPECT_EQ(store.Count(), 0u);
    std::filesystem::resize_file(big, kMostBinaryBytes);
    LoadImageFile(store, big);
    EXPECT_EQ(store.Count(), kMostBinaryBytes / 16);
    EXPECT_EQ(store[store.Count() - 1].GetByteText(16), "00");
}

// Files too short for the magic number, or that only start like it.
TEST_F(ImageFile, ShortFilesAndAlmostMagic) {
    THexContainer store;
    // Neither an ELF file nor a single record: no image at all.
    EXPECT_THROW(LoadImageFile(store, Write("empty.hex", "")), EFormatError);
    EXPECT_THROW(LoadImageFile(store, Write("three.hex", "\x7F"
                                                         "EL")),
                 EFormatError);
    EXPECT_FALSE(LoadImageFile(store, Write("colon.hex", ":")).Elf.has_value());
    EXPECT_EQ(store.Count(), 1u);
    // The magic number alone is an ELF file cut short.
    EXPECT_THROW(LoadImageFile(store, Write("magic.elf", "\x7F"
                                                         "ELF")),
                 EElfError);
}

// No file larger than the limit is read: a regular file is refused before its first byte, and
// a stream once it has given more. A file just at the limit is read.
TEST_F(ImageFile, FilesPastTheLimitAreRefused) {
    const std::string atLimit = Write("at-limit.hex", std::string(1000, 'x'));
    const std::string pastLimit = Write("past-limit.hex", std::string(1001, 'x'));
    char buffer[2048];
    {
        const TReadFile file(atLimit, 1000);
        std::size_t total = 0;
        for (std::size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) {
            total += n;
        }
        EXPECT_EQ(total, 1000u);
    }
    try {
        const TReadFile file(pastLimit, 1000);
        ADD_FAILURE() << "opened a file past the limit";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Datei \"" + pastLimit +
                      "\" ist zu groß: mehr als 0 MiB, und so groß ist kein Abbild eines "
                      "AVR-Controllers");
    }

    // The program's own limit, on files that take no room on the disk.
    const std::string huge = folder_ + "/huge.hex";
    std::ofstream(huge, std::ios::binary).close();
    std::filesystem::resize_file(huge, kMostFileBytes + 1);
    THexContainer store;
    EXPECT_THROW(LoadImageFile(store, huge), EFileError);
    std::filesystem::resize_file(huge, kMostFileBytes);
    EXPECT_THROW(LoadImageFile(store, huge), EFormatError); // read whole: no record in it
    std::filesystem::remove(huge);
}

TEST_F(ImageFile, FailedOpenKeepsTheStore) {
    THexContainer store;
    LoadImageFile(store, Example("blink-atmega8.elf"));
    const THexContainer before = store;
    std::string cut = ReadBinary(Example("blink-atmega8.elf"));
    cut.resize(40);
    EXPECT_THROW(LoadImageFile(store, Write("cut.elf", cut)), EElfError);
    EXPECT_THROW(LoadImageFile(store, Write("bad.hex", ":0G\n")), EConvertError);
    EXPECT_THROW(LoadImageFile(store, Write("bad.srec", "S1020000FD\n")), ERecordError);
    EXPECT_THROW(LoadImageFile(store, folder_ + "/missing.elf"), EFileError);
    EXPECT_THROW(LoadImageFile(store, folder_), EFileError);
    EXPECT_TRUE(store == before);
}

// The symbols of each image: functions and objects whose bytes lie in it, at the address they
// have there; .data's initial values after .text, the EEPROM's objects from 0.
TEST_F(ImageFile, SymbolsOfEachImage) {
    THexContainer store;
    const TImageFile file = LoadImageFile(store, Example("blink-atmega8.elf"));
    const std::vector<TImageSymbol> flash = file.Symbols(Memory::Flash);
    const auto find = [](const std::vector<TImageSymbol>& symbols, const std::string& name) {
        for (const TImageSymbol& symbol : symbols) {
            if (symbol.Name == name) {
                return symbol;
            }
        }
        return TImageSymbol{};
    };
    EXPECT_EQ(
        find(flash, "main"),
        (TImageSymbol{
            .Name = "main", .Address = 0x4E, .Size = 0x3E, .Section = ".text", .Function = true}));
    // .text ends at 0xDA, where .data's initial values follow; in RAM the object lies at 0x60,
    // the ATmega8's first SRAM byte.
    EXPECT_EQ(find(flash, "banner"), (TImageSymbol{.Name = "banner",
                                                   .Address = 0xDA,
                                                   .Size = 0x1A,
                                                   .Section = ".data",
                                                   .RamAddress = 0x60}));
    EXPECT_EQ(find(flash, "pattern").Name, "");
    for (std::size_t i = 1; i < flash.size(); ++i) {
        EXPECT_GE(flash[i - 1].Size, flash[i].Size) << "largest first";
    }

    const std::vector<TImageSymbol> eeprom = file.Symbols(Memory::Eeprom);
    EXPECT_EQ(eeprom,
              (std::vector<TImageSymbol>{{"pattern", 0x00, 0x10, ".eeprom", false, {}, {}},
                                         {"starts", 0x10, 0x02, ".eeprom", false, {}, {}}}));
    EXPECT_TRUE(file.RamObjects().empty()); // no .bss or .noinit object

    THexContainer hexStore;
    EXPECT_TRUE(
        LoadImageFile(hexStore, Example("blink-atmega8.hex")).Symbols(Memory::Flash).empty());
}

// C++ names as their source writes them; every other name, and a name that only looks mangled,
// as it is.
TEST(Demangle, NamesAsTheSourceWritesThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"_ZN5motor7Stepper4stepEv", "motor::Stepper::step()"},
        {"_ZNK5motor7Stepper5phaseEv", "motor::Stepper::phase() const"},
        {"_ZN5motor7Stepper8kPatternE", "motor::Stepper::kPattern"},
        {"main", "main"},
        {"__vector_16", "__vector_16"},
        {"_Z", "_Z"},
        {"_ZN5motor", "_ZN5motor"},
        {"", ""},
    };
    for (const auto& [mangled, plain] : cases) {
        EXPECT_EQ(Demangle(mangled), plain) << mangled;
    }
}

// A C++ program's symbols: demangled, the raw name kept; its objects in RAM with their places
// in the data space, those without bytes in the image listed apart.
TEST_F(ImageFile, CppSymbolsAndRamObjects) {
    THexContainer store;
    const TImageFile file = LoadImageFile(store, Example("motor-atmega328p.elf"));
    const std::vector<TImageSymbol> flash = file.Symbols(Memory::Flash);
    const auto named = [](const std::vector<TImageSymbol>& symbols, const std::string& name) {
        const auto found = std::find_if(symbols.begin(), symbols.end(),
                                        [&](const TImageSymbol& s) { return s.Name == name; });
        return found != symbols.end() ? *found : TImageSymbol{};
    };
    const TImageSymbol step = named(flash, "motor::Stepper::step()");
    EXPECT_EQ(step.Mangled, "_ZN5motor7Stepper4stepEv");
    EXPECT_EQ(step.Section, ".text");
    EXPECT_FALSE(step.RamAddress.has_value());
    EXPECT_TRUE(named(flash, "main").Mangled.empty());
    // .data: its initial values in the image, the object itself at 0x100 in RAM.
    EXPECT_EQ(named(flash, "motor::Stepper::kPattern").RamAddress, 0x100u);

    const std::vector<TImageSymbol> ram = file.RamObjects();
    EXPECT_EQ(named(ram, "history"), (TImageSymbol{.Name = "history",
                                                   .Address = 0x104,
                                                   .Size = 32,
                                                   .Section = ".bss",
                                                   .RamAddress = 0x104,
                                                   .InImage = false}));
    EXPECT_EQ(named(ram, "steps").RamAddress, 0x124u);
    EXPECT_EQ(named(ram, "lastReset").Section, ".noinit");
    EXPECT_EQ(named(ram, "lastReset").RamAddress, 0x129u);
    EXPECT_EQ(named(flash, "history").Name, ""); // no bytes in the image
}

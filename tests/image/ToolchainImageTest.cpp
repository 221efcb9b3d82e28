// The reader against images made by avr-gcc/avr-objcopy, checked byte for byte against what
// avr-objcopy and srec_cat make of the same files; the S-records and raw binaries they write of
// them read to the same images.
#include "image/HexToInt.h"
#include "image/ImageFile.h"
#include "image/THexContainer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace pagora;

namespace {

std::string ReadBinary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The image as bytes from address 0, erased bytes reading FF.
std::string ImageBytes(const THexContainer& store) {
    std::string bytes;
    bytes.reserve(store.Count() * 16);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        for (int n = 1; n <= 16; ++n) {
            bytes.push_back(static_cast<char>(HexToInt(store[i].GetByteText(n))));
        }
    }
    return bytes;
}

// The store ends on a whole line; the rest of that line reads FF.
std::string WholeLines(std::string bytes) {
    bytes.resize((bytes.size() + 15) / 16 * 16, '\xFF');
    return bytes;
}

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A folder of the test's own for the reference tools' output, removed at the end.
class ToolchainImage : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "pagora-toolchain-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
};

} // namespace

TEST_P(ToolchainImage, MatchesReferenceTools) {
    const std::string hex = std::string(PAGORA_EXAMPLES) + "/" + GetParam();
    THexContainer store;
    store.LoadFromHexFile(hex);
    ASSERT_GT(store.Count(), 0u);
    const std::string ours = ImageBytes(store);

    const std::string out = folder_ + "/image.bin";
    ASSERT_TRUE(Have("avr-objcopy") && Have("srec_cat"))
        << "avr-objcopy or srec_cat missing (scripts/install-deps test installs them)";
    ASSERT_EQ(
        std::system(
            ("avr-objcopy -I ihex -O binary --gap-fill 0xFF '" + hex + "' '" + out + "'").c_str()),
        0);
    EXPECT_EQ(ours, WholeLines(ReadBinary(out)));

    ASSERT_EQ(std::system(("srec_cat '" + hex + "' -intel -fill 0xFF -over '" + hex +
                           "' -intel -o '" + out + "' -binary")
                              .c_str()),
              0);
    EXPECT_EQ(ours, WholeLines(ReadBinary(out)));
}

INSTANTIATE_TEST_SUITE_P(Examples, ToolchainImage,
                         testing::Values("blink-atmega8.hex", "blink-atmega8.eep",
                                         "tables-atmega328p.hex"));

// The examples written as S-records, by avr-objcopy (S1 records ended by S9) and by srec_cat (S2
// or S3 records of 32 bytes, ended by their count alone), are read to the stores of their .hex;
// written as raw binaries by avr-objcopy, to their bytes.
TEST_P(ToolchainImage, OtherFormatsReadAsTheirHex) {
    ASSERT_TRUE(Have("avr-objcopy") && Have("srec_cat"))
        << "avr-objcopy or srec_cat missing (scripts/install-deps test installs them)";
    const std::string hex = std::string(PAGORA_EXAMPLES) + "/" + GetParam();
    THexContainer expected;
    LoadImageFile(expected, hex);
    const std::string out = folder_ + "/image.srec";
    for (const std::string& command :
         {"avr-objcopy -I ihex -O srec '" + hex + "' '" + out + "'",
          "srec_cat '" + hex + "' -intel -o '" + out + "' -Motorola -address-length=3",
          "srec_cat '" + hex + "' -intel -o '" + out + "' -Motorola -address-length=4"}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(std::system(command.c_str()), 0);
        THexContainer store;
        const TImageFile file = LoadImageFile(store, out);
        EXPECT_EQ(file.Format, ImageFormat::SRecord);
        EXPECT_TRUE(file.Read.LooksComplete());
        EXPECT_TRUE(file.Read.ChecksumErrors.empty());
        EXPECT_TRUE(store == expected);
    }
    const std::string bin = folder_ + "/image.bin";
    ASSERT_EQ(
        std::system(
            ("avr-objcopy -I ihex -O binary --gap-fill 0xFF '" + hex + "' '" + bin + "'").c_str()),
        0);
    THexContainer store;
    EXPECT_EQ(LoadImageFile(store, bin).Format, ImageFormat::Binary);
    EXPECT_EQ(ImageBytes(store), ImageBytes(expected));
}

namespace {

// What avr-objcopy cuts of an ELF file: the sections named, as raw bytes.
std::string Sections(const std::string& elf, const std::string& folder, const std::string& args) {
    const std::string out = folder + "/sections.bin";
    std::filesystem::remove(out);
    const int status =
        std::system(("avr-objcopy -O binary " + args + " '" + elf + "' '" + out + "'").c_str());
    return status == 0 ? ReadBinary(out) : std::string("(avr-objcopy failed)");
}

std::string Values(const TChipByteMap& bytes) {
    std::string values;
    for (const auto& [at, value] : bytes) {
        values.resize(std::max<std::size_t>(values.size(), at + 1), '\xFF');
        values[at] = static_cast<char>(value);
    }
    return values;
}

} // namespace

// A whole .hex, as avr-objcopy writes an ELF file with fuses, lock bits, signature and EEPROM
// without -R: its flash image is exactly the flash-only .hex's; its EEPROM is the .eep's; its
// fuses, lock byte and signature are the ELF file's sections, byte for byte.
class WholeChipImage : public ToolchainImage {};

TEST_P(WholeChipImage, EveryMemoryKeptApart) {
    ASSERT_TRUE(Have("avr-objcopy")) << "avr-objcopy missing (scripts/install-deps test)";
    const std::string stem = std::string(PAGORA_EXAMPLES) + "/" + GetParam();
    const std::string elf = stem + ".elf";
    const std::string hex = stem + ".hex";
    THexContainer whole;
    const THexReadResult read = whole.LoadFromHexFile(hex);

    const std::string flashOnly = folder_ + "/flash.hex";
    ASSERT_EQ(std::system(("avr-objcopy -O ihex -R .eeprom -R .fuse -R .lock -R .signature '" +
                           elf + "' '" + flashOnly + "'")
                              .c_str()),
              0);
    THexContainer flash;
    flash.LoadFromHexFile(flashOnly);
    EXPECT_TRUE(whole == flash) << "the flash image differs from the flash-only .hex";

    ASSERT_TRUE(read.Eeprom.has_value());
    EXPECT_EQ(ImageBytes(*read.Eeprom),
              WholeLines(Sections(elf, folder_, "-j .eeprom --change-section-lma .eeprom=0")));
    EXPECT_EQ(read.EepromBytes, Sections(elf, folder_, "-j .eeprom").size());
    EXPECT_EQ(Values(read.Chip.Fuses), Sections(elf, folder_, "-j .fuse"));
    EXPECT_EQ(Values(read.Chip.Lock), Sections(elf, folder_, "-j .lock"));
    EXPECT_EQ(Values(read.Chip.Signature), Sections(elf, folder_, "-j .signature"));
    EXPECT_TRUE(read.Chip.UserRow.empty());
}

// The whole chip as S-records, avr-objcopy's of the ELF file and srec_cat's S3 records of the
// whole .hex: every memory as the .hex has it.
TEST_P(WholeChipImage, SRecordsKeepEveryMemoryApart) {
    ASSERT_TRUE(Have("avr-objcopy") && Have("srec_cat")) << "scripts/install-deps test";
    const std::string stem = std::string(PAGORA_EXAMPLES) + "/" + GetParam();
    const std::string objcopy = folder_ + "/objcopy.srec";
    const std::string s3 = folder_ + "/s3.srec";
    ASSERT_EQ(std::system(("avr-objcopy -O srec '" + stem + ".elf' '" + objcopy + "'").c_str()), 0);
    ASSERT_EQ(std::system(
                  ("srec_cat '" + stem + ".hex' -intel -o '" + s3 + "' -Motorola -address-length=4")
                      .c_str()),
              0);
    for (Memory kind : {Memory::Flash, Memory::Eeprom}) {
        THexContainer hex;
        const TImageFile expected = LoadImageFile(hex, stem + ".hex", kind);
        for (const std::string& srec : {objcopy, s3}) {
            SCOPED_TRACE(srec);
            THexContainer store;
            const TImageFile file = LoadImageFile(store, srec, kind);
            EXPECT_TRUE(store == hex);
            EXPECT_EQ(file.Read.Chip, expected.Read.Chip);
            EXPECT_EQ(file.Read.EepromBytes, expected.Read.EepromBytes);
            EXPECT_TRUE(file.HasFlash && file.HasEeprom);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, WholeChipImage,
                         testing::Values("fuses-atmega328p", "fuses-attiny85", "fuses-atmega8"));

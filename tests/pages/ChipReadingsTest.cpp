// The fuse, lock and signature bytes of a file read with the description of its part, and the
// part a file names: the readings the window's fuse list and pagora-info share.
#include "pages/ChipReadings.h"

#include "devices/ControllerList.h"
#include "image/ImageFile.h"

#include <gtest/gtest.h>

using namespace pagora;

namespace {

const TMikrocontroller& Part(const char* name) {
    const TMikrocontroller* part = ControllerList().FindByName(name);
    if (part == nullptr) {
        throw std::runtime_error(std::string("no part ") + name);
    }
    return *part;
}

using Bits = std::vector<TFuseReading::Bit>;

} // namespace

// The Arduino Uno's fuses on its ATmega328p: every named bit, and which of them the Uno sets
// otherwise than the factory (the boot loader's 512 bytes and reset into them, no clock
// divider, BOD at 2.7 V).
TEST(ChipReadings, FuseBitsAgainstTheFactoryValues) {
    const std::vector<TFuseReading> fuses =
        ReadFuses({{0, 0xFF}, {1, 0xDE}, {2, 0xFD}}, &Part("ATmega328p"));
    ASSERT_EQ(fuses.size(), 3u);
    EXPECT_EQ(fuses[0].Key, "low");
    EXPECT_EQ(fuses[0].Factory, 0x62);
    EXPECT_EQ(fuses[0].Bits, (Bits{{7, "CKDIV8", true, false, true},
                                   {6, "CKOUT", true, false, false},
                                   {5, "SUT1", true, false, false},
                                   {4, "SUT0", true, false, true},
                                   {3, "CKSEL3", true, false, true},
                                   {2, "CKSEL2", true, false, true},
                                   {1, "CKSEL1", true, false, false},
                                   {0, "CKSEL0", true, false, true}}));
    EXPECT_EQ(fuses[1].Key, "high");
    EXPECT_EQ(fuses[1].Bits, (Bits{{7, "RSTDISBL", true, false, false},
                                   {6, "DWEN", true, false, false},
                                   {5, "SPIEN", false, true, false},
                                   {4, "WDTON", true, false, false},
                                   {3, "EESAVE", true, false, false},
                                   {2, "BOOTSZ1", true, false, true},
                                   {1, "BOOTSZ0", true, false, true},
                                   {0, "BOOTRST", false, true, true}}));
    EXPECT_EQ(fuses[2].Key, "extended");
    EXPECT_EQ(fuses[2].Bits, (Bits{{2, "BODLEVEL2", true, false, false},
                                   {1, "BODLEVEL1", false, true, true},
                                   {0, "BODLEVEL0", true, false, false}}));

    // The ATmega8 has no extended fuse: a byte written there is told, without names. Without
    // a part every byte is told by its place alone.
    const std::vector<TFuseReading> atmega8 =
        ReadFuses({{0, 0xE4}, {1, 0xD9}, {2, 0xFF}, {3, 0x00}}, &Part("ATmega8"));
    ASSERT_EQ(atmega8.size(), 4u);
    EXPECT_EQ(atmega8[1].Factory, 0xD9);
    EXPECT_EQ(atmega8[2].Key, "extended");
    EXPECT_FALSE(atmega8[2].Factory.has_value());
    EXPECT_TRUE(atmega8[2].Bits.empty());
    EXPECT_EQ(atmega8[3].Key, "fuse3");
    EXPECT_TRUE(ReadFuses({{1, 0xD9}}, nullptr)[0].Bits.empty());
    EXPECT_EQ(ReadFuses({{1, 0xD9}}, nullptr)[0].Key, "high");
}

TEST(ChipReadings, LockBits) {
    const std::optional<TFuseReading> lock = ReadLock({{0, 0xEF}}, &Part("ATmega328p"));
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(lock->Key, "lock");
    EXPECT_EQ(lock->Factory, 0xFF);
    EXPECT_EQ(lock->Bits, (Bits{{5, "BOOTLOCK12", true, false, false},
                                {4, "BOOTLOCK11", false, true, true},
                                {3, "BOOTLOCK02", true, false, false},
                                {2, "BOOTLOCK01", true, false, false},
                                {1, "LOCKBIT2", true, false, false},
                                {0, "LOCKBIT1", true, false, false}}));
    EXPECT_FALSE(ReadLock({}, &Part("ATmega328p")).has_value());
}

// .signature holds the three bytes from the last; the parts of a signature, and the line the
// status panel shows when it is not the chosen part's.
TEST(ChipReadings, Signatures) {
    EXPECT_EQ(SignatureOf({{0, 0x0F}, {1, 0x95}, {2, 0x1E}}), 0x1E950F);
    EXPECT_FALSE(SignatureOf({{0, 0x0F}, {1, 0x95}}).has_value());
    EXPECT_EQ(SignatureText(0x1E950F), "1E950F");
    EXPECT_EQ(PartsWithSignature(0x1E950F, ControllerList()),
              std::vector<std::string>{"ATmega328p"});
    // One signature, four parts: the ATmega165 and the ATmega169 and its P and PA revisions.
    EXPECT_EQ(PartsWithSignature(0x1E9405, ControllerList()),
              (std::vector<std::string>{"ATmega165", "ATmega169p", "ATmega169", "ATmega169pa"}));
    const TChipByteMap uno = {{0, 0x0F}, {1, 0x95}, {2, 0x1E}};
    EXPECT_EQ(SignatureMismatchText(uno, &Part("ATmega8"), ControllerList()),
              "Signatur 1E950F gehört zu ATmega328p, nicht zu ATmega8");
    EXPECT_EQ(SignatureMismatchText(uno, &Part("ATmega328p"), ControllerList()), "");
    EXPECT_EQ(SignatureMismatchText(uno, nullptr, ControllerList()), "");
    EXPECT_EQ(SignatureMismatchText({{0, 0x05}, {1, 0x94}, {2, 0x1E}}, &Part("ATmega8"),
                                    ControllerList()),
              "Signatur 1E9405 gehört zu ATmega165, ATmega169p, ATmega169 und ATmega169pa, nicht "
              "zu ATmega8");
    EXPECT_EQ(SignatureMismatchText({{0, 0x99}, {1, 0x99}, {2, 0x1E}}, &Part("ATmega8"),
                                    ControllerList()),
              "Signatur 1E9999 gehört zu keinem bekannten Controller, nicht zu ATmega8");
}

// The part a file names: the ELF file's device note, else a signature of one part alone.
TEST(ChipReadings, PartOfAFile) {
    const auto part = [](const std::string& file) {
        THexContainer store;
        const TImageFile image = LoadImageFile(store, std::string(PAGORA_EXAMPLES) + "/" + file);
        const TMikrocontroller* found = PartOfFile(image, ControllerList());
        return found != nullptr ? found->ControllerName() : std::string("none");
    };
    EXPECT_EQ(part("fuses-atmega328p.hex"), "ATmega328p"); // by its signature
    EXPECT_EQ(part("fuses-attiny85.elf"), "ATtiny85");     // by its note
    EXPECT_EQ(part("fuses-atmega8.hex"), "ATmega8");       // ATmega8 and ATmega8a: one description
    EXPECT_EQ(part("blink-atmega8.elf"), "ATmega8");
    EXPECT_EQ(part("blink-atmega8.hex"), "none"); // a flash image names nothing

    const auto bySignature = [](std::uint8_t middle, std::uint8_t last) {
        TImageFile file;
        file.Read.Chip.Signature = {{0, last}, {1, middle}, {2, 0x1E}};
        const TMikrocontroller* found = PartOfFile(file, ControllerList());
        return found != nullptr ? found->ControllerName() : std::string("none");
    };
    // Four parts of other memories or names: none is chosen.
    EXPECT_EQ(bySignature(0x94, 0x05), "none"); // ATmega165, ATmega169, 169p, 169pa
    // A part and its revision A, of the same memories: the first of them.
    EXPECT_EQ(bySignature(0x93, 0x0C), "ATtiny84");  // and the ATtiny84a
    EXPECT_EQ(bySignature(0x94, 0x06), "ATmega168"); // and the ATmega168a
    EXPECT_EQ(bySignature(0x94, 0x22), "ATtiny1614");
    EXPECT_EQ(bySignature(0x97, 0x08), "AVR128DA48");
}

// A part programmed over UPDI: its fuse registers by name, each bit a value (neither
// programmed nor not) against the factory's; its lock a byte, or on an AVR Dx part a key of four
// bytes, against the value that leaves it unlocked.
TEST(ChipReadings, FuseRegistersOfTheNewerParts) {
    const std::vector<TFuseReading> fuses =
        ReadFuses({{0, 0x00}, {2, 0x01}, {5, 0xF7}, {8, 0x02}, {3, 0xFF}}, &Part("ATtiny1614"));
    ASSERT_EQ(fuses.size(), 5u);
    EXPECT_EQ(fuses[0].Key, "wdtcfg");
    EXPECT_FALSE(fuses[0].ActiveLow);
    EXPECT_EQ(fuses[1].Key, "osccfg");
    EXPECT_EQ(fuses[1].Factory, 0x7Eu);
    EXPECT_EQ(fuses[1].Bits, (Bits{{7, "OSCLOCK", false, false, false},
                                   {1, "FREQSEL1", false, false, true},
                                   {0, "FREQSEL0", true, false, true}}));
    EXPECT_EQ(fuses[2].Key, "fuse3"); // reserved: no register, no names
    EXPECT_TRUE(fuses[2].Bits.empty());
    EXPECT_EQ(fuses[3].Key, "syscfg0");
    EXPECT_EQ(fuses[3].Bits.back(), (TFuseReading::Bit{0, "EESAVE", true, false, true}));
    EXPECT_EQ(fuses[4].Key, "bootend"); // a number of blocks: no bits
    EXPECT_EQ(fuses[4].Value, 2u);
    EXPECT_TRUE(fuses[4].Bits.empty());

    const std::optional<TFuseReading> lock = ReadLock({{0, 0xC5}}, &Part("ATmega4809"));
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(lock->Bytes, 1);
    EXPECT_EQ(lock->Factory, 0xC5u);
    EXPECT_TRUE(lock->Bits.empty());
    const std::optional<TFuseReading> key =
        ReadLock({{0, 0x5C}, {1, 0xC5}, {2, 0xC5}, {3, 0x5C}}, &Part("AVR128DA48"));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->Bytes, 4);
    EXPECT_EQ(key->Value, 0x5CC5C55Cu);
    EXPECT_EQ(key->Factory, 0x5CC5C55Cu);
}

TEST(ChipReadings, NamesInAnyLetterCase) {
    EXPECT_EQ(ControllerList().FindByNameIgnoringCase("ATMEGA328P")->ControllerName(),
              "ATmega328p");
    EXPECT_EQ(ControllerList().FindByNameIgnoringCase("atmega8")->ControllerName(), "ATmega8");
    EXPECT_EQ(ControllerList().FindByNameIgnoringCase("atmega8a")->ControllerName(), "ATmega8a");
    EXPECT_EQ(ControllerList().FindByNameIgnoringCase(""), nullptr);
    EXPECT_EQ(ControllerList().FindByNameIgnoringCase("ATmega9"), nullptr);
}

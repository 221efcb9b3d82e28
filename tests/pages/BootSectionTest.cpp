// Where a part's boot section lies, as its fuses set it or a user chooses it, the room it
// leaves the application, and a boot loader's image laid over the application's.
#include "pages/BootSection.h"

#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"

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

struct FuseCase {
    const char* part;
    TChipByteMap fuses;
    std::uint32_t start;
    std::uint32_t bytes;
    std::optional<bool> reset;
    std::uint32_t roomStart;
    std::uint32_t roomBytes;
};

class BootFromFuses : public testing::TestWithParam<FuseCase> {};

} // namespace

TEST_P(BootFromFuses, StartSizeResetAndRoom) {
    const FuseCase& c = GetParam();
    const std::optional<TBootSection> section = BootSectionFromFuses(c.fuses, Part(c.part));
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(section->Start, c.start);
    EXPECT_EQ(section->Bytes, c.bytes);
    EXPECT_EQ(section->Reset, c.reset);
    EXPECT_EQ(section->RoomStart, c.roomStart);
    EXPECT_EQ(section->RoomBytes, c.roomBytes);
    EXPECT_EQ(section->From, TBootSection::Source::Fuses);
}

// BOOTSZ1:0 in every setting (11 the smallest section), BOOTRST programmed (0) or not; the
// newer parts' BOOTEND and BOOTSIZE in blocks at the flash's bottom.
INSTANTIATE_TEST_SUITE_P(
    Parts, BootFromFuses,
    testing::Values(
        // The Arduino Uno: high fuse DE, the 512 bytes of its boot loader, reset into them.
        FuseCase{"ATmega328p", {{1, 0xDE}}, 0x7E00, 512, true, 0, 32256},
        FuseCase{"ATmega328p", {{1, 0xDC}}, 0x7C00, 1024, true, 0, 31744},
        FuseCase{"ATmega328p", {{1, 0xDA}}, 0x7800, 2048, true, 0, 30720},
        FuseCase{"ATmega328p", {{0, 0xFF}, {1, 0xD9}, {2, 0xFD}}, 0x7000, 4096, false, 0, 28672},
        // The Arduino Mega 2560: high fuse D8, 8 KiB.
        FuseCase{"ATmega2560", {{1, 0xD8}}, 0x3E000, 8192, true, 0, 253952},
        FuseCase{"ATmega2560", {{1, 0xDE}}, 0x3FC00, 1024, true, 0, 261120},
        // The ATmega8: 256 bytes for 11, 2 KiB for 00.
        FuseCase{"ATmega8", {{1, 0xDF}}, 0x1F00, 256, false, 0, 7936},
        FuseCase{"ATmega8", {{1, 0xC8}}, 0x1800, 2048, true, 0, 6144},
        FuseCase{"ATmega1284p", {{1, 0xDE}}, 0x1FC00, 1024, true, 0, 130048},
        FuseCase{"ATmega1284p", {{1, 0xD8}}, 0x1E000, 8192, true, 0, 122880},
        // The ATmega168 keeps BOOTSZ and BOOTRST in its extended fuse.
        FuseCase{"ATmega168", {{2, 0xF8}}, 0x3800, 2048, true, 0, 14336},
        // An ATmega4809 with BOOTEND 2: two blocks of 256 bytes at the bottom.
        FuseCase{"ATmega4809", {{8, 0x02}}, 0, 512, true, 512, 48640},
        // An AVR128DA48 with BOOTSIZE 4: four blocks of 512 bytes.
        FuseCase{"AVR128DA48", {{8, 0x04}}, 0, 2048, true, 2048, 129024}));

TEST(BootSection, NoneWhereNothingSetsOne) {
    // The fuse that holds BOOTSZ not written; a part without a boot section; BOOTEND 0, the
    // whole flash one section.
    EXPECT_FALSE(BootSectionFromFuses({{0, 0xFF}, {2, 0xFD}}, Part("ATmega328p")).has_value());
    EXPECT_FALSE(BootSectionFromFuses({{1, 0xDE}}, Part("ATtiny85")).has_value());
    EXPECT_FALSE(BootSectionFromFuses({{8, 0x00}}, Part("ATmega4809")).has_value());
    EXPECT_FALSE(BootSectionFromFuses({}, Part("AVR128DA48")).has_value());
}

TEST(BootSection, SizesAUserMayChoose) {
    EXPECT_EQ(BootSizesOf(Part("ATmega328p")), (std::vector<std::uint32_t>{512, 1024, 2048, 4096}));
    EXPECT_TRUE(BootSizesOf(Part("ATtiny85")).empty());
    EXPECT_EQ(BootSizesOf(Part("ATmega4809")),
              (std::vector<std::uint32_t>{256, 512, 1024, 2048, 4096, 8192, 16384}));
    EXPECT_EQ(BootSizeText(512, Part("ATmega328p")), "512 Bytes (256 Worte)");
    EXPECT_EQ(BootSizeText(512, Part("ATmega4809")), "512 Bytes (2 Blöcke)");
    EXPECT_EQ(BootSizeText(256, Part("ATmega4809")), "256 Bytes (1 Block)");

    const std::optional<TBootSection> chosen = BootSectionOfSize(1024, Part("ATmega328p"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Start, 0x7C00u);
    EXPECT_EQ(chosen->From, TBootSection::Source::Option);
    EXPECT_FALSE(chosen->Reset.has_value());
    EXPECT_FALSE(BootSectionOfSize(300, Part("ATmega328p")).has_value());
    EXPECT_EQ(BootSectionOfSize(768, Part("ATmega4809"))->RoomStart, 768u); // three blocks
    EXPECT_FALSE(BootSectionOfSize(100, Part("ATmega4809")).has_value());
    EXPECT_FALSE(BootSectionOfSize(512, Part("ATtiny85")).has_value());
}

namespace {

THexContainer Store(const char* text) {
    THexContainer store;
    store.LoadFromHexText(text);
    return store;
}

} // namespace

// The boot loader's bytes replace the application's; where both hold data they collide, the
// first colliding address named; an erased byte of either never collides.
TEST(BootSection, BootLoaderLaidOverTheApplication) {
    // The application: 4 bytes at 0x7DFE, the last two in the boot section from 0x7E00.
    const THexContainer application = Store(":047DFE000102030477\n:00000001FF\n");
    // The boot loader: 0x7E00 FF (erased), 0x7E01 AA, 0x7E02 BB.
    const THexContainer loader = Store(":037E0000FFAABB1B\n:00000001FF\n");
    const TBootLoaderOverlay overlay = LayBootLoaderOver(application, loader);
    EXPECT_EQ(overlay.LoaderBytes, (std::vector<TByteRange>{{0x7E01, 0x7E02}}));
    EXPECT_EQ(overlay.Collisions, (std::vector<TByteRange>{{0x7E01, 0x7E01}}));
    EXPECT_EQ(overlay.LoaderByteCount, 2u);
    EXPECT_EQ(overlay.CollisionCount, 1u);
    EXPECT_TRUE(overlay.IsCollision(0x7E01));
    EXPECT_FALSE(overlay.IsCollision(0x7E00));
    EXPECT_TRUE(overlay.IsLoaderByte(0x7E02));
    EXPECT_EQ(ByteTextAt(overlay.Store, 0x7DFE), "01");
    EXPECT_EQ(ByteTextAt(overlay.Store, 0x7E00), "03"); // the application's, under an erased byte
    EXPECT_EQ(ByteTextAt(overlay.Store, 0x7E01), "AA");
    EXPECT_EQ(ByteTextAt(overlay.Store, 0x7E02), "BB");
    EXPECT_EQ(DataBytesIn(application, 0x7E00, 0x8000), 2u);

    // A boot loader past the application's end makes the store longer.
    const TBootLoaderOverlay past =
        LayBootLoaderOver(Store(":0100000011EE\n:00000001FF\n"), loader);
    EXPECT_TRUE(past.Collisions.empty());
    EXPECT_EQ(ByteTextAt(past.Store, 0x7E02), "BB");
    EXPECT_EQ(ByteTextAt(past.Store, 0), "11");
}

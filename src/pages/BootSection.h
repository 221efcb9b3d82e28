#pragma once

#include "image/ChipMemories.h"
#include "image/ImageBytes.h"
#include "image/THexContainer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagora {

class TMikrocontroller;

// Where a part's boot section lies and how much room it leaves the application. A classic part
// keeps it at the top of the flash, in the size its BOOTSZ1:0 fuse bits select, and starts
// there after a reset when BOOTRST is programmed; the tinyAVR, megaAVR 0 and AVR Dx/Ex parts
// keep it at the bottom, BOOTEND (BOOTSIZE) blocks long, and always start in it. Shared by the
// window's page map and status panel and by pagora-info.
struct TBootSection {
    // Where the size came from: the file's fuses, or the user's choice.
    enum class Source : std::uint8_t { Fuses, Option };

    std::uint32_t Start = 0; // its first address
    std::uint32_t Bytes = 0;
    Source From = Source::Fuses;
    // Whether a reset starts the part in the boot section; nothing where no fuse says.
    std::optional<bool> Reset;
    // The application's room: the rest of the flash, below (classic) or above (newer parts).
    std::uint32_t RoomStart = 0;
    std::uint32_t RoomBytes = 0;

    bool Contains(std::uint64_t address) const {
        return address >= Start && address - Start < Bytes;
    }
    friend bool operator==(const TBootSection&, const TBootSection&) = default;
};

// The sizes in bytes a user may choose for the part's boot section: a classic part's four
// (BOOTSZ 11, 10, 01, 00), a newer part's 1, 2, 4 ... blocks up to half its flash; none for a
// part without a boot section.
std::vector<std::uint32_t> BootSizesOf(const TMikrocontroller& part);

// The boot section the file's fuses set: a classic part's BOOTSZ1:0 and BOOTRST, a newer
// part's BOOTEND or BOOTSIZE (0: the whole flash is one section, and no boot section stands
// apart). Nothing when the file does not write the fuse that holds them, or the part has no
// boot section.
std::optional<TBootSection> BootSectionFromFuses(const TChipByteMap& fuses,
                                                 const TMikrocontroller& part);

// A boot section of the size a user chose (one of BootSizesOf, or any whole number of blocks
// of a newer part): where the part keeps it. Nothing for a size the part cannot have.
std::optional<TBootSection> BootSectionOfSize(std::uint32_t bytes, const TMikrocontroller& part);

// The size's text as the window offers it: "512 Bytes (256 Worte)" for a classic part's
// sizes (their fuse counts words), "512 Bytes (2 Blöcke)" for a newer part's.
std::string BootSizeText(std::uint32_t bytes, const TMikrocontroller& part);

// A boot loader's image laid over the application's: the bytes the boot loader holds (any byte
// that is not FF, as the usage counts see data) replace the application's, and an address
// where both hold data collides.
struct TBootLoaderOverlay {
    THexContainer Store;                 // the application with the boot loader laid over it
    std::vector<TByteRange> LoaderBytes; // where the boot loader holds data
    std::vector<TByteRange> Collisions;  // where both hold data
    std::uint64_t LoaderByteCount = 0;
    std::uint64_t CollisionCount = 0;
    // Whether an address holds a byte of the boot loader, or a collision.
    bool IsLoaderByte(std::uint32_t address) const;
    bool IsCollision(std::uint32_t address) const;
};
TBootLoaderOverlay LayBootLoaderOver(const THexContainer& application, const THexContainer& loader);

// The bytes from first to end (not included) that hold data in the store: not FF.
std::uint64_t DataBytesIn(const THexContainer& store, std::uint64_t first, std::uint64_t end);

} // namespace pagora

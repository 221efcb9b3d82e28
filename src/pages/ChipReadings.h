#pragma once

#include "image/ChipMemories.h"
#include "image/ImageFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagora {

class TMikrocontroller;
class TMikrocontrollerList;

// A fuse register or the lock as a file writes it, read with the description of the part it
// is for: the name of each bit, its value, whether the file programs it (on the classic parts a
// programmed bit reads 0), and whether it differs from the part as it leaves the factory. Shared
// by the window's fuse list and pagora-info.
struct TFuseReading {
    // "low", "high", "extended" for the classic parts' fuse bytes (and "fuse3" ... for bytes
    // past them, or of a file without its part); the newer parts' registers by their names in
    // small letters ("wdtcfg", "syscfg0", ...); "lock" for the lock.
    std::string Key;
    std::uint32_t Offset = 0; // within the fuses, or the lock
    // The value, of one byte, or of the four bytes of an AVR Dx or Ex part's lock key (the
    // first byte the least significant).
    std::uint32_t Value = 0;
    std::uint8_t Bytes = 1;
    // The part's factory value, where the part has the register.
    std::optional<std::uint32_t> Factory;
    // On the classic parts a bit is programmed when it reads 0; the newer parts' bits are
    // values, neither programmed nor not.
    bool ActiveLow = true;
    struct Bit {
        int Number = 0;
        std::string Name;
        bool Value = false;
        bool Programmed = false; // of a classic part: the bit reads 0
        bool Differs = false;    // from the factory value
        friend bool operator==(const Bit&, const Bit&) = default;
    };
    // The bits the part names, bit 7 first; none without a part or for a register it lacks.
    std::vector<Bit> Bits;
};

// The fuse bytes the file writes, in the order of their places, named as the part names its
// registers; without a part, by the classic names of their places alone.
std::vector<TFuseReading> ReadFuses(const TChipByteMap& fuses, const TMikrocontroller* part);
// The lock: its first byte, or on an AVR Dx or Ex part the four bytes of its key (those the file
// writes), against the value it leaves the factory with; nothing when the file writes none.
std::optional<TFuseReading> ReadLock(const TChipByteMap& lock, const TMikrocontroller* part);

// The signature a file writes: avr-libc's .signature holds the three bytes from the last, so
// that the first signature byte lies at the highest address. Nothing unless all three are there.
std::optional<std::int32_t> SignatureOf(const TChipByteMap& signature);
// Its bytes as six upper-case hexadecimal digits: "1E950F".
std::string SignatureText(std::int32_t signature);
// The names of the parts with that signature, in the catalogue's order.
std::vector<std::string> PartsWithSignature(std::int32_t signature,
                                            const TMikrocontrollerList& catalogue);

// The part a file names: an ELF file by the device note avr-gcc's start files write; else a
// signature that belongs to one part alone (names that share one description, and a part and
// its revision A, count as that part, and the first of them is taken). nullptr when the file
// names none, or several.
const TMikrocontroller* PartOfFile(const TImageFile& file, const TMikrocontrollerList& catalogue);

// The status panel's line for a signature that is not the chosen part's: "Signatur 1E950F
// gehört zu ATmega328p, nicht zu ATmega8"; several parts joined by "und", none "zu keinem
// bekannten Controller". Empty when it is the part's, or without a signature or a part.
std::string SignatureMismatchText(const TChipByteMap& signature, const TMikrocontroller* part,
                                  const TMikrocontrollerList& catalogue);

} // namespace pagora

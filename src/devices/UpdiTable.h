#pragma once

#include "devices/DeviceTable.h"
#include "devices/TMicroTyp.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace pagora {

// The parts programmed over UPDI (tinyAVR 0/1/2-series, megaAVR 0-series, AVR DA, DB, DD and
// EA), one row a part. What a series shares (its fuse registers, its lock, the block its boot
// section is measured in) is the series' pattern; the rows give each part's memories. The rows
// live in UpdiTable.cpp, with the sources of their figures.

// A fuse register: its offset among the fuses (the ELF file's .fuse section, at 0x820000 + the
// offset), its name, its factory value and the names of its bits, bit 0 first; a field of
// several bits is named bit by bit (PERIOD0 ... PERIOD3), as the classic parts' CKSEL0 ...
// CKSEL3 are. A register that holds a number (APPEND, BOOTEND, CODESIZE, BOOTSIZE) has no bit
// names.
struct TUpdiFuse {
    std::uint8_t Offset;
    std::string_view Name;
    std::uint8_t DefaultValue;
    TBitNamePattern BitNames;
};

struct TUpdiSeries {
    TSeries Series;
    TMicroTyp McType;
    std::span<const TUpdiFuse> Fuses;
    // The lock: one byte (LOCKBIT) or a four-byte key (LOCK.KEY, its first byte the least
    // significant), and the value that leaves the part unlocked.
    std::uint8_t LockBytes;
    std::uint32_t LockUnlocked;
    // The boot and application sections are whole blocks of this many bytes.
    std::int32_t BootBlock;
};

struct TUpdiRow {
    std::string_view Name;
    const TUpdiSeries* Series;
    std::int32_t McID; // the three signature bytes, the first most significant
    std::int32_t FlashBytes;
    std::int32_t FlashPageSize;
    std::int32_t EEPROMBytes;
    std::int32_t EEPROMPageSize;
    std::int32_t SRAMStart;
    std::int32_t SRAMSize;
    std::int32_t UserRowBytes;
};

// All rows, in table order.
std::span<const TUpdiRow> UpdiTableRows();

// The row of this exact name, or nullptr.
const TUpdiRow* FindUpdiRow(std::string_view name);

} // namespace pagora

#pragma once

#include <cstdint>
#include <map>

namespace pagora {

// Where the chip's memories besides the flash lie in the one address space of avr-gcc's
// sections and of the records avr-objcopy writes from them (and avrdude's multi-memory files):
// the EEPROM at 0x810000, the fuses at 0x820000 (low, high, extended at +0, +1, +2; on the
// newer parts one byte per fuse register), the lock byte at 0x830000, the signature at 0x840000
// and the user row (user signatures) at 0x850000, each 64 KiB at most.
inline constexpr std::uint32_t kEepromOffset = 0x810000;
inline constexpr std::uint32_t kFuseOffset = 0x820000;
inline constexpr std::uint32_t kLockOffset = 0x830000;
inline constexpr std::uint32_t kSignatureOffset = 0x840000;
inline constexpr std::uint32_t kUserRowOffset = 0x850000;
inline constexpr std::uint32_t kChipMemoriesEnd = 0x860000;

// Whether an address lies in one of those memories.
constexpr bool InChipMemories(std::uint64_t address) {
    return address >= kEepromOffset && address < kChipMemoriesEnd;
}

// The bytes a file holds of one of the chip's small memories: each byte's place in it and its
// value. A byte the file does not write is not there.
using TChipByteMap = std::map<std::uint32_t, std::uint8_t>;

// What a file holds of the fuses, the lock byte, the signature and the user row.
struct TChipBytes {
    TChipByteMap Fuses;
    TChipByteMap Lock;
    TChipByteMap Signature;
    TChipByteMap UserRow;
    bool Empty() const {
        return Fuses.empty() && Lock.empty() && Signature.empty() && UserRow.empty();
    }
    friend bool operator==(const TChipBytes&, const TChipBytes&) = default;
};

} // namespace pagora

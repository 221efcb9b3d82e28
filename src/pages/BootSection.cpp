#include "BootSection.h"

#include "devices/TMikrocontroller.h"

#include <algorithm>

namespace pagora {

namespace {

std::uint32_t FlashBytes(const TMikrocontroller& part) {
    return static_cast<std::uint32_t>(part.FlashSize()) + 1;
}

// Where the part names a fuse bit: its register's offset and the bit; nothing when it has none.
struct BitPlace {
    std::uint32_t Offset;
    int Bit;
};
std::optional<BitPlace> PlaceOf(const TMikrocontroller& part, const std::string& name) {
    for (const TFuseRegister& fuse : part.FuseRegisters()) {
        const auto& names = fuse.Byte.BitNames;
        if (const auto found = std::find(names.begin(), names.end(), name); found != names.end()) {
            return BitPlace{fuse.Offset, static_cast<int>(found - names.begin())};
        }
    }
    return std::nullopt;
}

std::optional<bool> BitOf(const TChipByteMap& fuses, const BitPlace& place) {
    const auto byte = fuses.find(place.Offset);
    if (byte == fuses.end()) {
        return std::nullopt;
    }
    return ((byte->second >> place.Bit) & 1) != 0;
}

const TFuseRegister* RegisterNamed(const TMikrocontroller& part, std::string_view name) {
    const auto& fuses = part.FuseRegisters();
    const auto found = std::find_if(fuses.begin(), fuses.end(),
                                    [name](const TFuseRegister& r) { return r.Name == name; });
    return found != fuses.end() ? &*found : nullptr;
}

// The section of that size where the part keeps it: at the flash's top on a classic part, at
// its bottom on a newer one.
TBootSection Section(std::uint32_t bytes, const TMikrocontroller& part, TBootSection::Source source,
                     std::optional<bool> reset) {
    const std::uint32_t flash = FlashBytes(part);
    TBootSection section;
    section.Bytes = bytes;
    section.From = source;
    section.Reset = reset;
    if (part.UPDI()) {
        section.Start = 0;
        section.RoomStart = bytes;
    } else {
        section.Start = flash - bytes;
        section.RoomStart = 0;
    }
    section.RoomBytes = flash - bytes;
    return section;
}

} // namespace

std::vector<std::uint32_t> BootSizesOf(const TMikrocontroller& part) {
    std::vector<std::uint32_t> sizes;
    for (const std::int32_t size : part.BootSectionSizes()) {
        sizes.push_back(static_cast<std::uint32_t>(size));
    }
    if (part.BootBlockBytes() > 0) {
        for (auto size = static_cast<std::uint32_t>(part.BootBlockBytes());
             size <= FlashBytes(part) / 2; size *= 2) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

std::optional<TBootSection> BootSectionFromFuses(const TChipByteMap& fuses,
                                                 const TMikrocontroller& part) {
    if (part.UPDI()) {
        const TFuseRegister* end = RegisterNamed(part, "BOOTEND");
        if (end == nullptr) {
            end = RegisterNamed(part, "BOOTSIZE");
        }
        const auto value = end != nullptr ? fuses.find(end->Offset) : fuses.end();
        if (value == fuses.end() || value->second == 0 || part.BootBlockBytes() <= 0) {
            return std::nullopt;
        }
        const std::uint32_t bytes = std::min<std::uint32_t>(
            value->second * static_cast<std::uint32_t>(part.BootBlockBytes()), FlashBytes(part));
        return Section(bytes, part, TBootSection::Source::Fuses, true);
    }
    const std::vector<std::int32_t> sizes = part.BootSectionSizes();
    const std::optional<BitPlace> high = PlaceOf(part, "BOOTSZ1");
    const std::optional<BitPlace> low = PlaceOf(part, "BOOTSZ0");
    if (sizes.size() != 4 || !high || !low) {
        return std::nullopt;
    }
    const std::optional<bool> one = BitOf(fuses, *high);
    const std::optional<bool> zero = BitOf(fuses, *low);
    if (!one || !zero) {
        return std::nullopt;
    }
    // 11 selects the smallest section, 00 the largest.
    const int index = 3 - ((*one ? 2 : 0) + (*zero ? 1 : 0));
    std::optional<bool> reset;
    if (const std::optional<BitPlace> rst = PlaceOf(part, "BOOTRST")) {
        if (const std::optional<bool> bit = BitOf(fuses, *rst)) {
            reset = !*bit; // programmed: 0
        }
    }
    return Section(static_cast<std::uint32_t>(sizes[static_cast<std::size_t>(index)]), part,
                   TBootSection::Source::Fuses, reset);
}

std::optional<TBootSection> BootSectionOfSize(std::uint32_t bytes, const TMikrocontroller& part) {
    if (bytes == 0) {
        return std::nullopt;
    }
    if (part.UPDI()) {
        const auto block = static_cast<std::uint32_t>(part.BootBlockBytes());
        if (block == 0 || bytes % block != 0 || bytes >= FlashBytes(part)) {
            return std::nullopt;
        }
        return Section(bytes, part, TBootSection::Source::Option, std::nullopt);
    }
    const std::vector<std::int32_t> sizes = part.BootSectionSizes();
    if (std::find(sizes.begin(), sizes.end(), static_cast<std::int32_t>(bytes)) == sizes.end()) {
        return std::nullopt;
    }
    return Section(bytes, part, TBootSection::Source::Option, std::nullopt);
}

std::string BootSizeText(std::uint32_t bytes, const TMikrocontroller& part) {
    if (part.UPDI() && part.BootBlockBytes() > 0) {
        const std::uint32_t blocks = bytes / static_cast<std::uint32_t>(part.BootBlockBytes());
        return std::to_string(bytes) + " Bytes (" + std::to_string(blocks) +
               (blocks == 1 ? " Block)" : " Blöcke)");
    }
    return std::to_string(bytes) + " Bytes (" + std::to_string(bytes / 2) + " Worte)";
}

namespace {

// Appends an address to ranges kept in address order, joining it to the last range it adjoins.
void AddAddress(std::vector<TByteRange>& ranges, std::uint32_t address) {
    if (!ranges.empty() && ranges.back().Last + 1 == address) {
        ranges.back().Last = address;
    } else {
        ranges.push_back({address, address});
    }
}

bool InRanges(const std::vector<TByteRange>& ranges, std::uint32_t address) {
    const auto after = std::upper_bound(
        ranges.begin(), ranges.end(), address,
        [](std::uint32_t value, const TByteRange& range) { return value < range.First; });
    return after != ranges.begin() && std::prev(after)->Last >= address;
}

} // namespace

bool TBootLoaderOverlay::IsLoaderByte(std::uint32_t address) const {
    return InRanges(LoaderBytes, address);
}

bool TBootLoaderOverlay::IsCollision(std::uint32_t address) const {
    return InRanges(Collisions, address);
}

TBootLoaderOverlay LayBootLoaderOver(const THexContainer& application,
                                     const THexContainer& loader) {
    TBootLoaderOverlay overlay;
    overlay.Store = application;
    if (loader.Count() > overlay.Store.Count()) {
        overlay.Store.FitToSize(static_cast<std::int32_t>(loader.Count() * 16 - 1));
    }
    for (std::size_t row = 0; row < loader.Count(); ++row) {
        const THexLine& line = loader[row];
        if (!line.Used()) {
            continue;
        }
        const std::uint32_t base = loader.AddressValue(row);
        for (int b = 1; b <= line.CountValue(); ++b) {
            const std::string_view text = line.GetByteText(b);
            if (text == "FF") {
                continue; // erased: the boot loader writes nothing there
            }
            const std::uint32_t address = base + static_cast<std::uint32_t>(b - 1);
            AddAddress(overlay.LoaderBytes, address);
            ++overlay.LoaderByteCount;
            if (ByteTextAt(application, address) != "FF") {
                AddAddress(overlay.Collisions, address);
                ++overlay.CollisionCount;
            }
            THexLine& into = overlay.Store[overlay.Store.FindLineIndex(address)];
            const int at = static_cast<int>(address % 16);
            const int held = into.CountValue();
            into.WriteData(2 * at, text);
            into.SetCount(std::max(held, at + 1));
            into.SetUsed(true);
        }
    }
    return overlay;
}

std::uint64_t DataBytesIn(const THexContainer& store, std::uint64_t first, std::uint64_t end) {
    std::uint64_t count = 0;
    for (std::uint64_t address = first; address < end; ++address) {
        count += ByteTextAt(store, address) != "FF" ? 1 : 0;
    }
    return count;
}

} // namespace pagora

#include "ChipReadings.h"

#include "devices/TMikrocontroller.h"
#include "devices/TMikrocontrollerList.h"

#include <array>
#include <cctype>

namespace pagora {

namespace {

// The classic parts' fuse bytes, by their places in the fuses.
constexpr std::array<const char*, 3> kClassicKeys = {"low", "high", "extended"};

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TFuseReading Reading(std::string key, std::uint32_t offset, std::uint32_t value, std::uint8_t bytes,
                     std::optional<std::uint32_t> factory, const std::array<std::string, 8>* names,
                     bool activeLow) {
    TFuseReading reading{std::move(key), offset, value, bytes, factory, activeLow, {}};
    if (names == nullptr) {
        return reading;
    }
    for (int bit = 7; bit >= 0; --bit) {
        const std::string& name = (*names)[static_cast<std::size_t>(bit)];
        if (name.empty()) {
            continue;
        }
        const bool set = ((value >> bit) & 1) != 0;
        const bool differs = factory && set != (((*factory >> bit) & 1) != 0);
        reading.Bits.push_back({bit, name, set, activeLow && !set, differs});
    }
    return reading;
}

} // namespace

std::vector<TFuseReading> ReadFuses(const TChipByteMap& fuses, const TMikrocontroller* part) {
    std::vector<TFuseReading> readings;
    const bool activeLow = part == nullptr || !part->UPDI();
    for (const auto& [offset, value] : fuses) {
        const TFuseRegister* fuse = part != nullptr ? part->FuseRegisterAt(offset) : nullptr;
        if (fuse != nullptr) {
            readings.push_back(Reading(Lower(fuse->Name), offset, value, 1, fuse->Byte.DefaultValue,
                                       &fuse->Byte.BitNames, activeLow));
        } else {
            std::string key = offset < kClassicKeys.size() && (part == nullptr || activeLow)
                                  ? std::string(kClassicKeys[offset])
                                  : "fuse" + std::to_string(offset);
            readings.push_back(
                Reading(std::move(key), offset, value, 1, std::nullopt, nullptr, activeLow));
        }
    }
    return readings;
}

std::optional<TFuseReading> ReadLock(const TChipByteMap& lock, const TMikrocontroller* part) {
    const auto first = lock.find(0);
    if (first == lock.end()) {
        return std::nullopt;
    }
    // A classic part's lock bits all leave the factory unprogrammed: the byte reads FF (the
    // catalogue keeps no factory value for it). A newer part's lock is a byte, or a key of four,
    // with one value that leaves it unlocked.
    const std::uint8_t bytes = part != nullptr ? part->LockBytes() : 1;
    std::uint32_t value = 0;
    for (std::uint32_t at = 0; at < bytes; ++at) {
        const auto byte = lock.find(at);
        value |= std::uint32_t{byte != lock.end() ? byte->second : std::uint8_t{0xFF}} << (8 * at);
    }
    const bool activeLow = part == nullptr || !part->UPDI();
    return Reading("lock", 0, value, bytes, part != nullptr ? part->LockFactory() : 0xFF,
                   part != nullptr && activeLow ? &part->LockBits().BitNames : nullptr, activeLow);
}

std::optional<std::int32_t> SignatureOf(const TChipByteMap& signature) {
    std::int32_t value = 0;
    for (std::uint32_t at = 3; at-- > 0;) {
        const auto byte = signature.find(at);
        if (byte == signature.end()) {
            return std::nullopt;
        }
        value = (value << 8) | byte->second;
    }
    return value;
}

std::string SignatureText(std::int32_t signature) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(6, '0');
    for (int i = 5; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[signature & 0xF];
        signature >>= 4;
    }
    return text;
}

std::vector<std::string> PartsWithSignature(std::int32_t signature,
                                            const TMikrocontrollerList& catalogue) {
    std::vector<std::string> names;
    for (const TMikrocontroller* part : catalogue.WithSignature(signature)) {
        names.push_back(part->ControllerName());
    }
    return names;
}

const TMikrocontroller* PartOfFile(const TImageFile& file, const TMikrocontrollerList& catalogue) {
    if (file.Elf && !file.Elf->DeviceName().empty()) {
        if (const TMikrocontroller* part =
                catalogue.FindByNameIgnoringCase(file.Elf->DeviceName())) {
            return part;
        }
    }
    const std::optional<std::int32_t> signature = SignatureOf(file.Read.Chip.Signature);
    if (!signature) {
        return nullptr;
    }
    const std::vector<const TMikrocontroller*> parts = catalogue.WithSignature(*signature);
    if (parts.empty()) {
        return nullptr;
    }
    // Names that share one description, and a part and its revision A, are one part.
    for (const TMikrocontroller* other : parts) {
        if (!other->RevisionOf(*parts.front())) {
            return nullptr;
        }
    }
    return parts.front();
}

std::string SignatureMismatchText(const TChipByteMap& signature, const TMikrocontroller* part,
                                  const TMikrocontrollerList& catalogue) {
    const std::optional<std::int32_t> value = SignatureOf(signature);
    if (!value || part == nullptr || part->McID() == *value) {
        return {};
    }
    const std::vector<std::string> parts = PartsWithSignature(*value, catalogue);
    std::string owners;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        owners += (i == 0 ? "" : i + 1 == parts.size() ? " und " : ", ") + parts[i];
    }
    return "Signatur " + SignatureText(*value) + " gehört zu " +
           (parts.empty() ? std::string("keinem bekannten Controller") : owners) + ", nicht zu " +
           part->ControllerName();
}

} // namespace pagora

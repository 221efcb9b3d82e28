#include "ChipReadings.h"

#include "devices/TMikrocontroller.h"
#include "devices/TMikrocontrollerList.h"

#include <array>

namespace pagora {

namespace {

// The classic parts' fuse bytes, by their places in the fuses.
constexpr std::array<const char*, 3> kClassicKeys = {"low", "high", "extended"};

const TFuseByte* ClassicFuse(const TMikrocontroller& part, std::uint32_t offset) {
    switch (offset) {
    case 0:
        return &part.LowFuse();
    case 1:
        return &part.HighFuse();
    case 2:
        return &part.ExtendedFuse();
    default:
        return nullptr;
    }
}

TFuseReading Reading(std::string key, std::uint32_t offset, std::uint8_t value,
                     std::optional<std::uint8_t> factory, const std::array<std::string, 8>* names) {
    TFuseReading reading{std::move(key), offset, value, factory, {}};
    if (names == nullptr) {
        return reading;
    }
    for (int bit = 7; bit >= 0; --bit) {
        const std::string& name = (*names)[static_cast<std::size_t>(bit)];
        if (name.empty()) {
            continue;
        }
        const bool programmed = ((value >> bit) & 1) == 0;
        const bool factoryProgrammed = factory && ((*factory >> bit) & 1) == 0;
        reading.Bits.push_back({bit, name, programmed, factory && programmed != factoryProgrammed});
    }
    return reading;
}

} // namespace

std::vector<TFuseReading> ReadFuses(const TChipByteMap& fuses, const TMikrocontroller* part) {
    std::vector<TFuseReading> readings;
    for (const auto& [offset, value] : fuses) {
        std::string key = offset < kClassicKeys.size() ? std::string(kClassicKeys[offset])
                                                       : "fuse" + std::to_string(offset);
        const TFuseByte* fuse = part != nullptr ? ClassicFuse(*part, offset) : nullptr;
        if (fuse != nullptr && fuse->Present) {
            readings.push_back(
                Reading(std::move(key), offset, value, fuse->DefaultValue, &fuse->BitNames));
        } else {
            readings.push_back(Reading(std::move(key), offset, value, std::nullopt, nullptr));
        }
    }
    return readings;
}

std::optional<TFuseReading> ReadLock(const TChipByteMap& lock, const TMikrocontroller* part) {
    const auto first = lock.find(0);
    if (first == lock.end()) {
        return std::nullopt;
    }
    // Every lock bit leaves the factory unprogrammed: the byte reads FF (the catalogue keeps no
    // factory value for it).
    return Reading("lock", 0, first->second, std::uint8_t{0xFF},
                   part != nullptr ? &part->LockBits().BitNames : nullptr);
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
    // Names that share one description (a part and its newer revision) are one part.
    for (const TMikrocontroller* other : parts) {
        if (!other->SameDescriptionAs(*parts.front())) {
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

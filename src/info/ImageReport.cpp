#include "ImageReport.h"

#include "devices/TMikrocontroller.h"
#include "pages/Usage.h"

#include <utility>

namespace pagora::info {

ImageReport::ImageReport(const std::string& fileName, const TMikrocontroller* controller,
                         Memory memory) {
    layout_.SetController(controller);
    layout_.Open(fileName, memory);
    if (controller != nullptr) {
        const UsedShares shares = UsedSharesOf(layout_.Pages(), layout_.HighestAddress());
        pagesUsed_ = shares.pages;
        bytesUsed_ = shares.bytes;
    }
}

std::optional<std::uint64_t> ImageReport::RamUsed() const {
    const std::optional<std::uint32_t> used = layout_.RamUsed();
    return used ? std::optional<std::uint64_t>(*used) : std::nullopt;
}

std::optional<double> ImageReport::RamPercent() const {
    if (!layout_.RamUsed() || Controller() == nullptr) {
        return std::nullopt;
    }
    return RamShare(*layout_.RamUsed(), Controller()->SRAMSize());
}

const char* MemoryName(Memory memory) {
    return memory == Memory::Eeprom ? "EEPROM" : "flash";
}

TImageFingerprint ImageReport::Fingerprint() const {
    const std::uint64_t lines = Store().Count() * std::uint64_t{16};
    return FingerprintOf(Store(), Controller() != nullptr && Fits()
                                      ? static_cast<std::uint64_t>(MemoryBytes())
                                      : lines);
}

ImageDiff CompareImages(const ImageReport& before, const ImageReport& after) {
    return {DifferingPages(before.Pages(), after.Pages()),
            TImageChanges(before.Store(), after.Store()), before.UsedBytes(), after.UsedBytes()};
}

} // namespace pagora::info

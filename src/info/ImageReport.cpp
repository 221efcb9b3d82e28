#include "ImageReport.h"

#include "image/Errors.h"
#include "pages/MemoryLayout.h"
#include "pages/Usage.h"

#include <utility>

namespace pagora::info {

ImageReport::ImageReport(std::string fileName, const TMikrocontroller* controller, Memory memory)
    : fileName_(std::move(fileName)), controller_(controller), memory_(memory) {
    const ImageKind kind = memory == Memory::Eeprom ? ImageKind::Eeprom : ImageKind::Flash;
    file_ = LoadImageFile(store_, fileName_, kind);
    lines_ = store_.Count();
    if (controller_ != nullptr) {
        LayOntoController();
    }
}

const TPageSymbols& ImageReport::PageSymbols() const {
    if (!pageSymbols_) {
        const ImageKind kind = memory_ == Memory::Eeprom ? ImageKind::Eeprom : ImageKind::Flash;
        pageSymbols_.emplace(file_.Symbols(kind), controller_ != nullptr ? PageSize() : 0,
                             pages_.Count());
    }
    return *pageSymbols_;
}

std::optional<std::uint64_t> ImageReport::RamUsed() const {
    return file_.Elf ? std::optional<std::uint64_t>(file_.Elf->RamUsed()) : std::nullopt;
}

std::optional<double> ImageReport::RamPercent() const {
    if (!file_.Elf || controller_ == nullptr) {
        return std::nullopt;
    }
    return RamShare(file_.Elf->RamUsed(), controller_->SRAMSize());
}

std::int32_t HighestAddressOf(const TMikrocontroller& controller, Memory memory) {
    return memory == Memory::Eeprom ? controller.EEPROMSize() : controller.FlashSize();
}

std::int32_t PageSizeOf(const TMikrocontroller& controller, Memory memory) {
    return memory == Memory::Eeprom ? controller.EEPROMPageSize() : controller.FlashPageSize();
}

const char* MemoryName(Memory memory) {
    return memory == Memory::Eeprom ? "EEPROM" : "flash";
}

std::int32_t ImageReport::HighestAddress() const {
    return controller_ == nullptr ? 0 : HighestAddressOf(*controller_, memory_);
}

std::int32_t ImageReport::PageSize() const {
    return controller_ == nullptr ? 0 : PageSizeOf(*controller_, memory_);
}

std::int64_t ImageReport::MemoryBytes() const {
    return controller_ == nullptr ? 0 : static_cast<std::int64_t>(HighestAddress()) + 1;
}

TImageFingerprint ImageReport::Fingerprint() const {
    const std::uint64_t lines = store_.Count() * std::uint64_t{16};
    return FingerprintOf(store_, controller_ != nullptr && fits_
                                     ? static_cast<std::uint64_t>(MemoryBytes())
                                     : lines);
}

void ImageReport::LayOntoController() {
    fits_ = LayOntoMemory(store_, pages_, HighestAddress(), PageSize());
    const UsedShares shares = UsedSharesOf(pages_, HighestAddress());
    pagesUsed_ = shares.pages;
    bytesUsed_ = shares.bytes;
}

ImageDiff CompareImages(const ImageReport& before, const ImageReport& after) {
    return {DifferingPages(before.Pages(), after.Pages()),
            TImageChanges(before.Store(), after.Store()), before.UsedBytes(), after.UsedBytes()};
}

} // namespace pagora::info

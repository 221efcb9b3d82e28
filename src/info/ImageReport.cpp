#include "ImageReport.h"

#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"
#include "pages/ChipReadings.h"
#include "pages/Usage.h"

#include <algorithm>
#include <utility>

namespace pagora::info {

ImageReport::ImageReport(const std::string& fileName, const TMikrocontroller* controller,
                         Memory memory, std::optional<ImageFormat> format) {
    // Read first, then laid onto the controller: the image is laid out once.
    layout_.Open(fileName, memory, std::nullopt, format);
    layout_.SetController(controller);
    source_ = controller != nullptr ? Source::Option : Source::None;
    CountShares();
}

void ImageReport::ChooseController(const TMikrocontroller* controller) {
    layout_.SetController(controller);
    source_ = controller != nullptr ? Source::File : Source::None;
    CountShares();
}

void ImageReport::LayBootLoader(const THexContainer& loader) {
    layout_.LayBootLoader(loader);
    CountShares();
}

void ImageReport::CountShares() {
    pagesUsed_ = bytesUsed_ = 0.0;
    if (layout_.Controller() != nullptr) {
        const UsedShares shares = UsedSharesOf(layout_.Pages(), layout_.HighestAddress());
        pagesUsed_ = shares.pages;
        bytesUsed_ = shares.bytes;
    }
}

std::uint32_t ImageReport::EepromBytes() const {
    const TImageFile& file = layout_.File();
    if (file.HasEeprom) {
        return file.Read.EepromBytes;
    }
    // A file of a single image read as the EEPROM: the bytes its lines hold.
    if (layout_.Image() != Memory::Eeprom) {
        return 0;
    }
    std::uint32_t bytes = 0;
    for (std::size_t line = 0; line < layout_.Lines(); ++line) {
        bytes += static_cast<std::uint32_t>(
            std::min(layout_.Store()[line].CountValue(), THexLine::kBytesPerLine));
    }
    return bytes;
}

const TMikrocontroller* ImageReport::PartOfFile() const {
    return pagora::PartOfFile(layout_.File(), ControllerList());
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

#pragma once

#include "devices/TMikrocontroller.h"
#include "image/ImageBytes.h"
#include "image/ImageFile.h"
#include "image/THexContainer.h"
#include "pages/MemoryChecks.h"
#include "pages/PageSymbols.h"
#include "pages/TPageList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagora::info {

// The memory of a controller that an image is laid onto.
enum class Memory : std::uint8_t { Flash, Eeprom };

// The highest address and the page size of a controller's memory, as the device table gives
// them.
std::int32_t HighestAddressOf(const TMikrocontroller& controller, Memory memory);
std::int32_t PageSizeOf(const TMikrocontroller& controller, Memory memory);
// "flash" or "EEPROM", for messages.
const char* MemoryName(Memory memory);

// One image read as the viewer reads it and, with a controller, laid onto that controller's
// pages as the viewer lays it: what the grid, the page map and the usage bars would show. The
// pages are those of the controller's flash, or of its EEPROM, which is laid out the same way.
// An ELF file gives its flash image, or with the EEPROM its EEPROM image, and tells its
// sections, symbols and RAM besides.
class ImageReport {
public:
    // Reads the file; with a controller, fits the store to the memory and fills its pages.
    // The reader's errors (EConvertError, EListError, EFileError, EElfError) pass to the
    // caller.
    ImageReport(std::string fileName, const TMikrocontroller* controller,
                Memory memory = Memory::Flash);

    const std::string& FileName() const { return fileName_; }
    // Lines of the image as read, before fitting to a controller.
    std::size_t Lines() const { return lines_; }
    // The controller the image was laid onto, or nullptr.
    const TMikrocontroller* Controller() const { return controller_; }
    Memory LaidOnto() const { return memory_; }
    // The memory's highest address and page size as the device table gives them; 0 without a
    // controller.
    std::int32_t HighestAddress() const;
    std::int32_t PageSize() const;
    // The memory's size in bytes, one more than its highest address; 0 without a controller.
    std::int64_t MemoryBytes() const;
    // False when the pages could not take every byte; true without a controller.
    bool Fits() const { return fits_; }
    // The shares of the two usage bars, in percent; 0 without a controller.
    double PagesUsed() const { return pagesUsed_; }
    double BytesUsed() const { return bytesUsed_; }

    // The records whose checksum is wrong, in the order of the file.
    const std::vector<TChecksumError>& ChecksumErrors() const { return file_.Read.ChecksumErrors; }
    // The ELF file, when the file was one; nullptr for a HEX file.
    const TElfFile* Elf() const { return file_.Elf ? &*file_.Elf : nullptr; }
    // The symbols with bytes in the image, largest first, and which pages they have bytes in
    // (with a controller); none for a HEX file. Read from the ELF file when first asked for.
    const TPageSymbols& PageSymbols() const;
    // The RAM an ELF file's program takes (.data, .bss and .noinit); nothing for a HEX file.
    std::optional<std::uint64_t> RamUsed() const;
    // Its share of the controller's SRAM; nothing without a controller or without SRAM.
    std::optional<double> RamPercent() const;
    // The bytes of the image that are not blank, as the usage bars count them.
    std::uint64_t UsedBytes() const { return pagora::UsedBytes(store_); }
    // The fingerprint of the memory as the image fills it, every byte of it; without a
    // controller, or when the image runs past the memory, of the image up to its last line.
    TImageFingerprint Fingerprint() const;

    // The store after fitting (the grid's rows) and the pages (the page map's squares).
    const THexContainer& Store() const { return store_; }
    const TPageList& Pages() const { return pages_; }

private:
    void LayOntoController();

    std::string fileName_;
    const TMikrocontroller* controller_;
    Memory memory_;
    THexContainer store_;
    TImageFile file_;
    TPageList pages_;
    mutable std::optional<TPageSymbols> pageSymbols_;
    std::size_t lines_ = 0;
    bool fits_ = true;
    double pagesUsed_ = 0.0;
    double bytesUsed_ = 0.0;
};

// What --diff tells of two images laid onto the same memory: the pages to write again, the
// bytes that differ (over the whole images, also past the memory), and the bytes each uses.
struct ImageDiff {
    std::vector<PageDifference> Pages;
    TImageChanges Bytes;
    std::uint64_t UsedBefore = 0;
    std::uint64_t UsedAfter = 0;
};
ImageDiff CompareImages(const ImageReport& before, const ImageReport& after);

} // namespace pagora::info

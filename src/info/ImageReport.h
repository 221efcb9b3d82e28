#pragma once

#include "devices/TMikrocontroller.h"
#include "image/ImageBytes.h"
#include "image/ImageFile.h"
#include "image/THexContainer.h"
#include "pages/ImageLayout.h"
#include "pages/MemoryChecks.h"
#include "pages/PageSymbols.h"
#include "pages/TPageList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagora::info {

// "flash" or "EEPROM", for messages.
const char* MemoryName(Memory memory);

// One image read as the viewer reads it and, with a controller, laid onto that controller's
// memory (its flash, or its EEPROM) as the viewer lays it (TImageLayout): what the grid, the
// page map and the usage bars would show, with the shares of the bars and the image's
// fingerprint. An ELF file gives its image of that memory, and tells its sections, symbols and
// RAM besides.
class ImageReport {
public:
    // Reads the file, in the format given or the one its content and name tell; with a
    // controller, fits the store to the memory and fills its pages. The reader's errors
    // (EConvertError, EListError, ERecordError, EFileError, EFormatError, EElfError) pass to the
    // caller.
    ImageReport(const std::string& fileName, const TMikrocontroller* controller,
                Memory memory = Memory::Flash, std::optional<ImageFormat> format = std::nullopt);
    // Lays the image onto the controller the file names, when none was given.
    void ChooseController(const TMikrocontroller* controller);
    // Lays a boot loader's image over this one: from now on the store, the pages and the
    // shares are both images'.
    void LayBootLoader(const THexContainer& loader);
    const std::optional<TBootLoaderOverlay>& BootLoader() const { return layout_.BootLoader(); }
    // Where the controller came from: the command line, or the file; nothing without one.
    enum class Source : std::uint8_t { None, Option, File };
    Source ControllerSource() const { return source_; }

    const std::string& FileName() const { return layout_.FileName(); }
    // The format the file was read in.
    ImageFormat Format() const { return layout_.File().Format; }
    // Lines of the image as read, before fitting to a controller.
    std::size_t Lines() const { return layout_.Lines(); }
    // The controller the image was laid onto, or nullptr.
    const TMikrocontroller* Controller() const { return layout_.Controller(); }
    Memory LaidOnto() const { return layout_.LaidOnto(); }
    // The memory's highest address and page size as the device table gives them; 0 without a
    // controller.
    std::int32_t HighestAddress() const { return layout_.HighestAddress(); }
    std::int32_t PageSize() const { return layout_.PageSize(); }
    // The memory's size in bytes, one more than its highest address; 0 without a controller.
    std::int64_t MemoryBytes() const { return layout_.MemoryBytes(); }
    // False when the pages could not take every byte; true without a controller.
    bool Fits() const { return layout_.Fits(); }
    // The shares of the two usage bars, in percent; 0 without a controller.
    double PagesUsed() const { return pagesUsed_; }
    double BytesUsed() const { return bytesUsed_; }

    // The records whose checksum is wrong, in the order of the file.
    const std::vector<TChecksumError>& ChecksumErrors() const { return layout_.ChecksumErrors(); }
    // The ELF file, when the file was one; nullptr for a HEX file.
    const TElfFile* Elf() const { return layout_.Elf(); }
    // The symbols with bytes in the image, largest first, and which pages they have bytes in
    // (with a controller); none for a HEX file. Read from the ELF file when first asked for.
    const TPageSymbols& PageSymbols() const { return layout_.PageSymbols(); }
    // The RAM an ELF file's program takes (.data, .bss and .noinit); nothing for a HEX file.
    std::optional<std::uint64_t> RamUsed() const;
    // Its share of the controller's SRAM; nothing without a controller or without SRAM.
    std::optional<double> RamPercent() const;
    // The bytes of the image that are not blank, as the usage bars count them.
    std::uint64_t UsedBytes() const { return pagora::UsedBytes(layout_.Store()); }
    // The fingerprint of the memory as the image fills it, every byte of it; without a
    // controller, or when the image runs past the memory, of the image up to its last line.
    TImageFingerprint Fingerprint() const;

    // What the file holds of the chip's other memories: its fuses, lock byte, signature and user
    // row, and how many EEPROM bytes its records write (an EEPROM image read as such: its
    // bytes).
    const TChipBytes& Chip() const { return layout_.File().Read.Chip; }
    std::uint32_t EepromBytes() const;
    // The part the file names (ELF device note, or a signature of one part), or nullptr.
    const TMikrocontroller* PartOfFile() const;

    // The store after fitting (the grid's rows) and the pages (the page map's squares).
    const THexContainer& Store() const { return layout_.Store(); }
    const TPageList& Pages() const { return layout_.Pages(); }

private:
    void CountShares();

    TImageLayout layout_;
    Source source_ = Source::None;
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

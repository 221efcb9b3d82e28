#pragma once

#include "BootSection.h"
#include "PageSymbols.h"
#include "TPageList.h"
#include "image/ImageFile.h"
#include "image/THexContainer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagora {

class TMikrocontroller;

// The highest address and the page size of a controller's memory, as its description gives
// them.
std::int32_t HighestAddressOf(const TMikrocontroller& controller, Memory memory);
std::int32_t PageSizeOf(const TMikrocontroller& controller, Memory memory);

// An image file opened and laid onto a controller's memory: what the window shows and what
// pagora-info reports, built the one way both use. The file's image of one memory is read into
// a line store (an ELF file holds one of each, an Intel HEX or S-record file of the whole chip
// too; a raw binary or a text of one memory one image, read either way);
// with a controller, the store is stretched or shrunk to the memory it is laid onto (its lines
// of data are kept) and laid onto that memory's pages. What the file brings besides is kept:
// the records with a wrong checksum, and of an ELF file its sections, symbols and RAM. A step
// that fails changes nothing.
class TImageLayout {
public:
    // Reads the file's image of `image`, to be laid onto the memory `laidOnto` (by default the
    // same), onto the chosen controller; in the format given, or the one its content and name
    // tell (ImageFormatOf). The readers' errors (EConvertError, EListError, ERecordError,
    // EFileError, EFormatError, EElfError) pass to the caller, and the layout stays as it was.
    THexReadResult Open(const std::string& fileName, Memory image,
                        std::optional<Memory> laidOnto = std::nullopt,
                        std::optional<ImageFormat> format = std::nullopt);
    // Chooses the controller (nullptr: none) and lays the image onto its memory; without a
    // controller there are no pages.
    void SetController(const TMikrocontroller* controller);
    // Lays a boot loader's image over the file's (LayBootLoaderOver), in place of one laid
    // before: from now on the store is both, laid out anew, and the overlay tells whose bytes
    // are whose. ClearBootLoader takes it off again.
    void LayBootLoader(const THexContainer& loader);
    void ClearBootLoader();
    const std::optional<TBootLoaderOverlay>& BootLoader() const { return bootLoader_; }
    // The file's image alone, without a boot loader laid over it.
    const THexContainer& ApplicationStore() const { return bootLoader_ ? application_ : store_; }

    // The file opened last; empty before the first.
    const std::string& FileName() const { return fileName_; }
    // Which image of the file was read, and which memory of the controller it is laid onto.
    Memory Image() const { return image_; }
    Memory LaidOnto() const { return laidOnto_; }
    // The line store: the image as read, stretched or shrunk to the memory once a controller is
    // chosen.
    const THexContainer& Store() const { return store_; }
    // Lines of the image as read, before it was fitted to a controller.
    std::size_t Lines() const { return lines_; }
    // What the file brings besides its image.
    const TImageFile& File() const { return file_; }
    const TElfFile* Elf() const { return file_.Elf ? &*file_.Elf : nullptr; }
    const std::vector<TChecksumError>& ChecksumErrors() const { return file_.Read.ChecksumErrors; }
    // The RAM an ELF file's program takes (.data, .bss and .noinit); nothing for a HEX file.
    std::optional<std::uint32_t> RamUsed() const;

    // The chosen controller, or nullptr.
    const TMikrocontroller* Controller() const { return controller_; }
    // The memory's pages with the image laid onto them; none without a controller.
    const TPageList& Pages() const { return pages_; }
    // False when the image is longer than the memory: the pages then hold what fitted. True
    // without a controller.
    bool Fits() const { return fits_; }
    // The memory's highest address and page size; 0 without a controller.
    std::int32_t HighestAddress() const;
    std::int32_t PageSize() const;
    // The memory's size in bytes, one more than its highest address; 0 without a controller.
    std::int64_t MemoryBytes() const;

    // The functions and objects with bytes in the image, largest first; none for a HEX file.
    // Read from the ELF file when first asked for (EElfError for a broken symbol table).
    const std::vector<TImageSymbol>& Symbols() const;
    // What the symbol list shows: those symbols, then (of a flash image) the objects in RAM
    // without bytes in it, largest first.
    const std::vector<TImageSymbol>& ListedSymbols() const;
    // Those symbols on the memory's pages (none without a controller), made when first asked for.
    const TPageSymbols& PageSymbols() const;

private:
    void LayOut();

    std::string fileName_;
    Memory image_ = Memory::Flash;
    Memory laidOnto_ = Memory::Flash;
    THexContainer store_;
    std::size_t lines_ = 0;
    TImageFile file_;
    const TMikrocontroller* controller_ = nullptr;
    TPageList pages_;
    bool fits_ = true;
    mutable std::optional<std::vector<TImageSymbol>> symbols_;
    mutable std::optional<TPageSymbols> pageSymbols_;
    mutable std::optional<std::vector<TImageSymbol>> listed_;
    std::optional<TBootLoaderOverlay> bootLoader_;
    THexContainer application_; // the store before the boot loader was laid over it
};

} // namespace pagora

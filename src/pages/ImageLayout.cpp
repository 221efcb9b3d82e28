#include "ImageLayout.h"

#include "MemoryLayout.h"
#include "devices/TMikrocontroller.h"

#include <algorithm>
#include <utility>

namespace pagora {

std::int32_t HighestAddressOf(const TMikrocontroller& controller, Memory memory) {
    return memory == Memory::Eeprom ? controller.EEPROMSize() : controller.FlashSize();
}

std::int32_t PageSizeOf(const TMikrocontroller& controller, Memory memory) {
    return memory == Memory::Eeprom ? controller.EEPROMPageSize() : controller.FlashPageSize();
}

THexReadResult TImageLayout::Open(const std::string& fileName, Memory image,
                                  std::optional<Memory> laidOnto,
                                  std::optional<ImageFormat> format) {
    THexContainer store;
    TImageFile file = LoadImageFile(store, fileName, image, format);
    // Read whole: only now does anything change.
    fileName_ = fileName;
    image_ = image;
    laidOnto_ = laidOnto.value_or(image);
    swap(store_, store);
    lines_ = store_.Count();
    file_ = std::move(file);
    symbols_.reset();
    listed_.reset();
    bootLoader_.reset();
    application_ = THexContainer();
    LayOut();
    return file_.Read;
}

void TImageLayout::SetController(const TMikrocontroller* controller) {
    controller_ = controller;
    LayOut();
}

void TImageLayout::LayBootLoader(const THexContainer& loader) {
    if (!bootLoader_) {
        application_ = store_;
    }
    TBootLoaderOverlay overlay = LayBootLoaderOver(application_, loader);
    swap(store_, overlay.Store);
    overlay.Store = THexContainer(); // the store holds both now
    bootLoader_ = std::move(overlay);
    LayOut();
}

void TImageLayout::ClearBootLoader() {
    if (bootLoader_) {
        swap(store_, application_);
        application_ = THexContainer();
        bootLoader_.reset();
        LayOut();
    }
}

void TImageLayout::LayOut() {
    pageSymbols_.reset();
    if (controller_ == nullptr) {
        pages_ = TPageList();
        fits_ = true;
        return;
    }
    fits_ = LayOntoMemory(store_, pages_, HighestAddress(), PageSize());
}

std::optional<std::uint32_t> TImageLayout::RamUsed() const {
    return file_.Elf ? std::optional(file_.Elf->RamUsed()) : std::nullopt;
}

std::int32_t TImageLayout::HighestAddress() const {
    return controller_ == nullptr ? 0 : HighestAddressOf(*controller_, laidOnto_);
}

std::int32_t TImageLayout::PageSize() const {
    return controller_ == nullptr ? 0 : PageSizeOf(*controller_, laidOnto_);
}

std::int64_t TImageLayout::MemoryBytes() const {
    return controller_ == nullptr ? 0 : static_cast<std::int64_t>(HighestAddress()) + 1;
}

const std::vector<TImageSymbol>& TImageLayout::Symbols() const {
    if (!symbols_) {
        symbols_ = file_.Symbols(image_);
    }
    return *symbols_;
}

const std::vector<TImageSymbol>& TImageLayout::ListedSymbols() const {
    if (!listed_) {
        listed_ = Symbols();
        if (image_ == Memory::Flash) {
            std::vector<TImageSymbol> ram = file_.RamObjects();
            std::stable_sort(
                ram.begin(), ram.end(),
                [](const TImageSymbol& a, const TImageSymbol& b) { return a.Size > b.Size; });
            listed_->insert(listed_->end(), ram.begin(), ram.end());
        }
    }
    return *listed_;
}

const TPageSymbols& TImageLayout::PageSymbols() const {
    if (!pageSymbols_) {
        pageSymbols_.emplace(Symbols(), controller_ != nullptr ? PageSize() : 0, pages_.Count());
    }
    return *pageSymbols_;
}

} // namespace pagora

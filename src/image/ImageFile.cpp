// Opening an image file of either format: ELF by its magic number, Intel HEX otherwise.
#include "ImageFile.h"

#include "Demangle.h"
#include "ReadFile.h"

#include <algorithm>
#include <map>

namespace pagora {

namespace {

// Where avr-gcc places the data space in an ELF file's addresses.
constexpr std::uint32_t kDataSpace = 0x800000;

// A symbol as the image lists it: its name as the source writes it, the raw one beside where
// they differ, and where it lies in RAM when it is RAM's.
TImageSymbol Listed(const TElfSymbol& symbol, std::uint32_t address) {
    TImageSymbol listed{Demangle(symbol.Name), address, symbol.Size, symbol.Section,
                        symbol.Function,       {},      {}};
    if (listed.Name != symbol.Name) {
        listed.Mangled = symbol.Name;
    }
    if (symbol.Section == ".data" || symbol.Section == ".bss" || symbol.Section == ".noinit") {
        if (symbol.Address >= kDataSpace) {
            listed.RamAddress = symbol.Address - kDataSpace;
        }
    }
    return listed;
}

} // namespace

std::vector<TImageSymbol> TImageFile::Symbols(Memory kind) const {
    std::vector<TImageSymbol> symbols;
    if (!Elf) {
        return symbols;
    }
    // The sections whose bytes make the image, by name.
    std::map<std::string, bool, std::less<>> inImage;
    for (const TElfSection& section : Elf->Sections()) {
        const bool taken = kind == Memory::Flash ? TElfFile::InFlashImage(section)
                                                 : TElfFile::InEepromImage(section);
        inImage[section.Name] = inImage[section.Name] || taken;
    }
    const std::uint32_t base = kind == Memory::Flash ? 0 : Elf->EepromBase();
    for (const TElfSymbol& symbol : Elf->Symbols()) {
        const auto found = inImage.find(symbol.Section);
        if (found != inImage.end() && found->second) {
            symbols.push_back(Listed(symbol, symbol.LoadAddress - base));
        }
    }
    return symbols;
}

std::vector<TImageSymbol> TImageFile::RamObjects() const {
    std::vector<TImageSymbol> objects;
    if (!Elf) {
        return objects;
    }
    for (const TElfSymbol& symbol : Elf->Symbols()) {
        if (symbol.Section == ".bss" || symbol.Section == ".noinit") {
            TImageSymbol object = Listed(symbol, symbol.Address - kDataSpace);
            object.InImage = false;
            objects.push_back(std::move(object));
        }
    }
    return objects;
}

namespace {

// The image of the memory asked for, in the store: the flash image as read; for the EEPROM,
// what the text holds at 0x810000 and on, or where it holds nothing there (an .eep file from
// address 0) its one image.
void TakeMemory(THexContainer& store, TImageFile& image, Memory kind) {
    image.HasFlash = store.Count() > 0;
    image.HasEeprom = image.Read.Eeprom.has_value();
    if (kind == Memory::Eeprom && image.Read.Eeprom) {
        swap(store, *image.Read.Eeprom);
        image.Read.Eeprom.reset();
    }
}

} // namespace

TImageFile LoadImageBytes(THexContainer& store, std::string_view bytes, Memory kind) {
    TImageFile image;
    THexContainer read;
    if (!TElfFile::HasElfMagic(bytes)) {
        image.Read = read.LoadFromHexText(bytes);
    } else {
        image.Elf.emplace(bytes);
        image.Read = read.LoadFromHexText(image.Elf->ImageHexText());
    }
    TakeMemory(read, image, kind);
    swap(store, read);
    return image;
}

TImageFile LoadImageFile(THexContainer& store, const std::string& fileName, Memory kind) {
    const TReadFile file(fileName);
    constexpr std::size_t kMagic = 4;
    std::string start;
    char buffer[kMagic];
    while (start.size() < kMagic) {
        const std::size_t n = file.Read(buffer, kMagic - start.size());
        if (n == 0) {
            break;
        }
        start.append(buffer, n);
    }
    if (TElfFile::HasElfMagic(start)) {
        std::string bytes = start;
        std::string block(std::size_t{64} * 1024, '\0');
        for (std::size_t n; (n = file.Read(block.data(), block.size())) > 0;) {
            if (bytes.size() + n > kMostElfFileBytes) {
                throw EElfError("ELF-Datei ist zu groß für eine Datei von avr-gcc");
            }
            bytes.append(block.data(), n);
        }
        return LoadImageBytes(store, bytes, kind);
    }
    // A HEX file is read a block at a time as ever, its first characters handed over first.
    std::size_t given = 0;
    TImageFile image;
    THexContainer read;
    image.Read = read.LoadFromHexPieces([&](char* to, std::size_t size) {
        if (given < start.size()) {
            const std::size_t n = std::min(size, start.size() - given);
            start.copy(to, n, given);
            given += n;
            return n;
        }
        return file.Read(to, size);
    });
    TakeMemory(read, image, kind);
    swap(store, read);
    return image;
}

} // namespace pagora

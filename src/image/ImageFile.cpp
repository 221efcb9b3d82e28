// Opening an image file of any format: ELF by its magic number, S-records and Intel HEX by their
// first record, a raw binary by its name or as asked.
#include "ImageFile.h"

#include "Demangle.h"
#include "HexReader.h"
#include "HexToInt.h"
#include "ReadFile.h"

#include <algorithm>
#include <cctype>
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

// The first line of a text that is not empty (after a byte-order mark), up to its line break or
// the end of the text.
std::string_view FirstLine(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    const std::size_t first = text.find_first_not_of("\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(first);
    return text.substr(0, text.find_first_of("\r\n"));
}

bool AllHexDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

// Whether a file's name ends in ".bin", in any letter case.
bool NamedBin(std::string_view fileName) {
    constexpr std::string_view kBin = ".bin";
    return fileName.size() >= kBin.size() &&
           std::equal(kBin.begin(), kBin.end(), fileName.end() - kBin.size(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

HexFormat HexFormatOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::SRecord:
        return HexFormat::SRecord;
    case ImageFormat::Binary:
        return HexFormat::Binary;
    default:
        return HexFormat::IntelHex;
    }
}

} // namespace

ImageFormat ImageFormatOf(std::string_view start, std::string_view fileName) {
    if (TElfFile::HasElfMagic(start)) {
        return ImageFormat::Elf;
    }
    const std::string_view line = FirstLine(start);
    const bool bin = NamedBin(fileName);
    if (line.size() >= 2 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9' &&
        (!bin || AllHexDigits(line.substr(2)))) {
        return ImageFormat::SRecord;
    }
    if (line.starts_with(':') && (!bin || AllHexDigits(line.substr(1)))) {
        return ImageFormat::IntelHex;
    }
    return bin ? ImageFormat::Binary : ImageFormat::IntelHex;
}

TImageFile LoadImageBytes(THexContainer& store, std::string_view bytes, Memory kind,
                          std::optional<ImageFormat> format) {
    TImageFile image;
    image.Format = format.value_or(ImageFormatOf(bytes.substr(0, kFormatStartBytes), {}));
    THexContainer read;
    if (image.Format != ImageFormat::Elf) {
        image.Read = read.LoadFromHexText(bytes, ReadPath::Fast, HexFormatOf(image.Format));
    } else {
        image.Elf.emplace(bytes);
        image.Read = read.LoadFromHexText(image.Elf->ImageHexText());
    }
    TakeMemory(read, image, kind);
    swap(store, read);
    return image;
}

TImageFile LoadImageFile(THexContainer& store, const std::string& fileName, Memory kind,
                         std::optional<ImageFormat> format) {
    const TReadFile file(fileName);
    // The first bytes tell the format.
    std::string start(kFormatStartBytes, '\0');
    std::size_t got = 0;
    for (std::size_t n;
         got < start.size() && (n = file.Read(&start[got], start.size() - got)) > 0;) {
        got += n;
    }
    start.resize(got);
    const ImageFormat chosen = format.value_or(ImageFormatOf(start, fileName));
    if (chosen == ImageFormat::Elf) {
        std::string bytes = start;
        std::string block(std::size_t{64} * 1024, '\0');
        for (std::size_t n; (n = file.Read(block.data(), block.size())) > 0;) {
            if (bytes.size() + n > kMostElfFileBytes) {
                throw EElfError("ELF-Datei ist zu groß für eine Datei von avr-gcc");
            }
            bytes.append(block.data(), n);
        }
        return LoadImageBytes(store, bytes, kind, chosen);
    }
    // Any other file is read a block at a time as ever, its first bytes handed over first.
    std::size_t given = 0;
    TImageFile image;
    image.Format = chosen;
    THexContainer read;
    image.Read = read.LoadFromHexPieces(
        [&](char* to, std::size_t size) {
            if (given < start.size()) {
                const std::size_t n = std::min(size, start.size() - given);
                start.copy(to, n, given);
                given += n;
                return n;
            }
            return file.Read(to, size);
        },
        THexContainer::kPieceSize, ReadPath::Fast, HexFormatOf(chosen));
    TakeMemory(read, image, kind);
    swap(store, read);
    return image;
}

} // namespace pagora

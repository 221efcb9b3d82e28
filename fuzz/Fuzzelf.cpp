// Any bytes read as an ELF file: the reader either reads them or refuses them with its own
// message, and the images it makes of a file it reads are texts the HEX reader takes or
// refuses with one of its own errors; the text made of an ELF file is always read. The symbols of
// each image lie on pages in shares no larger than a page, the largest first.
#include "image/ElfFile.h"
#include "image/Errors.h"
#include "image/ImageFile.h"
#include "image/THexContainer.h"
#include "pages/PageSymbols.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace pagora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // Both images as the viewer opens them, and their symbols on pages of a size taken
        // from the input.
        for (const Memory kind : {Memory::Flash, Memory::Eeprom}) {
            THexContainer store;
            try {
                const TImageFile image = LoadImageBytes(store, bytes, kind);
                const std::int32_t pageSize = size > 0 ? 1 << (data[size - 1] % 9) : 64;
                const TPageSymbols pages(image.Symbols(kind), pageSize, 1024);
                for (std::size_t page = 0; page < 1024; ++page) {
                    const std::vector<TPageSymbols::Share>& largest = pages.Largest(page);
                    if (largest.size() > TPageSymbols::kLargest ||
                        pages.Count(page) < largest.size()) {
                        std::abort();
                    }
                    for (std::size_t i = 0; i < largest.size(); ++i) {
                        if (largest[i].Bytes == 0 ||
                            largest[i].Bytes > static_cast<std::uint32_t>(pageSize) ||
                            (i > 0 && largest[i].Bytes > largest[i - 1].Bytes)) {
                            std::abort();
                        }
                    }
                }
            } catch (const ELineError&) {
                if (TElfFile::HasElfMagic(bytes)) {
                    std::abort(); // the text made of an ELF file is always read
                }
            } catch (const EFormatError&) {
                if (TElfFile::HasElfMagic(bytes)) {
                    std::abort(); // and always holds records
                }
            }
        }
        const TElfFile file(bytes);
        for (const TElfSymbol& symbol : file.Symbols()) {
            if (symbol.Size == 0) {
                std::abort();
            }
        }
        for (const std::string& text : {file.FlashHexText(), file.EepromHexText()}) {
            THexContainer store;
            // A section past the 4 MiB the store spans was refused when the text was made.
            const THexReadResult result = store.LoadFromHexText(text);
            if (!result.LooksComplete()) {
                std::abort(); // the text always ends in an end-of-file record
            }
        }
    } catch (const EElfError&) {
    }
    return 0;
}

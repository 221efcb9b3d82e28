// Any bytes read as an ELF file: the reader either reads them or refuses them with its own
// message, and the images it makes of a file it reads are texts the HEX reader takes or
// refuses with one of its own errors.
#include "image/ElfFile.h"
#include "image/Errors.h"
#include "image/THexContainer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace pagora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const TElfFile file(bytes);
        for (const TElfSymbol& symbol : file.Symbols()) {
            if (symbol.Size == 0) {
                std::abort();
            }
        }
        for (const std::string& text : {file.FlashHexText(), file.EepromHexText()}) {
            THexContainer store;
            try {
                const THexReadResult result = store.LoadFromHexText(text);
                if (!result.LooksComplete()) {
                    std::abort(); // the text always ends in an end-of-file record
                }
            } catch (const EListError&) {
                // a section past the 4 MiB the store spans
            }
        }
    } catch (const EElfError&) {
    }
    return 0;
}

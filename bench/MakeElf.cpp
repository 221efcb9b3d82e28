// Writes the ELF file the benchmarks make from nothing (ElfImages.h) to a file, for the
// whole-process comparison with the peers (info-vs-peers).
//   make_elf FILE TEXT-BYTES SYMBOLS
#include "ElfImages.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make_elf FILE TEXT-BYTES SYMBOLS\n", stderr);
        return 64;
    }
    const std::string elf =
        pagora::bench::MakeElfImage(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                                    static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    std::ofstream out(argv[1], std::ios::binary);
    out.write(elf.data(), static_cast<std::streamsize>(elf.size()));
    return out ? 0 : 74;
}

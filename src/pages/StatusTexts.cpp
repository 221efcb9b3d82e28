#include "StatusTexts.h"

#include "Usage.h"

namespace pagora {

namespace {

std::string Counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string ChangedText(std::uint64_t bytes, std::optional<std::size_t> pages,
                        std::uint64_t bytesPast, const char* memory) {
    const std::string past = Counted(bytesPast, "Byte", "Bytes") + " hinter dem " + memory;
    if (bytes == 0 && bytesPast > 0) {
        return "Geändert: " + past;
    }
    std::string text = "Geändert: " + Counted(bytes, "Byte", "Bytes");
    if (pages) {
        text += " in " + Counted(*pages, "Page", "Pages");
    }
    if (bytesPast > 0) {
        text += " und " + past;
    }
    return text;
}

std::string ChecksumText(const std::vector<TChecksumError>& errors) {
    if (errors.empty()) {
        return {};
    }
    const std::string first = "Zeile " + std::to_string(errors.front().Line);
    if (errors.size() == 1) {
        return "Prüfsumme falsch in " + first;
    }
    return "Prüfsumme falsch in " + std::to_string(errors.size()) + " Zeilen, zuerst " + first;
}

std::string RamText(std::uint64_t used, std::optional<std::int32_t> sramSize,
                    char decimalSeparator) {
    std::string bytes = Counted(used, "Byte", "Bytes");
    if (!sramSize) {
        return bytes;
    }
    const std::optional<double> share = RamShare(used, *sramSize);
    if (!share) {
        return bytes + ", kein SRAM";
    }
    return std::to_string(used) + " von " +
           Counted(static_cast<std::uint64_t>(*sramSize), "Byte", "Bytes") + " (" +
           FormatPercent(*share, decimalSeparator) + "%)";
}

} // namespace pagora

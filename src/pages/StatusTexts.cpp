#include "StatusTexts.h"

#include "Usage.h"
#include "image/HexToInt.h"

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

std::string Grouped(std::uint64_t number, char groupSeparator) {
    std::string digits = std::to_string(number);
    if (groupSeparator == 0) {
        return digits;
    }
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, groupSeparator);
    }
    return digits;
}

std::string ApplicationRoomText(std::uint64_t used, std::uint64_t room, std::uint64_t inBoot,
                                char decimalSeparator, char groupSeparator) {
    const double share = room > 0 ? 100.0 * static_cast<double>(used) / room : 0.0;
    std::string text = "Anwendung: " + Grouped(used, groupSeparator) + " von " +
                       Grouped(room, groupSeparator) + " Bytes (" +
                       FormatPercent(share, decimalSeparator) + "%)";
    if (inBoot > 0) {
        text += ", " + Grouped(inBoot, groupSeparator) + (inBoot == 1 ? " Byte" : " Bytes") +
                " im Bootbereich";
    }
    return text;
}

std::string CollisionText(std::uint64_t bytes, std::uint32_t first) {
    if (bytes == 0) {
        return {};
    }
    return "Kollision: " + Counted(bytes, "Byte", "Bytes") + ", zuerst bei " + ToHex(first, 6);
}

std::string DifferenceText(const std::string& name, std::uint64_t bytes,
                           std::optional<std::size_t> pages, std::uint32_t first) {
    if (bytes == 0) {
        return "identisch mit " + name;
    }
    std::string text = "Unterschiede zu " + name + ": " + Counted(bytes, "Byte", "Bytes");
    if (pages) {
        text += " in " + Counted(*pages, "Page", "Pages");
    }
    return text + ", zuerst " + ToHex(first, 6);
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

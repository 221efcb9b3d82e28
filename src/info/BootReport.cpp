#include "BootReport.h"

#include "ImageReport.h"
#include "image/HexToInt.h"
#include "pages/Usage.h"

#include <cstdio>

namespace pagora::info {

namespace {

std::string Address(std::uint64_t address) {
    return ToHex(static_cast<std::uint32_t>(address), 6);
}

// The first address from first to end (not included) that holds data in the store.
std::optional<std::uint32_t> FirstDataIn(const THexContainer& store, std::uint64_t first,
                                         std::uint64_t end) {
    for (std::uint64_t address = first; address < end; ++address) {
        if (ByteTextAt(store, address) != "FF") {
            return static_cast<std::uint32_t>(address);
        }
    }
    return std::nullopt;
}

} // namespace

double BootFacts::ApplicationPercent() const {
    return Section && Section->RoomBytes > 0
               ? 100.0 * static_cast<double>(ApplicationUsed) / Section->RoomBytes
               : 0.0;
}

BootFacts CheckBoot(const ImageReport& report, std::optional<TBootSection> section, bool asked) {
    BootFacts facts;
    facts.Section = section;
    facts.Asked = asked;
    if (section) {
        const THexContainer& store = report.Store();
        facts.ApplicationUsed = DataBytesIn(store, section->RoomStart,
                                            std::uint64_t{section->RoomStart} + section->RoomBytes);
        const std::uint64_t end = std::uint64_t{section->Start} + section->Bytes;
        facts.InBoot = DataBytesIn(store, section->Start, end);
        facts.FirstInBoot = FirstDataIn(store, section->Start, end);
    }
    return facts;
}

void AddBootLoader(BootFacts& facts, const std::string& file, const TBootLoaderOverlay& overlay) {
    facts.LoaderFile = file;
    facts.LoaderBytes = overlay.LoaderByteCount;
    facts.Collisions = overlay.Collisions;
    facts.LoaderOutside = 0;
    if (facts.Section) {
        for (const TByteRange& range : overlay.LoaderBytes) {
            for (std::uint64_t address = range.First; address <= range.Last; ++address) {
                facts.LoaderOutside += facts.Section->Contains(address) ? 0 : 1;
            }
        }
    }
}

std::string BootLines(const BootFacts& facts, char decimalSeparator) {
    std::string text;
    if (facts.Section) {
        const TBootSection& section = *facts.Section;
        text += "Boot section: " + std::to_string(section.Bytes) + " bytes from " +
                Address(section.Start);
        if (section.Reset) {
            text += std::string(" (reset into it: ") + (*section.Reset ? "yes" : "no") + ")";
        }
        text += "\n";
        text += "Application room: " + std::to_string(section.RoomBytes) + " bytes, used " +
                std::to_string(facts.ApplicationUsed) + " (" +
                FormatPercent(facts.ApplicationPercent(), decimalSeparator) + "%)\n";
        if (facts.InBoot > 0) {
            text += "Boot section used: " + std::to_string(facts.InBoot) + " bytes from " +
                    Address(*facts.FirstInBoot) + "\n";
        }
    }
    if (facts.LoaderFile) {
        text += "Boot loader: " + *facts.LoaderFile + ", " + std::to_string(facts.LoaderBytes) +
                " bytes";
        if (facts.LoaderOutside > 0) {
            text += ", " + std::to_string(facts.LoaderOutside) + " outside the boot section";
        }
        text += "\n";
        if (facts.Collisions.empty()) {
            text += "Collisions: none\n";
        }
        for (const TByteRange& range : facts.Collisions) {
            text += "Collision: 0x" + Address(range.First) + "-0x" + Address(range.Last) + " " +
                    std::to_string(range.Bytes()) + " bytes\n";
        }
    }
    return text;
}

void TellBrokenBoot(const BootFacts& facts) {
    if (!facts.ApplicationHolds()) {
        std::fprintf(stderr,
                     "pagora-info: the image has %llu bytes in the boot section from %s, the "
                     "first at %s\n",
                     static_cast<unsigned long long>(facts.InBoot),
                     Address(facts.Section->Start).c_str(), Address(*facts.FirstInBoot).c_str());
    }
    if (!facts.Collisions.empty()) {
        std::fprintf(stderr, "pagora-info: the boot loader and the image both write %s\n",
                     Address(facts.Collisions.front().First).c_str());
    }
    if (facts.LoaderOutside > 0) {
        std::fprintf(stderr,
                     "pagora-info: %llu bytes of the boot loader lie outside the boot "
                     "section\n",
                     static_cast<unsigned long long>(facts.LoaderOutside));
    }
}

} // namespace pagora::info

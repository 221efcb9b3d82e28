#pragma once

#include "image/ImageBytes.h"
#include "pages/BootSection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagora::info {

class ImageReport;

// What pagora-info tells of the boot section (--boot, or the file's fuses) and of a boot loader
// laid over the image (--bootloader), and whether they hold: the image keeps out of the boot
// section where --boot or --bootloader asks, the boot loader lies wholly inside it, and no
// address holds data of both.
struct BootFacts {
    std::optional<TBootSection> Section;
    bool Asked = false; // --boot gave the section
    // The image's data bytes (not FF) in the application's room and in the boot section, and
    // the first of those in the boot section.
    std::uint64_t ApplicationUsed = 0;
    std::uint64_t InBoot = 0;
    std::optional<std::uint32_t> FirstInBoot;
    // --bootloader: its file, its data bytes, those outside the boot section, and where both
    // images hold data.
    std::optional<std::string> LoaderFile;
    std::uint64_t LoaderBytes = 0;
    std::uint64_t LoaderOutside = 0;
    std::vector<TByteRange> Collisions;

    // The application's share of its room, in percent.
    double ApplicationPercent() const;
    // Whether the image keeps out of the boot section, as far as anything asks it to.
    bool ApplicationHolds() const { return !Section || InBoot == 0 || (!Asked && !LoaderFile); }
    bool LoaderHolds() const { return Collisions.empty() && LoaderOutside == 0; }
    bool Holds() const { return ApplicationHolds() && LoaderHolds(); }
};

// The boot section and what the image (before any boot loader is laid over it) holds in it and
// in the application's room.
BootFacts CheckBoot(const ImageReport& report, std::optional<TBootSection> section, bool asked);
// Adds what a boot loader laid over the image found.
void AddBootLoader(BootFacts& facts, const std::string& file, const TBootLoaderOverlay& overlay);

// The summary's lines: "Boot section: 512 bytes from 007E00 (reset into it: yes)",
// "Application room: 32256 bytes, used 1234 (3.8%)", then "Boot section used: N bytes from
// 007E10" where the image reaches into it, and of a boot loader "Boot loader: FILE, N bytes",
// "Collisions: none" or each colliding range; "" without either.
std::string BootLines(const BootFacts& facts, char decimalSeparator);

// Tells on standard error what does not hold.
void TellBrokenBoot(const BootFacts& facts);

} // namespace pagora::info

#pragma once

#include "BootReport.h"
#include "ImageReport.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pagora::info {

// The size limits a build pipeline sets for an image laid onto a controller's memory, and
// whether the image keeps them.
struct Budgets {
    // --max-used: the highest bytes share allowed, and whether the image stays within it (an
    // image that does not fit never does).
    std::optional<double> MaxUsed;
    bool MaxUsedHolds = true;
    // --reserve: the top bytes kept blank, the first of their addresses, and the first address
    // there that holds data.
    std::optional<std::int64_t> Reserve;
    std::int64_t ReserveFrom = 0;
    std::optional<std::int64_t> ReservedData;
    // --max-ram: the highest share of the SRAM an ELF file's program may take, and whether it
    // stays within it (a controller without SRAM holds only a program without RAM).
    std::optional<double> MaxRam;
    bool MaxRamHolds = true;
    // The boot section and a boot loader, where either is known.
    std::optional<BootFacts> Boot;

    bool Hold() const {
        return MaxUsedHolds && !ReservedData && MaxRamHolds && (!Boot || Boot->Holds());
    }
};

// Checks the limits given (a reserve no larger than the memory, a RAM limit only for an ELF
// file) against the laid-out image.
Budgets CheckBudgets(const ImageReport& report, std::optional<double> maxUsed,
                     std::optional<std::int64_t> reserve, std::optional<double> maxRam = {});

// The name of the bytes share of the memory: "Flash-Speicher Benutzt" or
// "EEPROM-Speicher Benutzt".
std::string BytesShareName(const ImageReport& report);

// The summary's lines for the limits given, each ending in a line end; "" without limits.
std::string BudgetLines(const Budgets& budgets, char decimalSeparator);

// The summary's line for an ELF file's RAM: "RAM used: N of M bytes (P%)" with a controller,
// "RAM used: N bytes" without; "" for a HEX file.
std::string RamLine(const ImageReport& report, char decimalSeparator);

// Tells each broken limit on standard error, naming both figures.
void TellBrokenBudgets(const ImageReport& report, const Budgets& budgets, char decimalSeparator);

} // namespace pagora::info

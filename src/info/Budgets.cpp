#include "Budgets.h"

#include "image/HexToInt.h"
#include "pages/MemoryChecks.h"
#include "pages/Usage.h"

#include <cstdio>

namespace pagora::info {

namespace {

std::string Address(std::int64_t address) {
    return ToHex(static_cast<std::uint32_t>(address), 6);
}

} // namespace

Budgets CheckBudgets(const ImageReport& report, std::optional<double> maxUsed,
                     std::optional<std::int64_t> reserve, std::optional<double> maxRam) {
    Budgets budgets;
    budgets.MaxUsed = maxUsed;
    if (maxUsed) {
        budgets.MaxUsedHolds = report.Fits() && report.BytesUsed() <= *maxUsed;
    }
    budgets.Reserve = reserve;
    if (reserve) {
        const std::int64_t end = report.MemoryBytes();
        budgets.ReserveFrom = end - *reserve;
        budgets.ReservedData = FirstDataAddress(report.Pages(), budgets.ReserveFrom, end);
    }
    budgets.MaxRam = maxRam;
    if (maxRam) {
        const std::optional<double> share = report.RamPercent();
        budgets.MaxRamHolds = share ? *share <= *maxRam : report.RamUsed().value_or(0) == 0;
    }
    return budgets;
}

std::string BytesShareName(const ImageReport& report) {
    return report.LaidOnto() == Memory::Eeprom ? "EEPROM-Speicher Benutzt"
                                               : "Flash-Speicher Benutzt";
}

std::string BudgetLines(const Budgets& budgets, char decimalSeparator) {
    std::string text;
    if (budgets.MaxUsed) {
        text += "Max used: " + FormatPercent(*budgets.MaxUsed, decimalSeparator) +
                "%, holds: " + (budgets.MaxUsedHolds ? "yes" : "no") + "\n";
    }
    if (budgets.Reserve) {
        text += "Reserve: " + std::to_string(*budgets.Reserve) + " bytes from " +
                Address(budgets.ReserveFrom) + ", holds: ";
        text += budgets.ReservedData ? "no (data at " + Address(*budgets.ReservedData) + ")"
                                     : std::string("yes");
        text += "\n";
    }
    if (budgets.MaxRam) {
        text += "Max RAM: " + FormatPercent(*budgets.MaxRam, decimalSeparator) +
                "%, holds: " + (budgets.MaxRamHolds ? "yes" : "no") + "\n";
    }
    if (budgets.Boot) {
        text += BootLines(*budgets.Boot, decimalSeparator);
    }
    return text;
}

std::string RamLine(const ImageReport& report, char decimalSeparator) {
    const std::optional<std::uint64_t> used = report.RamUsed();
    if (!used) {
        return {};
    }
    std::string text = "RAM used: " + std::to_string(*used);
    const TMikrocontroller* controller = report.Controller();
    if (controller == nullptr) {
        return text + " bytes\n";
    }
    text += " of " + std::to_string(controller->SRAMSize()) + " bytes";
    if (const std::optional<double> share = report.RamPercent()) {
        return text + " (" + FormatPercent(*share, decimalSeparator) + "%)\n";
    }
    return text + " (the " + controller->ControllerName() + " has no SRAM)\n";
}

void TellBrokenBudgets(const ImageReport& report, const Budgets& budgets, char decimalSeparator) {
    if (budgets.MaxUsed && !budgets.MaxUsedHolds && budgets.Boot && budgets.Boot->Asked) {
        std::fprintf(stderr,
                     "pagora-info: the application uses %s%% of its room, above --max-used "
                     "%s%%\n",
                     FormatPercent(budgets.Boot->ApplicationPercent(), decimalSeparator).c_str(),
                     FormatPercent(*budgets.MaxUsed, decimalSeparator).c_str());
    } else if (budgets.MaxUsed && !budgets.MaxUsedHolds) {
        std::fprintf(stderr, "pagora-info: %s %s is above --max-used %s%%\n",
                     BytesShareName(report).c_str(),
                     UsageLabel(report.BytesUsed(), !report.Fits(), decimalSeparator).c_str(),
                     FormatPercent(*budgets.MaxUsed, decimalSeparator).c_str());
    }
    if (budgets.ReservedData) {
        std::fprintf(stderr,
                     "pagora-info: data at %s lies in the %lld bytes kept by --reserve (%s to "
                     "%s)\n",
                     Address(*budgets.ReservedData).c_str(),
                     static_cast<long long>(*budgets.Reserve), Address(budgets.ReserveFrom).c_str(),
                     Address(report.MemoryBytes() - 1).c_str());
    }
    if (budgets.MaxRam && !budgets.MaxRamHolds) {
        const std::optional<double> share = report.RamPercent();
        const std::string used =
            share ? FormatPercent(*share, decimalSeparator) + "%"
                  : std::to_string(report.RamUsed().value_or(0)) + " bytes without SRAM";
        std::fprintf(stderr, "pagora-info: RAM used %s is above --max-ram %s%%\n", used.c_str(),
                     FormatPercent(*budgets.MaxRam, decimalSeparator).c_str());
    }
    if (budgets.Boot) {
        TellBrokenBoot(*budgets.Boot);
    }
}

} // namespace pagora::info

#include "TextReport.h"

#include "devices/ControllerList.h"
#include "image/CellText.h"
#include "image/HexToInt.h"
#include "pages/ChipReadings.h"
#include "pages/PageFill.h"
#include "pages/PageSquares.h"
#include "pages/Usage.h"

#include <algorithm>
#include <cstdio>

namespace pagora::info {

std::string FingerprintText(const TImageFingerprint& fingerprint) {
    if (fingerprint.NoValueAt >= 0) {
        return "none (the byte at " + ToHex(static_cast<std::uint32_t>(fingerprint.NoValueAt), 6) +
               " is no hexadecimal number)";
    }
    return fingerprint.Sha256;
}

void WriteSummary(std::FILE* out, const ImageReport& report, char decimalSeparator,
                  const Budgets& budgets, bool sha256) {
    std::string text;
    text += "File: " + report.FileName() + "\n";
    text += "Lines: " + std::to_string(report.Lines()) + "\n";
    if (const TMikrocontroller* controller = report.Controller()) {
        text += "Controller: " + controller->ControllerName() +
                (report.ControllerSource() == ImageReport::Source::File ? " (from the file)" : "") +
                "\n";
        text += (report.LaidOnto() == Memory::Eeprom ? "EEPROMSize: " : "FlashSize: ") +
                std::to_string(report.MemoryBytes()) +
                ", PageSize: " + std::to_string(report.PageSize()) + "\n";
        text += std::string("Fits: ") + (report.Fits() ? "yes" : "no") + "\n";
        text +=
            "Pages Benutzt: " + UsageLabel(report.PagesUsed(), !report.Fits(), decimalSeparator) +
            "\n";
        text += BytesShareName(report) + ": " +
                UsageLabel(report.BytesUsed(), !report.Fits(), decimalSeparator) + "\n";
        text += RamLine(report, decimalSeparator);
        text += BudgetLines(budgets, decimalSeparator);
    } else {
        text += RamLine(report, decimalSeparator);
    }
    text += ChipLines(report);
    if (sha256) {
        text += "SHA-256: " + FingerprintText(report.Fingerprint()) + "\n";
    }
    std::fputs(text.c_str(), out);
}

std::string ChipLines(const ImageReport& report) {
    std::string text;
    const std::vector<TFuseReading> fuses = ReadFuses(report.Chip().Fuses, report.Controller());
    if (!fuses.empty()) {
        text += "Fuses:";
        for (std::size_t i = 0; i < fuses.size(); ++i) {
            text += (i == 0 ? " " : ", ") + fuses[i].Key + " " + ToHex(fuses[i].Value, 2);
        }
        text += "\n";
    }
    if (const std::optional<TFuseReading> lock =
            ReadLock(report.Chip().Lock, report.Controller())) {
        text += "Lock: " + ToHex(lock->Value, 2 * lock->Bytes) + "\n";
    }
    if (const std::optional<std::int32_t> signature = SignatureOf(report.Chip().Signature)) {
        const std::vector<std::string> parts = PartsWithSignature(*signature, ControllerList());
        std::string owners;
        for (const std::string& part : parts) {
            owners += (owners.empty() ? "" : ", ") + part;
        }
        text += "Signature: " + SignatureText(*signature) + " (" +
                (parts.empty() ? std::string("no known part") : owners) + ")\n";
    }
    return text;
}

void WriteFuses(std::FILE* out, const ImageReport& report) {
    std::string text;
    std::vector<TFuseReading> bytes = ReadFuses(report.Chip().Fuses, report.Controller());
    if (std::optional<TFuseReading> lock = ReadLock(report.Chip().Lock, report.Controller())) {
        bytes.push_back(std::move(*lock));
    }
    for (const TFuseReading& byte : bytes) {
        text += byte.Key + " " + ToHex(byte.Value, 2 * byte.Bytes);
        if (byte.Factory) {
            text += " (factory " + ToHex(*byte.Factory, 2 * byte.Bytes) + ")";
        }
        text += "\n";
        // A classic part's bit is programmed or not; a newer part's bit is a value.
        for (const TFuseReading::Bit& bit : byte.Bits) {
            const char* state = !byte.ActiveLow  ? (bit.Value ? "1" : "0")
                                : bit.Programmed ? "programmed (0)"
                                                 : "not programmed (1)";
            text += "  bit " + std::to_string(bit.Number) + " " + bit.Name + ": " + state +
                    (bit.Differs ? ", not as from the factory" : "") + "\n";
        }
    }
    std::fputs(text.c_str(), out);
}

void AppendRow(std::string& text, const THexContainer& store, std::size_t row) {
    text += cells::CellText(store, row, cells::kAddressColumn);
    for (int column = cells::kFirstHexColumn; column <= cells::kLastHexColumn; ++column) {
        text += ' ';
        text += cells::CellText(store, row, column);
    }
    text += "  ";
    for (int column = cells::kFirstCharColumn; column <= cells::kLastCharColumn; ++column) {
        text += cells::CellText(store, row, column);
    }
}

void WriteRows(std::FILE* out, const THexContainer& store) {
    std::string text;
    for (std::size_t row = 0; row < store.Count(); ++row) {
        text.clear();
        AppendRow(text, store, row);
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), out);
    }
}

std::string PageText(const TPageList& pages, std::size_t index) {
    const TPage& page = pages.Items(index);
    return std::to_string(index) + ' ' + PageAddressText(index, pages.PageSize) + ' ' +
           std::to_string(page.BlankBytes()) + ' ' +
           std::string(PageFillName(PageFillOf(page, pages.PageSize)));
}

void WritePages(std::FILE* out, const TPageList& pages) {
    for (std::size_t index = 0; index < pages.Count(); ++index) {
        std::fputs((PageText(pages, index) + '\n').c_str(), out);
    }
}

void WriteDiff(std::FILE* out, const TPageList& pages, const ImageDiff& diff) {
    std::string text;
    for (const PageDifference& difference : diff.Pages) {
        text += std::to_string(difference.Page) + ' ' +
                PageAddressText(difference.Page, pages.PageSize) + ' ' +
                std::to_string(difference.Bytes) + '\n';
    }
    text += "Pages differ: " + std::to_string(diff.Pages.size()) + " of " +
            std::to_string(pages.Count()) + '\n';
    for (const TByteRange& range : diff.Bytes.Ranges()) {
        text += "0x" + ToHex(range.First, 6) + "-0x" + ToHex(range.Last, 6) + "  " +
                std::to_string(range.Bytes()) + " bytes\n";
    }
    text += "Bytes differ: " + std::to_string(diff.Bytes.Bytes()) + " in " +
            std::to_string(diff.Bytes.Ranges().size()) + " ranges\n";
    const auto change =
        static_cast<long long>(diff.UsedAfter) - static_cast<long long>(diff.UsedBefore);
    text += "Used bytes: " + std::to_string(diff.UsedBefore) + " -> " +
            std::to_string(diff.UsedAfter) + " (" + (change < 0 ? "" : "+") +
            std::to_string(change) + ")\n";
    std::fputs(text.c_str(), out);
}

void WriteChecksumErrors(std::FILE* out, const ImageReport& report) {
    std::string text;
    for (const TChecksumError& error : report.ChecksumErrors()) {
        text += report.FileName() + ":" + std::to_string(error.Line) + ": checksum " +
                ToHex(error.Stated, 2) + ", the record sums to " + ToHex(error.Computed, 2) + "\n";
    }
    std::fputs(text.c_str(), out);
}

std::string PagesOf(const TPageSymbols& pages, const TImageSymbol& symbol) {
    const std::size_t first = pages.FirstPage(symbol);
    const std::size_t last = pages.LastPage(symbol);
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "-" + std::to_string(last);
}

void WriteSymbols(std::FILE* out, const ImageReport& report) {
    const TPageSymbols& pages = report.PageSymbols();
    std::string text;
    for (const TImageSymbol& symbol : pages.Symbols()) {
        text += std::to_string(symbol.Size) + ' ' + ToHex(symbol.Address, 6) + ' ' +
                symbol.Section + ' ' + PagesOf(pages, symbol) + ' ' + symbol.Name + '\n';
    }
    std::fputs(text.c_str(), out);
}

void WriteControllers(std::FILE* out, const TMikrocontrollerList& controllers) {
    int width = 0;
    for (const TMikrocontroller& controller : controllers) {
        width = std::max(width, static_cast<int>(controller.ControllerName().size()));
    }
    for (const TMikrocontroller& controller : controllers) {
        std::fprintf(out, "%-*s %7lld %4d\n", width, controller.ControllerName().c_str(),
                     static_cast<long long>(controller.FlashSize()) + 1,
                     static_cast<int>(controller.FlashPageSize()));
    }
}

} // namespace pagora::info

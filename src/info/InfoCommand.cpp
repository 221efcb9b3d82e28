#include "InfoCommand.h"

#include "Budgets.h"
#include "DecimalSeparator.h"
#include "ExitStatus.h"
#include "ImageReport.h"
#include "InfoOptions.h"
#include "JsonReport.h"
#include "SvgPageMap.h"
#include "TextReport.h"
#include "devices/ControllerList.h"
#include "pages/ChipReadings.h"
#include "pages/MemoryChecks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace pagora::info {

namespace {

// Standard output is buffered by stdio; whether every write reached it shows at the flush.
int Finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("pagora-info: cannot write to standard output\n", stderr);
        return kOutputFailed;
    }
    return status;
}

int ListControllers(const InfoOptions& options) {
    if (options.Json) {
        std::fputs(JsonText(ControllersJson(ControllerList())).c_str(), stdout);
    } else {
        WriteControllers(stdout, ControllerList());
    }
    return Finish(kFits);
}

// The image as read, or nothing after the reader's error has been told on standard error,
// after the file's name when two files are read.
std::optional<ImageReport> Read(const std::string& file, const TMikrocontroller* controller,
                                Memory memory, std::optional<ImageFormat> format,
                                bool nameTheFile) {
    try {
        return ImageReport(file, controller, memory, format);
    } catch (const std::exception& error) {
        if (nameTheFile) {
            std::fprintf(stderr, "pagora-info: %s: %s\n", file.c_str(), error.what());
        } else {
            std::fprintf(stderr, "%s\n", error.what());
        }
        return std::nullopt;
    }
}

// What a file read in a format is, for messages.
const char* FormatText(ImageFormat format) {
    switch (format) {
    case ImageFormat::SRecord:
        return "an S-record image";
    case ImageFormat::Binary:
        return "a raw binary image";
    case ImageFormat::Elf:
        return "an ELF file";
    default:
        return "an Intel HEX image";
    }
}

// The picture goes to its own file; a file that cannot be written is told on standard error.
bool WritePicture(const std::string& path, const std::string& svg) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "pagora-info: cannot write %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "pagora-info: cannot write %s: %s\n", path.c_str(),
                     std::strerror(written ? errno : error));
        return false;
    }
    return true;
}

// Whether the picture would go to one of the images read, which is never written.
bool PictureOverwritesAnImage(const InfoOptions& options) {
    if (!options.Svg || *options.Svg == "-") {
        return false;
    }
    for (const std::optional<std::string>& image : {std::optional(options.File), options.Diff}) {
        std::error_code error;
        if (image && std::filesystem::equivalent(*options.Svg, *image, error)) {
            std::fprintf(stderr,
                         "pagora-info: --svg %s is the image %s; the picture needs a file of "
                         "its own\n",
                         options.Svg->c_str(), image->c_str());
            return true;
        }
    }
    return false;
}

std::string Picture(const InfoOptions& options, const ImageReport& report, char decimalSeparator) {
    return PageMapSvg(report, {options.SvgColumns, options.SvgBlock}, decimalSeparator);
}

// With --svg PICTURE (not standard output), draws the page map into that file; false when it
// could not be written.
bool DrawPictureFile(const InfoOptions& options, const ImageReport& report, char decimalSeparator) {
    return !options.Svg || *options.Svg == "-" ||
           WritePicture(*options.Svg, Picture(options, report, decimalSeparator));
}

// The exit status of images read and laid out: a wrong checksum under --strict before an image
// that does not fit or a limit broken.
int StatusOf(const InfoOptions& options, std::initializer_list<const ImageReport*> images,
             const Budgets& budgets) {
    bool fit = budgets.Hold();
    bool checksums = true;
    for (const ImageReport* image : images) {
        fit = fit && image->Fits();
        checksums = checksums && image->ChecksumErrors().empty();
    }
    if (options.Strict && !checksums) {
        return kBadChecksum;
    }
    // A signature of another part than the chosen one: the file was built for another part.
    const ImageReport& first = **images.begin();
    if (options.Strict &&
        !SignatureMismatchText(first.Chip().Signature, first.Controller(), ControllerList())
             .empty()) {
        return kBadChecksum;
    }
    return fit ? kFits : kDoesNotFit;
}

int Report(const InfoOptions& options, const ImageReport& report, char decimalSeparator,
           const Budgets& budgets) {
    if (options.Svg && *options.Svg == "-") {
        std::fputs(Picture(options, report, decimalSeparator).c_str(), stdout);
    } else if (options.Json) {
        std::fputs(JsonText(SummaryJson(report, decimalSeparator, options.Pages, budgets)).c_str(),
                   stdout);
    } else if (options.Dump) {
        WriteRows(stdout, report.Store());
    } else if (options.Pages) {
        WritePages(stdout, report.Pages());
    } else if (options.Symbols) {
        WriteSymbols(stdout, report);
    } else if (options.Fuses) {
        WriteFuses(stdout, report);
    } else {
        WriteSummary(stdout, report, decimalSeparator, budgets, options.Sha256);
    }
    TellBrokenBudgets(report, budgets, decimalSeparator);
    return Finish(StatusOf(options, {&report}, budgets));
}

// Both images laid onto the same pages, and the pages that differ.
int ReportDiff(const InfoOptions& options, const ImageReport& report, const ImageReport& other,
               char decimalSeparator, const Budgets& budgets) {
    const ImageDiff diff = CompareImages(other, report);
    if (options.Json) {
        Json json = SummaryJson(report, decimalSeparator, false, budgets);
        json["diff"] = DiffJson(other, report.Pages(), diff);
        std::fputs(JsonText(json).c_str(), stdout);
    } else {
        WriteDiff(stdout, report.Pages(), diff);
    }
    TellBrokenBudgets(report, budgets, decimalSeparator);
    for (const ImageReport* image : {&report, &other}) {
        if (!image->Fits()) {
            std::fprintf(stderr,
                         "pagora-info: %s does not fit the %s of %s; compared as far as it "
                         "goes\n",
                         image->FileName().c_str(), MemoryName(image->LaidOnto()),
                         image->Controller()->ControllerName().c_str());
        }
    }
    return Finish(StatusOf(options, {&report, &other}, budgets));
}

// A signature of another part than the chosen one is told on standard error.
void TellSignatureMismatch(const ImageReport& report) {
    const std::string mismatch =
        SignatureMismatchText(report.Chip().Signature, report.Controller(), ControllerList());
    if (!mismatch.empty()) {
        const std::int32_t signature = *SignatureOf(report.Chip().Signature);
        const std::vector<std::string> parts = PartsWithSignature(signature, ControllerList());
        std::string owners;
        for (const std::string& part : parts) {
            owners += (owners.empty() ? "" : ", ") + part;
        }
        std::fprintf(stderr, "pagora-info: %s: signature %s is %s, not the %s's\n",
                     report.FileName().c_str(), SignatureText(signature).c_str(),
                     parts.empty() ? "no known part's" : ("that of " + owners).c_str(),
                     report.Controller()->ControllerName().c_str());
    }
}

// The checks a controller makes of the options: --eeprom needs one with EEPROM, and --reserve
// no more than its memory holds. False after the usage error was told.
bool ControllerAllows(const InfoOptions& options, const TMikrocontroller& controller) {
    const Memory memory = options.Eeprom ? Memory::Eeprom : Memory::Flash;
    if (memory == Memory::Eeprom && !controller.HasEEPROM()) {
        std::fprintf(stderr,
                     "pagora-info: the %s has no EEPROM; --eeprom needs a controller with one\n",
                     controller.ControllerName().c_str());
        return false;
    }
    if (options.Reserve) {
        const std::int64_t bytes =
            static_cast<std::int64_t>(HighestAddressOf(controller, memory)) + 1;
        if (*options.Reserve > bytes) {
            std::fprintf(stderr,
                         "pagora-info: --reserve %lld is more than the %lld bytes of the %s of "
                         "%s\n",
                         static_cast<long long>(*options.Reserve), static_cast<long long>(bytes),
                         MemoryName(memory), controller.ControllerName().c_str());
            return false;
        }
    }
    return true;
}

// The boot section --boot asks for (its "fuses", or a size the part has), else the file's
// fuses'; nothing under the outer optional after the usage error was told.
std::optional<std::optional<TBootSection>> BootSectionAsked(const InfoOptions& options,
                                                            const ImageReport& report,
                                                            const TMikrocontroller& controller) {
    if (!options.Boot || *options.Boot == "fuses") {
        const std::optional<TBootSection> section =
            BootSectionFromFuses(report.Chip().Fuses, controller);
        if (options.Boot && !section) {
            std::fprintf(stderr,
                         "pagora-info: --boot fuses: %s writes no fuse that sets the %s's boot "
                         "section\n",
                         options.File.c_str(), controller.ControllerName().c_str());
            return std::nullopt;
        }
        return section;
    }
    const std::optional<std::int64_t> bytes = options.BootBytes;
    const std::optional<TBootSection> section =
        bytes && *bytes <= 0xFFFFFF
            ? BootSectionOfSize(static_cast<std::uint32_t>(*bytes), controller)
            : std::nullopt;
    if (!section) {
        std::string sizes;
        for (const std::uint32_t size : BootSizesOf(controller)) {
            sizes += (sizes.empty() ? "" : ", ") + std::to_string(size);
        }
        std::fprintf(stderr, "pagora-info: --boot %s: the %s has %s\n", options.Boot->c_str(),
                     controller.ControllerName().c_str(),
                     sizes.empty() ? "no boot section"
                                   : ("the boot sections " + sizes + " bytes").c_str());
        return std::nullopt;
    }
    return section;
}

// The option asked for that needs a controller, or nullptr for none.
const char* NeedingAController(const InfoOptions& options) {
    const std::initializer_list<std::pair<bool, const char*>> needs = {
        {options.Eeprom, "--eeprom"},
        {options.Pages, "--pages"},
        {options.Symbols, "--symbols"},
        {options.Diff.has_value(), "--diff"},
        {options.Svg.has_value(), "--svg"},
        {options.MaxUsed.has_value(), "--max-used"},
        {options.MaxRam.has_value(), "--max-ram"},
        {options.Reserve.has_value(), "--reserve"},
        {options.Boot.has_value(), "--boot"}};
    for (const auto& [asked, name] : needs) {
        if (asked) {
            return name;
        }
    }
    return nullptr;
}

} // namespace

int RunInfo(int argc, const char* const* argv) {
    const char decimalSeparator = UserDecimalSeparator();

    const ParsedOptions parsed = ParseOptions(argc, argv);
    if (parsed.Exit) {
        return *parsed.Exit;
    }
    const InfoOptions& options = parsed.Options;
    if (options.ListControllers) {
        return ListControllers(options);
    }

    // A controller named on the command line, in any letter case where one part alone bears
    // the name.
    const TMikrocontroller* controller = nullptr;
    if (options.Controller) {
        controller = ControllerList().FindByName(*options.Controller);
        if (controller == nullptr) {
            controller = ControllerList().FindByNameIgnoringCase(*options.Controller);
        }
        if (controller == nullptr) {
            std::fprintf(stderr,
                         "pagora-info: unknown controller \"%s\" (--list-controllers gives the "
                         "names)\n",
                         options.Controller->c_str());
            return kUsage;
        }
        if (!ControllerAllows(options, *controller)) {
            return kUsage;
        }
    }

    if (PictureOverwritesAnImage(options)) {
        return kUsage;
    }

    const Memory memory = options.Eeprom ? Memory::Eeprom : Memory::Flash;
    const bool twoFiles = options.Diff.has_value();
    const std::optional<ImageFormat> format =
        options.Binary ? std::optional(ImageFormat::Binary) : std::nullopt;
    std::optional<ImageReport> report = Read(options.File, controller, memory, format, twoFiles);
    if (!report) {
        return kUnreadable;
    }
    // Without --controller, the part the file names.
    if (controller == nullptr) {
        controller = report->PartOfFile();
        if (controller != nullptr) {
            if (!ControllerAllows(options, *controller)) {
                return kUsage;
            }
            report->ChooseController(controller);
        }
    }
    if (controller == nullptr) {
        if (const char* option = NeedingAController(options)) {
            std::fprintf(stderr,
                         "pagora-info: %s needs a controller: %s names no part; give "
                         "--controller NAME\n",
                         option, options.File.c_str());
            return kUsage;
        }
    }
    if (report->Elf() == nullptr && (options.Symbols || options.MaxRam)) {
        std::fprintf(stderr,
                     "pagora-info: %s is %s, which tells no symbols and no RAM; %s needs an ELF "
                     "file\n",
                     options.File.c_str(), FormatText(report->Format()),
                     options.Symbols ? "--symbols" : "--max-ram");
        return kUsage;
    }
    WriteChecksumErrors(stderr, *report);
    TellSignatureMismatch(*report);
    std::optional<ImageReport> other;
    if (twoFiles) {
        other = Read(*options.Diff, controller, memory, format, true);
        if (!other) {
            return kUnreadable;
        }
        WriteChecksumErrors(stderr, *other);
    }
    if (!DrawPictureFile(options, *report, decimalSeparator)) {
        return kOutputFailed;
    }
    // The boot section (--boot's, or the file's fuses'), what the image holds in it, and a boot
    // loader laid over the image.
    std::optional<BootFacts> boot;
    if (controller != nullptr || options.BootLoader) {
        std::optional<TBootSection> section;
        if (controller != nullptr) {
            const std::optional<std::optional<TBootSection>> chosen =
                BootSectionAsked(options, *report, *controller);
            if (!chosen) {
                return kUsage;
            }
            section = *chosen;
        }
        boot = CheckBoot(*report, section, options.Boot.has_value());
        if (options.BootLoader) {
            THexContainer loader;
            try {
                LoadImageFile(loader, *options.BootLoader, Memory::Flash);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "pagora-info: %s: %s\n", options.BootLoader->c_str(),
                             error.what());
                return kUnreadable;
            }
            report->LayBootLoader(loader);
            AddBootLoader(*boot, *options.BootLoader, *report->BootLoader());
        }
        if (!boot->Section && !boot->LoaderFile) {
            boot.reset();
        }
    }
    Budgets budgets = CheckBudgets(*report, options.MaxUsed, options.Reserve, options.MaxRam);
    budgets.Boot = boot;
    if (boot && boot->Asked && options.MaxUsed) {
        // Under --boot, --max-used measures the application's room.
        budgets.MaxUsedHolds = report->Fits() && boot->ApplicationPercent() <= *options.MaxUsed;
    }
    return other ? ReportDiff(options, *report, *other, decimalSeparator, budgets)
                 : Report(options, *report, decimalSeparator, budgets);
}

} // namespace pagora::info

#include "InfoOptions.h"

#include "ExitStatus.h"
#include "SvgPageMap.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <tuple>

namespace pagora::info {

namespace {

constexpr const char* kDescription =
    "Reads an Intel HEX image (*.hex, *.eep), Motorola S-records (*.srec), a raw binary\n"
    "(*.bin) or an AVR ELF file (*.elf) as AVR-Pagora does and tells whether it fits a\n"
    "controller's flash (or EEPROM) and how full that memory is.";

constexpr const char* kFooter =
    "Without --dump, --pages, --diff, --symbols, --fuses or --json a summary is printed: the\n"
    "file, its lines and, with a controller, its flash and page size, whether the image fits\n"
    "and the shares \"Pages Benutzt:\" and \"Flash-Speicher Benutzt:\" in the locale's number\n"
    "format (on Windows that of the regional settings).\n"
    "--dump: one line per row: address, 16 byte cells, two blanks, 16 character cells.\n"
    "--pages: one line per page: number, first address, blank bytes and fill class\n"
    "(full, mostly, half, little, blank).\n"
    "Every line written ends in LF alone, on Windows as well.\n"
    "\n"
    "A file is read by what it holds, whatever its name: as S-records when its first line\n"
    "that is not empty begins with S and a digit (S1, S2 and S3 carry data at 16-, 24- and\n"
    "32-bit addresses, S7, S8 and S9 end the records, S0, S5 and S6 lay nothing), else as\n"
    "Intel HEX. Raw bytes bear no mark: a file named *.bin (in any letter case) is a raw\n"
    "binary, the image's bytes from address 0, unless its first line is an Intel HEX record\n"
    "or an S-record; --binary reads FILE and OTHER as raw binaries whatever they hold. A raw\n"
    "binary of more than 4 MiB is refused. As bytes no record writes read FF, a read-back\n"
    "that avrdude cut after its last byte that is not FF is the image it was read from:\n"
    "  pagora-info --controller ATmega328p --diff read.bin firmware.hex\n"
    "says \"Bytes differ: 0 in 0 ranges\" for the image it was programmed with. An\n"
    "S-record's wrong checksum is told and counted as an Intel HEX record's.\n"
    "\n"
    "An ELF file, known by its first bytes whatever its name, is read wherever a HEX file is\n"
    "(FILE, --diff OTHER, --eeprom, --svg): its flash image is what avr-objcopy -O ihex\n"
    "-R .eeprom -R .fuse -R .lock -R .signature -R .user_signatures cuts from it, with\n"
    "--eeprom its .eeprom section moved to 0. The summary adds \"RAM used: N of M bytes\n"
    "(P%)\", .data, .bss and .noinit against the controller's SRAM; --json adds \"sections\",\n"
    "\"symbols\" (with their first and last page) and \"ram\"; the picture's titles add the\n"
    "page's symbols, the largest share first. --symbols prints one line per function or\n"
    "object with bytes in the image, largest first: size, first address, section, the pages\n"
    "it has bytes in, name. --max-ram PERCENT fails (exit status 1) when the RAM share is\n"
    "above PERCENT. Both need an ELF file and a controller. Examples:\n"
    "  pagora-info --symbols --controller ATmega328p firmware.elf\n"
    "  pagora-info --controller ATmega328p --max-ram 75 firmware.elf\n"
    "\n"
    "The controller is the one --controller names (in any letter case where one part alone\n"
    "bears the name); without it, the part the file names, which the summary tells as\n"
    "\"Controller: ATmega328p (from the file)\" and --json as \"controller_source\": an ELF\n"
    "file's device note, or a signature that belongs to one part alone.\n"
    "\n"
    "A file may hold every memory of the chip, as avr-objcopy -O ihex writes an ELF file\n"
    "without -R: records from 0x810000 on are its EEPROM, from 0x820000 its fuses (low, high,\n"
    "extended), 0x830000 its lock byte, 0x840000 its signature and 0x850000 its user row, and\n"
    "never count as flash. The summary then adds \"Fuses: low FF, high DE, extended FD\",\n"
    "\"Lock: EF\" and \"Signature: 1E950F (ATmega328p)\"; --json always has \"fuses\" (the\n"
    "bytes by name, {} for none), \"fuse_bits\" (with a controller: each named bit and whether\n"
    "it is programmed), \"lock\", \"signature\" (bytes, parts, matches) and \"eeprom_bytes\".\n"
    "--fuses prints each fuse and lock byte with its factory value and every bit the part\n"
    "names: programmed (0) or not, and which are not as from the factory. A signature that is\n"
    "another part's than the chosen one is told on standard error; --strict makes it exit\n"
    "status 65.\n"
    "\n"
    "--eeprom lays the image onto the controller's EEPROM instead of its flash (of a file that\n"
    "holds every memory, its EEPROM); the summary\n"
    "then says \"EEPROMSize:\" and \"EEPROM-Speicher Benutzt:\", and the JSON report\n"
    "\"eeprom_size\" and \"eeprom_used\". Example:\n"
    "  pagora-info --eeprom --controller ATmega32 firmware.eep\n"
    "A controller without EEPROM (ATtiny28) makes --eeprom a usage error.\n"
    "\n"
    "--max-used PERCENT fails (exit status 1) when the bytes share is above PERCENT, a\n"
    "number from 0 to 100 with a point or a comma (80, 80.5, 80,5). The exact share is\n"
    "compared, not its rounded label. Example:\n"
    "  pagora-info --controller ATmega328p --max-used 90 firmware.hex\n"
    "\n"
    "--reserve BYTES keeps the top BYTES bytes of the memory for a boot loader: it fails\n"
    "(exit status 1) when a byte there is not FF and names the first such address. BYTES is\n"
    "decimal or hexadecimal with 0x, at most the memory's size. Example:\n"
    "  pagora-info --controller ATmega328p --reserve 0x800 firmware.hex\n"
    "Both are told in the summary and in --json, and a failure on standard error.\n"
    "\n"
    "--diff OTHER lays OTHER and FILE onto the controller's pages and prints one line per\n"
    "page whose bytes differ (number, first address, differing bytes), then\n"
    "\"Pages differ: N of M\": the pages a page-wise programmer writes again to turn OTHER\n"
    "into FILE. Bytes are compared by value. Then the differing bytes as ranges of\n"
    "addresses (\"0x000100-0x00011F  32 bytes\"), \"Bytes differ: N in K ranges\" and\n"
    "\"Used bytes: A -> B (+N)\", the bytes that are not FF in OTHER and in FILE. Bytes no\n"
    "record writes read FF, so record order, line length and gaps never differ. Example:\n"
    "  pagora-info --controller ATmega8 --diff old.hex new.hex\n"
    "\n"
    "A record whose checksum is wrong is read all the same and told on standard error as\n"
    "\"FILE:LINE: checksum 3F, the record sums to 41\"; --strict makes it exit status 65.\n"
    "--sha256 ends the summary with \"SHA-256:\" and the fingerprint of the image's bytes\n"
    "(--json always has it as \"sha256\"): of every byte of the memory, FF where no record\n"
    "wrote; without a controller, or when the image does not fit, of the image up to its\n"
    "last line. It equals sha256sum of the binary image padded with FF to that length.\n"
    "Example:\n"
    "  pagora-info --controller ATmega328p --sha256 --strict firmware.hex\n"
    "\n"
    "--svg PICTURE writes the page map and the two usage bars as an SVG picture (\"-\": to\n"
    "standard output, in place of the report), drawn as the viewer draws them: a square per\n"
    "page in its fill colour (all red when the image does not fit), its hint as the square's\n"
    "title. --svg-columns N sets the squares per row (1 to 1024, default 32), --svg-block\n"
    "PIXELS their pitch (5 to 100, default 12). Example:\n"
    "  pagora-info --controller ATmega328p --svg firmware.svg firmware.hex\n"
    "\n"
    "A boot section is the file's fuses' (a classic part's BOOTSZ and BOOTRST at the top of\n"
    "the flash, a newer part's BOOTEND or BOOTSIZE at its bottom), or --boot's: \"fuses\", or\n"
    "one of the part's sizes in bytes. The summary then adds \"Boot section: 512 bytes from\n"
    "007E00 (reset into it: yes)\" and \"Application room: 32256 bytes, used 1234 (3.8%)\";\n"
    "--json \"boot\", \"application_room\" and \"application_used\". With --boot, a byte of\n"
    "the image in the boot section fails (exit status 1) and --max-used measures the\n"
    "application's room. --bootloader FILE lays FILE over the image and fails when a byte\n"
    "holds data in both (each colliding range is told), or FILE has bytes outside the boot\n"
    "section, or the image reaches into it. Example:\n"
    "  pagora-info --boot fuses --bootloader optiboot_atmega328.hex firmware.hex\n"
    "\n"
    "Exit status: 0 read and fits (or no controller given), 1 read but does not fit (or a\n"
    "limit of --max-used, --reserve, --max-ram, --boot or --bootloader is broken, or OTHER\n"
    "does not fit), 2 the file could not be read, 64 wrong usage, 65 a wrong checksum or\n"
    "another part's signature under --strict, 74 the report or the picture could not be\n"
    "written.";

void UsageError(const std::string& message) {
    std::fprintf(stderr, "pagora-info: %s\nRun with --help for more information.\n",
                 message.c_str());
}

// A share in percent from 0 to 100: digits, optionally a point or a comma and more digits.
std::optional<double> ParsePercent(std::string text) {
    std::size_t digits = 0;
    std::size_t separators = 0;
    for (char& c : text) {
        if (c == ',' || c == '.') {
            c = '.';
            ++separators;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || separators > 1 || text.front() == '.' || text.back() == '.') {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value > 100.0) {
        return std::nullopt;
    }
    return value;
}

// A byte count: decimal digits, or hexadecimal digits after 0x (or 0X).
std::optional<std::int64_t> ParseByteCount(const std::string& text) {
    int base = 10;
    std::size_t first = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        first = 2;
    }
    if (first >= text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + first, end, value, base);
    if (error != std::errc() || stop != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// A validator for CLI11 that takes a value when `parse` reads it; its message says what the
// value is not.
template <typename Parse> CLI::Validator ReadableBy(Parse parse, const std::string& what) {
    return CLI::Validator(
        [parse, what](std::string& text) {
            return parse(text) ? std::string() : "\"" + text + "\" is not " + what;
        },
        "");
}

} // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    InfoOptions& options = parsed.Options;
    CLI::App app(kDescription, "pagora-info");
    app.footer(kFooter);
    // Options are written as on Linux on every system: "/file.hex" is a file on Windows too.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string("pagora-info ") + PAGORA_VERSION,
                         "Print the version and exit");

    std::string controller;
    CLI::Option* controllerOption =
        app.add_option("--controller", controller,
                       "Lay the image onto this controller's flash (any letter case); without "
                       "it, onto the part the file names")
            ->option_text("NAME");
    app.add_flag("--eeprom", options.Eeprom,
                 "Lay the image onto the controller's EEPROM instead of its flash")
        ->option_text(" ");
    CLI::Option* dump =
        app.add_flag("--dump", options.Dump, "Print the rows as the grid shows them")
            ->option_text(" ");
    CLI::Option* pages =
        app.add_flag("--pages", options.Pages, "Print one line per flash page (needs a controller)")
            ->option_text(" ");
    CLI::Option* json = app.add_flag("--json", options.Json,
                                     "Print the summary (with --pages also the pages) as JSON")
                            ->option_text(" ");
    CLI::Option* list =
        app.add_flag("--list-controllers", options.ListControllers,
                     "Print the controllers with flash and page size (--json: with family, "
                     "interfaces, EEPROM size and page size, signature, SRAM, the fuse and "
                     "lock bits' names and the boot section)")
            ->option_text(" ");
    std::string maxUsed;
    CLI::Option* maxUsedOption =
        app.add_option("--max-used", maxUsed,
                       "Fail when over PERCENT of the memory's bytes are used")
            ->option_text("PERCENT");
    std::string maxRam;
    CLI::Option* maxRamOption =
        app.add_option("--max-ram", maxRam,
                       "Fail when an ELF file's program takes over PERCENT of the SRAM")
            ->option_text("PERCENT");
    std::string reserve;
    CLI::Option* reserveOption =
        app.add_option("--reserve", reserve, "Fail when the memory's top BYTES bytes hold data")
            ->option_text("BYTES");
    std::string boot;
    CLI::Option* bootOption =
        app.add_option("--boot", boot,
                       "The boot section: \"fuses\" (the file's), or its size in BYTES; fail "
                       "when the image has a byte in it")
            ->option_text("fuses|BYTES");
    std::string bootLoader;
    CLI::Option* bootLoaderOption =
        app.add_option("--bootloader", bootLoader,
                       "Lay a boot loader's image over the image; fail when the two collide or "
                       "it leaves the boot section")
            ->option_text("FILE");
    std::string diff;
    CLI::Option* diffOption =
        app.add_option("--diff", diff,
                       "Print the pages that differ from OTHER's (needs a controller)")
            ->option_text("OTHER");
    app.add_flag("--binary", options.Binary,
                 "Read FILE (and OTHER) as raw binaries, the bytes from address 0, whatever "
                 "their names")
        ->option_text(" ");
    CLI::Option* symbols =
        app.add_flag("--symbols", options.Symbols,
                     "Print an ELF file's symbols with their pages (needs a controller)")
            ->option_text(" ");
    CLI::Option* fuses =
        app.add_flag("--fuses", options.Fuses,
                     "Print each fuse and lock bit the file writes, named for its part")
            ->option_text(" ");
    app.add_flag("--strict", options.Strict,
                 "Fail (exit status 65) when a record's checksum is wrong, or the signature is "
                 "another part's")
        ->option_text(" ");
    CLI::Option* sha256 = app.add_flag("--sha256", options.Sha256,
                                       "End the summary with the SHA-256 of the image's bytes")
                              ->option_text(" ");
    std::string svg;
    CLI::Option* svgOption =
        app.add_option("--svg", svg, "Draw the page map as an SVG picture (- for standard output)")
            ->option_text("PICTURE");
    app.add_option("--svg-columns", options.SvgColumns, "Squares per row of the picture")
        ->needs(svgOption)
        ->check(CLI::Range(kMinSvgColumns, kMaxSvgColumns))
        ->option_text("N");
    app.add_option("--svg-block", options.SvgBlock, "Pitch of the picture's squares in pixels")
        ->needs(svgOption)
        ->check(CLI::Range(kMinSvgBlock, kMaxSvgBlock))
        ->option_text("PIXELS");
    CLI::Option* file = app.add_option("FILE", options.File,
                                       "The Intel HEX, S-record, raw binary or ELF file to read")
                            ->option_text(" ");
    dump->excludes(pages)->excludes(json);
    diffOption->excludes(dump)->excludes(pages);
    sha256->excludes(dump)->excludes(pages)->excludes(diffOption);
    symbols->excludes(dump)->excludes(pages)->excludes(diffOption)->excludes(sha256);
    fuses->excludes(dump)->excludes(pages)->excludes(diffOption)->excludes(symbols)->excludes(json);
    list->excludes(controllerOption)->excludes(dump)->excludes(pages)->excludes(file);

    // A usage error ends the run with its message.
    const auto usage = [&parsed](const std::string& message) {
        UsageError(message);
        parsed.Exit = kUsage;
        return parsed;
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& version) {
        std::printf("%s\n", version.what());
        parsed.Exit = kFits;
        return parsed;
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            std::fputs(app.help().c_str(), stdout);
            parsed.Exit = kFits;
        } else {
            return usage(error.what());
        }
        return parsed;
    }
    if (controllerOption->count() > 0) {
        options.Controller = controller;
    }
    if (!options.ListControllers && file->count() == 0) {
        return usage("FILE is required");
    }
    // The values are checked once the command line as a whole holds (with --help there is
    // nothing to check), in the order of the options.
    const CLI::Validator percent =
        ReadableBy(ParsePercent, "a percentage from 0 to 100 (such as 80, 80.5 or 80,5)");
    const CLI::Validator byteCount =
        ReadableBy(ParseByteCount, "a number of bytes (decimal, or hexadecimal with 0x)");
    for (auto [option, value, validator] : {std::tuple(maxUsedOption, &maxUsed, &percent),
                                            std::tuple(maxRamOption, &maxRam, &percent),
                                            std::tuple(reserveOption, &reserve, &byteCount)}) {
        if (option->count() > 0) {
            if (const std::string error = (*validator)(*value); !error.empty()) {
                return usage(option->get_name() + ": " + error);
            }
        }
    }
    if (maxUsedOption->count() > 0) {
        options.MaxUsed = ParsePercent(maxUsed);
    }
    if (maxRamOption->count() > 0) {
        options.MaxRam = ParsePercent(maxRam);
    }
    if (reserveOption->count() > 0) {
        options.Reserve = ParseByteCount(reserve);
    }
    if (diffOption->count() > 0) {
        options.Diff = diff;
    }
    if (bootOption->count() > 0) {
        if (boot != "fuses" && !ParseByteCount(boot)) {
            return usage("--boot: \"" + boot +
                         "\" is not \"fuses\" or a number of bytes (decimal, or hexadecimal "
                         "with 0x)");
        }
        options.Boot = boot;
        if (boot != "fuses") {
            options.BootBytes = ParseByteCount(boot);
        }
    }
    if (bootLoaderOption->count() > 0) {
        options.BootLoader = bootLoader;
    }
    if (svgOption->count() > 0) {
        options.Svg = svg;
        if (svg.empty()) {
            return usage("--svg: the picture needs a file name (or - for standard output)");
        }
        if (svg == "-" && (options.Json || options.Dump || options.Pages || options.Diff ||
                           options.Sha256 || options.Symbols || options.Fuses)) {
            return usage("--svg - writes the picture to standard output in place of the report; "
                         "--json, --dump, --pages, --diff, --sha256, --symbols and --fuses need "
                         "another file for it");
        }
    }
    return parsed;
}

} // namespace pagora::info

// pagora-info against the reference tools: the fingerprint and the differing bytes against the
// binary image that avr-objcopy (or, for files it refuses, srec_cat) makes of a file, filled
// with FF, its sha256sum, and a byte-wise comparison of two such images; the ELF files against
// avr-objcopy, avr-nm and avr-size. Linux programs: not in a Windows build.
#include "InfoRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

using namespace infotest;
using nlohmann::json;

namespace {

std::string Corpus(const std::string& name) {
    return std::string(PAGORA_CORPUS) + "/" + name;
}

int Shell(const std::string& command) {
    return std::system(command.c_str());
}

// The image's bytes from address 0 to length, FF where no record wrote: avr-objcopy's binary
// image for the examples (whose checksums are right and which start at 0), srec_cat's for the
// rest, with line ends made LF first (srec_cat reads no lone CR) and checksums not checked.
std::string ReferenceBytes(const std::string& hex, std::size_t length, bool objcopy) {
    const std::string bin = TempPath("reference.bin");
    std::remove(bin.c_str());
    if (objcopy) {
        EXPECT_EQ(Shell("avr-objcopy -I ihex -O binary --gap-fill 0xFF --pad-to " +
                        std::to_string(length) + " '" + hex + "' '" + bin + "'"),
                  0);
    } else {
        const std::string lf = TempPath("reference-lf.hex");
        EXPECT_EQ(Shell("tr '\\r' '\\n' <'" + hex + "' >'" + lf + "'"), 0);
        EXPECT_EQ(Shell("srec_cat -ignore-checksums '" + lf + "' -intel -fill 0xFF 0 " +
                        std::to_string(length) + " -crop 0 " + std::to_string(length) + " -o '" +
                        bin + "' -binary 2>/dev/null"),
                  0);
    }
    std::string bytes = ReadFile(bin);
    bytes.resize(std::max(bytes.size(), length), '\xFF');
    return bytes;
}

std::string Sha256sum(const std::string& bytes) {
    const std::string bin = WriteFile("fingerprinted.bin", bytes);
    const std::string sum = TempPath("sum.txt");
    EXPECT_EQ(Shell("sha256sum '" + bin + "' >'" + sum + "'"), 0);
    return ReadFile(sum).substr(0, 64);
}

void NeedTools() {
    for (const char* tool : {"avr-objcopy", "srec_cat", "sha256sum"}) {
        ASSERT_TRUE(HaveTool(tool))
            << tool << " missing (scripts/install-deps test installs binutils-avr and srecord)";
    }
}

struct Image {
    std::string File;
    bool Objcopy;                    // the reference is avr-objcopy's, else srec_cat's
    std::vector<std::string> Memory; // the options that lay it onto a memory
    std::size_t MemoryBytes;
};

const std::vector<Image>& Images() {
    static const std::vector<Image> images = {
        {Examples("blink-atmega8.hex"), true, {"--controller", "ATmega8"}, 8192},
        {Examples("blink-attiny85.hex"), true, {"--controller", "ATtiny85"}, 8192},
        {Examples("tables-atmega328p.hex"), true, {"--controller", "ATmega328p"}, 32768},
        {Examples("blink-atmega8.eep"), true, {"--eeprom", "--controller", "ATmega8"}, 512},
        {Examples("blink-attiny85.eep"), true, {"--eeprom", "--controller", "ATtiny85"}, 512},
        {Corpus("simple.hex"), false, {"--controller", "ATtiny12"}, 1024},
        {Corpus("linear.hex"), false, {"--controller", "ATmega2560"}, 262144},
        {Corpus("segment-cr.hex"), false, {"--controller", "ATmega2560"}, 262144},
    };
    return images;
}

} // namespace

// With a controller the fingerprint covers its whole memory; without one, the image up to its
// last line.
TEST(Reference, FingerprintIsSha256sumOfTheFilledImage) {
    NeedTools();
    for (const Image& image : Images()) {
        SCOPED_TRACE(image.File);
        const json alone = ParsedJson(RunInfo({"--json", image.File}));
        const std::size_t lineBytes = alone["lines"].get<std::size_t>() * 16;
        EXPECT_EQ(alone["sha256"], Sha256sum(ReferenceBytes(image.File, lineBytes, image.Objcopy)));
        if (!image.Memory.empty()) {
            std::vector<std::string> args = image.Memory;
            args.insert(args.end(), {"--json", image.File});
            const json laid = ParsedJson(RunInfo(args));
            EXPECT_EQ(laid["sha256"],
                      Sha256sum(ReferenceBytes(image.File, image.MemoryBytes, image.Objcopy)));
            // The summary tells the same.
            std::vector<std::string> summaryArgs = image.Memory;
            summaryArgs.insert(summaryArgs.end(), {"--sha256", image.File});
            const RunResult summary = RunInfo(summaryArgs);
            EXPECT_NE(summary.Out.find("\nSHA-256: " + laid["sha256"].get<std::string>() + "\n"),
                      std::string::npos)
                << summary.Out;
        }
    }
}

// The ranges are the runs of differing bytes of the two filled images, over their whole length.
TEST(Reference, RangesAreTheBytesThatDiffer) {
    NeedTools();
    const std::vector<std::pair<std::size_t, std::size_t>> pairs = {{0, 2}, {1, 0}, {2, 2}, {3, 4},
                                                                    {5, 6}, {0, 7}, {6, 7}};
    for (const auto& [first, second] : pairs) {
        const Image& before = Images()[first];
        const Image& after = Images()[second];
        SCOPED_TRACE(before.File + " -> " + after.File);
        const json report = ParsedJson(
            RunInfo({"--json", "--controller", "ATmega2560", "--diff", before.File, after.File}));
        const std::size_t length =
            16 * std::max(ParsedJson(RunInfo({"--json", before.File}))["lines"].get<std::size_t>(),
                          ParsedJson(RunInfo({"--json", after.File}))["lines"].get<std::size_t>());
        const std::string a = ReferenceBytes(before.File, length, before.Objcopy);
        const std::string b = ReferenceBytes(after.File, length, after.Objcopy);
        ASSERT_EQ(a.size(), b.size());
        json ranges = json::array();
        std::size_t differing = 0;
        for (std::size_t at = 0; at < a.size(); ++at) {
            if (a[at] == b[at]) {
                continue;
            }
            ++differing;
            if (!ranges.empty() && ranges.back()["end"] == at - 1) {
                ranges.back()["end"] = at;
                ranges.back()["bytes"] = ranges.back()["bytes"].get<std::size_t>() + 1;
            } else {
                ranges.push_back({{"start", at}, {"end", at}, {"bytes", 1}});
            }
        }
        EXPECT_EQ(report["diff"]["ranges"], ranges);
        EXPECT_EQ(report["diff"]["bytes"], differing);
        const auto used = [](const std::string& bytes) {
            return static_cast<std::size_t>(
                std::count_if(bytes.begin(), bytes.end(), [](char c) { return c != '\xFF'; }));
        };
        EXPECT_EQ(report["diff"]["used_bytes_before"], used(a));
        EXPECT_EQ(report["diff"]["used_bytes_after"], used(b));
    }
}

namespace {

// What a command prints on its standard output.
std::string Output(const std::string& command) {
    const std::string out = TempPath("command.txt");
    EXPECT_EQ(Shell(command + " >'" + out + "'"), 0) << command;
    return ReadFile(out);
}

struct ElfExample {
    const char* Name;
    const char* Controller;
};

constexpr ElfExample kElfExamples[] = {{"blink-atmega8", "ATmega8"},
                                       {"blink-attiny85", "ATtiny85"},
                                       {"tables-atmega328p", "ATmega328p"}};

} // namespace

// Each example's ELF file against the reference tools: the image avr-objcopy cuts from it, the
// functions and objects avr-nm lists, the data and bss avr-size counts.
TEST(Reference, ElfFilesAsTheToolchainSeesThem) {
    NeedTools();
    ASSERT_TRUE(HaveTool("avr-nm") && HaveTool("avr-size")) << "binutils-avr missing";
    for (const ElfExample& example : kElfExamples) {
        const std::string elf = Examples(std::string(example.Name) + ".elf");
        SCOPED_TRACE(elf);
        const std::string hex = TempPath("cut.hex");
        ASSERT_EQ(Shell("avr-objcopy -O ihex -R .eeprom -R .fuse -R .lock -R .signature "
                        "-R .user_signatures '" +
                        elf + "' '" + hex + "'"),
                  0);
        EXPECT_EQ(RunInfo({"--dump", "--controller", example.Controller, elf}).Out,
                  RunInfo({"--dump", "--controller", example.Controller, hex}).Out);

        // avr-nm: address, size, type and name of every symbol with a size; those in the flash
        // image are the ones in .text and .data, whose bytes pagora-info lists at their place
        // in the flash (.text's at their address).
        std::multiset<std::pair<std::string, unsigned long>> nm;
        std::map<std::string, unsigned long> textAddress;
        std::istringstream lines(Output("avr-nm -S --size-sort '" + elf + "'"));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string address, size, type, name;
            words >> address >> size >> type >> name;
            const unsigned long value = std::stoul(address, nullptr, 16);
            if (value < 0x800000 || (value < 0x810000 && (type == "d" || type == "D"))) {
                nm.emplace(name, std::stoul(size, nullptr, 16));
                if (value < 0x800000) {
                    textAddress[name] = value;
                }
            }
        }
        ASSERT_FALSE(nm.empty());
        std::multiset<std::pair<std::string, unsigned long>> ours;
        const RunResult symbols = RunInfo({"--symbols", "--controller", example.Controller, elf});
        ASSERT_EQ(symbols.Status, 0) << symbols.Err;
        unsigned long previous = ~0ul;
        for (const std::string& line : Lines(symbols.Out)) {
            std::istringstream words(line);
            std::string size, address, section, pages, name;
            words >> size >> address >> section >> pages >> name;
            ours.emplace(name, std::stoul(size));
            EXPECT_LE(std::stoul(size), previous) << "largest first";
            previous = std::stoul(size);
            if (section == ".text") {
                EXPECT_EQ(std::stoul(address, nullptr, 16), textAddress[name]) << name;
            }
        }
        EXPECT_EQ(ours, nm);

        // avr-size: text, data, bss; its data counts the EEPROM's bytes too.
        std::istringstream sizes(Output("avr-size '" + elf + "'"));
        std::string header;
        std::getline(sizes, header);
        unsigned long text = 0, data = 0, bss = 0;
        sizes >> text >> data >> bss;
        const json report = ParsedJson(RunInfo({"--json", elf}));
        unsigned long eeprom = 0;
        for (const json& section : report["sections"]) {
            eeprom += section["name"] == ".eeprom" ? section["size"].get<unsigned long>() : 0;
        }
        EXPECT_EQ(report["ram"]["used"], data - eeprom + bss);
    }
}

// A read-back of each example's flash as avrdude saves it (the whole flash, cut after its last
// byte that is not FF) and the build as avr-objcopy's S-records, on either side of --diff
// against the build's .hex: not a byte differs, and the read-back's fingerprint is sha256sum of
// the whole flash.
TEST(Reference, ReadBackAndSRecordsOfTheBuild) {
    NeedTools();
    for (const ElfExample& example : kElfExamples) {
        const std::string hex = Examples(std::string(example.Name) + ".hex");
        SCOPED_TRACE(hex);
        const json build = ParsedJson(RunInfo({"--json", "--controller", example.Controller, hex}));
        const std::size_t flash = build["controller"]["flash_size"].get<std::size_t>();
        const std::string full = ReferenceBytes(hex, flash, true);
        std::string cut = full;
        cut.erase(cut.find_last_not_of('\xFF') + 1);
        ASSERT_LT(cut.size(), flash);
        const std::string readBack = WriteFile("read.bin", cut);
        const std::string srec = TempPath("build.srec");
        ASSERT_EQ(Shell("avr-objcopy -I ihex -O srec '" + hex + "' '" + srec + "'"), 0);
        for (const std::string& file : {readBack, srec}) {
            for (const auto& [before, after] : {std::pair(file, hex), std::pair(hex, file)}) {
                const RunResult run =
                    RunInfo({"--diff", before, "--controller", example.Controller, after});
                EXPECT_EQ(run.Status, 0) << run.Err;
                EXPECT_NE(run.Out.find("Pages differ: 0 of "), std::string::npos) << run.Out;
                EXPECT_NE(run.Out.find("Bytes differ: 0 in 0 ranges\n"), std::string::npos);
            }
        }
        const json read =
            ParsedJson(RunInfo({"--json", "--controller", example.Controller, readBack}));
        EXPECT_EQ(read["sha256"], Sha256sum(full));
        EXPECT_EQ(read["sha256"], build["sha256"]);
    }
}

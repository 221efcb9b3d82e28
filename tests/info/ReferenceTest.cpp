// The fingerprint and the differing bytes against the reference tools: the binary image that
// avr-objcopy (or, for files it refuses, srec_cat) makes of a file, filled with FF, its
// sha256sum, and a byte-wise comparison of two such images. Linux programs: not in a Windows
// build.
#include "InfoRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace infotest;
using nlohmann::json;

namespace {

std::string Corpus(const std::string& name) {
    return std::string(PAGORA_CORPUS) + "/" + name;
}

int Run(const std::string& command) {
    return std::system(command.c_str());
}

// The image's bytes from address 0 to length, FF where no record wrote: avr-objcopy's binary
// image for the examples (whose checksums are right and which start at 0), srec_cat's for the
// rest, with line ends made LF first (srec_cat reads no lone CR) and checksums not checked.
std::string ReferenceBytes(const std::string& hex, std::size_t length, bool objcopy) {
    const std::string bin = TempPath("reference.bin");
    std::remove(bin.c_str());
    if (objcopy) {
        EXPECT_EQ(Run("avr-objcopy -I ihex -O binary --gap-fill 0xFF --pad-to " +
                      std::to_string(length) + " '" + hex + "' '" + bin + "'"),
                  0);
    } else {
        const std::string lf = TempPath("reference-lf.hex");
        EXPECT_EQ(Run("tr '\\r' '\\n' <'" + hex + "' >'" + lf + "'"), 0);
        EXPECT_EQ(Run("srec_cat -ignore-checksums '" + lf + "' -intel -fill 0xFF 0 " +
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
    EXPECT_EQ(Run("sha256sum '" + bin + "' >'" + sum + "'"), 0);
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

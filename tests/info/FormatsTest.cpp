// Every format on either side of pagora-info: S-records and raw binaries read to their Intel HEX
// images, a read-back cut after its last byte that is not FF equal to the build it was
// programmed with, --binary for files whose names do not tell, and an S-record's wrong checksum
// told as an Intel HEX record's.
#include "InfoRun.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace infotest;
using nlohmann::json;

namespace {

// The bytes as S-records of up to 16 bytes from address base (S1 records for 16-bit addresses,
// S2 above) after an S0 header, ended by S9 or S8; bytes equal to skip left out, the checksum of
// the record on line wrongLine one too many.
std::string SRecordText(const std::vector<std::uint8_t>& bytes, int skip = -1, int wrongLine = 0,
                        std::uint32_t base = 0) {
    const bool wide = base + bytes.size() > 0x10000;
    std::string text = "S00600004844521B\n";
    char field[24];
    int line = 1;
    for (std::size_t first = 0; first < bytes.size();) {
        if (bytes[first] == skip) {
            ++first;
            continue;
        }
        std::size_t end = first;
        while (end < bytes.size() && end < (first / 16 + 1) * 16 && bytes[end] != skip) {
            ++end;
        }
        const auto address = static_cast<unsigned>(base + first);
        const auto count = static_cast<unsigned>(end - first + (wide ? 4 : 3));
        unsigned sum = count + (address >> 16) + ((address >> 8) & 0xFF) + (address & 0xFF);
        std::snprintf(field, sizeof field, wide ? "S2%02X%06X" : "S1%02X%04X", count, address);
        text += field;
        for (std::size_t i = first; i < end; ++i) {
            std::snprintf(field, sizeof field, "%02X", bytes[i]);
            text += field;
            sum += bytes[i];
        }
        std::snprintf(field, sizeof field, "%02X\n", (~sum + (++line == wrongLine)) & 0xFF);
        text += field;
        first = end;
    }
    return text + (wide ? "S804000000FB\n" : "S9030000FC\n");
}

std::string Raw(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Code from 0, erased bytes among it, a table at 0x100 and erased bytes after it that a build
// writes and a read-back cuts.
std::vector<std::uint8_t> Firmware() {
    std::vector<std::uint8_t> bytes(0x130, 0xFF);
    for (std::size_t i = 0; i < 0x48; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 5 + 1);
    }
    bytes[0x21] = 0xFF;
    for (std::size_t i = 0x100; i < 0x124; ++i) {
        bytes[i] = static_cast<std::uint8_t>(0x80 + i);
    }
    return bytes;
}

// The report as JSON without the file's name.
json Report(std::vector<std::string> args) {
    json report = ParsedJson(RunInfo(args));
    report.erase("file");
    return report;
}

} // namespace

// A file of S-records and a raw binary of the same image give the Intel HEX file's report,
// named .bin, .srec or anything at all, on either side of --diff.
TEST(Formats, EachReadAsItsIntelHex) {
    const std::vector<std::uint8_t> bytes = Firmware();
    const std::string hex = WriteHexImage("image.hex", bytes, 0xFF);
    const json expected = Report({"--json", "--pages", "--controller", "ATmega8", hex});
    ASSERT_EQ(expected["lines"], 0x13);
    for (const std::string& file :
         {WriteFile("image.srec", SRecordText(bytes, 0xFF)),
          WriteFile("image-srec.hex", SRecordText(bytes)), WriteFile("image.bin", Raw(bytes)),
          WriteFile("IMAGE.BIN", Raw(bytes))}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Report({"--json", "--pages", "--controller", "ATmega8", file}), expected);
        for (const auto& [before, after] : {std::pair(file, hex), std::pair(hex, file)}) {
            const RunResult diff = RunInfo({"--controller", "ATmega8", "--diff", before, after});
            EXPECT_EQ(diff.Status, 0) << diff.Err;
            EXPECT_EQ(diff.Out, "Pages differ: 0 of 128\n"
                                "Bytes differ: 0 in 0 ranges\n"
                                "Used bytes: 107 -> 107 (+0)\n");
        }
    }
    // The S-records' own lines, and every other byte the same.
    const RunResult summary =
        RunInfo({"--controller", "ATmega8", WriteFile("a.srec", SRecordText(bytes, 0xFF))});
    EXPECT_NE(summary.Out.find("Lines: 19\n"), std::string::npos) << summary.Out;
}

// A read-back of the flash, as avrdude writes it (every byte up to the last that is not FF),
// is the build it was programmed with, whose records write the erased bytes after it; and the
// other way round. A byte changed is told.
TEST(Formats, ReadBackCutAfterItsLastByteIsItsBuild) {
    std::vector<std::uint8_t> bytes = Firmware();
    const std::string build = WriteHexImage("build.hex", bytes);
    bytes.resize(0x124);
    const std::string readBack = WriteFile("read.bin", Raw(bytes));
    for (const auto& [before, after] : {std::pair(readBack, build), std::pair(build, readBack)}) {
        const RunResult run = RunInfo({"--diff", before, "--controller", "ATmega8", after});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "Pages differ: 0 of 128\n"
                           "Bytes differ: 0 in 0 ranges\n"
                           "Used bytes: 107 -> 107 (+0)\n");
    }
    bytes[0x101] ^= 0x10;
    const json diff = ParsedJson(RunInfo({"--json", "--controller", "ATmega8", "--diff",
                                          WriteFile("changed.bin", Raw(bytes)), build}))["diff"];
    EXPECT_EQ(diff["ranges"], json::parse(R"([{"start": 257, "end": 257, "bytes": 1}])"));
}

// --binary reads FILE and OTHER as raw binaries whatever their names: a read-back saved without
// .bin, and even a text.
TEST(Formats, BinaryAsAsked) {
    const std::vector<std::uint8_t> bytes = Firmware();
    const std::string hex = WriteHexImage("asked.hex", bytes, 0xFF);
    const std::string raw = WriteFile("flash.raw", Raw(bytes));
    std::vector<std::uint8_t> changed = bytes;
    changed[3] = 0x00;
    const std::string other = WriteFile("flash-before", Raw(changed));

    const RunResult unknown = RunInfo({"--controller", "ATmega8", raw});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_EQ(unknown.Err, "keine Intel-HEX-Datei\n");
    EXPECT_EQ(Report({"--json", "--binary", "--controller", "ATmega8", raw}),
              Report({"--json", "--controller", "ATmega8", hex}));
    const RunResult diff = RunInfo({"--binary", "--controller", "ATmega8", "--diff", other, raw});
    EXPECT_EQ(diff.Status, 0) << diff.Err;
    EXPECT_NE(diff.Out.find("0x000003-0x000003  1 bytes\nBytes differ: 1 in 1 ranges\n"),
              std::string::npos)
        << diff.Out;
    // A text read as raw bytes: its characters. ":0" is 3A 30.
    const RunResult text = RunInfo({"--binary", "--dump", hex});
    EXPECT_EQ(text.Out.substr(0, 12), "000000 3A 31") << text.Out;
}

// An S-record's wrong checksum is told as an Intel HEX record's, in FILE and OTHER, and --strict
// makes it exit status 65.
TEST(Formats, SRecordChecksumsToldAsIntelHex) {
    const std::vector<std::uint8_t> bytes = Firmware();
    const std::string file = WriteFile("bad-sums.srec", SRecordText(bytes, 0xFF, 3));
    const std::string good = WriteFile("good.srec", SRecordText(bytes, 0xFF));
    const RunResult run = RunInfo({"--controller", "ATmega8", file});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, file + ":3: checksum 75, the record sums to 74\n");
    EXPECT_EQ(ParsedJson(RunInfo({"--json", file}))["checksum_errors"],
              json::parse(R"([{"line": 3, "stated": 117, "computed": 116}])"));
    EXPECT_EQ(RunInfo({"--strict", file}).Status, 65);
    EXPECT_EQ(RunInfo({"--strict", "--controller", "ATmega8", "--diff", file, good}).Status, 65);
    EXPECT_EQ(RunInfo({"--strict", good}).Status, 0);
}

// --eeprom takes an EEPROM read-back as it takes the .eep, and the EEPROM of S-records of the
// whole chip, at 0x810000.
TEST(Formats, EepromOfEveryFormat) {
    std::vector<std::uint8_t> eeprom(0x30, 0xFF);
    for (std::size_t i = 0; i < 0x22; ++i) {
        eeprom[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    const std::vector<std::string> args = {"--json", "--eeprom", "--controller", "ATmega8"};
    const auto report = [&args](const std::string& file) {
        std::vector<std::string> all = args;
        all.push_back(file);
        return Report(all);
    };
    const json expected = report(WriteHexImage("eeprom.eep", eeprom, 0xFF));
    EXPECT_EQ(expected["eeprom_used"]["label"], "6.6%");
    // A raw binary writes every byte of it, the erased ones too.
    json binary = report(WriteFile("eeprom.bin", Raw(eeprom)));
    EXPECT_EQ(binary["eeprom_bytes"], 0x30);
    binary["eeprom_bytes"] = expected["eeprom_bytes"];
    EXPECT_EQ(binary, expected);
    // The flash at 0 and the EEPROM at 0x810000, as S2 records of 24-bit addresses.
    const std::string whole = "S1040000AB50\n" + SRecordText(eeprom, 0xFF, 0, 0x810000);
    const RunResult run = RunInfo(
        {"--eeprom", "--strict", "--controller", "ATmega8", WriteFile("whole.srec", whole)});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(report(TempPath("whole.srec")), expected);
}

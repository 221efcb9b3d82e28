// What changed between two builds, wrong checksums and the fingerprint: --diff's byte ranges,
// the checksum messages with --strict, and --sha256.
#include "InfoRun.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace infotest;
using nlohmann::json;

namespace {

// A record with its right checksum, or with off added to it.
std::string Summed(const std::string& record, unsigned off = 0) {
    unsigned sum = 0;
    for (std::size_t at = 1; at + 1 < record.size(); at += 2) {
        sum += static_cast<unsigned>(std::stoul(record.substr(at, 2), nullptr, 16));
    }
    char checksum[4];
    std::snprintf(checksum, sizeof checksum, "%02X", (0x100 - (sum & 0xFF) + off) & 0xFF);
    return record + checksum;
}

const std::string k16 = "000102030405060708090A0B0C0D0E0F";

// Two wrong checksums, at lines 2 and 4, in an image that an ATtiny12's 1 KiB takes and an
// ATtiny12 with --eeprom (64 bytes) does not: its data reach 0x50.
std::string BadChecksums() {
    return WriteFile("bad-sums.hex",
                     Summed(":10000000" + k16) + "\r\n" + Summed(":10001000" + k16, 2) +
                         "\r\n\r\n" + Summed(":0100500041", 0x80) + "\r\n" + Summed(":00000001"));
}

} // namespace

TEST(Checksum, ToldOnStandardErrorAndInJson) {
    const std::string file = BadChecksums();
    const RunResult run = RunInfo({"--controller", "ATtiny12", file});
    EXPECT_EQ(run.Status, 0) << "a wrong checksum alone fails only with --strict";
    EXPECT_EQ(run.Err, file + ":2: checksum 6A, the record sums to 68\n" + file +
                           ":4: checksum EE, the record sums to 6E\n");
    EXPECT_NE(run.Out.find("Fits: yes\n"), std::string::npos) << run.Out;

    const json report = ParsedJson(RunInfo({"--json", file}));
    EXPECT_EQ(report["checksum_errors"],
              json::parse(R"([{"line": 2, "stated": 106, "computed": 104},
                              {"line": 4, "stated": 238, "computed": 110}])"));
    // A file with none has an empty list.
    EXPECT_EQ(ParsedJson(RunInfo({"--json", Examples("blink-atmega8.hex")}))["checksum_errors"],
              json::array());
}

TEST(Checksum, StrictMakesThemExitStatus65) {
    const std::string file = BadChecksums();
    const std::string good = Examples("blink-atmega8.hex");
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--strict", file}, 65},
        {{"--strict", "--json", "--controller", "ATtiny12", file}, 65},
        // Before an image that does not fit and a broken limit.
        {{"--strict", "--eeprom", "--controller", "ATtiny12", "--max-used", "1", file}, 65},
        {{"--eeprom", "--controller", "ATtiny12", file}, 1},
        {{"--strict", good}, 0},
        // OTHER's checksums count as well.
        {{"--strict", "--controller", "ATmega8", "--diff", file, good}, 65},
        {{"--strict", "--controller", "ATmega8", "--diff", good, file}, 65},
        {{"--controller", "ATmega8", "--diff", file, good}, 0},
    };
    for (const auto& c : cases) {
        const RunResult run = RunInfo(c.args);
        EXPECT_EQ(run.Status, c.status) << testing::PrintToString(c.args) << "\n" << run.Err;
        const bool read = std::find(c.args.begin(), c.args.end(), file) != c.args.end();
        EXPECT_EQ(run.Err.find(file + ":2: checksum 6A") != std::string::npos, read) << run.Err;
    }
    const json diff =
        ParsedJson(RunInfo({"--json", "--controller", "ATmega8", "--diff", file, good}))["diff"];
    EXPECT_EQ(diff["checksum_errors"].size(), 2u);
}

TEST(Diff, RangesAndUsedBytes) {
    // Pages of 64 bytes: byte 5, the eight bytes from 0x3C (across pages 0 and 1) and a new
    // byte at 0x100.
    std::vector<std::uint8_t> old(0x80);
    for (std::size_t i = 0; i < old.size(); ++i) {
        old[i] = static_cast<std::uint8_t>(i);
    }
    std::vector<std::uint8_t> changed = old;
    changed.resize(0x101, 0xFF);
    changed[5] = 0xEE;
    std::fill_n(changed.begin() + 0x3C, 8, 0xAA);
    changed[0x100] = 0x00;
    const std::string before = WriteHexImage("ranges-old.hex", old);
    const std::string after = WriteHexImage("ranges-new.hex", changed, 0xFF);
    const RunResult run = RunInfo({"--controller", "ATmega8", "--diff", before, after});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "0 000000 5\n"
                       "1 000040 4\n"
                       "4 000100 1\n"
                       "Pages differ: 3 of 128\n"
                       "0x000005-0x000005  1 bytes\n"
                       "0x00003C-0x000043  8 bytes\n"
                       "0x000100-0x000100  1 bytes\n"
                       "Bytes differ: 10 in 3 ranges\n"
                       "Used bytes: 128 -> 129 (+1)\n");
    const RunResult back = RunInfo({"--controller", "ATmega8", "--diff", after, before});
    EXPECT_NE(back.Out.find("Bytes differ: 10 in 3 ranges\nUsed bytes: 129 -> 128 (-1)\n"),
              std::string::npos)
        << back.Out;

    const json diff =
        ParsedJson(RunInfo({"--json", "--controller", "ATmega8", "--diff", before, after}))["diff"];
    EXPECT_EQ(diff["ranges"], json::parse(R"([{"start": 5, "end": 5, "bytes": 1},
                                              {"start": 60, "end": 67, "bytes": 8},
                                              {"start": 256, "end": 256, "bytes": 1}])"));
    EXPECT_EQ(diff["bytes"], 10);
    EXPECT_EQ(diff["used_bytes_before"], 128);
    EXPECT_EQ(diff["used_bytes_after"], 129);
    EXPECT_EQ(diff["checksum_errors"], json::array());

    const RunResult same = RunInfo({"--controller", "ATmega8", "--diff", before, before});
    EXPECT_EQ(same.Out, "Pages differ: 0 of 128\n"
                        "Bytes differ: 0 in 0 ranges\n"
                        "Used bytes: 128 -> 128 (+0)\n");
}

// The fingerprint covers the memory with a controller, the image's lines without one or when
// the image runs past the memory.
TEST(Fingerprint, WhatItCovers) {
    const std::string sixteen = WriteHexImage("sixteen.hex", std::vector<std::uint8_t>(16, 0));
    const auto sha = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "--json");
        args.push_back(sixteen);
        return ParsedJson(RunInfo(args))["sha256"];
    };
    // SHA-256 of 16 zero bytes, and of them followed by FF up to 1 KiB and 64 bytes.
    EXPECT_EQ(sha({}), "374708fff7719dd5979ec875d56cd2286f6d3cf7ec317a3b25632aab28ec37bb");
    const json tiny12 = sha({"--controller", "ATtiny12"});
    const json eeprom = sha({"--eeprom", "--controller", "ATtiny12"});
    EXPECT_NE(tiny12, sha({}));
    EXPECT_NE(eeprom, tiny12);

    const std::string long80 = WriteHexImage("long80.hex", std::vector<std::uint8_t>(0x50, 0));
    const json alone = ParsedJson(RunInfo({"--json", long80}))["sha256"];
    const RunResult over = RunInfo({"--json", "--eeprom", "--controller", "ATtiny12", long80});
    EXPECT_EQ(over.Status, 1);
    EXPECT_EQ(ParsedJson(over)["sha256"], alone) << "past the 64 bytes: the image's own";
}

TEST(Fingerprint, NoneWhenAByteIsNoNumber) {
    const std::string file = WriteFile("zz.hex", ":03002000AAZZBB00\n:00000001FF\n");
    EXPECT_TRUE(ParsedJson(RunInfo({"--json", file}))["sha256"].is_null());
    const RunResult run = RunInfo({"--sha256", file});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "File: " + file +
                           "\nLines: 3\nSHA-256: none (the byte at 000021 is no hexadecimal "
                           "number)\n");
}

TEST(Fingerprint, OnlyInTheSummary) {
    const std::string file = Examples("blink-atmega8.hex");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--sha256", "--dump", file},
          std::vector<std::string>{"--sha256", "--pages", "--controller", "ATmega8", file},
          std::vector<std::string>{"--sha256", "--controller", "ATmega8", "--diff", file, file},
          std::vector<std::string>{"--sha256", "--svg", "-", "--controller", "ATmega8", file}}) {
        const RunResult run = RunInfo(args);
        EXPECT_EQ(run.Status, 64) << testing::PrintToString(args);
        EXPECT_EQ(run.Out, "");
    }
    const RunResult json = RunInfo({"--sha256", "--json", file});
    EXPECT_EQ(json.Status, 0) << "--json has it anyway";
}

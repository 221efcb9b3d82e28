// What a file holds of the chip besides its flash, told by pagora-info: the summary's lines of
// fuses, lock byte and signature, --fuses, the fields of --json, and --eeprom on a file that
// holds every memory.
#include "InfoRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace infotest;
using nlohmann::json;

TEST(Chip, SummaryLines) {
    const RunResult uno = RunInfo({Examples("fuses-atmega328p.elf")});
    ASSERT_EQ(uno.Status, 0) << uno.Err;
    EXPECT_NE(uno.Out.find("Controller: ATmega328p (from the file)\n"), std::string::npos);
    EXPECT_NE(uno.Out.find("Fuses: low FF, high DE, extended FD\nLock: EF\n"
                           "Signature: 1E950F (ATmega328p)\n"),
              std::string::npos)
        << uno.Out;
    // No extended fuse on an ATmega8; a flash-only image tells none of it.
    EXPECT_NE(RunInfo({Examples("fuses-atmega8.hex")}).Out.find("Fuses: low E4, high D9\n"),
              std::string::npos);
    EXPECT_EQ(RunInfo({Examples("blink-atmega8.hex")}).Out.find("Fuses"), std::string::npos);
}

TEST(Chip, EveryNamedBit) {
    const RunResult run = RunInfo({"--fuses", Examples("fuses-attiny85.hex")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("low E2 (factory 64)\n"
                           "  bit 7 CKDIV8: not programmed (1), not as from the factory\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("lock FC (factory FF)\n"
                           "  bit 1 LOCKBIT2: programmed (0), not as from the factory\n"
                           "  bit 0 LOCKBIT1: programmed (0), not as from the factory\n"),
              std::string::npos)
        << run.Out;
}

TEST(Chip, JsonFields) {
    const json uno = ParsedJson(RunInfo({"--json", Examples("fuses-atmega328p.hex")}));
    EXPECT_EQ(uno["fuses"], json::parse(R"({"low": 255, "high": 222, "extended": 253})"));
    EXPECT_EQ(uno["lock"], 0xEF);
    EXPECT_EQ(uno["signature"],
              json::parse(R"({"bytes": "1E950F", "parts": ["ATmega328p"], "matches": true})"));
    EXPECT_EQ(uno["eeprom_bytes"], 8);
    EXPECT_EQ(uno["controller_source"], "file");
    ASSERT_EQ(uno["fuse_bits"].size(), 8u + 8u + 3u);
    EXPECT_EQ(
        uno["fuse_bits"][15],
        json::parse(
            R"({"fuse": "high", "bit": 0, "name": "BOOTRST", "value": 0, "programmed": true})"));

    // Another part chosen: the signature does not match it.
    const json other = ParsedJson(
        RunInfo({"--json", "--controller", "ATmega8", Examples("fuses-atmega328p.hex")}));
    EXPECT_EQ(other["signature"]["matches"], false);
    EXPECT_EQ(other["controller_source"], "option");

    // A flash image: the fields are there, empty.
    const json flash = ParsedJson(RunInfo({"--json", Examples("blink-atmega8.hex")}));
    EXPECT_EQ(flash["fuses"], json::object());
    EXPECT_TRUE(flash["lock"].is_null());
    EXPECT_TRUE(flash["signature"].is_null());
    EXPECT_EQ(flash["eeprom_bytes"], 0);
    EXPECT_TRUE(flash["controller_source"].is_null());
    EXPECT_FALSE(flash.contains("fuse_bits"));
}

// --eeprom on a file of every memory takes its EEPROM; without it, the flash (scripts rely on
// it), and the EEPROM's records never count as flash.
TEST(Chip, EepromOfAWholeFile) {
    const std::string hex = Examples("fuses-atmega328p.hex");
    const RunResult eeprom = RunInfo({"--eeprom", "--dump", "--controller", "ATmega328p", hex});
    ASSERT_EQ(eeprom.Status, 0) << eeprom.Err;
    EXPECT_EQ(eeprom.Out.rfind("000000 55 AA 01 02 03 04 C0 DE FF", 0), 0u) << eeprom.Out;
    const RunResult flash = RunInfo({"--dump", hex});
    EXPECT_EQ(flash.Out.find("55 AA 01 02 03 04 C0 DE"), std::string::npos);
}

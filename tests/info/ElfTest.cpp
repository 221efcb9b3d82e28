// An ELF file wherever a HEX file goes: the same image as its .hex, its symbols, sections and
// RAM, --max-ram and --symbols, and hostile files that end in a message and exit status 2.
#include "InfoRun.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace infotest;
using nlohmann::json;

namespace {

// Everything after the "File:" line.
std::string AfterFileLine(const std::string& out) {
    return out.substr(out.find('\n') + 1);
}

// A copy of an ELF file whose device note names no part (its note's name changed), so that
// the file names no controller.
std::string WithoutDevice(const std::string& elf, const std::string& name) {
    std::string bytes = ReadFile(elf);
    const std::string note("\x01\x00\x00\x00"
                           "AVR\0",
                           8);
    const std::size_t at = bytes.find(note);
    if (at != std::string::npos) {
        bytes.replace(at + 4, 3, "XYZ");
    }
    return WriteFile(name, bytes);
}

} // namespace

// The ELF file gives what its .hex (and .eep) gives, whatever its name: a summary with the RAM
// line added, the rows, the pages, no differing page, and the same fingerprint.
TEST(Elf, AnImageAsItsHexFile) {
    const std::string elf = Examples("blink-atmega8.elf");
    const std::string hex = Examples("blink-atmega8.hex");
    const std::string renamed = WriteFile("elf-named.hex", ReadFile(elf));
    for (const std::string& file : {elf, renamed}) {
        SCOPED_TRACE(file);
        const RunResult summary = RunInfo({"--controller", "ATmega8", file});
        ASSERT_EQ(summary.Status, 0) << summary.Err;
        EXPECT_EQ(AfterFileLine(summary.Out),
                  AfterFileLine(RunInfo({"--controller", "ATmega8", hex}).Out) +
                      "RAM used: 26 of 1024 bytes (2.5%)\n");
        // The ELF file names its part; its .hex does not.
        EXPECT_EQ(RunInfo({"--dump", file}).Out,
                  RunInfo({"--dump", "--controller", "ATmega8", hex}).Out);
        EXPECT_EQ(RunInfo({"--pages", "--controller", "ATmega8", file}).Out,
                  RunInfo({"--pages", "--controller", "ATmega8", hex}).Out);
        EXPECT_EQ(RunInfo({"--eeprom", "--dump", "--controller", "ATmega8", file}).Out,
                  RunInfo({"--eeprom", "--dump", "--controller", "ATmega8",
                           Examples("blink-atmega8.eep")})
                      .Out);
        const RunResult diff = RunInfo({"--controller", "ATmega8", "--diff", hex, file});
        EXPECT_EQ(diff.Status, 0) << diff.Err;
        EXPECT_NE(diff.Out.find("Pages differ: 0 of 128\nBytes differ: 0 in 0 ranges\n"),
                  std::string::npos)
            << diff.Out;
        EXPECT_EQ(ParsedJson(RunInfo({"--json", "--controller", "ATmega8", file}))["sha256"],
                  ParsedJson(RunInfo({"--json", "--controller", "ATmega8", hex}))["sha256"]);
    }
    // A HEX file named .elf is read as HEX.
    const std::string hexNamedElf = WriteFile("hex-named.elf", ReadFile(hex));
    EXPECT_EQ(RunInfo({"--controller", "ATmega8", hexNamedElf}).Out.find("RAM used"),
              std::string::npos);
}

TEST(Elf, SymbolsSectionsAndRamInJson) {
    const json report =
        ParsedJson(RunInfo({"--json", "--controller", "ATmega8", Examples("blink-atmega8.elf")}));
    EXPECT_EQ(report["sections"],
              json::parse(R"([{"name": ".text", "address": 0, "load_address": 0, "size": 218},
                              {"name": ".data", "address": 8388704, "load_address": 218,
                               "size": 26},
                              {"name": ".eeprom", "address": 8454144, "load_address": 8454144,
                               "size": 18}])"));
    ASSERT_EQ(report["symbols"].size(), 7u);
    EXPECT_EQ(report["symbols"][0],
              json::parse(R"({"name": "main", "mangled": null, "ram_address": null,
                              "address": 78, "size": 62, "section": ".text",
                              "first_page": 1, "last_page": 2})"));
    // .data's initial values lie in the flash after .text.
    EXPECT_EQ(report["symbols"][3],
              json::parse(R"({"name": "banner", "mangled": null, "ram_address": 96,
                              "address": 218, "size": 26, "section": ".data",
                              "first_page": 3, "last_page": 3})"));
    EXPECT_EQ(report["ram"]["used"], 26);
    EXPECT_EQ(report["ram"]["size"], 1024);
    EXPECT_DOUBLE_EQ(report["ram"]["percent"].get<double>(), 26 * 100.0 / 1024);

    // The EEPROM image has the EEPROM's objects, from 0.
    const json eeprom = ParsedJson(
        RunInfo({"--json", "--eeprom", "--controller", "ATmega8", Examples("blink-atmega8.elf")}));
    EXPECT_EQ(eeprom["symbols"], json::parse(R"([
        {"name": "pattern", "mangled": null, "ram_address": null, "address": 0, "size": 16,
         "section": ".eeprom", "first_page": 0, "last_page": 3},
        {"name": "starts", "mangled": null, "ram_address": null, "address": 16, "size": 2,
         "section": ".eeprom", "first_page": 4, "last_page": 4}])"));

    // Without a controller (a file that names no part): no pages and no share of an SRAM.
    const std::string nameless = WithoutDevice(Examples("blink-atmega8.elf"), "nameless.elf");
    const json alone = ParsedJson(RunInfo({"--json", nameless}));
    EXPECT_TRUE(alone["symbols"][0]["first_page"].is_null());
    EXPECT_EQ(alone["ram"], json::parse(R"({"used": 26, "size": null, "percent": null})"));
    EXPECT_EQ(RunInfo({nameless}).Out, "File: " + nameless + "\nLines: 16\nRAM used: 26 bytes\n");
    // The file's own part, when it names one.
    const json named = ParsedJson(RunInfo({"--json", Examples("blink-atmega8.elf")}));
    EXPECT_EQ(named["controller"]["name"], "ATmega8");
    EXPECT_EQ(named["controller_source"], "file");
    EXPECT_EQ(named["ram"]["size"], 1024);

    // A HEX file has none of them.
    const json hex = ParsedJson(RunInfo({"--json", Examples("blink-atmega8.hex")}));
    EXPECT_FALSE(hex.contains("sections") || hex.contains("symbols") || hex.contains("ram"));
}

TEST(Elf, SymbolLinesLargestFirst) {
    const RunResult run =
        RunInfo({"--symbols", "--controller", "ATmega328p", Examples("tables-atmega328p.elf")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "8192 000068 .text 0-64 big_table\n"
                       "30 002080 .text 65 main\n");
}

TEST(Elf, PictureTitlesNameThePagesSymbols) {
    const std::string svg = TempPath("elf.svg");
    const RunResult run =
        RunInfo({"--svg", svg, "--controller", "ATmega8", Examples("blink-atmega8.elf")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(ReadFile(svg).find("<title>Page 2\nAdresse: 0x000080 (128d)\nBenutzt: 98.4%\n"
                                 "eeprom_read_block (32 Bytes)\nmain (12 Bytes)\n"
                                 "eeprom_read_word (10 Bytes)\neeprom_write_word (6 Bytes)\n"
                                 "eeprom_write_byte (4 Bytes)</title>"),
              std::string::npos);
}

TEST(Elf, MaxRam) {
    const std::string elf = Examples("blink-atmega8.elf");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out; // a line of the summary
        std::string err;
    } cases[] = {
        {{"--controller", "ATmega8", "--max-ram", "2,6", elf},
         0,
         "Max RAM: 2.6%, holds: yes\n",
         ""},
        {{"--controller", "ATmega8", "--max-ram", "2.5", elf},
         1,
         "Max RAM: 2.5%, holds: no\n",
         "pagora-info: RAM used 2.5% is above --max-ram 2.5%\n"},
        {{"--controller", "ATtiny12", "--max-ram", "100", elf},
         1,
         "RAM used: 26 of 0 bytes (the ATtiny12 has no SRAM)\n",
         "pagora-info: RAM used 26 bytes without SRAM is above --max-ram 100.0%\n"},
        {{"--max-ram", "50", WithoutDevice(elf, "max-ram.elf")},
         64,
         "",
         "--max-ram needs a controller"},
        {{"--max-ram", "50", elf}, 0, "Max RAM: 50.0%, holds: yes\n", ""}, // its own part
        {{"--controller", "ATmega8", "--max-ram", "101", elf}, 64, "", "is not a percentage"},
        {{"--controller", "ATmega8", "--max-ram", "50", Examples("blink-atmega8.hex")},
         64,
         "",
         "is an Intel HEX image, which tells no symbols and no RAM; --max-ram needs an ELF file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const RunResult run = RunInfo(c.args);
        EXPECT_EQ(run.Status, c.status) << run.Err;
        EXPECT_NE(run.Out.find(c.out), std::string::npos) << run.Out;
        EXPECT_NE(run.Err.find(c.err), std::string::npos) << run.Err;
    }
    const json report =
        ParsedJson(RunInfo({"--json", "--controller", "ATmega8", "--max-ram", "2", elf}));
    EXPECT_EQ(report["max_ram"], json::parse(R"({"percent": 2.0, "holds": false})"));
}

TEST(Elf, SymbolsNeedAnElfFileAndAController) {
    const std::string elf = Examples("blink-atmega8.elf");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--symbols", WithoutDevice(elf, "symbols.elf")},
          std::vector<std::string>{"--symbols", "--controller", "ATmega8",
                                   Examples("blink-atmega8.hex")},
          std::vector<std::string>{"--symbols", "--dump", "--controller", "ATmega8", elf},
          std::vector<std::string>{"--symbols", "--svg", "-", "--controller", "ATmega8", elf}}) {
        const RunResult run = RunInfo(args);
        EXPECT_EQ(run.Status, 64) << testing::PrintToString(args);
        EXPECT_EQ(run.Out, "");
    }
}

namespace {

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
// Where the header of section `index` lies, and the index of the symbol table's.
std::size_t SectionHeaderAt(const std::string& bytes, std::size_t index) {
    return Get32(bytes, 32) + index * 40;
}
std::size_t SymbolTable(const std::string& bytes) {
    for (std::size_t i = 0;; ++i) {
        if (Get32(bytes, SectionHeaderAt(bytes, i) + 4) == 2) {
            return i;
        }
    }
}

} // namespace

// A hostile ELF file is refused as a bad HEX file is: its message on standard error, after the
// file's name with --diff, nothing on standard output, exit status 2.
TEST(Elf, HostileFilesEndInAMessage) {
    const std::string good = ReadFile(Examples("blink-atmega8.elf"));
    const struct {
        const char* name;
        std::function<void(std::string&)> change;
        const char* message;
    } cases[] = {
        {"truncated_header", [](std::string& b) { b.resize(30); }, "unvollständig"},
        {"section_offset_past_the_end",
         [](std::string& b) { Put32(b, SectionHeaderAt(b, 1) + 16, 0x7FFFFFF0); }, "unvollständig"},
        {"symbol_table_of_odd_size",
         [](std::string& b) {
             const std::size_t size = SectionHeaderAt(b, SymbolTable(b)) + 20;
             Put32(b, size, Get32(b, size) - 3);
         },
         "Symboltabelle"},
        {"string_index_past_its_table",
         [](std::string& b) { Put32(b, SectionHeaderAt(b, 1), 0x7FFFFFFF); }, "Name"},
        {"no_sections", [](std::string& b) { Put16(b, 48, 0); }, "keine Sections"},
        {"big_endian", [](std::string& b) { b[5] = 2; }, "big-endian"},
        {"64_bit", [](std::string& b) { b[4] = 2; }, "32-Bit"},
        {"another_machine", [](std::string& b) { Put16(b, 18, 40); }, "nicht für AVR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.change(bytes);
        const std::string file = WriteFile(std::string(c.name) + ".elf", bytes);
        const RunResult run = RunInfo({"--controller", "ATmega8", file});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
        const RunResult diff =
            RunInfo({"--controller", "ATmega8", "--diff", file, Examples("blink-atmega8.hex")});
        EXPECT_EQ(diff.Status, 2);
        EXPECT_NE(diff.Err.find("pagora-info: " + file + ": "), std::string::npos) << diff.Err;
    }
}

// A C++ program's symbols: demangled in --symbols, the raw name in --json's "mangled".
TEST(Elf, CppNamesDemangled) {
    const RunResult run = RunInfo({"--symbols", Examples("motor-atmega328p.elf")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find(" .text 1 motor::Stepper::step()\n"), std::string::npos) << run.Out;
    const json report = ParsedJson(RunInfo({"--json", Examples("motor-atmega328p.elf")}));
    const auto step =
        std::find_if(report["symbols"].begin(), report["symbols"].end(),
                     [](const json& s) { return s["name"] == "motor::Stepper::step()"; });
    ASSERT_NE(step, report["symbols"].end());
    EXPECT_EQ((*step)["mangled"], "_ZN5motor7Stepper4stepEv");
}

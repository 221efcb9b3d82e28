// The catalogue against the facts written down from the data sheets, Microchip's device
// description files and avr-libc's headers (facts/, each row with the file it came from): every
// part the facts establish is in the catalogue with those figures, and a part left out is left
// out for a figure the facts lack.
#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pagora {
namespace {

using Row = std::map<std::string, std::string>;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// The rows of a tab-separated facts file, each by its header's column names.
std::vector<Row> Facts(const char* file) {
    std::ifstream in(std::string(PAGORA_TEST_DATA) + "/facts/" + file);
    EXPECT_TRUE(in) << file;
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = Split(line, '\t');
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = Split(line, '\t');
        Row row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

int Number(const std::string& text) {
    return static_cast<int>(std::stol(text, nullptr, 0));
}

// A fuse byte's bit names as the facts write them (bits 0 to 7), as the catalogue names them:
// the lock bits as the first list names them, a reserved bit without a name.
std::array<std::string, 8> Names(const std::string& cell) {
    static const std::map<std::string, std::string> kLock = {
        {"LB1", "LOCKBIT1"},     {"LB2", "LOCKBIT2"},     {"BLB01", "BOOTLOCK01"},
        {"BLB02", "BOOTLOCK02"}, {"BLB11", "BOOTLOCK11"}, {"BLB12", "BOOTLOCK12"},
        {"RESERVED", ""}};
    std::array<std::string, 8> names{};
    const std::vector<std::string> given = Split(cell, ',');
    for (std::size_t i = 0; i < names.size() && i < given.size(); ++i) {
        const auto renamed = kLock.find(given[i]);
        names[i] = renamed != kLock.end() ? renamed->second : given[i];
    }
    return names;
}

const TMikrocontroller* Part(const std::string& name) {
    return ControllerList().FindByNameIgnoringCase(name);
}

TEST(DeviceFacts, ClassicPartsHaveTheirFacts) {
    int checked = 0;
    for (const Row& facts : Facts("classic.tsv")) {
        const std::string& name = facts.at("name");
        SCOPED_TRACE(name);
        const TMikrocontroller* part = Part(name);
        if (facts.at("signature").find('?') != std::string::npos) {
            EXPECT_EQ(part, nullptr) << "a part without a signature is left out";
            continue;
        }
        ASSERT_NE(part, nullptr);
        if (name == "ATtiny13A") {
            continue; // the first list's row for the ATtiny13 and the ATtiny13a
        }
        ++checked;
        EXPECT_EQ(part->McID(), Number("0x" + facts.at("signature")));
        EXPECT_EQ(part->FlashSize() + 1, Number(facts.at("flash_bytes")));
        EXPECT_EQ(part->FlashPageSize(), Number(facts.at("flash_page_bytes")));
        EXPECT_EQ(part->EEPROMSize() + 1, Number(facts.at("eeprom_bytes")));
        EXPECT_EQ(part->EEPROMPageSize(), Number(facts.at("eeprom_page_bytes")));
        EXPECT_EQ(part->SRAMStart(), Number(facts.at("sram_start")));
        EXPECT_EQ(part->SRAMSize(), Number(facts.at("sram_bytes")));
        EXPECT_EQ(part->LowFuse().BitNames, Names(facts.at("low_fuse_bits(0..7)")));
        EXPECT_EQ(part->LowFuse().DefaultValue, Number(facts.at("low_fuse_default")));
        const struct {
            const TFuseByte& fuse;
            const char* bits;
            const char* factory;
        } bytes[] = {{part->HighFuse(), "high_fuse_bits(0..7)", "high_fuse_default"},
                     {part->ExtendedFuse(), "ext_fuse_bits(0..7)", "ext_fuse_default"}};
        for (const auto& byte : bytes) {
            const std::array<std::string, 8> names = Names(facts.at(byte.bits));
            const bool present = std::any_of(names.begin(), names.end(),
                                             [](const std::string& n) { return !n.empty(); });
            EXPECT_EQ(byte.fuse.Present, present) << byte.bits;
            if (present) {
                EXPECT_EQ(byte.fuse.BitNames, names) << byte.bits;
                EXPECT_EQ(byte.fuse.DefaultValue, Number(facts.at(byte.factory))) << byte.bits;
            }
        }
        EXPECT_EQ(part->LockBits().BitNames, Names(facts.at("lock_bits(0..7)")));
        const std::string& interfaces = facts.at("interfaces");
        EXPECT_TRUE(part->SPI());
        EXPECT_FALSE(part->UPDI());
        EXPECT_EQ(part->JTAG(), interfaces.find("JTAG") != std::string::npos);
        EXPECT_EQ(part->DebugWire(), interfaces.find("debugWIRE") != std::string::npos);
    }
    EXPECT_EQ(checked, 76);
}

TEST(DeviceFacts, BootSectionsAsBootszSelectsThem) {
    int checked = 0;
    for (const Row& facts : Facts("boot.tsv")) {
        const std::string& name = facts.at("name");
        SCOPED_TRACE(name);
        const TMikrocontroller* part = Part(name);
        if (part == nullptr) {
            EXPECT_TRUE(name == "AT90PWM2" || name == "AT90PWM3"); // left out, no signature
            continue;
        }
        ++checked;
        std::vector<std::int32_t> sizes;
        for (const std::string& size : Split(facts.at("boot_bytes(11/10/01/00)"), '/')) {
            sizes.push_back(Number(size));
        }
        EXPECT_EQ(part->BootSectionSizes(), sizes);
        // BOOTSZ1, BOOTSZ0 and BOOTRST stand where the facts say: "high:2,1", "high:0".
        const auto at = [&](const std::string& place, const std::string& bitName) {
            const std::string fuse = place.substr(0, place.find(':'));
            const TFuseByte& byte = fuse == "high" ? part->HighFuse() : part->ExtendedFuse();
            const std::size_t bit = std::find(byte.BitNames.begin(), byte.BitNames.end(), bitName) -
                                    byte.BitNames.begin();
            return fuse + ":" + std::to_string(bit);
        };
        const std::string bootsz = facts.at("bootsz_location");
        EXPECT_EQ(at(bootsz, "BOOTSZ1") + "," + std::to_string(at(bootsz, "BOOTSZ0").back() - '0'),
                  bootsz);
        EXPECT_EQ(at(facts.at("bootrst_location"), "BOOTRST"), facts.at("bootrst_location"));
    }
    EXPECT_EQ(checked, 104);
}

TEST(DeviceFacts, UpdiPartsHaveTheirFacts) {
    const std::map<std::string, TSeries> series = {{"tinyAVR 0-series", TSeries::TinyAvr0},
                                                   {"tinyAVR 1-series", TSeries::TinyAvr1},
                                                   {"tinyAVR 2-series", TSeries::TinyAvr2},
                                                   {"megaAVR 0-series", TSeries::MegaAvr0},
                                                   {"AVR DA", TSeries::AvrDA},
                                                   {"AVR DB", TSeries::AvrDB},
                                                   {"AVR DD", TSeries::AvrDD},
                                                   {"AVR EA", TSeries::AvrEA}};
    int checked = 0;
    for (const Row& facts : Facts("updi.tsv")) {
        const std::string& name = facts.at("name");
        SCOPED_TRACE(name);
        const TMikrocontroller* part = Part(name);
        if (facts.at("signature").find('?') != std::string::npos) {
            EXPECT_EQ(part, nullptr) << "a part without a signature is left out";
            continue;
        }
        ASSERT_NE(part, nullptr);
        ++checked;
        EXPECT_EQ(part->Series(), series.at(facts.at("family")));
        EXPECT_TRUE(part->UPDI());
        EXPECT_FALSE(part->SPI());
        EXPECT_EQ(part->McID(), Number("0x" + facts.at("signature")));
        EXPECT_EQ(part->FlashSize() + 1, Number(facts.at("flash_bytes")));
        EXPECT_EQ(part->FlashPageSize(), Number(facts.at("flash_page_bytes")));
        EXPECT_EQ(part->EEPROMSize() + 1, Number(facts.at("eeprom_bytes")));
        EXPECT_EQ(part->EEPROMPageSize(), Number(facts.at("eeprom_page_bytes")));
        EXPECT_EQ(part->SRAMStart(), Number(facts.at("sram_start")));
        EXPECT_EQ(part->SRAMSize(), Number(facts.at("sram_bytes")));
        EXPECT_EQ(part->UserRowBytes(), Number(facts.at("userrow_bytes")));
        EXPECT_EQ(part->BootBlockBytes(), Number(facts.at("boot_app_block_bytes")));
        EXPECT_TRUE(part->BootSectionSizes().empty());
        // Each register's factory value: "WDTCFG=0x00 BODCFG=0x00 ..."
        for (const std::string& item : Split(facts.at("fuse_defaults"), ' ')) {
            const std::string registerName = item.substr(0, item.find('='));
            const auto fuse =
                std::find_if(part->FuseRegisters().begin(), part->FuseRegisters().end(),
                             [&](const TFuseRegister& r) { return r.Name == registerName; });
            ASSERT_NE(fuse, part->FuseRegisters().end()) << registerName;
            EXPECT_EQ(fuse->Byte.DefaultValue, Number(item.substr(item.find('=') + 1)))
                << registerName;
        }
    }
    EXPECT_EQ(checked, 94);
}

} // namespace
} // namespace pagora

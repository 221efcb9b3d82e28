// The boot section in pagora-info: from the file's fuses or --boot, the application's room,
// the image reaching into the boot section, and a boot loader laid over the image with the
// addresses both write.
#include "InfoRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace infotest;
using nlohmann::json;

namespace {

// An Intel HEX record of bytes at a 16-bit address, with its checksum.
std::string Record(std::uint32_t address, const std::vector<std::uint8_t>& bytes,
                   std::uint8_t type = 0) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = ":";
    unsigned sum = 0;
    const auto put = [&](unsigned value) {
        sum += value;
        text += kDigits[(value >> 4) & 0xF];
        text += kDigits[value & 0xF];
    };
    put(static_cast<unsigned>(bytes.size()));
    put((address >> 8) & 0xFF);
    put(address & 0xFF);
    put(type);
    for (std::uint8_t byte : bytes) {
        put(byte);
    }
    put((0x100 - (sum & 0xFF)) & 0xFF);
    return text + "\n";
}

// An image of bytes at addresses below 64 KiB, and (with fuses) the fuse bytes at 0x820000.
std::string Image(const std::string& name,
                  const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& data,
                  const std::vector<std::uint8_t>& fuses = {}) {
    std::string text;
    for (const auto& [address, bytes] : data) {
        text += Record(address, bytes);
    }
    if (!fuses.empty()) {
        text += Record(0, {0x00, 0x82}, 4) + Record(0, fuses);
    }
    return WriteFile(name, text + ":00000001FF\n");
}

std::string Between(const std::string& text, const std::string& from) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

} // namespace

// The Uno's full .hex: its high fuse DE selects 512 bytes, and it resets into them.
TEST(Boot, FromTheFusesOfAWholeHex) {
    const RunResult run = RunInfo({Examples("fuses-atmega328p.hex")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Between(run.Out, "Boot section"),
              "Boot section: 512 bytes from 007E00 (reset into it: yes)");
    EXPECT_EQ(Between(run.Out, "Application room"),
              "Application room: 32256 bytes, used 158 (0.5%)");

    const json report = ParsedJson(RunInfo({"--json", Examples("fuses-atmega328p.hex")}));
    EXPECT_EQ(report["boot"], json::parse(R"({"start": 32256, "size": 512, "source": "fuses",
                                              "reset": true, "used": 0, "holds": true})"));
    EXPECT_EQ(report["application_room"], 32256);
    EXPECT_EQ(report["application_used"], 158);
    EXPECT_TRUE(report["bootloader"].is_null());
    // A flash-only image tells no boot section.
    const json flashOnly = ParsedJson(
        RunInfo({"--json", "--controller", "ATmega328p", Examples("tables-atmega328p.hex")}));
    EXPECT_TRUE(flashOnly["boot"].is_null());
    EXPECT_TRUE(flashOnly["application_room"].is_null());
}

// The Mega 2560's high fuse D8: 8 KiB, a room of 253,952 bytes.
TEST(Boot, MegaFuses) {
    const std::string hex = Image("mega.hex", {{0, {0x0C, 0x94}}}, {0xFF, 0xD8, 0xFD});
    const RunResult run = RunInfo({"--controller", "ATmega2560", hex});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Between(run.Out, "Boot section"),
              "Boot section: 8192 bytes from 03E000 (reset into it: yes)");
    EXPECT_EQ(Between(run.Out, "Application room"),
              "Application room: 253952 bytes, used 2 (0.0%)");
}

// --boot gives the section; an image with a byte in it fails, the first such byte named;
// --max-used then measures the application's room.
TEST(Boot, OptionGivesTheSection) {
    const RunResult clear =
        RunInfo({"--boot", "512", "--controller", "ATmega328p", Examples("tables-atmega328p.hex")});
    ASSERT_EQ(clear.Status, 0) << clear.Err;
    EXPECT_EQ(Between(clear.Out, "Boot section"), "Boot section: 512 bytes from 007E00");

    const std::string reaching = Image("reaching.hex", {{0, {1, 2}}, {0x7E10, {3, 4, 5}}});
    const RunResult into = RunInfo({"--boot", "0x200", "--controller", "ATmega328p", reaching});
    EXPECT_EQ(into.Status, 1);
    EXPECT_EQ(Between(into.Out, "Boot section used"), "Boot section used: 3 bytes from 007E10");
    EXPECT_EQ(into.Err,
              "pagora-info: the image has 3 bytes in the boot section from 007E00, the first at "
              "007E10\n");
    // Without --boot the fuses' section only tells: no fuses here, no boot section, exit 0.
    EXPECT_EQ(RunInfo({"--controller", "ATmega328p", reaching}).Status, 0);

    // 2 of 30720 bytes of a 2 KiB boot section's room: 0.0%, under --max-used 1.
    const std::string small = Image("small.hex", {{0, {1, 2}}});
    EXPECT_EQ(
        RunInfo({"--boot", "2048", "--max-used", "1", "--controller", "ATmega328p", small}).Status,
        0);

    // A size the part has not, --boot fuses without fuses, a part without a boot section: usage.
    const RunResult odd = RunInfo({"--boot", "300", "--controller", "ATmega328p", small});
    EXPECT_EQ(odd.Status, 64);
    EXPECT_EQ(odd.Err, "pagora-info: --boot 300: the ATmega328p has the boot sections 512, 1024, "
                       "2048, 4096 bytes\n");
    EXPECT_EQ(RunInfo({"--boot", "fuses", "--controller", "ATmega328p", small}).Status, 64);
    EXPECT_EQ(RunInfo({"--boot", "512", "--controller", "ATtiny85", small}).Status, 64);
    EXPECT_EQ(RunInfo({"--boot", "lots", small}).Status, 64);
    EXPECT_EQ(RunInfo({"--boot", "512", small}).Status, 64); // needs a controller
}

// The newer parts keep the boot section at the bottom: an ATmega4809 with BOOTEND 2.
TEST(Boot, AtTheBottomOfANewerPart) {
    const std::string hex =
        Image("mega0.hex", {{0, {1, 2}}, {0x200, {3}}}, {0, 0, 0x7E, 0xFF, 0xFF, 0xF6, 0xFF, 0, 2});
    const json report = ParsedJson(RunInfo({"--json", "--controller", "ATmega4809", hex}));
    EXPECT_EQ(report["boot"]["start"], 0);
    EXPECT_EQ(report["boot"]["size"], 512);
    EXPECT_EQ(report["application_room"], 48640);
    EXPECT_EQ(report["application_used"], 1); // the byte at 0x200; the two at 0 are the boot's
}

// A boot loader laid over the image: none of the Uno's bytes collide with it; an image that
// reaches into the boot section collides at its first address, and fails.
TEST(Boot, BootLoaderLaidOver) {
    const std::string loader = Examples("bootloader-atmega328p.hex");
    const RunResult uno = RunInfo({"--bootloader", loader, Examples("fuses-atmega328p.hex")});
    ASSERT_EQ(uno.Status, 0) << uno.Err;
    EXPECT_NE(uno.Out.find("Collisions: none\n"), std::string::npos) << uno.Out;

    const std::string reaching = Image("into-loader.hex", {{0, {1, 2}}, {0x7E02, {7, 8, 9, 10}}});
    const RunResult run = RunInfo(
        {"--boot", "fuses", "--bootloader", loader, "--controller", "ATmega328p",
         Image("with-fuses.hex", {{0, {1, 2}}, {0x7E02, {7, 8, 9, 10}}}, {0xFF, 0xDE, 0xFD})});
    EXPECT_EQ(run.Status, 1);
    // The boot loader's byte at 0x7E02 is FF, erased: it writes nothing there.
    EXPECT_NE(run.Out.find("Collision: 0x007E03-0x007E05 3 bytes\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("pagora-info: the boot loader and the image both write 007E03\n"),
              std::string::npos)
        << run.Err;
    const json report = ParsedJson(
        RunInfo({"--json", "--bootloader", loader, "--controller", "ATmega328p", reaching}));
    EXPECT_EQ(report["bootloader"]["collisions"][0],
              json::parse(R"({"start": 32259, "end": 32261, "bytes": 3})"));
    EXPECT_FALSE(report["bootloader"]["holds"].get<bool>());

    // A boot loader outside the boot section --boot gives.
    const RunResult outside =
        RunInfo({"--boot", "512", "--bootloader",
                 WriteFile("low.hex", Record(0x7000, {1, 2}) + ":00000001FF\n"), "--controller",
                 "ATmega328p", Image("app.hex", {{0, {1}}})});
    EXPECT_EQ(outside.Status, 1);
    EXPECT_NE(outside.Err.find("2 bytes of the boot loader lie outside the boot section"),
              std::string::npos)
        << outside.Err;
    // An unreadable boot loader: exit 2, named.
    const RunResult missing =
        RunInfo({"--bootloader", TempPath("none.hex"), Examples("fuses-atmega328p.hex")});
    EXPECT_EQ(missing.Status, 2);
}

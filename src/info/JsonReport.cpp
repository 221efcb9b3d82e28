#include "JsonReport.h"

#include "devices/ControllerList.h"
#include "image/HexToInt.h"
#include "pages/ChipReadings.h"
#include "pages/PageFill.h"
#include "pages/Usage.h"

#include <algorithm>
#include <cctype>

namespace pagora::info {

namespace {

// One usage bar: its share in percent and its label. The share is null when the image does
// not fit, since the bars then show no share at all.
Json Usage(double share, bool fits, char decimalSeparator) {
    return {{"percent", fits ? Json(share) : Json(nullptr)},
            {"label", UsageLabel(share, !fits, decimalSeparator)}};
}

Json PagesJson(const TPageList& pages) {
    Json list = Json::array();
    for (std::size_t index = 0; index < pages.Count(); ++index) {
        const TPage& page = pages.Items(index);
        list.push_back({{"page", index},
                        {"address", index * static_cast<std::size_t>(pages.PageSize)},
                        {"blank_bytes", page.BlankBytes()},
                        {"fill", PageFillName(PageFillOf(page, pages.PageSize))}});
    }
    return list;
}

Json ChecksumErrorsJson(const ImageReport& report) {
    Json list = Json::array();
    for (const TChecksumError& error : report.ChecksumErrors()) {
        list.push_back(
            {{"line", error.Line}, {"stated", error.Stated}, {"computed", error.Computed}});
    }
    return list;
}

// An ELF file's allocated sections, its symbols in the image with their pages (null without
// a controller) and the RAM its program takes.
void AddElf(Json& json, const ImageReport& report) {
    const TElfFile* elf = report.Elf();
    if (elf == nullptr) {
        return;
    }
    Json sections = Json::array();
    for (const TElfSection& section : elf->Sections()) {
        if (section.Allocated && section.Size > 0) {
            sections.push_back({{"name", section.Name},
                                {"address", section.Address},
                                {"load_address", section.LoadAddress},
                                {"size", section.Size}});
        }
    }
    json["sections"] = sections;
    Json symbols = Json::array();
    const TPageSymbols& pages = report.PageSymbols();
    const bool paged = report.Controller() != nullptr;
    for (const TImageSymbol& symbol : pages.Symbols()) {
        symbols.push_back(
            {{"name", symbol.Name},
             {"mangled", symbol.Mangled.empty() ? Json(nullptr) : Json(symbol.Mangled)},
             {"ram_address", symbol.RamAddress ? Json(*symbol.RamAddress) : Json(nullptr)},
             {"address", symbol.Address},
             {"size", symbol.Size},
             {"section", symbol.Section},
             {"first_page", paged ? Json(pages.FirstPage(symbol)) : Json(nullptr)},
             {"last_page", paged ? Json(pages.LastPage(symbol)) : Json(nullptr)}});
    }
    json["symbols"] = symbols;
    const std::optional<double> percent = report.RamPercent();
    json["ram"] = {{"used", elf->RamUsed()},
                   {"size", paged ? Json(report.Controller()->SRAMSize()) : Json(nullptr)},
                   {"percent", percent ? Json(*percent) : Json(nullptr)}};
}

// The boot section (null for none), the application's room and its bytes (null without a boot
// section), and a boot loader laid over the image (null for none).
void AddBoot(Json& json, const std::optional<BootFacts>& facts) {
    const TBootSection* section = facts && facts->Section ? &*facts->Section : nullptr;
    if (section != nullptr) {
        json["boot"] = {
            {"start", section->Start},
            {"size", section->Bytes},
            {"source", section->From == TBootSection::Source::Fuses ? "fuses" : "option"},
            {"reset", section->Reset ? Json(*section->Reset) : Json(nullptr)},
            {"used", facts->InBoot},
            {"holds", facts->ApplicationHolds()}};
        json["application_room"] = section->RoomBytes;
        json["application_used"] = facts->ApplicationUsed;
    } else {
        json["boot"] = nullptr;
        json["application_room"] = nullptr;
        json["application_used"] = nullptr;
    }
    if (facts && facts->LoaderFile) {
        Json collisions = Json::array();
        for (const TByteRange& range : facts->Collisions) {
            collisions.push_back(
                {{"start", range.First}, {"end", range.Last}, {"bytes", range.Bytes()}});
        }
        json["bootloader"] = {{"file", *facts->LoaderFile},
                              {"bytes", facts->LoaderBytes},
                              {"outside_boot", facts->LoaderOutside},
                              {"collisions", collisions},
                              {"holds", facts->LoaderHolds()}};
    } else {
        json["bootloader"] = nullptr;
    }
}

// What the file holds of the chip's other memories, and where the controller came from:
// "fuses" (the bytes by name, {} for none), "fuse_bits" (the named bits, with a controller),
// "lock", "signature" (null for none), "eeprom_bytes" and "controller_source".
void AddChip(Json& json, const ImageReport& report) {
    const TMikrocontroller* controller = report.Controller();
    std::vector<TFuseReading> fuses = ReadFuses(report.Chip().Fuses, controller);
    Json bytes = Json::object();
    Json bits = Json::array();
    for (const TFuseReading& fuse : fuses) {
        bytes[fuse.Key] = fuse.Value;
        for (const TFuseReading::Bit& bit : fuse.Bits) {
            bits.push_back({{"fuse", fuse.Key},
                            {"bit", bit.Number},
                            {"name", bit.Name},
                            {"value", bit.Value ? 1 : 0},
                            {"programmed", fuse.ActiveLow ? Json(bit.Programmed) : Json(nullptr)}});
        }
    }
    json["fuses"] = bytes;
    if (controller != nullptr) {
        json["fuse_bits"] = bits;
    }
    const std::optional<TFuseReading> lock = ReadLock(report.Chip().Lock, controller);
    json["lock"] = lock ? Json(lock->Value) : Json(nullptr);
    if (const std::optional<std::int32_t> signature = SignatureOf(report.Chip().Signature)) {
        json["signature"] = {{"bytes", SignatureText(*signature)},
                             {"parts", PartsWithSignature(*signature, ControllerList())},
                             {"matches", controller != nullptr
                                             ? Json(controller->McID() == *signature)
                                             : Json(nullptr)}};
    } else {
        json["signature"] = nullptr;
    }
    json["eeprom_bytes"] = report.EepromBytes();
    switch (report.ControllerSource()) {
    case ImageReport::Source::Option:
        json["controller_source"] = "option";
        break;
    case ImageReport::Source::File:
        json["controller_source"] = "file";
        break;
    case ImageReport::Source::None:
        json["controller_source"] = nullptr;
        break;
    }
}

} // namespace

Json SummaryJson(const ImageReport& report, char decimalSeparator, bool withPages,
                 const Budgets& budgets) {
    Json json = {{"file", report.FileName()}, {"lines", report.Lines()}};
    const TImageFingerprint fingerprint = report.Fingerprint();
    json["sha256"] = fingerprint.NoValueAt >= 0 ? Json(nullptr) : Json(fingerprint.Sha256);
    json["checksum_errors"] = ChecksumErrorsJson(report);
    const TMikrocontroller* controller = report.Controller();
    if (controller == nullptr) {
        json["controller"] = nullptr;
        json["fits"] = nullptr;
        json["pages_used"] = nullptr;
        json["flash_used"] = nullptr;
        AddChip(json, report);
        AddElf(json, report);
        return json;
    }
    const bool eeprom = report.LaidOnto() == Memory::Eeprom;
    json["controller"] = {{"name", controller->ControllerName()},
                          {eeprom ? "eeprom_size" : "flash_size", report.MemoryBytes()},
                          {"page_size", report.PageSize()},
                          {"pages", report.Pages().Count()}};
    json["memory"] = eeprom ? "eeprom" : "flash";
    json["fits"] = report.Fits();
    json["pages_used"] = Usage(report.PagesUsed(), report.Fits(), decimalSeparator);
    json[eeprom ? "eeprom_used" : "flash_used"] =
        Usage(report.BytesUsed(), report.Fits(), decimalSeparator);
    if (budgets.MaxUsed) {
        json["max_used"] = {{"percent", *budgets.MaxUsed}, {"holds", budgets.MaxUsedHolds}};
    }
    if (budgets.Reserve) {
        json["reserve"] = {
            {"bytes", *budgets.Reserve},
            {"from", budgets.ReserveFrom},
            {"holds", !budgets.ReservedData},
            {"first_data", budgets.ReservedData ? Json(*budgets.ReservedData) : Json(nullptr)}};
    }
    if (budgets.MaxRam) {
        json["max_ram"] = {{"percent", *budgets.MaxRam}, {"holds", budgets.MaxRamHolds}};
    }
    if (withPages) {
        json["pages"] = PagesJson(report.Pages());
    }
    AddBoot(json, budgets.Boot);
    AddChip(json, report);
    AddElf(json, report);
    return json;
}

Json DiffJson(const ImageReport& other, const TPageList& pages, const ImageDiff& diff) {
    Json list = Json::array();
    for (const PageDifference& difference : diff.Pages) {
        list.push_back(
            {{"page", difference.Page},
             {"address", difference.Page * static_cast<std::size_t>(std::max(pages.PageSize, 0))},
             {"bytes", difference.Bytes}});
    }
    Json ranges = Json::array();
    for (const TByteRange& range : diff.Bytes.Ranges()) {
        ranges.push_back({{"start", range.First}, {"end", range.Last}, {"bytes", range.Bytes()}});
    }
    return {{"other", other.FileName()},
            {"pages", list},
            {"differ", diff.Pages.size()},
            {"of", pages.Count()},
            {"ranges", ranges},
            {"bytes", diff.Bytes.Bytes()},
            {"used_bytes_before", diff.UsedBefore},
            {"used_bytes_after", diff.UsedAfter},
            {"checksum_errors", ChecksumErrorsJson(other)}};
}

namespace {

// A fuse or lock byte of a part's description: its factory value and its bits' names, bit n at
// index n, null for a bit without a name; null for a byte the part lacks (a fuse byte not
// present, a lock byte without named bits).
Json FuseByteJson(const TFuseByte& byte, bool withFactory) {
    const bool named = std::any_of(byte.BitNames.begin(), byte.BitNames.end(),
                                   [](const std::string& name) { return !name.empty(); });
    if (!(withFactory ? byte.Present : named)) {
        return nullptr;
    }
    Json bits = Json::array();
    for (const std::string& name : byte.BitNames) {
        bits.push_back(name.empty() ? Json(nullptr) : Json(name));
    }
    Json json = {{"bits", bits}};
    if (withFactory) {
        json["factory"] = byte.DefaultValue;
    }
    return json;
}

} // namespace

// A part's fuses: a classic part's "low", "high" and "extended" (null for a byte it lacks), a
// newer part's registers by their names in small letters.
Json FusesJson(const TMikrocontroller& controller) {
    if (!controller.UPDI()) {
        return {{"low", FuseByteJson(controller.LowFuse(), true)},
                {"high", FuseByteJson(controller.HighFuse(), true)},
                {"extended", FuseByteJson(controller.ExtendedFuse(), true)}};
    }
    Json fuses = Json::object();
    for (const TFuseRegister& fuse : controller.FuseRegisters()) {
        std::string key = fuse.Name;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        fuses[key] = FuseByteJson(fuse.Byte, true);
    }
    return fuses;
}

// A classic part's lock bits' names; a newer part's lock: its bytes and the value that leaves
// it unlocked.
Json LockJson(const TMikrocontroller& controller) {
    if (!controller.UPDI()) {
        return FuseByteJson(controller.LockBits(), false);
    }
    return {{"bytes", controller.LockBytes()}, {"factory", controller.LockFactory()}};
}

// A part's family: "ATmega", "ATtiny" for the classic parts (the AT90 parts are ATmega), the
// series of the newer ones ("tinyAVR 1-series", "AVR DA").
std::string FamilyOf(const TMikrocontroller& controller) {
    if (controller.Series() != TSeries::Classic) {
        return std::string(SeriesName(controller.Series()));
    }
    return controller.McType() == TMicroTyp::ATtiny ? "ATtiny" : "ATmega";
}

// The interfaces a part is programmed and debugged over: "ISP" (SPI), "JTAG", "debugWIRE",
// "PDI", "UPDI".
Json InterfacesOf(const TMikrocontroller& controller) {
    Json list = Json::array();
    const std::pair<bool, const char*> interfaces[] = {{controller.SPI(), "ISP"},
                                                       {controller.JTAG(), "JTAG"},
                                                       {controller.DebugWire(), "debugWIRE"},
                                                       {controller.PDI(), "PDI"},
                                                       {controller.UPDI(), "UPDI"}};
    for (const auto& [has, name] : interfaces) {
        if (has) {
            list.push_back(name);
        }
    }
    return list;
}

// The boot section: the sizes BOOTSZ1:0 = 11, 10, 01, 00 select, or the block a newer part's
// boot section is counted in; null for a part without one.
Json BootOf(const TMikrocontroller& controller) {
    if (const std::vector<std::int32_t> sizes = controller.BootSectionSizes(); !sizes.empty()) {
        return {{"sizes", sizes}};
    }
    if (controller.BootBlockBytes() > 0) {
        return {{"block", controller.BootBlockBytes()}};
    }
    return nullptr;
}

Json ControllersJson(const TMikrocontrollerList& controllers) {
    Json list = Json::array();
    for (const TMikrocontroller& controller : controllers) {
        list.push_back({{"name", controller.ControllerName()},
                        {"family", FamilyOf(controller)},
                        {"interfaces", InterfacesOf(controller)},
                        {"flash_size", static_cast<std::int64_t>(controller.FlashSize()) + 1},
                        {"page_size", controller.FlashPageSize()},
                        {"eeprom_size", static_cast<std::int64_t>(controller.EEPROMSize()) + 1},
                        {"eeprom_page_size", controller.EEPROMPageSize()},
                        {"signature", ToHex(static_cast<std::uint32_t>(controller.McID()), 6)},
                        {"sram_start", controller.SRAMStart()},
                        {"sram_size", controller.SRAMSize()},
                        {"fuses", FusesJson(controller)},
                        {"lock", LockJson(controller)},
                        {"boot", BootOf(controller)}});
    }
    return list;
}

std::string JsonText(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace pagora::info

#pragma once

#include "devices/TCalibration.h"
#include "devices/TFuseByte.h"
#include "devices/TMicroTyp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pagora {

struct TDeviceRow;
struct TUpdiRow;

// A fuse register of a controller: its offset among the fuses (in an ELF file's .fuse section
// and in a HEX file from 0x820000 on), its name and its description. The classic parts' fuses
// are "low", "high" and "extended" at offsets 0, 1 and 2; the newer parts' are named as their
// data sheets name them ("WDTCFG", "SYSCFG0", ...).
struct TFuseRegister {
    std::uint32_t Offset = 0;
    std::string Name;
    TFuseByte Byte;
    friend bool operator==(const TFuseRegister&, const TFuseRegister&) = default;
};

// The description of one 8-bit AVR controller, defined entirely by its name: assigning the
// name fills every other field (except CompatibleWith) from the built-in device table. A name
// without a row is no error; the description then holds the default row and Known is false.
//
// FlashSize and EEPROMSize are highest addresses: the flash holds FlashSize + 1 bytes in
// FlashSize / FlashPageSize + 1 pages. A controller without EEPROM (the ATtiny28) has the
// highest EEPROM address -1 and EEPROM pages of 0 bytes.
//
// The classic parts come from the device table (DeviceTable.h), the parts programmed over UPDI
// from theirs (UpdiTable.h).
class TMikrocontroller {
public:
    // An unnamed description: every field zero, empty or false.
    TMikrocontroller() = default;

    // A description without an owner whose name is assigned at once; the caller owns it.
    static std::unique_ptr<TMikrocontroller> CreateByName(std::string_view name);

    const std::string& ControllerName() const { return controllerName_; }
    // Stores the name as given, refills the description from the table and sets Known.
    void SetControllerName(std::string_view value);

    // Fills the description from the table for the current name: the default row first, then
    // the row that bears the name, if any. Returns true when the name has a row.
    bool LoadControllerData();

    TMicroTyp McType() const { return mcType_; }
    void SetMcType(TMicroTyp value) { mcType_ = value; }
    // The three signature bytes, the first most significant: 0x1E9307 is 1E 93 07.
    std::int32_t McID() const { return mcID_; }
    void SetMcID(std::int32_t value) { mcID_ = value; }
    std::int32_t FlashSize() const { return flashSize_; }
    void SetFlashSize(std::int32_t value) { flashSize_ = value; }
    std::int32_t FlashPageSize() const { return flashPageSize_; }
    void SetFlashPageSize(std::int32_t value) { flashPageSize_ = value; }
    std::int32_t EEPROMSize() const { return eepromSize_; }
    void SetEEPROMSize(std::int32_t value) { eepromSize_ = value; }
    std::int32_t EEPROMPageSize() const { return eepromPageSize_; }
    void SetEEPROMPageSize(std::int32_t value) { eepromPageSize_ = value; }
    // The SRAM: its first address in the data space and its size in bytes (0: none).
    std::int32_t SRAMStart() const { return sramStart_; }
    void SetSRAMStart(std::int32_t value) { sramStart_ = value; }
    std::int32_t SRAMSize() const { return sramSize_; }
    void SetSRAMSize(std::int32_t value) { sramSize_ = value; }
    // The controller has at least one EEPROM byte and page.
    bool HasEEPROM() const { return eepromSize_ >= 0 && eepromPageSize_ > 0; }
    std::uint8_t FlashDelay() const { return flashDelay_; }
    void SetFlashDelay(std::uint8_t value) { flashDelay_ = value; }
    std::uint8_t EEPROMDelay() const { return eepromDelay_; }
    void SetEEPROMDelay(std::uint8_t value) { eepromDelay_ = value; }
    std::uint8_t EraseDelay() const { return eraseDelay_; }
    void SetEraseDelay(std::uint8_t value) { eraseDelay_ = value; }
    std::uint8_t FuseDelay() const { return fuseDelay_; }
    void SetFuseDelay(std::uint8_t value) { fuseDelay_ = value; }
    bool SPI() const { return spi_; }
    void SetSPI(bool value) { spi_ = value; }
    bool JTAG() const { return jtag_; }
    void SetJTAG(bool value) { jtag_ = value; }
    bool PDI() const { return pdi_; }
    void SetPDI(bool value) { pdi_ = value; }
    bool DataPolling() const { return dataPolling_; }
    void SetDataPolling(bool value) { dataPolling_ = value; }
    // The part is programmed over UPDI (the tinyAVR, megaAVR 0 and AVR Dx/Ex parts), not SPI.
    bool UPDI() const { return updi_; }
    // The part can be debugged over debugWIRE: it has a DWEN fuse bit.
    bool DebugWire() const;
    // The series the part belongs to; TSeries::Classic for every part programmed over SPI.
    TSeries Series() const { return series_; }
    // The bytes of the user row (USERROW, the ELF file's .user_signatures); 0 for none.
    std::int32_t UserRowBytes() const { return userRowBytes_; }
    // Names of the controllers this one is compatible with, its own included; mostly empty.
    const std::vector<std::string>& CompatibleWith() const { return compatibleWith_; }
    void SetCompatibleWith(std::vector<std::string> value) { compatibleWith_ = std::move(value); }

    const TFuseByte& LowFuse() const { return lowFuse_; }
    const TFuseByte& HighFuse() const { return highFuse_; }
    const TFuseByte& ExtendedFuse() const { return extendedFuse_; }
    // The lock byte's Present and DefaultValue are never set: false and 0 for every controller.
    const TFuseByte& LockBits() const { return lockBits_; }
    const TCalibration& Calibration() const { return calibration_; }
    // Every fuse register the part has, in the order of their offsets.
    const std::vector<TFuseRegister>& FuseRegisters() const { return fuseRegisters_; }
    // The register at that offset among the fuses, or nullptr.
    const TFuseRegister* FuseRegisterAt(std::uint32_t offset) const;
    // The lock: how many bytes it has (1, or 4 for the AVR Dx and Ex parts' key) and the value
    // they hold as the part leaves the factory (FF for the classic parts, whose lock bits all
    // leave it unprogrammed), the first byte the least significant.
    std::uint8_t LockBytes() const { return lockBytes_; }
    std::uint32_t LockFactory() const { return lockFactory_; }
    // The sizes in bytes of the boot section a classic part's BOOTSZ1:0 fuse bits select, for
    // 11, 10, 01 and 00; empty for a part without a boot section of its own.
    std::vector<std::int32_t> BootSectionSizes() const;
    // The block of a UPDI part's boot and application sections (BOOTEND and APPEND, or
    // BOOTSIZE and CODESIZE, count them) in bytes; 0 for a classic part.
    std::int32_t BootBlockBytes() const { return bootBlockBytes_; }
    // ControllerName was found in the device table.
    bool Known() const { return known_; }
    // Whether two names share one row of the device table (a part and its newer revision:
    // "ATmega8", "ATmega8a"), so that one description stands for both.
    bool SameDescriptionAs(const TMikrocontroller& other) const {
        return (row_ != nullptr && row_ == other.row_) ||
               (updiRow_ != nullptr && updiRow_ == other.updiRow_);
    }
    // Whether a file's signature cannot tell the two apart, and need not: names of one
    // description, or a part and its revision A ("ATtiny84", "ATtiny84a"; "ATmega168p",
    // "ATmega168pa") with the same memories, pages and signature.
    bool RevisionOf(const TMikrocontroller& other) const;

private:
    void ApplyRow(const TDeviceRow& row);
    void ApplyUpdiRow(const TUpdiRow& row);

    std::vector<std::string> compatibleWith_;
    TFuseByte extendedFuse_;
    TMicroTyp mcType_ = TMicroTyp::ATmega;
    std::int32_t flashPageSize_ = 0;
    bool pdi_ = false;
    std::int32_t eepromPageSize_ = 0;
    std::int32_t flashSize_ = 0;
    std::uint8_t fuseDelay_ = 0;
    std::int32_t eepromSize_ = 0;
    std::uint8_t flashDelay_ = 0;
    TFuseByte lockBits_;
    std::uint8_t eraseDelay_ = 0;
    bool jtag_ = false;
    std::uint8_t eepromDelay_ = 0;
    TFuseByte lowFuse_;
    bool spi_ = false;
    bool dataPolling_ = false;
    std::string controllerName_;
    TCalibration calibration_;
    TFuseByte highFuse_;
    std::int32_t mcID_ = 0;
    bool known_ = false;
    std::int32_t sramStart_ = 0;
    std::int32_t sramSize_ = 0;
    bool updi_ = false;
    TSeries series_ = TSeries::Classic;
    std::int32_t userRowBytes_ = 0;
    std::vector<TFuseRegister> fuseRegisters_;
    std::uint8_t lockBytes_ = 1;
    std::uint32_t lockFactory_ = 0xFF;
    std::int32_t bootSmallest_ = 0; // the boot section for BOOTSZ 11; 0: none
    std::int32_t bootBlockBytes_ = 0;
    const TDeviceRow* row_ = nullptr; // the row the name was found in
    const TUpdiRow* updiRow_ = nullptr;
};

} // namespace pagora

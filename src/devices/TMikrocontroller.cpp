#include "devices/TMikrocontroller.h"

#include "devices/DeviceTable.h"
#include "devices/UpdiTable.h"

#include <algorithm>

namespace pagora {

namespace {

template <typename Pattern> void CopyNames(const Pattern& pattern, std::array<std::string, 8>& to) {
    std::copy(pattern.begin(), pattern.end(), to.begin());
}

TFuseByte MakeFuseByte(const TFusePattern& pattern) {
    TFuseByte fuse;
    CopyNames(pattern.BitNames, fuse.BitNames);
    fuse.WriteCommand = pattern.WriteCommand;
    fuse.ReadCommand = pattern.ReadCommand;
    fuse.DefaultValue = pattern.DefaultValue;
    fuse.Present = pattern.Present;
    return fuse;
}

TCalibration MakeCalibration(const TCalibrationPattern& pattern) {
    TCalibration calibration;
    calibration.ByteCount = pattern.ByteCount;
    calibration.ReadCommand = pattern.ReadCommand;
    CopyNames(pattern.Frequencies, calibration.Frequencies);
    return calibration;
}

} // namespace

std::unique_ptr<TMikrocontroller> TMikrocontroller::CreateByName(std::string_view name) {
    auto controller = std::make_unique<TMikrocontroller>();
    controller->SetControllerName(name);
    return controller;
}

void TMikrocontroller::SetControllerName(std::string_view value) {
    controllerName_ = std::string(value);
    known_ = LoadControllerData();
}

bool TMikrocontroller::LoadControllerData() {
    ApplyRow(DefaultDeviceRow());
    row_ = FindDeviceRow(controllerName_);
    updiRow_ = row_ == nullptr ? FindUpdiRow(controllerName_) : nullptr;
    if (row_ != nullptr) {
        ApplyRow(*row_);
    } else if (updiRow_ != nullptr) {
        ApplyUpdiRow(*updiRow_);
    }
    return row_ != nullptr || updiRow_ != nullptr;
}

void TMikrocontroller::ApplyRow(const TDeviceRow& row) {
    mcType_ = row.McType;
    mcID_ = row.McID;
    flashSize_ = row.FlashSize;
    flashPageSize_ = row.FlashPageSize;
    eepromSize_ = row.EEPROMSize;
    eepromPageSize_ = row.EEPROMPageSize;
    jtag_ = row.JTAG;
    sramStart_ = row.SRAMStart;
    sramSize_ = row.SRAMSize;
    flashDelay_ = kDeviceFlashDelay;
    eepromDelay_ = kDeviceEEPROMDelay;
    eraseDelay_ = kDeviceEraseDelay;
    fuseDelay_ = kDeviceFuseDelay;
    spi_ = kDeviceSPI;
    pdi_ = kDevicePDI;
    dataPolling_ = kDeviceDataPolling;

    lowFuse_ = MakeFuseByte(*row.Low);
    highFuse_ = MakeFuseByte(*row.High);
    extendedFuse_ = MakeFuseByte(*row.Ext);
    // The lock byte takes its names and commands only.
    CopyNames(row.Lock->BitNames, lockBits_.BitNames);
    lockBits_.WriteCommand = row.Lock->WriteCommand;
    lockBits_.ReadCommand = row.Lock->ReadCommand;
    calibration_ = MakeCalibration(*row.Cal);

    updi_ = false;
    series_ = TSeries::Classic;
    userRowBytes_ = 0;
    lockBytes_ = 1;
    lockFactory_ = 0xFF; // every lock bit leaves the factory unprogrammed
    bootSmallest_ = row.Boot;
    bootBlockBytes_ = 0;
    // The fuse bytes the part has, at their places.
    fuseRegisters_.clear();
    const std::pair<const char*, const TFuseByte*> bytes[] = {
        {"low", &lowFuse_}, {"high", &highFuse_}, {"extended", &extendedFuse_}};
    for (std::uint32_t offset = 0; offset < std::size(bytes); ++offset) {
        if (bytes[offset].second->Present) {
            fuseRegisters_.push_back({offset, bytes[offset].first, *bytes[offset].second});
        }
    }
}

void TMikrocontroller::ApplyUpdiRow(const TUpdiRow& row) {
    const TUpdiSeries& series = *row.Series;
    mcType_ = series.McType;
    mcID_ = row.McID;
    flashSize_ = row.FlashBytes - 1;
    flashPageSize_ = row.FlashPageSize;
    eepromSize_ = row.EEPROMBytes - 1;
    eepromPageSize_ = row.EEPROMPageSize;
    jtag_ = false;
    sramStart_ = row.SRAMStart;
    sramSize_ = row.SRAMSize;
    spi_ = false;
    pdi_ = false;
    updi_ = true;
    series_ = series.Series;
    userRowBytes_ = row.UserRowBytes;
    // No fuse byte of the classic kind, no lock bits named bit by bit, no calibration bytes
    // read over SPI: the fuses are the series' registers, the lock a byte or a key.
    lowFuse_ = highFuse_ = extendedFuse_ = TFuseByte{{}, 0, 0, 0xFF, false};
    lockBits_ = TFuseByte{};
    calibration_ = TCalibration{};
    fuseRegisters_.clear();
    for (const TUpdiFuse& fuse : series.Fuses) {
        TFuseByte byte;
        CopyNames(fuse.BitNames, byte.BitNames);
        byte.DefaultValue = fuse.DefaultValue;
        byte.Present = true;
        fuseRegisters_.push_back({fuse.Offset, std::string(fuse.Name), byte});
    }
    lockBytes_ = series.LockBytes;
    lockFactory_ = series.LockUnlocked;
    bootSmallest_ = 0;
    bootBlockBytes_ = series.BootBlock;
}

bool TMikrocontroller::RevisionOf(const TMikrocontroller& other) const {
    if (SameDescriptionAs(other)) {
        return true;
    }
    const std::string& a = controllerName_;
    const std::string& b = other.controllerName_;
    const bool revision = (a.size() + 1 == b.size() && b.back() == 'a' && b.starts_with(a)) ||
                          (b.size() + 1 == a.size() && a.back() == 'a' && a.starts_with(b));
    return revision && mcID_ == other.mcID_ && flashSize_ == other.flashSize_ &&
           flashPageSize_ == other.flashPageSize_ && eepromSize_ == other.eepromSize_ &&
           eepromPageSize_ == other.eepromPageSize_;
}

bool TMikrocontroller::DebugWire() const {
    return std::any_of(fuseRegisters_.begin(), fuseRegisters_.end(), [](const TFuseRegister& r) {
        return std::find(r.Byte.BitNames.begin(), r.Byte.BitNames.end(), "DWEN") !=
               r.Byte.BitNames.end();
    });
}

const TFuseRegister* TMikrocontroller::FuseRegisterAt(std::uint32_t offset) const {
    const auto found =
        std::find_if(fuseRegisters_.begin(), fuseRegisters_.end(),
                     [offset](const TFuseRegister& r) { return r.Offset == offset; });
    return found != fuseRegisters_.end() ? &*found : nullptr;
}

std::vector<std::int32_t> TMikrocontroller::BootSectionSizes() const {
    if (bootSmallest_ <= 0) {
        return {};
    }
    return {bootSmallest_, 2 * bootSmallest_, 4 * bootSmallest_, 8 * bootSmallest_};
}

} // namespace pagora

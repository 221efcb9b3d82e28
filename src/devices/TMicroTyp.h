#pragma once

#include <cstdint>
#include <string_view>

namespace pagora {

// The family of a controller, stored in one byte. The classic parts are ATmega and ATtiny (the
// AT90 parts count as ATmega), the tinyAVR and megaAVR 0/1/2-series parts ATtiny and ATmega as
// their names say; the AVR Dx and Ex parts, named AVR..., are AVR.
enum class TMicroTyp : std::uint8_t {
    ATmega = 0,
    ATtiny = 1,
    XMega = 2,
    mtNone = 3,
    AVR = 4,
};

// The series a part belongs to: the classic parts, programmed over SPI (ISP), and the newer
// ones, programmed over UPDI, each series as its data sheets name it.
enum class TSeries : std::uint8_t {
    Classic,
    TinyAvr0,
    TinyAvr1,
    TinyAvr2,
    MegaAvr0,
    AvrDA,
    AvrDB,
    AvrDD,
    AvrEA,
};

// The series' name as the data sheets give it: "classic", "tinyAVR 0-series", "megaAVR
// 0-series", "AVR DA" ...
constexpr std::string_view SeriesName(TSeries series) {
    switch (series) {
    case TSeries::Classic:
        return "classic";
    case TSeries::TinyAvr0:
        return "tinyAVR 0-series";
    case TSeries::TinyAvr1:
        return "tinyAVR 1-series";
    case TSeries::TinyAvr2:
        return "tinyAVR 2-series";
    case TSeries::MegaAvr0:
        return "megaAVR 0-series";
    case TSeries::AvrDA:
        return "AVR DA";
    case TSeries::AvrDB:
        return "AVR DB";
    case TSeries::AvrDD:
        return "AVR DD";
    case TSeries::AvrEA:
        return "AVR EA";
    }
    return "classic";
}

} // namespace pagora

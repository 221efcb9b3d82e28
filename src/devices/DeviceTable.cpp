#include "devices/DeviceTable.h"

#include <algorithm>

namespace pagora {

namespace {

constexpr TMicroTyp ATmega = TMicroTyp::ATmega;
constexpr TMicroTyp ATtiny = TMicroTyp::ATtiny;
constexpr bool yes = true;
constexpr bool no = false;

// Every present low fuse byte is written with AC A0 00 00 and read with 50 00 00 00.
constexpr TFusePattern Low(std::uint8_t defaultValue, TBitNamePattern names) {
    return {names, 0xACA00000, 0x50000000, defaultValue, true};
}

// Every present high fuse byte is written with AC A8 00 00 and read with 58 08 00 00.
constexpr TFusePattern High(std::uint8_t defaultValue, TBitNamePattern names) {
    return {names, 0xACA80000, 0x58080000, defaultValue, true};
}

constexpr TFusePattern Ext(std::int64_t writeCommand, std::int64_t readCommand,
                           std::uint8_t defaultValue, TBitNamePattern names) {
    return {names, writeCommand, readCommand, defaultValue, true};
}

// A fuse byte the controller does not have.
constexpr TFusePattern Absent() {
    return {{}, 0, 0, 0xFF, false};
}

// Every lock byte is read with 58 00 00 00.
constexpr TLockPattern Lock(std::int64_t writeCommand, TBitNamePattern names) {
    return {names, writeCommand, 0x58000000};
}

// Every calibration byte is read with 38 00 00 00.
constexpr TCalibrationPattern Cal(std::uint8_t byteCount, std::array<std::string_view, 8> freqs) {
    return {byteCount, 0x38000000, freqs};
}

// clang-format off

// Low fuse byte patterns.
//                               DefaultValue  Bit 0     Bit 1     Bit 2     Bit 3     Bit 4       Bit 5    Bit 6     Bit 7
constexpr TFusePattern L1 = Low(0x62,        {"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0",     "SUT1",  "CKOUT",  "CKDIV8"});
constexpr TFusePattern L2 = Low(0xE1,        {"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0",     "SUT1",  "BODEN",  "BODLEVEL"});
constexpr TFusePattern L3 = Low(0x52,        {"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "RSTDISBL", "SPIEN", "BODEN",  "BODLEVEL"});
constexpr TFusePattern L4 = Low(0x6A,        {"CKSEL0", "CKSEL1", "SUT0",   "SUT1",   "CKDIV8",   "WDTON", "EESAVE", "SPIEN"});
constexpr TFusePattern L5 = Low(0x64,        {"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0",     "SUT1",  "CKOUT",  "CKDIV8"});
constexpr TFusePattern L6 = Low(0x6E,        {"CKSEL0", "CKSEL1", "",       "",       "SUT0",     "SUT1",  "CKOUT",  "CKDIV8"});
// The added parts' low fuse bytes (tests/devices/facts/classic.tsv).
constexpr TFusePattern L7  = Low(0x42,        {"CKSEL0",     "CKSEL1",     "CKSEL2",     "CKSEL3",     "SUT0",       "SUT1",       "CKOUT",      "CKDIV8"});
constexpr TFusePattern L8  = Low(0xDF,        {"SUT0",       "SUT1",       "SUT2",       "SELFPRGEN",  "DWEN",       "SPIEN",      "EESAVE",     "WDTON"});
constexpr TFusePattern L9  = Low(0xDE,        {"OSCSEL0",    "OSCSEL1",    "SUT0",       "SUT1",       "SUT2",       "SPIEN",      "EESAVE",     "WDTON"});
constexpr TFusePattern L10 = Low(0x41,        {"CKSEL0",     "CKSEL1",     "CKSEL2",     "CKSEL3",     "SUT0",       "SUT1",       "CKOUT",      "CKDIV8"});
constexpr TFusePattern L11 = Low(0xD6,        {"OSCSEL0",    "SUT0",       "SUT1",       "CKDIV8",     "BODEN",      "SPIEN",      "EESAVE",     "WDTON"});
constexpr TFusePattern L12 = Low(0xD7,        {"OSCSEL0",    "SUT0",       "SUT1",       "CKDIV8",     "BODEN",      "SPIEN",      "EESAVE",     "WDTON"});
constexpr TFusePattern L13 = Low(0x62,        {"CKSEL0",     "CKSEL1",     "CKSEL2",     "CKSEL3",     "SUT",        "",           "CKOUT",      "CKDIV8"});

// High fuse byte patterns.
//                                DefaultValue  Bit 0        Bit 1        Bit 2        Bit 3        Bit 4     Bit 5    Bit 6     Bit 7
constexpr TFusePattern H0 = Absent();
constexpr TFusePattern H1 = High(0x99,        {"BOOTRST",   "BOOTSZ0",   "BOOTSZ1",   "EESAVE",    "WDTON",  "SPIEN", "JTAGEN", "OCDEN"});
constexpr TFusePattern H2 = High(0xD9,        {"BOOTRST",   "BOOTSZ0",   "BOOTSZ1",   "EESAVE",    "CKOPT",  "SPIEN", "WDTON",  "RSTDISBL"});
constexpr TFusePattern H3 = High(0x99,        {"BOOTRST",   "BOOTSZ0",   "BOOTSZ1",   "EESAVE",    "CKOPT",  "SPIEN", "JTAGEN", "OCDEN"});
constexpr TFusePattern H4 = High(0xD9,        {"BOOTRST",   "BOOTSZ0",   "BOOTSZ1",   "EESAVE",    "CKOPT",  "SPIEN", "WDTON",  "S8515C"});
constexpr TFusePattern H5 = High(0xD9,        {"BOOTRST",   "BOOTSZ0",   "BOOTSZ1",   "EESAVE",    "CKOPT",  "SPIEN", "WDTON",  "S8535C"});
constexpr TFusePattern H6 = High(0xDF,        {"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE",    "WDTON",  "SPIEN", "DWEN",   "RSTDISBL"});
constexpr TFusePattern H7 = High(0xD9,        {"BOOTRST",   "BOOTSZ0",   "BOOTSZ1",   "EESAVE",    "WDTON",  "SPIEN", "DWEN",   "RSTDISBL"});
constexpr TFusePattern H8 = High(0xFF,        {"RSTDISBL",  "BODLEVEL0", "BODLEVEL1", "DWEN",      "SPMEN",  "",      "",       ""});
constexpr TFusePattern H9 = High(0xDF,        {"RSTDISBL",  "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "WDTON",  "SPIEN", "EESAVE", "DWEN"});
// The added parts' high fuse bytes.
constexpr TFusePattern H10 = High(0x9D,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "EESAVE",     "WDTON",      "SPIEN",      "JTAGEN",     "OCDEN"});
constexpr TFusePattern H11 = High(0xF9,        {"OSCSEL0",    "OSCSEL1",    "COMPMODE",   "",           "",           "",           "",           ""});
constexpr TFusePattern H12 = High(0xE9,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "DWEN",       "CKDIV",      "",           "",           ""});
constexpr TFusePattern H13 = High(0xE9,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "DWEN",       "DUVRDINIT",  "",           "",           ""});
constexpr TFusePattern H14 = High(0xD9,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "EESAVE",     "WDTON",      "SPIEN",      "RSTDISBL",   "DWEN"});
constexpr TFusePattern H15 = High(0xED,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "DWEN",       "DUVRDINIT",  "",           "",           ""});
constexpr TFusePattern H16 = High(0xF9,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "DWEN",       "",           "",           "",           ""});

// Extended fuse byte patterns.
//                                WriteCommand ReadCommand DefaultValue  Bit 0        Bit 1        Bit 2        Bit 3        Bit 4    Bit 5 Bit 6 Bit 7
constexpr TFusePattern E0  = Absent();
constexpr TFusePattern E1  = Ext(0xACA400F8, 0x50080000, 0xFF,        {"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "",          "",      "",   "",   ""});
constexpr TFusePattern E2  = Ext(0xACA40000, 0x50040000, 0xFD,        {"WDTON",     "M103C",     "",          "",          "",      "",   "",   ""});
constexpr TFusePattern E3  = Ext(0xACA40000, 0x50080000, 0xFD,        {"WDTON",     "M103C",     "",          "",          "",      "",   "",   ""});
constexpr TFusePattern E4  = Ext(0xACA40000, 0x50080000, 0xFF,        {"",          "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "M161C", "",   "",   ""});
constexpr TFusePattern E5  = Ext(0xACA40000, 0x50080000, 0xFF,        {"SELFPRGEN", "",          "",          "",          "",      "",   "",   ""});
constexpr TFusePattern E6  = Ext(0xACA40000, 0x50080000, 0xF9,        {"BOOTRST",   "BOOTSZ0",   "BOOTSZ1",   "",          "",      "",   "",   ""});
constexpr TFusePattern E7  = Ext(0xACA400F8, 0x50080000, 0xFF,        {"",          "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "",      "",   "",   ""});
constexpr TFusePattern E8  = Ext(0xACA400F8, 0x50080000, 0xFF,        {"RSTDISBL",  "BODLEVEL0", "BODLEVEL1", "",          "",      "",   "",   ""});
constexpr TFusePattern E9  = Ext(0xACA40000, 0x50080000, 0xFF,        {"RSTDISBL",  "BODLEVEL0", "BODLEVEL1", "",          "",      "",   "",   ""});
constexpr TFusePattern E10 = Ext(0xACA40000, 0x50080000, 0xFF,        {"RSTDISBL",  "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "",      "",   "",   ""});
constexpr TFusePattern E11 = Ext(0xACA40000, 0x50080000, 0xFF,        {"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "",          "",      "",   "",   ""});
constexpr TFusePattern E12 = Ext(0xACA40000, 0x50080000, 0xFF,        {"SPMEN",     "",          "",          "",          "",      "",   "",   ""});
// The added parts' extended fuse bytes; written with AC A4 00 00 and read with 50 08 00 00.
constexpr TFusePattern E13 = Ext(0xACA40000, 0x50080000, 0xF9,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "",           "PSCRV",      "PSC0RB",     "",           "PSC2RB"});
constexpr TFusePattern E14 = Ext(0xACA40000, 0x50080000, 0xFD,        {"BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "PSCINRB",    "PSCRV",      "PSC0RB",     "PSC2RBA",    "PSC2RB"});
constexpr TFusePattern E15 = Ext(0xACA40000, 0x50080000, 0xF9,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "",           "PSCRV",      "PSC0RB",     "PSC1RB",     "PSC2RB"});
constexpr TFusePattern E16 = Ext(0xACA40000, 0x50080000, 0xFF,        {"BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "PSCINRB",    "PSCRV",      "PSC0RB",     "PSC2RBA",    "PSC2RB"});
constexpr TFusePattern E17 = Ext(0xACA40000, 0x50080000, 0xFE,        {"BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "",           "",           "",           "",           ""});
constexpr TFusePattern E18 = Ext(0xACA40000, 0x50080000, 0xFF,        {"",           "BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "",           "",           "",           ""});
constexpr TFusePattern E19 = Ext(0xACA40000, 0x50080000, 0xF9,        {"BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "PSCRVB",     "PSCRVA",     "PSCRB",      "",           ""});
constexpr TFusePattern E20 = Ext(0xACA40000, 0x50080000, 0xF4,        {"BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "HWBE",       "",           "",           "",           ""});
constexpr TFusePattern E21 = Ext(0xACA40000, 0x50080000, 0xF7,        {"BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "CFD",        "",           "",           "",           ""});
constexpr TFusePattern E22 = Ext(0xACA40000, 0x50080000, 0xFF,        {"BODLEVEL0",  "BODLEVEL1",  "BODLEVEL2",  "HWBE",       "",           "",           "",           ""});
constexpr TFusePattern E23 = Ext(0xACA40000, 0x50080000, 0xFF,        {"",           "BODLEVEL0",  "BODLEVEL1",  "",           "",           "",           "",           ""});
constexpr TFusePattern E24 = Ext(0xACA40000, 0x50080000, 0xFF,        {"SELFPRGEN",  "BODACT0",    "BODACT1",    "BODPD0",     "BODPD1",     "",           "",           ""});
constexpr TFusePattern E25 = Ext(0xACA40000, 0x50080000, 0xFF,        {"SELFPRGEN",  "BODACT0",    "BODACT1",    "BODPD0",     "BODPD1",     "ULPOSCSEL0", "ULPOSCSEL1", "ULPOSCSEL2"});
constexpr TFusePattern E26 = Ext(0xACA40000, 0x50080000, 0xFF,        {"BOOTRST",    "BOOTSZ0",    "BOOTSZ1",    "",           "BODACT0",    "BODACT1",    "BODPD0",     "BODPD1"});

// Lock byte patterns.
//                                WriteCommand  Bit 0       Bit 1       Bit 2         Bit 3         Bit 4         Bit 5         Bit 6 Bit 7
constexpr TLockPattern K1 = Lock(0xACE000C0,  {"LOCKBIT1", "LOCKBIT2", "BOOTLOCK01", "BOOTLOCK02", "BOOTLOCK11", "BOOTLOCK12", "",   ""});
constexpr TLockPattern K2 = Lock(0xACE000C0,  {"LOCKBIT1", "LOCKBIT2", "",           "",           "",           "",           "",   ""});
constexpr TLockPattern K3 = Lock(0xACF90000,  {"",         "LOCKBIT1", "LOCKBIT2",   "",           "",           "",           "",   ""});
constexpr TLockPattern K4 = Lock(0xACE000FC,  {"LOCKBIT1", "LOCKBIT2", "",           "",           "",           "",           "",   ""});
constexpr TLockPattern K5 = Lock(0xACE00000,  {"LOCKBIT1", "LOCKBIT2", "",           "",           "",           "",           "",   ""});
constexpr TLockPattern K6 = Lock(0xACE00000,  {"LOCKBIT2", "LOCKBIT1", "",           "",           "",           "",           "",   ""});

// Calibration patterns.
//                                     ByteCount  Frequencies
constexpr TCalibrationPattern C1 = Cal(1,         {"8MHz"});
constexpr TCalibrationPattern C2 = Cal(4,         {"1MHz", "2MHz", "4MHz", "8MHz"});
constexpr TCalibrationPattern C3 = Cal(1,         {"1.2MHz"});
constexpr TCalibrationPattern C4 = Cal(1,         {"9.6MHz (4.8MHz)"});
constexpr TCalibrationPattern C5 = Cal(2,         {"8MHz", "4MHz"});

// The description of any name without a row (the same values as "ATmega324pa").
constexpr TDeviceRow kDefaultRow =
//  Names                            McType  McID      FlashSize FlashPageSize EEPROMSize EEPROMPageSize JTAG Low  High Ext   Lock Cal  SRAMStart SRAMSize Boot
    {{},                             ATmega, 0x1E9511, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 2048, 0   };

constexpr TDeviceRow kRows[] = {
//  Names                            McType  McID      FlashSize FlashPageSize EEPROMSize EEPROMPageSize JTAG Low  High Ext   Lock Cal  SRAMStart SRAMSize Boot
    {{"ATmega8", "ATmega8a"},        ATmega, 0x1E9307, 0x1FFF,   64,           0x1FF,     4,             no,  &L2, &H2, &E0,  &K1, &C2, 0x60,  1024, 256 },
    {{"ATmega16", "ATmega16a"},      ATmega, 0x1E9403, 0x3FFF,   128,          0x1FF,     4,             yes, &L2, &H3, &E0,  &K1, &C2, 0x60,  1024, 256 },
    {{"ATmega32", "ATmega32a"},      ATmega, 0x1E9502, 0x7FFF,   128,          0x3FF,     4,             yes, &L2, &H3, &E0,  &K1, &C2, 0x60,  2048, 512 },
    {{"ATmega64", "ATmega64a"},      ATmega, 0x1E9602, 0xFFFF,   256,          0x7FF,     8,             yes, &L2, &H3, &E2,  &K1, &C2, 0x100, 4096, 1024},
    {{"ATmega128", "ATmega128a"},    ATmega, 0x1E9702, 0x1FFFF,  256,          0xFFF,     8,             yes, &L2, &H3, &E3,  &K1, &C2, 0x100, 4096, 1024},
    {{"ATmega8515"},                 ATmega, 0x1E9306, 0x1FFF,   64,           0x1FF,     4,             no,  &L2, &H4, &E0,  &K1, &C2, 0x60,  512 , 256 },
    {{"ATmega8535"},                 ATmega, 0x1E9308, 0x1FFF,   64,           0x1FF,     4,             no,  &L2, &H5, &E0,  &K1, &C2, 0x60,  512 , 256 },
    {{"ATmega162"},                  ATmega, 0x1E9404, 0x3FFF,   128,          0x1FF,     4,             yes, &L1, &H1, &E4,  &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega644"},                  ATmega, 0x1E9609, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 4096, 1024},
    {{"ATmega48"},                   ATmega, 0x1E9205, 0xFFF,    64,           0xFF,      4,             no,  &L1, &H6, &E5,  &K2, &C1, 0x100, 512 , 0   },
    {{"ATmega88"},                   ATmega, 0x1E930A, 0x1FFF,   64,           0x1FF,     4,             no,  &L1, &H6, &E6,  &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega168"},                  ATmega, 0x1E9406, 0x3FFF,   128,          0x1FF,     4,             no,  &L1, &H6, &E6,  &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega640"},                  ATmega, 0x1E9608, 0xFFFF,   256,          0xFFF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x200, 8192, 1024},
    {{"ATmega1280"},                 ATmega, 0x1E9703, 0x1FFFF,  256,          0xFFF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x200, 8192, 1024},
    {{"ATmega1281"},                 ATmega, 0x1E9704, 0x1FFFF,  256,          0xFFF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x200, 8192, 1024},
    {{"ATmega2560"},                 ATmega, 0x1E9801, 0x3FFFF,  256,          0xFFF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x200, 8192, 1024},
    {{"ATmega2561"},                 ATmega, 0x1E9802, 0x3FFFF,  256,          0xFFF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x200, 8192, 1024},
    {{"ATmega165"},                  ATmega, 0x1E9405, 0x3FFF,   128,          0x1FF,     4,             yes, &L1, &H1, &E7,  &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega325"},                  ATmega, 0x1E9505, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E8,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega3250"},                 ATmega, 0x1E9506, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E8,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega645"},                  ATmega, 0x1E9605, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E8,  &K1, &C1, 0x100, 4096, 1024},
    {{"ATmega6450"},                 ATmega, 0x1E9606, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E8,  &K1, &C1, 0x100, 4096, 1024},
    {{"ATmega329"},                  ATmega, 0x1E9503, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E9,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega3290"},                 ATmega, 0x1E9504, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E9,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega649"},                  ATmega, 0x1E9603, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E9,  &K1, &C1, 0x100, 4096, 1024},
    {{"ATmega6490"},                 ATmega, 0x1E9604, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E9,  &K1, &C1, 0x100, 4096, 1024},
    {{"ATmega329p"},                 ATmega, 0x1E950B, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E9,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega3290p"},                ATmega, 0x1E950C, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E9,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega169p"},                 ATmega, 0x1E9405, 0x3FFF,   128,          0x1FF,     4,             yes, &L1, &H1, &E10, &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega325p"},                 ATmega, 0x1E950D, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E10, &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega3250p"},                ATmega, 0x1E950E, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E10, &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega164p", "ATmega164pa"},  ATmega, 0x1E940A, 0x3FFF,   128,          0x1FF,     4,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega324p"},                 ATmega, 0x1E9508, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega324pa"},                ATmega, 0x1E9511, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 2048, 512 },
    {{"ATmega644p", "ATmega644pa"},  ATmega, 0x1E960A, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 4096, 1024},
    {{"ATmega165p"},                 ATmega, 0x1E9407, 0x3FFF,   128,          0x1FF,     4,             yes, &L1, &H1, &E10, &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega48p", "ATmega48pa"},    ATmega, 0x1E920A, 0xFFF,    64,           0xFF,      4,             no,  &L1, &H6, &E5,  &K2, &C1, 0x100, 512 , 0   },
    {{"ATmega88p", "ATmega88pa"},    ATmega, 0x1E930F, 0x1FFF,   64,           0x1FF,     4,             no,  &L1, &H6, &E6,  &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega168p", "ATmega168pa"},  ATmega, 0x1E940B, 0x3FFF,   128,          0x1FF,     4,             no,  &L1, &H6, &E6,  &K1, &C1, 0x100, 1024, 256 },
    {{"ATmega328p"},                 ATmega, 0x1E950F, 0x7FFF,   128,          0x3FF,     4,             no,  &L1, &H7, &E11, &K1, &C1, 0x100, 2048, 512 },
    {{"ATtiny12"},                   ATtiny, 0x1E9005, 0x3FF,    1,            0x3F,      1,             no,  &L3, &H0, &E0,  &K3, &C3, 0x60,  0   , 0   },
    {{"ATtiny13", "ATtiny13a"},      ATtiny, 0x1E9007, 0x3FF,    32,           0x3F,      4,             no,  &L4, &H8, &E0,  &K2, &C4, 0x60,  64  , 0   },
    {{"ATtiny2313"},                 ATtiny, 0x1E910A, 0x7FF,    32,           0x7F,      4,             no,  &L5, &H9, &E12, &K4, &C5, 0x60,  128 , 0   },
    {{"ATtiny24", "ATtiny24a"},      ATtiny, 0x1E910B, 0x7FF,    32,           0x7F,      4,             no,  &L5, &H6, &E5,  &K5, &C1, 0x60,  128 , 0   },
    {{"ATtiny44", "ATtiny44a"},      ATtiny, 0x1E9207, 0xFFF,    64,           0xFF,      4,             no,  &L5, &H6, &E5,  &K5, &C1, 0x60,  256 , 0   },
    {{"ATtiny84"},                   ATtiny, 0x1E930C, 0x1FFF,   64,           0x1FF,     4,             no,  &L5, &H6, &E5,  &K5, &C1, 0x60,  512 , 0   },
    {{"ATtiny25"},                   ATtiny, 0x1E9108, 0x7FF,    32,           0x7F,      4,             no,  &L5, &H6, &E5,  &K4, &C1, 0x60,  128 , 0   },
    {{"ATtiny45"},                   ATtiny, 0x1E9206, 0xFFF,    64,           0xFF,      4,             no,  &L5, &H6, &E5,  &K4, &C1, 0x60,  256 , 0   },
    {{"ATtiny85"},                   ATtiny, 0x1E930B, 0x1FFF,   64,           0x1FF,     4,             no,  &L5, &H6, &E5,  &K4, &C1, 0x60,  512 , 0   },
    {{"ATtiny261"},                  ATtiny, 0x1E910C, 0x7FF,    32,           0x7F,      4,             no,  &L5, &H6, &E5,  &K6, &C1, 0x60,  128 , 0   },
    {{"ATtiny461"},                  ATtiny, 0x1E9208, 0xFFF,    64,           0xFF,      4,             no,  &L5, &H6, &E5,  &K6, &C1, 0x60,  256 , 0   },
    {{"ATtiny861"},                  ATtiny, 0x1E930D, 0x1FFF,   64,           0x1FF,     4,             no,  &L5, &H6, &E5,  &K6, &C1, 0x60,  512 , 0   },
    {{"ATtiny43U"},                  ATtiny, 0x1E920C, 0xFFF,    64,           0x3F,      4,             no,  &L5, &H6, &E5,  &K5, &C1, 0x60,  256 , 0   },
    {{"ATtiny48"},                   ATtiny, 0x1E9209, 0xFFF,    64,           0x3F,      4,             no,  &L6, &H6, &E5,  &K5, &C1, 0x100, 256 , 0   },
    {{"ATtiny88"},                   ATtiny, 0x1E9311, 0x1FFF,   64,           0x3F,      4,             no,  &L6, &H6, &E5,  &K5, &C1, 0x100, 512 , 0   },
    {{"ATtiny87"},                   ATtiny, 0x1E9387, 0x1FFF,   128,          0x1FF,     4,             no,  &L5, &H6, &E5,  &K5, &C1, 0x100, 512 , 0   },
    {{"ATtiny167"},                  ATtiny, 0x1E9487, 0x3FFF,   128,          0x1FF,     4,             no,  &L5, &H6, &E5,  &K5, &C1, 0x100, 512 , 0   },

    // Sizes and signatures from the parts' data sheets. No view shows the fuse, lock and
    // calibration records: a row takes a pattern only where the data sheet names the byte's
    // bits as that pattern does, and the default row's pattern (L1, H1, E1, K1, C1) otherwise.
    // - ATtiny15: one fuse byte with two clock bits (the default's low byte), no high and no
    //   extended byte (H0, E0), the ATtiny12's serial lock command (K3), a 1.6 MHz oscillator
    //   that no pattern names (the default's C1). No self-programming: a page is one byte.
    // - ATtiny26: PLLCK and CKOPT in the low byte and RSTDISBL, SPIEN, EESAVE and BODLEVEL in
    //   the high byte match no pattern (L1, H1); no extended byte (E0); the lock bits LB1 and
    //   LB2 as in K2; four calibration bytes for 1, 2, 4 and 8 MHz (C2).
    // - ATtiny28: programmed in parallel only, one fuse byte (L1), no high and no extended byte
    //   (H0, E0), lock and calibration as the default's (K1, C1). No self-programming and no
    //   EEPROM: its highest EEPROM address lies below 0, and it has no EEPROM pages.
    // - ATmega16U4, ATmega32U4, AT90USB646/647/1286/1287: CKDIV8 ... CKSEL0 (L1), OCDEN ...
    //   BOOTRST (H1), HWBE beside BODLEVEL2..0 matches no pattern (E1), K1, one 8 MHz
    //   calibration byte (C1).
    // - ATmega32C1: debugWIRE in place of JTAG: RSTDISBL, DWEN, SPIEN, WDTON, EESAVE, BOOTSZ1,
    //   BOOTSZ0, BOOTRST (H7); the rest as the default's.
    // - AT90USB82, AT90USB162: DWEN above RSTDISBL in the high byte and HWBE in the extended
    //   byte match no pattern (H1, E1); the rest as the default's.
    // - AT90CAN32, AT90CAN64, AT90CAN128: BODLEVEL2..0 in bits 3 to 1 of the extended byte
    //   (E7); the rest as the default's.
    // The SRAM of every row from the data sheets (avr-libc's RAMSTART and RAMEND agree): its
    // first address in the data space and its size in bytes; the ATtiny12, ATtiny15 and
    // ATtiny28 have none, only their 32 registers. The boot section of every row from its ATDF
    // or data sheet (tests/devices/facts/boot.tsv): the bytes BOOTSZ1:0 = 11 select, 0 for a
    // part without BOOTSZ fuse bits.
    {{"ATtiny15"},                   ATtiny, 0x1E9006, 0x3FF,    1,            0x3F,      1,             no,  &L1, &H0, &E0,  &K3, &C1, 0x60,  0   , 0   },
    {{"ATtiny26"},                   ATtiny, 0x1E9109, 0x7FF,    32,           0x7F,      4,             no,  &L1, &H1, &E0,  &K2, &C2, 0x60,  128 , 0   },
    {{"ATtiny28"},                   ATtiny, 0x1E9107, 0x7FF,    1,            -1,        0,             no,  &L1, &H0, &E0,  &K1, &C1, 0x60,  0   , 0   },
    {{"ATmega16U4"},                 ATmega, 0x1E9488, 0x3FFF,   128,          0x1FF,     4,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 1280, 512 },
    {{"ATmega32U4"},                 ATmega, 0x1E9587, 0x7FFF,   128,          0x3FF,     4,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 2560, 512 },
    {{"ATmega32C1"},                 ATmega, 0x1E9586, 0x7FFF,   128,          0x3FF,     4,             no,  &L1, &H7, &E1,  &K1, &C1, 0x100, 2048, 512 },
    {{"AT90USB82"},                  ATmega, 0x1E9382, 0x1FFF,   128,          0x1FF,     4,             no,  &L1, &H1, &E1,  &K1, &C1, 0x100, 512 , 512 },
    {{"AT90USB162"},                 ATmega, 0x1E9482, 0x3FFF,   128,          0x1FF,     4,             no,  &L1, &H1, &E1,  &K1, &C1, 0x100, 512 , 512 },
    {{"AT90USB646", "AT90USB647"},   ATmega, 0x1E9682, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 4096, 1024},
    {{"AT90USB1286", "AT90USB1287"}, ATmega, 0x1E9782, 0x1FFFF,  256,          0xFFF,     8,             yes, &L1, &H1, &E1,  &K1, &C1, 0x100, 8192, 1024},
    {{"AT90CAN32"},                  ATmega, 0x1E9581, 0x7FFF,   256,          0x3FF,     8,             yes, &L1, &H1, &E7,  &K1, &C1, 0x100, 2048, 1024},
    {{"AT90CAN64"},                  ATmega, 0x1E9681, 0xFFFF,   256,          0x7FF,     8,             yes, &L1, &H1, &E7,  &K1, &C1, 0x100, 4096, 1024},
    {{"AT90CAN128"},                 ATmega, 0x1E9781, 0x1FFFF,  256,          0xFFF,     8,             yes, &L1, &H1, &E7,  &K1, &C1, 0x100, 4096, 1024},

    // The parts added to the first list: every classic part avr-libc has a device header for
    // (and the ATmega328PB and ATmega324PB, which Debian's avr-libc lacks), but those of the
    // last century. Their figures, and the file each came from, are in
    // tests/devices/facts/classic.tsv and boot.tsv: the sizes, the SRAM and the fuse bits' names
    // and factory values from avr-libc's headers (the combined field SUT_CKSEL named CKSEL and
    // SUT as the data sheets name it), the signatures from the data sheets where avr-libc's
    // differ, the boot sections from Microchip's device description files (ATDF) and the data
    // sheets. The lock bits are named as in the first list's rows; every part has one 8 MHz
    // calibration byte (C1), which no view reads.
    {{"AT90PWM1"},                    ATmega, 0x1E9383, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H6,  &E13, &K1, &C1, 0x100, 512,   256},
    {{"AT90PWM161"},                  ATmega, 0x1E948B, 0x3FFF,   128,           0x1FF,     4,              no,  &L1,  &H7,  &E14, &K1, &C1, 0x100, 1024,  256},
    {{"AT90PWM216"},                  ATmega, 0x1E9483, 0x3FFF,   128,           0x1FF,     4,              no,  &L1,  &H6,  &E15, &K1, &C1, 0x100, 1024,  512},
    {{"AT90PWM2B"},                   ATmega, 0x1E9383, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H6,  &E15, &K1, &C1, 0x100, 512,   256},
    {{"AT90PWM316"},                  ATmega, 0x1E9483, 0x3FFF,   128,           0x1FF,     4,              no,  &L1,  &H6,  &E15, &K1, &C1, 0x100, 1024,  512},
    {{"AT90PWM3B"},                   ATmega, 0x1E9383, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H6,  &E15, &K1, &C1, 0x100, 512,   256},
    {{"AT90PWM81"},                   ATmega, 0x1E9388, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H7,  &E16, &K1, &C1, 0x100, 256,   256},
    {{"ATmega1284"},                  ATmega, 0x1E9706, 0x1FFFF,  256,           0xFFF,     8,              yes, &L1,  &H1,  &E11, &K1, &C1, 0x100, 16384, 1024},
    {{"ATmega1284p"},                 ATmega, 0x1E9705, 0x1FFFF,  256,           0xFFF,     8,              yes, &L7,  &H10, &E11, &K1, &C1, 0x100, 16384, 1024},
    {{"ATmega1284RFR2"},              ATmega, 0x1EA703, 0x1FFFF,  256,           0xFFF,     8,              yes, &L1,  &H1,  &E17, &K1, &C1, 0x200, 16384, 1024},
    {{"ATmega128RFA1"},               ATmega, 0x1EA701, 0x1FFFF,  256,           0xFFF,     8,              yes, &L7,  &H1,  &E11, &K1, &C1, 0x200, 16384, 1024},
    {{"ATmega128RFR2"},               ATmega, 0x1EA702, 0x1FFFF,  256,           0xFFF,     8,              yes, &L1,  &H1,  &E17, &K1, &C1, 0x200, 16384, 1024},
    {{"ATmega164a"},                  ATmega, 0x1E940F, 0x3FFF,   128,           0x1FF,     4,              yes, &L7,  &H1,  &E11, &K1, &C1, 0x100, 1024,  256},
    {{"ATmega165a"},                  ATmega, 0x1E9410, 0x3FFF,   128,           0x1FF,     4,              yes, &L1,  &H1,  &E10, &K1, &C1, 0x100, 1024,  256},
    {{"ATmega165pa"},                 ATmega, 0x1E9407, 0x3FFF,   128,           0x1FF,     4,              yes, &L1,  &H1,  &E10, &K1, &C1, 0x100, 1024,  256},
    {{"ATmega168a"},                  ATmega, 0x1E9406, 0x3FFF,   128,           0x1FF,     4,              no,  &L1,  &H6,  &E6,  &K1, &C1, 0x100, 1024,  256},
    {{"ATmega168pb"},                 ATmega, 0x1E9415, 0x3FFF,   128,           0x1FF,     4,              no,  &L1,  &H6,  &E6,  &K1, &C1, 0x100, 1024,  256},
    {{"ATmega169"},                   ATmega, 0x1E9405, 0x3FFF,   128,           0x1FF,     4,              yes, &L1,  &H1,  &E18, &K1, &C1, 0x100, 1024,  256},
    {{"ATmega169a"},                  ATmega, 0x1E9411, 0x3FFF,   128,           0x1FF,     4,              yes, &L1,  &H1,  &E18, &K1, &C1, 0x100, 1024,  256},
    {{"ATmega169pa"},                 ATmega, 0x1E9405, 0x3FFF,   128,           0x1FF,     4,              yes, &L1,  &H1,  &E10, &K1, &C1, 0x100, 1024,  256},
    {{"ATmega16HVA"},                 ATmega, 0x1E940C, 0x3FFF,   128,           0xFF,      4,              no,  &L8,  &H0,  &E0,  &K2, &C1, 0x100, 512,   0},
    {{"ATmega16HVA2"},                ATmega, 0x1E940E, 0x3FFF,   128,           0xFF,      4,              no,  &L8,  &H11, &E0,  &K2, &C1, 0x100, 1024,  0},
    {{"ATmega16HVB"},                 ATmega, 0x1E940D, 0x3FFF,   128,           0x1FF,     4,              no,  &L9,  &H12, &E0,  &K1, &C1, 0x100, 1024,  512},
    {{"ATmega16HVBrevB"},             ATmega, 0x1E940D, 0x3FFF,   128,           0x1FF,     4,              no,  &L9,  &H13, &E0,  &K1, &C1, 0x100, 1024,  512},
    {{"ATmega16M1"},                  ATmega, 0x1E9484, 0x3FFF,   128,           0x1FF,     4,              no,  &L10, &H7,  &E19, &K1, &C1, 0x100, 1024,  512},
    {{"ATmega16U2"},                  ATmega, 0x1E9489, 0x3FFF,   128,           0x1FF,     4,              no,  &L10, &H14, &E20, &K1, &C1, 0x100, 512,   512},
    {{"ATmega2564RFR2"},              ATmega, 0x1EA803, 0x3FFFF,  256,           0x1FFF,    8,              yes, &L1,  &H1,  &E17, &K1, &C1, 0x200, 32768, 1024},
    {{"ATmega256RFR2"},               ATmega, 0x1EA802, 0x3FFFF,  256,           0x1FFF,    8,              yes, &L1,  &H1,  &E17, &K1, &C1, 0x200, 32768, 1024},
    {{"ATmega324a"},                  ATmega, 0x1E9515, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E11, &K1, &C1, 0x100, 2048,  512},
    {{"ATmega324pb"},                 ATmega, 0x1E9517, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E21, &K1, &C1, 0x100, 2048,  512},
    {{"ATmega3250a"},                 ATmega, 0x1E9506, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega3250pa"},                ATmega, 0x1E950E, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega325a"},                  ATmega, 0x1E9505, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega325pa"},                 ATmega, 0x1E950D, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega328"},                   ATmega, 0x1E9514, 0x7FFF,   128,           0x3FF,     4,              no,  &L1,  &H7,  &E11, &K1, &C1, 0x100, 2048,  512},
    {{"ATmega328pb"},                 ATmega, 0x1E9516, 0x7FFF,   128,           0x3FF,     4,              no,  &L1,  &H7,  &E21, &K1, &C1, 0x100, 2048,  512},
    {{"ATmega3290a"},                 ATmega, 0x1E9504, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega3290pa"},                ATmega, 0x1E950C, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega329a"},                  ATmega, 0x1E9503, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega329pa"},                 ATmega, 0x1E950B, 0x7FFF,   128,           0x3FF,     4,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega32HVB"},                 ATmega, 0x1E9510, 0x7FFF,   128,           0x3FF,     4,              no,  &L9,  &H12, &E0,  &K1, &C1, 0x100, 2048,  512},
    {{"ATmega32HVBrevB"},             ATmega, 0x1E9510, 0x7FFF,   128,           0x3FF,     4,              no,  &L9,  &H15, &E0,  &K2, &C1, 0x100, 2048,  512},
    {{"ATmega32M1"},                  ATmega, 0x1E9584, 0x7FFF,   128,           0x3FF,     4,              no,  &L10, &H7,  &E19, &K1, &C1, 0x100, 2048,  512},
    {{"ATmega32U2"},                  ATmega, 0x1E958A, 0x7FFF,   128,           0x3FF,     4,              no,  &L10, &H14, &E20, &K1, &C1, 0x100, 1024,  512},
    {{"ATmega32U6"},                  ATmega, 0x1E9588, 0x7FFF,   128,           0x3FF,     4,              yes, &L10, &H1,  &E22, &K1, &C1, 0x100, 2560,  512},
    {{"ATmega48a"},                   ATmega, 0x1E9205, 0xFFF,    64,            0xFF,      4,              no,  &L1,  &H6,  &E5,  &K2, &C1, 0x100, 512,   0},
    {{"ATmega48pb"},                  ATmega, 0x1E9210, 0xFFF,    64,            0xFF,      4,              no,  &L1,  &H6,  &E5,  &K2, &C1, 0x100, 512,   0},
    {{"ATmega644a"},                  ATmega, 0x1E9609, 0xFFFF,   256,           0x7FF,     8,              yes, &L7,  &H1,  &E11, &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega644RFR2"},               ATmega, 0x1EA603, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E17, &K1, &C1, 0x200, 8192,  1024},
    {{"ATmega6450a"},                 ATmega, 0x1E9606, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega6450p"},                 ATmega, 0x1E960E, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega645a"},                  ATmega, 0x1E9605, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega645p"},                  ATmega, 0x1E960D, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega6490a"},                 ATmega, 0x1E9604, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega6490p"},                 ATmega, 0x1E960C, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega649a"},                  ATmega, 0x1E9603, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E9,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega649p"},                  ATmega, 0x1E960B, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E23, &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega64C1"},                  ATmega, 0x1E9686, 0xFFFF,   256,           0x7FF,     8,              no,  &L10, &H7,  &E19, &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega64HVE"},                 ATmega, 0x1E9610, 0xFFFF,   128,           0x3FF,     4,              no,  &L11, &H16, &E0,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega64HVE2"},                ATmega, 0x1E9610, 0xFFFF,   128,           0x3FF,     4,              no,  &L12, &H16, &E0,  &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega64M1"},                  ATmega, 0x1E9684, 0xFFFF,   256,           0x7FF,     8,              no,  &L10, &H7,  &E19, &K1, &C1, 0x100, 4096,  1024},
    {{"ATmega64RFR2"},                ATmega, 0x1EA602, 0xFFFF,   256,           0x7FF,     8,              yes, &L1,  &H1,  &E17, &K1, &C1, 0x200, 8192,  1024},
    {{"ATmega88a"},                   ATmega, 0x1E930A, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H6,  &E6,  &K1, &C1, 0x100, 1024,  256},
    {{"ATmega88pb"},                  ATmega, 0x1E9316, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H6,  &E6,  &K1, &C1, 0x100, 1024,  256},
    {{"ATmega8HVA"},                  ATmega, 0x1E9310, 0x1FFF,   128,           0xFF,      4,              no,  &L8,  &H0,  &E0,  &K2, &C1, 0x100, 512,   0},
    {{"ATmega8U2"},                   ATmega, 0x1E9389, 0x1FFF,   128,           0x1FF,     4,              no,  &L10, &H14, &E20, &K1, &C1, 0x100, 512,   512},
    {{"ATtiny1634"},                  ATtiny, 0x1E9412, 0x3FFF,   32,            0xFF,      4,              no,  &L13, &H6,  &E24, &K2, &C1, 0x100, 1024,  0},
    {{"ATtiny2313a"},                 ATtiny, 0x1E910A, 0x7FF,    32,            0x7F,      4,              no,  &L1,  &H9,  &E5,  &K2, &C1, 0x60,  128,   0},
    {{"ATtiny261a"},                  ATtiny, 0x1E910C, 0x7FF,    32,            0x7F,      4,              no,  &L1,  &H6,  &E5,  &K2, &C1, 0x60,  128,   0},
    {{"ATtiny4313"},                  ATtiny, 0x1E920D, 0xFFF,    64,            0xFF,      4,              no,  &L1,  &H9,  &E5,  &K2, &C1, 0x60,  256,   0},
    {{"ATtiny441"},                   ATtiny, 0x1E9215, 0xFFF,    16,            0xFF,      4,              no,  &L13, &H6,  &E25, &K2, &C1, 0x100, 256,   0},
    {{"ATtiny461a"},                  ATtiny, 0x1E9208, 0xFFF,    64,            0xFF,      4,              no,  &L1,  &H6,  &E5,  &K2, &C1, 0x60,  256,   0},
    {{"ATtiny828"},                   ATtiny, 0x1E9314, 0x1FFF,   64,            0xFF,      4,              no,  &L6,  &H6,  &E26, &K1, &C1, 0x100, 512,   256},
    {{"ATtiny841"},                   ATtiny, 0x1E9315, 0x1FFF,   16,            0x1FF,     4,              no,  &L13, &H6,  &E25, &K2, &C1, 0x100, 512,   0},
    {{"ATtiny84a"},                   ATtiny, 0x1E930C, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H6,  &E5,  &K2, &C1, 0x60,  512,   0},
    {{"ATtiny861a"},                  ATtiny, 0x1E930D, 0x1FFF,   64,            0x1FF,     4,              no,  &L1,  &H6,  &E5,  &K2, &C1, 0x60,  512,   0},
};

// clang-format on

} // namespace

bool TDeviceRow::HasName(std::string_view name) const {
    return std::any_of(Names.begin(), Names.end(),
                       [name](std::string_view own) { return !own.empty() && own == name; });
}

const TDeviceRow& DefaultDeviceRow() {
    return kDefaultRow;
}

std::span<const TDeviceRow> DeviceTableRows() {
    return kRows;
}

const TDeviceRow* FindDeviceRow(std::string_view name) {
    for (const TDeviceRow& row : kRows) {
        if (row.HasName(name)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace pagora

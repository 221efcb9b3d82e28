#include "devices/UpdiTable.h"

#include <algorithm>

namespace pagora {

namespace {

// clang-format off

// The fuse registers of each series, from the series' data sheets and the device headers
// generated from Microchip's device description files (tests/devices/facts/updi.tsv and
// tests/devices/facts/SOURCES.md name each file). A register the series reserves is left out.
//                               Offset Name        Default  Bit 0       Bit 1       Bit 2         Bit 3         Bit 4         Bit 5         Bit 6        Bit 7
constexpr TUpdiFuse kWdtcfg   = {0,     "WDTCFG",   0x00,    {"PERIOD0", "PERIOD1",  "PERIOD2",    "PERIOD3",    "WINDOW0",    "WINDOW1",    "WINDOW2",   "WINDOW3"}};
constexpr TUpdiFuse kBodcfg   = {1,     "BODCFG",   0x00,    {"SLEEP0",  "SLEEP1",   "ACTIVE0",    "ACTIVE1",    "SAMPFREQ",   "LVL0",       "LVL1",      "LVL2"}};
constexpr TUpdiFuse kSyscfg1  = {6,     "SYSCFG1",  0xFF,    {"SUT0",    "SUT1",     "SUT2",       "",           "",           "",           "",          ""}};
constexpr TUpdiFuse kAppend   = {7,     "APPEND",   0x00,    {}};
constexpr TUpdiFuse kBootend  = {8,     "BOOTEND",  0x00,    {}};
constexpr TUpdiFuse kCodesize = {7,     "CODESIZE", 0x00,    {}};
constexpr TUpdiFuse kBootsize = {8,     "BOOTSIZE", 0x00,    {}};

// tinyAVR 0-series: offset 4 is reserved (the parts have no TCD0).
constexpr TUpdiFuse kTiny0Fuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x7E,    {"FREQSEL0", "FREQSEL1", "",          "",           "",           "",           "",          "OSCLOCK"}},
    {5,     "SYSCFG0",  0xF6,    {"EESAVE",   "",         "RSTPINCFG0", "RSTPINCFG1", "",          "",           "CRCSRC0",   "CRCSRC1"}},
    kSyscfg1, kAppend, kBootend};
// tinyAVR 1-series: the 0-series' registers and TCD0CFG.
constexpr TUpdiFuse kTiny1Fuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x7E,    {"FREQSEL0", "FREQSEL1", "",          "",           "",           "",           "",          "OSCLOCK"}},
    {4,     "TCD0CFG",  0x00,    {"CMPA",     "CMPB",     "CMPC",       "CMPD",       "CMPAEN",     "CMPBEN",     "CMPCEN",    "CMPDEN"}},
    {5,     "SYSCFG0",  0xF6,    {"EESAVE",   "",         "RSTPINCFG0", "RSTPINCFG1", "",          "",           "CRCSRC0",   "CRCSRC1"}},
    kSyscfg1, kAppend, kBootend};
// tinyAVR 2-series: TOUTDIS in SYSCFG0.
constexpr TUpdiFuse kTiny2Fuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x7E,    {"FREQSEL0", "FREQSEL1", "",          "",           "",           "",           "",          "OSCLOCK"}},
    {5,     "SYSCFG0",  0xF6,    {"EESAVE",   "",         "RSTPINCFG0", "RSTPINCFG1", "TOUTDIS",   "",           "CRCSRC0",   "CRCSRC1"}},
    kSyscfg1, kAppend, kBootend};
// megaAVR 0-series: RSTPINCFG is one bit.
constexpr TUpdiFuse kMega0Fuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x7E,    {"FREQSEL0", "FREQSEL1", "",          "",           "",           "",           "",          "OSCLOCK"}},
    {5,     "SYSCFG0",  0xF6,    {"EESAVE",   "",         "",           "RSTPINCFG",  "",          "",           "CRCSRC0",   "CRCSRC1"}},
    kSyscfg1, kAppend, kBootend};
// AVR DA.
constexpr TUpdiFuse kDAFuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x00,    {"CLKSEL0",  "CLKSEL1",  "CLKSEL2",    "",           "",           "",           "",          ""}},
    {5,     "SYSCFG0",  0xC0,    {"EESAVE",   "",         "RSTPINCFG0", "RSTPINCFG1", "",          "CRCSEL",     "CRCSRC0",   "CRCSRC1"}},
    {6,     "SYSCFG1",  0x00,    {"SUT0",     "SUT1",     "SUT2",       "",           "",           "",           "",          ""}},
    kCodesize, kBootsize};
// AVR DB: MVSYSCFG in SYSCFG1.
constexpr TUpdiFuse kDBFuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x00,    {"CLKSEL0",  "CLKSEL1",  "CLKSEL2",    "",           "",           "",           "",          ""}},
    {5,     "SYSCFG0",  0xC0,    {"EESAVE",   "",         "RSTPINCFG0", "RSTPINCFG1", "",          "CRCSEL",     "CRCSRC0",   "CRCSRC1"}},
    {6,     "SYSCFG1",  0x08,    {"SUT0",     "SUT1",     "SUT2",       "MVSYSCFG0",  "MVSYSCFG1", "",           "",          ""}},
    kCodesize, kBootsize};
// AVR DD: one RSTPINCFG bit and UPDIPINCFG.
constexpr TUpdiFuse kDDFuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x00,    {"CLKSEL0",  "CLKSEL1",  "CLKSEL2",    "",           "",           "",           "",          ""}},
    {5,     "SYSCFG0",  0xD0,    {"EESAVE",   "",         "",           "RSTPINCFG",  "UPDIPINCFG", "CRCSEL",     "CRCSRC0",   "CRCSRC1"}},
    {6,     "SYSCFG1",  0x08,    {"SUT0",     "SUT1",     "SUT2",       "MVSYSCFG0",  "MVSYSCFG1", "",           "",          ""}},
    kCodesize, kBootsize};
// AVR EA: OSCHFFRQ in OSCCFG.
constexpr TUpdiFuse kEAFuses[] = {
    kWdtcfg, kBodcfg,
    {2,     "OSCCFG",   0x00,    {"",         "",         "",           "OSCHFFRQ",   "",           "",           "",          ""}},
    {5,     "SYSCFG0",  0xD0,    {"EESAVE",   "",         "",           "RSTPINCFG",  "UPDIPINCFG", "CRCSEL",     "CRCSRC0",   "CRCSRC1"}},
    {6,     "SYSCFG1",  0x07,    {"SUT0",     "SUT1",     "SUT2",       "",           "",           "",           "",          ""}},
    kCodesize, kBootsize};

// The series. The tinyAVR and megaAVR 0/1/2-series lock with one byte (0xC5 unlocked), the AVR
// Dx and Ex with a four-byte key (0x5CC5C55C unlocked). Boot and application sections are
// blocks of 256 bytes (tinyAVR, megaAVR 0, AVR EA) or 512 bytes (AVR DA, DB, DD).
//                                 Series             McType             Fuses        Lock bytes, unlocked  Block
constexpr TUpdiSeries kTiny0 = {TSeries::TinyAvr0, TMicroTyp::ATtiny, kTiny0Fuses, 1, 0xC5,             256};
constexpr TUpdiSeries kTiny1 = {TSeries::TinyAvr1, TMicroTyp::ATtiny, kTiny1Fuses, 1, 0xC5,             256};
constexpr TUpdiSeries kTiny2 = {TSeries::TinyAvr2, TMicroTyp::ATtiny, kTiny2Fuses, 1, 0xC5,             256};
constexpr TUpdiSeries kMega0 = {TSeries::MegaAvr0, TMicroTyp::ATmega, kMega0Fuses, 1, 0xC5,             256};
constexpr TUpdiSeries kDA    = {TSeries::AvrDA,    TMicroTyp::AVR,    kDAFuses,    4, 0x5CC5C55C,       512};
constexpr TUpdiSeries kDB    = {TSeries::AvrDB,    TMicroTyp::AVR,    kDBFuses,    4, 0x5CC5C55C,       512};
constexpr TUpdiSeries kDD    = {TSeries::AvrDD,    TMicroTyp::AVR,    kDDFuses,    4, 0x5CC5C55C,       512};
constexpr TUpdiSeries kEA    = {TSeries::AvrEA,    TMicroTyp::AVR,    kEAFuses,    4, 0x5CC5C55C,       256};

// The parts: signature, flash bytes and page, EEPROM bytes and page, SRAM start and bytes, user
// row bytes (tests/devices/facts/updi.tsv gives the source of each row).
constexpr TUpdiRow kRows[] = {
//   Name             Series   McID       Flash    Page  EEPROM Page  SRAM     Bytes   User row
    {"ATtiny202",    &kTiny0, 0x1E9123,  2048,    64,   64,   32,  0x3F80,  128,    32},
    {"ATtiny204",    &kTiny0, 0x1E9122,  2048,    64,   64,   32,  0x3F80,  128,    32},
    {"ATtiny402",    &kTiny0, 0x1E9227,  4096,    64,   128,  32,  0x3F00,  256,    32},
    {"ATtiny404",    &kTiny0, 0x1E9226,  4096,    64,   128,  32,  0x3F00,  256,    32},
    {"ATtiny406",    &kTiny0, 0x1E9225,  4096,    64,   128,  32,  0x3F00,  256,    32},
    {"ATtiny804",    &kTiny0, 0x1E9325,  8192,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny806",    &kTiny0, 0x1E9324,  8192,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny807",    &kTiny0, 0x1E9323,  8192,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny1604",   &kTiny0, 0x1E9425,  16384,   64,   256,  32,  0x3C00,  1024,   32},
    {"ATtiny1606",   &kTiny0, 0x1E9424,  16384,   64,   256,  32,  0x3C00,  1024,   32},
    {"ATtiny1607",   &kTiny0, 0x1E9423,  16384,   64,   256,  32,  0x3C00,  1024,   32},
    {"ATtiny212",    &kTiny1, 0x1E9121,  2048,    64,   64,   32,  0x3F80,  128,    32},
    {"ATtiny214",    &kTiny1, 0x1E9120,  2048,    64,   64,   32,  0x3F80,  128,    32},
    {"ATtiny412",    &kTiny1, 0x1E9223,  4096,    64,   128,  32,  0x3F00,  256,    32},
    {"ATtiny414",    &kTiny1, 0x1E9222,  4096,    64,   128,  32,  0x3F00,  256,    32},
    {"ATtiny416",    &kTiny1, 0x1E9221,  4096,    64,   128,  32,  0x3F00,  256,    32},
    {"ATtiny417",    &kTiny1, 0x1E9220,  4096,    64,   128,  32,  0x3F00,  256,    32},
    {"ATtiny814",    &kTiny1, 0x1E9322,  8192,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny816",    &kTiny1, 0x1E9321,  8192,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny817",    &kTiny1, 0x1E9320,  8192,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny1614",   &kTiny1, 0x1E9422,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATtiny1616",   &kTiny1, 0x1E9421,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATtiny1617",   &kTiny1, 0x1E9420,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATtiny3216",   &kTiny1, 0x1E9521,  32768,   128,  256,  64,  0x3800,  2048,   64},
    {"ATtiny3217",   &kTiny1, 0x1E9522,  32768,   128,  256,  64,  0x3800,  2048,   64},
    {"ATtiny424",    &kTiny2, 0x1E922C,  4096,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny426",    &kTiny2, 0x1E922B,  4096,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny427",    &kTiny2, 0x1E922A,  4096,    64,   128,  32,  0x3E00,  512,    32},
    {"ATtiny824",    &kTiny2, 0x1E9329,  8192,    64,   128,  32,  0x3C00,  1024,   32},
    {"ATtiny826",    &kTiny2, 0x1E9328,  8192,    64,   128,  32,  0x3C00,  1024,   32},
    {"ATtiny827",    &kTiny2, 0x1E9327,  8192,    64,   128,  32,  0x3C00,  1024,   32},
    {"ATtiny1624",   &kTiny2, 0x1E942A,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATtiny1626",   &kTiny2, 0x1E9429,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATtiny1627",   &kTiny2, 0x1E9428,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATtiny3224",   &kTiny2, 0x1E9528,  32768,   128,  256,  64,  0x3400,  3072,   32},
    {"ATtiny3226",   &kTiny2, 0x1E9527,  32768,   128,  256,  64,  0x3400,  3072,   32},
    {"ATtiny3227",   &kTiny2, 0x1E9526,  32768,   128,  256,  64,  0x3400,  3072,   32},
    {"ATmega808",    &kMega0, 0x1E9326,  8192,    64,   256,  32,  0x3C00,  1024,   32},
    {"ATmega809",    &kMega0, 0x1E932A,  8192,    64,   256,  32,  0x3C00,  1024,   32},
    {"ATmega1608",   &kMega0, 0x1E9427,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATmega1609",   &kMega0, 0x1E9426,  16384,   64,   256,  32,  0x3800,  2048,   32},
    {"ATmega3208",   &kMega0, 0x1E9530,  32768,   128,  256,  64,  0x3000,  4096,   64},
    {"ATmega3209",   &kMega0, 0x1E9531,  32768,   128,  256,  64,  0x3000,  4096,   64},
    {"ATmega4808",   &kMega0, 0x1E9650,  49152,   128,  256,  64,  0x2800,  6144,   64},
    {"ATmega4809",   &kMega0, 0x1E9651,  49152,   128,  256,  64,  0x2800,  6144,   64},
    {"AVR32DA28",    &kDA,    0x1E9534,  32768,   512,  512,  1,   0x7000,  4096,   32},
    {"AVR32DA32",    &kDA,    0x1E9533,  32768,   512,  512,  1,   0x7000,  4096,   32},
    {"AVR32DA48",    &kDA,    0x1E9532,  32768,   512,  512,  1,   0x7000,  4096,   32},
    {"AVR64DA28",    &kDA,    0x1E9615,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DA32",    &kDA,    0x1E9614,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DA48",    &kDA,    0x1E9613,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DA64",    &kDA,    0x1E9612,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR128DA28",   &kDA,    0x1E970A,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DA32",   &kDA,    0x1E9709,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DA48",   &kDA,    0x1E9708,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DA64",   &kDA,    0x1E9707,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR64DA28S",   &kDA,    0x1E962E,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DA32S",   &kDA,    0x1E962D,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DA48S",   &kDA,    0x1E962C,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DA64S",   &kDA,    0x1E962B,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR128DA28S",  &kDA,    0x1E9712,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DA32S",  &kDA,    0x1E9711,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DA48S",  &kDA,    0x1E9710,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DA64S",  &kDA,    0x1E970F,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR32DB28",    &kDB,    0x1E9537,  32768,   512,  512,  1,   0x7000,  4096,   32},
    {"AVR32DB32",    &kDB,    0x1E9536,  32768,   512,  512,  1,   0x7000,  4096,   32},
    {"AVR32DB48",    &kDB,    0x1E9535,  32768,   512,  512,  1,   0x7000,  4096,   32},
    {"AVR64DB28",    &kDB,    0x1E9619,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DB32",    &kDB,    0x1E9618,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DB48",    &kDB,    0x1E9617,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR64DB64",    &kDB,    0x1E9616,  65536,   512,  512,  1,   0x6000,  8192,   32},
    {"AVR128DB28",   &kDB,    0x1E970E,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DB32",   &kDB,    0x1E970D,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DB48",   &kDB,    0x1E970C,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR128DB64",   &kDB,    0x1E970B,  131072,  512,  512,  1,   0x4000,  16384,  32},
    {"AVR16DD14",    &kDD,    0x1E9434,  16384,   512,  256,  1,   0x7800,  2048,   32},
    {"AVR16DD20",    &kDD,    0x1E9433,  16384,   512,  256,  1,   0x7800,  2048,   32},
    {"AVR16DD28",    &kDD,    0x1E9432,  16384,   512,  256,  1,   0x7800,  2048,   32},
    {"AVR16DD32",    &kDD,    0x1E9431,  16384,   512,  256,  1,   0x7800,  2048,   32},
    {"AVR32DD14",    &kDD,    0x1E953B,  32768,   512,  256,  1,   0x7000,  4096,   32},
    {"AVR32DD20",    &kDD,    0x1E953A,  32768,   512,  256,  1,   0x7000,  4096,   32},
    {"AVR32DD28",    &kDD,    0x1E9539,  32768,   512,  256,  1,   0x7000,  4096,   32},
    {"AVR32DD32",    &kDD,    0x1E9538,  32768,   512,  256,  1,   0x7000,  4096,   32},
    {"AVR64DD14",    &kDD,    0x1E961D,  65536,   512,  256,  1,   0x6000,  8192,   32},
    {"AVR64DD32",    &kDD,    0x1E961A,  65536,   512,  256,  1,   0x6000,  8192,   32},
    {"AVR16EA28",    &kEA,    0x1E9437,  16384,   64,   512,  8,   0x7800,  2048,   64},
    {"AVR16EA32",    &kEA,    0x1E9436,  16384,   64,   512,  8,   0x7800,  2048,   64},
    {"AVR16EA48",    &kEA,    0x1E9435,  16384,   64,   512,  8,   0x7800,  2048,   64},
    {"AVR32EA28",    &kEA,    0x1E953E,  32768,   64,   512,  8,   0x7000,  4096,   64},
    {"AVR32EA32",    &kEA,    0x1E953D,  32768,   64,   512,  8,   0x7000,  4096,   64},
    {"AVR32EA48",    &kEA,    0x1E953C,  32768,   64,   512,  8,   0x7000,  4096,   64},
    {"AVR64EA28",    &kEA,    0x1E9620,  65536,   128,  512,  8,   0x6800,  6144,   64},
    {"AVR64EA32",    &kEA,    0x1E961F,  65536,   128,  512,  8,   0x6800,  6144,   64},
    {"AVR64EA48",    &kEA,    0x1E961E,  65536,   128,  512,  8,   0x6800,  6144,   64},
};

// clang-format on

} // namespace

std::span<const TUpdiRow> UpdiTableRows() {
    return kRows;
}

const TUpdiRow* FindUpdiRow(std::string_view name) {
    const auto* row = std::find_if(std::begin(kRows), std::end(kRows),
                                   [name](const TUpdiRow& each) { return each.Name == name; });
    return row != std::end(kRows) ? row : nullptr;
}

} // namespace pagora

#pragma once

#include "Budgets.h"
#include "ImageReport.h"
#include "devices/TMikrocontrollerList.h"
#include "pages/MemoryChecks.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace pagora::info {

// The summary: file, lines and, with a controller, the memory's sizes as the status line shows
// them, whether the image fits, the two usage labels, for an ELF file the RAM used, and the
// limits given; with sha256 last the image's fingerprint ("SHA-256: " and 64 lower-case
// hexadecimal digits).
void WriteSummary(std::FILE* out, const ImageReport& report, char decimalSeparator,
                  const Budgets& budgets = {}, bool sha256 = false);

// The summary's lines of what a file holds of the chip's other memories, those it holds:
// "Fuses: low FF, high DE, extended FD", "Lock: EF", "Signature: 1E950F (ATmega328p)".
std::string ChipLines(const ImageReport& report);
// Every fuse and lock byte the file writes ("high DE (factory D9)"), and under it each bit the
// part names: "  bit 0 BOOTRST: programmed (0), not as from the factory".
void WriteFuses(std::FILE* out, const ImageReport& report);

// The fingerprint as the summary tells it, after "SHA-256: ".
std::string FingerprintText(const TImageFingerprint& fingerprint);

// One row of the grid: the address cell, a blank, the 16 byte cells separated by single
// blanks, two blanks and the 16 character cells.
void AppendRow(std::string& text, const THexContainer& store, std::size_t row);
void WriteRows(std::FILE* out, const THexContainer& store);

// One page: its number, first address (six hex digits), blank bytes and fill class.
std::string PageText(const TPageList& pages, std::size_t index);
void WritePages(std::FILE* out, const TPageList& pages);

// The pages that differ: number, first address (six hex digits) and differing bytes, one line
// each, then "Pages differ: N of M" (M the pages of the memory); the ranges of differing bytes
// ("0x000100-0x00011F  32 bytes"), "Bytes differ: N in K ranges" and the change of the bytes
// used ("Used bytes: 12345 -> 12465 (+120)").
void WriteDiff(std::FILE* out, const TPageList& pages, const ImageDiff& diff);

// The records of a file whose checksum is wrong, a line each, as a compiler tells an error:
// "FILE:LINE: checksum 3F, the record sums to 41".
void WriteChecksumErrors(std::FILE* out, const ImageReport& report);

// The pages a symbol has bytes in: "3", or "3-5" for more than one.
std::string PagesOf(const TPageSymbols& pages, const TImageSymbol& symbol);

// An ELF file's symbols with bytes in the image laid onto the controller's memory, largest
// first, a line each: size, first address (six hex digits), section, the pages it has bytes
// in, name.
void WriteSymbols(std::FILE* out, const ImageReport& report);

// Every controller in chooser order: name, flash size in bytes, page size.
void WriteControllers(std::FILE* out, const TMikrocontrollerList& controllers);

} // namespace pagora::info

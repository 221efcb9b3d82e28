// Any text read as an image file is, as S-records when ImageFormatOf takes it for them, as Intel
// HEX otherwise: the reader either fills the store or raises one of its own errors, and a failed
// read leaves the previous image untouched. The same text read on the general path alone, and
// read in small pieces as a file is read, gives the same store and the same account of how the
// text ends and of its wrong checksums, or the same error at the same line. And the same bytes
// read as a raw binary: each byte at its own address, however the pieces fall.
#include "image/Errors.h"
#include "image/HexToInt.h"
#include "image/ImageFile.h"
#include "image/THexContainer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace pagora;

namespace {

// What a read told: the error with its line, or how the text ended.
std::string Outcome(const THexReadResult& result) {
    std::string outcome = std::string("read, end record ") +
                          (result.EndOfFileRecord ? "yes" : "no") + ", last record cut " +
                          (result.LastRecordCut ? "yes" : "no") + ", wrong checksums at";
    int previous = 0;
    for (const TChecksumError& error : result.ChecksumErrors) {
        // In the order of the file, one per line, and wrong indeed.
        if (error.Line <= previous || error.Stated == error.Computed) {
            std::abort();
        }
        previous = error.Line;
        outcome += " " + std::to_string(error.Line) + ":" + std::to_string(error.Stated) + "/" +
                   std::to_string(error.Computed);
    }
    return outcome;
}
std::string Outcome(const ELineError& error) {
    return std::string(error.what()) + " at line " + std::to_string(error.Line());
}
std::string Outcome(const EFormatError& error) {
    return error.what();
}

// The text read in pieces of a size taken from the text itself, each read handing over a few
// characters at most.
std::string ReadInPieces(std::string_view text, THexContainer& store, ReadPath path,
                         HexFormat format) {
    const std::size_t pieceSize = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 61;
    const std::size_t grain = text.empty() ? 1 : 1 + static_cast<unsigned char>(text.back()) % 7;
    std::size_t at = 0;
    try {
        return Outcome(store.LoadFromHexPieces(
            [&](char* buffer, std::size_t wanted) {
                const std::size_t n = std::min({wanted, grain, text.size() - at});
                text.copy(buffer, n, at);
                at += n;
                return n;
            },
            pieceSize, path, format));
    } catch (const ELineError& error) {
        return Outcome(error);
    } catch (const EFormatError& error) {
        return Outcome(error);
    }
}

// The bytes read as a raw binary, in pieces: a finished image of whole lines up to the last
// byte, each byte two upper-case digits at its own address.
void CheckBinary(std::string_view bytes) {
    THexContainer store;
    if (ReadInPieces(bytes, store, ReadPath::Fast, HexFormat::Binary) !=
            "read, end record yes, last record cut no, wrong checksums at" ||
        store.Count() != (bytes.size() + 15) / 16) {
        std::abort();
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const THexLine& line = store[at / 16];
        const auto value = static_cast<unsigned char>(bytes[at]);
        if (!line.Used() || line.GetByteText(static_cast<int>(at % 16) + 1) != ToHex(value, 2)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static THexContainer previous = [] {
        THexContainer store;
        store.LoadFromHexText(":10000000000102030405060708090A0B0C0D0E0F78\n");
        return store;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckBinary(text);
    const HexFormat format =
        ImageFormatOf(text.substr(0, kFormatStartBytes), {}) == ImageFormat::SRecord
            ? HexFormat::SRecord
            : HexFormat::IntelHex;
    // The plain way: the whole text on the general path.
    THexContainer general = previous;
    std::string generalOutcome;
    bool failed = false;
    try {
        generalOutcome = Outcome(general.LoadFromHexText(text, ReadPath::General, format));
    } catch (const ELineError& error) {
        generalOutcome = Outcome(error);
        failed = true;
        if (error.Line() < 1) {
            std::abort(); // the reader always knows the line
        }
    } catch (const EFormatError& error) {
        generalOutcome = Outcome(error); // not a single record
        failed = true;
    }
    if (failed && !(general == previous)) {
        std::abort();
    }
    // Every other way gives the same.
    THexContainer store = previous;
    std::string storeOutcome;
    try {
        storeOutcome = Outcome(store.LoadFromHexText(text, ReadPath::Fast, format));
    } catch (const ELineError& error) {
        storeOutcome = Outcome(error);
    } catch (const EFormatError& error) {
        storeOutcome = Outcome(error);
    }
    if (storeOutcome != generalOutcome || !(store == general)) {
        std::abort();
    }
    for (ReadPath path : {ReadPath::Fast, ReadPath::General}) {
        THexContainer pieces = previous;
        if (ReadInPieces(text, pieces, path, format) != generalOutcome || !(pieces == general)) {
            std::abort();
        }
    }
    if (failed) {
        return 0;
    }
    // A read image: every line Used, never beyond the prefilled span, bytes within a line.
    if (store.Count() > THexContainer::kPrefillLines) {
        std::abort();
    }
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const THexLine& line = store[i];
        if (!line.Used() || line.DataLength() > 32 || line.CountValue() < line.DataLength() / 2) {
            std::abort();
        }
        for (int n = 1; n <= 16; ++n) {
            if (line.GetByteText(n).size() > 2) {
                std::abort();
            }
        }
    }
    if (store.Count() > 0 && store.AddressValue(store.Count() - 1) != (store.Count() - 1) * 16) {
        std::abort();
    }
    return 0;
}

#pragma once

#include <stdexcept>
#include <string>

namespace pagora {

// An error that may have happened at a line of a file being read: the reader tells the line,
// counted from 1; 0 where no line is known. The message never includes it.
class ELineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    int Line() const { return line_; }
    void SetLine(int line) { line_ = line; }

private:
    int line_ = 0;
};

// Raised when a text is not a hexadecimal number ("No Hex-Number").
class EConvertError : public ELineError {
public:
    using ELineError::ELineError;
};

// Raised by the line store and the page list: an address beyond the store, an image
// that does not fit the chosen controller's pages.
class EListError : public ELineError {
public:
    using ELineError::ELineError;
};

// Raised for a record whose fields contradict each other: an S-record whose byte count leaves no
// room for its address and checksum.
class ERecordError : public ELineError {
public:
    using ELineError::ELineError;
};

// Raised when a file cannot be opened or read.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised for a file that holds no image the program reads: not a single Intel HEX record, and
// no other format it knows.
class EFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kNoHexNumber = "No Hex-Number";
inline constexpr const char* kNoIntelHex = "keine Intel-HEX-Datei";
inline constexpr const char* kHexFileTooLarge =
    "Das hex-File ist zu Groß für den gewählten Controller!";
inline constexpr const char* kRecordTooShort =
    "S-Record: Byteanzahl zu klein für Adresse und Prüfsumme";
inline constexpr const char* kBinaryTooLarge =
    "Binärdatei ist zu groß: mehr als 4 MiB, und so groß ist kein Abbild eines AVR-Controllers";

} // namespace pagora

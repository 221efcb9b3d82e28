#pragma once

#include <QLocale>
#include <QString>

namespace pagora {

// The decimal separator of the user's locale (the default QLocale).
inline char DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128
               ? static_cast<char>(point.at(0).unicode())
               : '.';
}

// The thousands separator of the user's locale; 0 for none, or one that is no single plain
// character.
inline char GroupSeparator() {
    const QString separator = QLocale().groupSeparator();
    return separator.size() == 1 && separator.at(0).unicode() < 128 &&
                   separator.at(0).unicode() > 32
               ? static_cast<char>(separator.at(0).unicode())
               : 0;
}

} // namespace pagora

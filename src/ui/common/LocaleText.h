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

} // namespace pagora

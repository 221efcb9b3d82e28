#pragma once

#include <QString>
#include <Qt>

class QLabel;

namespace pagora {

// Shows `whole` in a label at most `width` pixels wide, fitted to what it shows: the whole
// text where it fits, else elided (at its end, or in its middle for a file's name), never cut
// off mid-character. The label's tool tip is `tip` where one is given, else the whole text
// while it shows elided, else none.
void FitText(QLabel* label, const QString& whole, int width,
             Qt::TextElideMode mode = Qt::ElideRight, const QString& tip = QString());

} // namespace pagora

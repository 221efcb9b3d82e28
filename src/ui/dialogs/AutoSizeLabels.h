#pragma once

#include <QLabel>
#include <QWidget>

namespace pagora {

// Fits every label of a form that carries the property autoSize (set in its .ui file) to its
// text, as the labels of the designed forms size themselves: the .ui file gives a label its
// place, its text in the form's font gives its size.
inline void AutoSizeLabels(QWidget& form) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->property("autoSize").toBool()) {
            label->adjustSize();
        }
    }
}

} // namespace pagora

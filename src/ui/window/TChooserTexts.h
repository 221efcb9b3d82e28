#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace pagora {

// The texts around the controller chooser, in the row of the menu bar: "Controller:" (txt1, at
// 268) left of it; right of it the chosen controller's sizes (txt2, at 484, "FlashSize: 32768,
// PageSize: 128") and the open file's name (lblFileName, at the row's end, its whole path as
// the tool tip). The sizes come first; the
// name takes what is left of the row, elided in its middle, and gives way where nothing is left.
// The sizes are elided at their end only where even they do not fit.
class TChooserTexts : public QObject {
    Q_OBJECT
public:
    // The labels are made children of the window.
    explicit TChooserTexts(QWidget& window);

    void SetSizes(const QString& text);
    // The open file's path; empty: none.
    void SetFile(const QString& path);
    // Lays the texts out in a row of the window's width, above the controls below them.
    void Layout(int width);

private:
    QLabel* txt1;
    QLabel* txt2;
    QLabel* lblFileName;
    QString sizes_;
    QString path_;
};

} // namespace pagora

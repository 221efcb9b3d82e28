#include "ui/window/TChooserTexts.h"

#include "ui/common/FitText.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>

namespace pagora {

namespace {

// Where the sizes start, the room kept between the texts and at the row's end, and the texts'
// top in the row.
constexpr int kSizesLeft = 484;
constexpr int kTextGap = 24;
constexpr int kRowEnd = 8;
constexpr int kTop = 6;

} // namespace

TChooserTexts::TChooserTexts(QWidget& window)
    : QObject(&window), txt1(new QLabel(QStringLiteral("Controller:"), &window)),
      txt2(new QLabel(&window)), lblFileName(new QLabel(&window)) {
    txt1->setObjectName(QStringLiteral("txt1"));
    txt1->adjustSize();
    txt1->move(268, kTop);
    txt2->setObjectName(QStringLiteral("txt2"));
    txt2->adjustSize();
    txt2->move(kSizesLeft, kTop);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->hide();
}

void TChooserTexts::SetSizes(const QString& text) {
    sizes_ = text;
}

void TChooserTexts::SetFile(const QString& path) {
    path_ = path;
}

void TChooserTexts::Layout(int width) {
    FitText(txt2, sizes_, width - kSizesLeft - kRowEnd);
    txt2->raise();
    if (path_.isEmpty()) {
        lblFileName->hide();
        return;
    }
    const int left = sizes_.isEmpty() ? kSizesLeft : kSizesLeft + txt2->width() + kTextGap;
    const int room = width - kRowEnd - left;
    FitText(lblFileName, QFileInfo(path_).fileName(), room, Qt::ElideMiddle,
            QDir::toNativeSeparators(path_));
    lblFileName->move(std::max(left, width - kRowEnd - lblFileName->width()), kTop);
    lblFileName->setVisible(room > 0 && !lblFileName->text().isEmpty());
    lblFileName->raise();
}

} // namespace pagora

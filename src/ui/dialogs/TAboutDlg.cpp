#include "ui/dialogs/TAboutDlg.h"

#include "ui/common/Fonts.h"
#include "ui/dialogs/AutoSizeLabels.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QUrl>
#include <memory>

// The logo lives in the window library's resources; a static library has to register them.
static void InitUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace pagora {

namespace {

// The right edge of the texts: 16 pixels from the dialog's right border.
constexpr int kRight = 16 + 421;

// The picture on a white rounded plate a few pixels larger than itself.
QPixmap OnWhitePlate(const QPixmap& picture) {
    constexpr int kMargin = 6;
    QPixmap plate(picture.size() + QSize(2 * kMargin, 2 * kMargin));
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(plate.rect()), kMargin, kMargin);
    painter.drawPixmap(kMargin, kMargin, picture);
    return plate;
}

} // namespace

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent) {
    InitUiResources(); // the logo of the form
    LoadFonts();       // and its Tahoma
    setupUi(this);

    // The logo stands centred in its area, scaled down, keeping its proportions, only when it
    // is larger than the area; its dark lettering on a white plate where the window is dark.
    const QPixmap logo = Image1->pixmap();
    if (logo.width() > Image1->width() || logo.height() > Image1->height()) {
        Image1->setPixmap(
            logo.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (palette().color(QPalette::Window).lightness() < 128) {
        Image1->setPixmap(OnWhitePlate(Image1->pixmap()));
    }

    Label2->setText(QStringLiteral("Programm-Version: " PAGORA_VERSION));
    AutoSizeLabels(*this);
    MakeLink(*Label11, QString::fromLatin1(kForumAddress));
    Label11->resize(Label11->width(), Label11->sizeHint().height());
    // The provider's address, right-aligned on the line of the version.
    Label3->setText(QString::fromLatin1(kProviderAddress));
    MakeLink(*Label3, QString::fromLatin1(kProviderAddress));
    Label3->adjustSize();
    Label3->move(kRight - Label3->width(), Label3->y());

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutDlg::MakeLink(QLabel& label, const QString& target) {
    label.setProperty(kHintProperty, target);
    // Links in the palette's link colour, which reads on its window colour.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    label.setPalette(palette);
    QFont font = label.font();
    font.setUnderline(true);
    label.setFont(font);
    label.setCursor(Qt::PointingHandCursor);
    label.installEventFilter(this);
}

void TAboutDlg::ShowAbout(QWidget* parent) {
    const auto dialog = std::make_unique<TAboutDlg>(parent);
    dialog->exec();
}

void TAboutDlg::Label3Click(QLabel* sender) {
    QDesktopServices::openUrl(QUrl(sender->property(kHintProperty).toString()));
}

bool TAboutDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label11 || watched == Label3)) {
        auto* label = static_cast<QLabel*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            Label3Click(label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pagora

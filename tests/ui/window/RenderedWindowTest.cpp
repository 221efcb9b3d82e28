// The main window looks, pixel for pixel, as it is meant to: the images in rendered/ show it
// with each example open and its controller chosen, at one and at two device pixels a pixel.
// They were first made by the window before it was split into its parts (the page map's pane,
// the status panel), which the split left unchanged, and made anew when the menu bar gained
// "Bearbeiten" (the rows below it stayed as they were). The open file's name is not compared.
//
// The images hold the text of Debian 12's fonts for the window's families (Tahoma from
// fonts-wine, Courier New as Liberation Mono, Segoe UI as fontconfig stands in for it); where
// the families resolve to other fonts the comparison says so and is skipped. When the window's
// look changes on purpose, PAGORA_WRITE_RENDERED=FOLDER writes the images anew instead.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "ui/app/TPagoraApplication.h"
#include "ui/common/Fonts.h"
#include "ui/document/TDocument.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace pagora;

namespace {

const QString kRendered = QStringLiteral(PAGORA_RENDERED);

// The fonts the window's families resolve to here, as the images were made with them.
QString ResolvedFonts() {
    LoadFonts();
    QStringList resolved;
    for (const char* family : {"Tahoma", "Courier New", "Segoe UI"}) {
        resolved << QStringLiteral("%1=%2").arg(
            QString::fromLatin1(family), QFontInfo(QFont(QString::fromLatin1(family))).family());
    }
    return resolved.join(QLatin1Char(';'));
}

} // namespace

class RenderedWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void examplesLookAsBefore_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<int>("scale");
        for (int scale : {1, 2}) {
            QTest::newRow(qPrintable(QStringLiteral("blink-atmega8 x%1").arg(scale)))
                << "blink-atmega8.hex"
                << "ATmega8" << scale;
            QTest::newRow(qPrintable(QStringLiteral("blink-attiny85 x%1").arg(scale)))
                << "blink-attiny85.hex"
                << "ATtiny85" << scale;
            QTest::newRow(qPrintable(QStringLiteral("tables-atmega328p x%1").arg(scale)))
                << "tables-atmega328p.hex"
                << "ATmega328p" << scale;
            QTest::newRow(qPrintable(QStringLiteral("tables-atmega328p-elf x%1").arg(scale)))
                << "tables-atmega328p.elf"
                << "ATmega328p" << scale;
        }
    }
    void examplesLookAsBefore() {
#ifdef Q_OS_WIN
        QSKIP("the images are Linux's: Windows draws the same fonts with other pixels");
#endif
        QFETCH(QString, example);
        QFETCH(QString, controller);
        QFETCH(int, scale);
        TMainFrm window;
        window.resize(850, 665);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.FileOpen1Accept(QStringLiteral(PAGORA_EXAMPLES "/") + example));
        const test::MainControls controls(window);
        controls.cbb_MC->setCurrentIndex(controls.cbb_MC->findText(controller));
        QCoreApplication::processEvents();
        QImage image(window.size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::magenta);
        window.render(&image);

        const QString name = QStringLiteral("%1-%2.png")
                                 .arg(example.endsWith(QStringLiteral(".elf"))
                                          ? example.chopped(4) + QStringLiteral("-elf")
                                          : example.chopped(4))
                                 .arg(scale);
        const QByteArray written = qgetenv("PAGORA_WRITE_RENDERED");
        if (!written.isEmpty()) {
            QVERIFY(image.save(QString::fromLocal8Bit(written) + QLatin1Char('/') + name));
            QSKIP("written, not compared");
        }
        QFile fontsFile(kRendered + QStringLiteral("/fonts.txt"));
        QVERIFY(fontsFile.open(QIODevice::ReadOnly));
        const QString fonts = QString::fromUtf8(fontsFile.readAll()).trimmed();
        if (fonts != ResolvedFonts()) {
            QSKIP(qPrintable(QStringLiteral("the images hold %1, here the fonts are %2")
                                 .arg(fonts, ResolvedFonts())));
        }
        QImage before(kRendered + QLatin1Char('/') + name);
        QVERIFY2(!before.isNull(), qPrintable(name));
        before = before.convertToFormat(QImage::Format_RGB32);
        before.setDevicePixelRatio(scale);
        QCOMPARE(image.size(), before.size());

        // The file's name, which the window before did not show: its place left out of both.
        const QRect file = controls.lblFileName->geometry();
        QVERIFY(controls.lblFileName->isVisible());
        QCOMPARE(controls.lblFileName->text(), example);
        for (QImage* each : {&image, &before}) {
            QPainter(each).fillRect(file, Qt::magenta);
        }
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != before.pixel(x, y)) {
                    if (differing++ == 0) {
                        first = QPoint(x, y);
                    }
                }
            }
        }
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at %2, %3")
                                                .arg(differing)
                                                .arg(first.x())
                                                .arg(first.y())));
    }
};

int main(int argc, char** argv) {
    const test::PrivateSettingsFolder privateSettings;
    TPagoraApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    RenderedWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RenderedWindowTest.moc"

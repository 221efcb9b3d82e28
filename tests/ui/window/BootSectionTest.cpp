// The boot section in the window: its pages marked on the page map and named in the hint, the
// application's room in the status panel, the choice in "Bootbereich", and a boot loader laid
// over the image with the bytes both write in red.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "pages/PageFill.h"
#include "pages/PageSquares.h"
#include "tests/reliability/BoxAnswerer.h"
#include "ui/common/RgbColor.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileWatch.h"
#include "ui/grid/THexGridDelegate.h"
#include "ui/window/TMainFrm.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora;
using reliability::BoxAnswerer;

namespace {

constexpr int kPatience = 20000;

QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(text);
}

// The colour at a point of a page's square, in its lower right or upper left half (the boot
// section's mark fills the lower right).
QColor InSquare(TPageMap& map, int page, bool lowerRight) {
    const QImage image = test::Render(map);
    const TRect square = PageSquare(page, map.CellsPerRow(), map.BlockSize());
    return lowerRight ? image.pixelColor(square.Right - 3, square.Bottom - 3)
                      : image.pixelColor(square.Left + 3, square.Top + 3);
}

const QColor kViolet = ToQColor(kBootMark);

QAction* Choice(const TMainFrm& window, const QString& text) {
    for (QAction* action : test::Controls(window).menuBootbereich->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// The hint over the middle of a page's square.
QString HintOver(TPageMap& map, int page) {
    const TRect square = PageSquare(page, map.CellsPerRow(), map.BlockSize());
    return map.HintTextAt((square.Left + square.Right) / 2, (square.Top + square.Bottom) / 2);
}

} // namespace

class BootSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }

    // An Uno build with its fuses: the top four pages (512 bytes) marked, the hint says so, and
    // the application's room is 32.256 bytes.
    void fusesMarkTheBootSection() {
        BoxAnswerer boxes;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.FileOpen1Accept(Example("fuses-atmega328p.hex")));
        TPageMap& map = *test::Controls(window).pb1;
        for (int page : {252, 253, 254, 255}) {
            QVERIFY2(map.IsBootPage(page), qPrintable(QString::number(page)));
            QCOMPARE(InSquare(map, page, true), kViolet);
            QCOMPARE(InSquare(map, page, false), QColor(255, 255, 255)); // its fill still shows
        }
        QVERIFY(!map.IsBootPage(251));
        QCOMPARE(InSquare(map, 251, true), QColor(255, 255, 255));
        QVERIFY(HintOver(map, 255).contains(QStringLiteral("Bootbereich")));
        QVERIFY(!HintOver(map, 251).contains(QStringLiteral("Bootbereich")));
        QCOMPARE(test::Controls(window).lblBoot->text(),
                 QStringLiteral("Anwendung: 158 von 32.256 Bytes (0,5%)"));
        QCOMPARE(boxes.Seen().size(), 0);

        // "Bootbereich": from the fuses, checked; none; a size of the part's.
        QVERIFY(test::Controls(window).menuBootbereich->isEnabled());
        QVERIFY(Choice(window, QStringLiteral("Aus den Fuses"))->isChecked());
        Choice(window, QStringLiteral("Keiner"))->trigger();
        QVERIFY(!map.IsBootPage(255));
        QVERIFY(test::Controls(window).lblBoot->isHidden());
        Choice(window, QStringLiteral("2048 Bytes (1024 Worte)"))->trigger();
        QVERIFY(map.IsBootPage(240));
        QVERIFY(!map.IsBootPage(239));
        QCOMPARE(test::Controls(window).lblBoot->text(),
                 QStringLiteral("Anwendung: 158 von 30.720 Bytes (0,5%)"));
        QVERIFY(Choice(window, QStringLiteral("2048 Bytes (1024 Worte)"))->isChecked());
        // The choice stays with the next file.
        QVERIFY(window.FileOpen1Accept(Example("tables-atmega328p.hex")));
        QVERIFY(test::Controls(window).pb1->IsBootPage(240));
        // This file sets no fuses: their choice is closed.
        QVERIFY(!Choice(window, QStringLiteral("Aus den Fuses"))->isEnabled());
    }

    // The newer parts keep the boot section at the bottom: two blocks of an ATmega4809 are its
    // first four pages of 128 bytes.
    void newerPartsAtTheBottom() {
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QComboBox& chooser = *test::Controls(window).cbb_MC;
        chooser.setCurrentIndex(chooser.findText(QStringLiteral("ATmega4809")));
        QVERIFY(window.FileOpen1Accept(Example("blink-atmega8.hex")));
        Choice(window, QStringLiteral("512 Bytes (2 Blöcke)"))->trigger();
        TPageMap& map = *test::Controls(window).pb1;
        QVERIFY(map.IsBootPage(0));
        QVERIFY(map.IsBootPage(3));
        QVERIFY(!map.IsBootPage(4));
        // The ATmega8 image of 256 bytes, 241 of them not FF, lies wholly in the boot section.
        QCOMPARE(test::Controls(window).lblBoot->text(),
                 QStringLiteral("Anwendung: 0 von 48.640 Bytes (0,0%), 241 Bytes im Bootbereich"));
    }

    // A boot loader laid over the Uno's image: its bytes violet in the grid, no collision; over
    // an application that reaches into the boot section, the bytes both write red in the grid,
    // a dark red ring on the map and the first colliding address in the status panel. It is
    // followed like the file, and goes with the next open.
    void bootLoaderBesideTheApplication() {
        BoxAnswerer boxes;
        QTemporaryDir dir;
        const QString loader = dir.filePath(QStringLiteral("optiboot.hex"));
        QFile::copy(Example("bootloader-atmega328p.hex"), loader);
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.FileOpen1Accept(Example("fuses-atmega328p.hex")));
        test::Controls(window).acBootLoader->isEnabled();
        QVERIFY(window.LoadBootLoader(loader));
        const THexGridDelegate& grid = test::Controls(window).VirtualStringTree1->Delegate();
        const QAbstractItemModel& cells = *test::Controls(window).VirtualStringTree1->model();
        QCOMPARE(grid.Background(cells.index(0x7E0, 1)).color(),
                 THexGridDelegate::BootLoaderColour());
        QCOMPARE(cells.index(0x7E0, 1).data().toString(), QStringLiteral("EE"));
        QVERIFY(test::Controls(window).lblCollision->isHidden());
        QVERIFY(!test::Controls(window).pb1->IsCollisionPage(252));

        // An application with bytes from 0x7E02 on: collides from 0x7E03 (the boot loader's
        // byte at 0x7E02 is FF, erased).
        const QString reaching = dir.filePath(QStringLiteral("reaching.hex"));
        Write(reaching, ":047E02000708091054\r\n:00000001FF\r\n");
        QComboBox& chooser = *test::Controls(window).cbb_MC;
        QVERIFY(window.FileOpen1Accept(reaching));
        QCOMPARE(chooser.currentText(), QStringLiteral("ATmega328p"));
        QVERIFY(window.Document().BootLoaderFile().isEmpty()); // the open ended the boot loader
        Choice(window, QStringLiteral("512 Bytes (256 Worte)"))->trigger();
        QVERIFY(window.LoadBootLoader(loader));
        QCOMPARE(test::Controls(window).lblCollision->text(),
                 QStringLiteral("Kollision: 3 Bytes, zuerst bei 007E03"));
        QVERIFY(test::Controls(window).lblCollision->isVisible());
        QCOMPARE(grid.Background(cells.index(0x7E0, 4)).color(),
                 THexGridDelegate::CollisionColour());
        QCOMPARE(grid.Background(cells.index(0x7E0, 1)).color(),
                 THexGridDelegate::BootLoaderColour());
        TPageMap& map = *test::Controls(window).pb1;
        QVERIFY(map.IsCollisionPage(252));
        QVERIFY(HintOver(map, 252).contains(QStringLiteral("Kollision")));
        const TRect square = PageSquare(252, map.CellsPerRow(), map.BlockSize());
        QCOMPARE(test::Render(map).pixelColor(square.Left, square.Top),
                 ToQColor(kCollisionOutline));
        QVERIFY(test::Controls(window).lblBoot->text().endsWith(
            QStringLiteral(", 4 Bytes im Bootbereich")));

        // The boot loader rebuilt without the bytes that collide: read again, no collision.
        const QList<TFileWatch*> watches = window.findChildren<TFileWatch*>();
        for (TFileWatch* watch : watches) {
            if (watch->Path() == loader) {
                watch->SetQuietTime(50);
            }
        }
        Write(loader, ":027E0000EE276B\r\n:00000001FF\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(test::Controls(window).lblCollision->isHidden(), kPatience);
        QCOMPARE(cells.index(0x7E0, 3).data().toString(), QStringLiteral("07"));
        QCOMPARE(boxes.Seen().size(), 0);
    }
};

PAGORA_QTEST_MAIN(BootSectionTest)
#include "BootSectionTest.moc"

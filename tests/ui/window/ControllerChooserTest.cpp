// The controller chooser of 255 parts: the first list as it always was, then the added parts in
// groups under headings that cannot be chosen; a part is chosen by typing its name, and the
// page map draws the pages of the parts programmed over UPDI.
#include "ui/window/ControllerChooser.h"

#include "MainControls.h"
#include "UiTestSupport.h"
#include "devices/ControllerList.h"
#include "pages/PageSquares.h"
#include "tests/reliability/BoxAnswerer.h"
#include "ui/document/TDocument.h"
#include "ui/window/TMainFrm.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QtTest>

using namespace pagora;
using reliability::BoxAnswerer;

namespace {

QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

// Whether the item at that row of the chooser can be chosen.
bool Choosable(const QComboBox& chooser, int row) {
    const auto* items = qobject_cast<const QStandardItemModel*>(chooser.model());
    return items != nullptr && (items->item(row)->flags() & Qt::ItemIsSelectable) != 0 &&
           (items->item(row)->flags() & Qt::ItemIsEnabled) != 0;
}

// The colour at a pixel inside the page map's square for that page: its outline's top left.
QColor SquareCorner(TPageMap& map, int page) {
    const QImage image = test::Render(map);
    const TRect square = PageSquare(page, map.CellsPerRow(), map.BlockSize());
    return image.pixelColor(square.Left, square.Top);
}

} // namespace

class ControllerChooserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // A name typed is one search however slowly the machine takes the keys.
        QApplication::setKeyboardInputInterval(600000);
    }

    // The first list's 84 names in their order; then each group after a separator and its
    // heading, its parts in natural order; nothing chosen.
    void groupsUnderHeadings() {
        TMainFrm window;
        const QComboBox& chooser = *test::Controls(window).cbb_MC;
        QCOMPARE(chooser.currentIndex(), -1);
        QCOMPARE(chooser.itemText(0), QStringLiteral("ATtiny12"));
        QCOMPARE(chooser.itemText(83), QStringLiteral("AT90CAN128"));
        QVERIFY(!Choosable(chooser, 84)); // the separator
        QCOMPARE(chooser.itemText(85), QStringLiteral("Weitere ATtiny"));
        QVERIFY(!Choosable(chooser, 85));
        QCOMPARE(chooser.itemText(86), QStringLiteral("ATtiny13a"));
        QVERIFY(Choosable(chooser, 86));

        QStringList headings;
        QStringList group;
        QStringList names;
        for (int row = 0; row < chooser.count(); ++row) {
            const QString text = chooser.itemText(row);
            if (!Choosable(chooser, row)) {
                if (!text.isEmpty()) {
                    headings << text;
                }
                group.clear();
                continue;
            }
            names << text;
            // Natural order within a group past the first list: ATtiny84a before ATtiny441.
            if (row > 84 && !group.isEmpty()) {
                QVERIFY2(!NaturalLess(text.toStdString(), group.back().toStdString()),
                         qPrintable(group.back() + QStringLiteral(" before ") + text));
            }
            group << text;
        }
        QCOMPARE(headings,
                 (QStringList{"Weitere ATtiny", "Weitere ATmega", "Weitere AT90",
                              "tinyAVR 0-Serie (UPDI)", "tinyAVR 1-Serie (UPDI)",
                              "tinyAVR 2-Serie (UPDI)", "megaAVR 0-Serie (UPDI)", "AVR DA (UPDI)",
                              "AVR DB (UPDI)", "AVR DD (UPDI)", "AVR EA (UPDI)"}));
        QCOMPARE(names.size(), ControllerList().Count());
        for (int i = 0; i < ControllerList().Count(); ++i) {
            QCOMPARE(names[i], QString::fromStdString(ControllerList().Items(i).ControllerName()));
        }
        QVERIFY(names.indexOf(QStringLiteral("ATtiny84a")) <
                names.indexOf(QStringLiteral("ATtiny441")));
        QVERIFY(names.indexOf(QStringLiteral("AVR32DA28")) <
                names.indexOf(QStringLiteral("AVR128DA28")));
    }

    // Typing a name chooses the part; an ATmega4809 lays the image onto 384 pages of 128 bytes,
    // and the page map draws each of them.
    void typingChoosesAPart() {
        BoxAnswerer boxes;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.FileOpen1Accept(Example("blink-atmega8.hex")));
        QComboBox& chooser = *test::Controls(window).cbb_MC;
        chooser.setFocus();
        QTest::keyClicks(&chooser, QStringLiteral("ATmega4809"));
        QCOMPARE(chooser.currentText(), QStringLiteral("ATmega4809"));
        QCOMPARE(window.Document().Controller()->ControllerName(), std::string("ATmega4809"));
        QCOMPARE(test::Controls(window).txt2->text(),
                 QStringLiteral("FlashSize: 49152, PageSize: 128"));
        QCOMPARE(window.Document().PageList().Count(), 384u);
        TPageMap& map = *test::Controls(window).pb1;
        QCOMPARE(SquareCorner(map, 0), QColor(0, 0, 0));
        QCOMPARE(SquareCorner(map, 383), QColor(0, 0, 0));
        QCOMPARE(SquareCorner(map, 384), QColor(255, 255, 255)); // no 385th square
        QCOMPARE(boxes.Seen().size(), 0);

        // Typed in small letters, in another window: an AVR DA part of 512-byte pages.
        TMainFrm other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(other.FileOpen1Accept(Example("blink-atmega8.hex")));
        QComboBox& otherChooser = *test::Controls(other).cbb_MC;
        otherChooser.setFocus();
        QTest::keyClicks(&otherChooser, QStringLiteral("avr128da48"));
        QCOMPARE(otherChooser.currentText(), QStringLiteral("AVR128DA48"));
        QCOMPARE(test::Controls(other).txt2->text(),
                 QStringLiteral("FlashSize: 131072, PageSize: 512"));
        QCOMPARE(other.Document().PageList().Count(), 256u);
        TPageMap& otherMap = *test::Controls(other).pb1;
        QCOMPARE(SquareCorner(otherMap, 255), QColor(0, 0, 0));
        QCOMPARE(SquareCorner(otherMap, 256), QColor(255, 255, 255));
        // Its first page of 512 bytes holds all of the ATmega8's image: its square is not white.
        const TRect first = PageSquare(0, otherMap.CellsPerRow(), otherMap.BlockSize());
        QVERIFY(test::Render(otherMap).pixelColor(first.Left + 3, first.Top + 3) !=
                QColor(255, 255, 255));
    }

    // The arrow keys pass over a heading: from the last part of one group to the first of the
    // next.
    void arrowsSkipTheHeadings() {
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QComboBox& chooser = *test::Controls(window).cbb_MC;
        chooser.setCurrentIndex(chooser.findText(QStringLiteral("AT90CAN128")));
        chooser.setFocus();
        QTest::keyClick(&chooser, Qt::Key_Down);
        QCOMPARE(chooser.currentText(), QStringLiteral("ATtiny13a"));
        QTest::keyClick(&chooser, Qt::Key_Up);
        QCOMPARE(chooser.currentText(), QStringLiteral("AT90CAN128"));
    }
};

PAGORA_QTEST_MAIN(ControllerChooserTest)
#include "ControllerChooserTest.moc"

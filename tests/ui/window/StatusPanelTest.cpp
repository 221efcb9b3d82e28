// The status panel alone: its rows come and go with what they have to say, its height follows
// and is told once per change, the bars keep their places at its foot, and a text too long for
// it is elided with the whole text as its tool tip. And the window's other texts: the open
// file's name and the controller's sizes in the row of the menu bar.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "devices/ControllerList.h"
#include "ui/common/Fonts.h"
#include "ui/document/TDocument.h"
#include "ui/window/TStatusPanel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace pagora;

namespace {

QString Example(const char* name) {
    return QStringLiteral(PAGORA_EXAMPLES "/") + QString::fromLatin1(name);
}

template <typename T> T* Child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

// Where the panel's controls stand, relative to its foot.
std::map<QString, QPoint> FromFoot(QWidget& panel) {
    std::map<QString, QPoint> places;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "PaintBox1", "pbPageStatus"}) {
        QWidget* control = Child<QWidget>(panel, name);
        places[QString::fromLatin1(name)] = control->pos() - QPoint(0, panel.height());
    }
    return places;
}

} // namespace

class StatusPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsComeAndGo() {
        TStatusPanel panel;
        LoadFonts();
        panel.setFont(QFont(QStringLiteral("Tahoma"), 8)); // the window's
        QSignalSpy heights(&panel, &TStatusPanel::HeightChanged);
        panel.setGeometry(0, 0, 850, panel.RowsHeight());
        panel.show();
        QCOMPARE(panel.RowsHeight(), 41);
        // The bars start at 129, or further right where a name is longer (the font's metrics
        // differ between systems); they end 52 pixels from the right edge.
        const int barLeft = Child<QWidget>(panel, "PaintBox1")->x();
        QVERIFY(barLeft >= 129);
        for (const char* name : {"Label1", "Label2"}) {
            QVERIFY(Child<QWidget>(panel, name)->geometry().right() < barLeft);
        }
        if (8 + Child<QWidget>(panel, "Label1")->width() + 6 <= 129) {
            QCOMPARE(barLeft, 129);
        }
        QCOMPARE(Child<QWidget>(panel, "PaintBox1")->geometry(),
                 QRect(barLeft, 6, 798 - barLeft, 13));
        QCOMPARE(Child<QWidget>(panel, "pbPageStatus")->geometry(),
                 QRect(barLeft, 23, 798 - barLeft, 13));
        QCOMPARE(Child<QWidget>(panel, "Label1")->pos(), QPoint(8, 23));
        QCOMPARE(Child<QWidget>(panel, "Label3")->pos(), QPoint(806, 6));
        const std::map<QString, QPoint> foot = FromFoot(panel);

        // The note on the followed file: a line above the bars.
        panel.SetFollowNote(QStringLiteral("firmware.hex fehlt, warte auf neue Fassung"));
        QCOMPARE(heights.count(), 1);
        QCOMPARE(heights.last().first().toInt(), 41 + 16);
        panel.resize(850, 57);
        QCOMPARE(FromFoot(panel), foot);
        QCOMPARE(Child<QWidget>(panel, "lblMessage")->pos(), QPoint(8, 2));
        QVERIFY(Child<QWidget>(panel, "lblMessage")->isVisible());
        panel.SetFollowNote(QStringLiteral("firmware.hex endet ohne End-of-File-Record"));
        QCOMPARE(heights.count(), 1); // another text, the same rows

        // An ELF file: the RAM row between the line and the bars; what a reload changed and the
        // wrong checksums stand in the same line, before the note.
        TDocument document;
        document.ReadHexFile(Example("blink-atmega8.elf"));
        panel.ShowDocument(document);
        QCOMPARE(heights.count(), 2);
        QCOMPARE(heights.last().first().toInt(), 41 + 16 + 17);
        panel.resize(850, 74);
        QCOMPARE(FromFoot(panel), foot);
        QCOMPARE(Child<QLabel>(panel, "lblRam")->pos(), QPoint(8, 16 + 6));
        QCOMPARE(Child<QLabel>(panel, "lblRamUsed")->pos(), QPoint(barLeft, 16 + 6));
        QCOMPARE(Child<QLabel>(panel, "lblRamUsed")->text(), QStringLiteral("26 Bytes"));

        // Nothing left to say: back to the bars alone.
        panel.SetFollowNote(QString());
        QCOMPARE(heights.count(), 3);
        QCOMPARE(heights.last().first().toInt(), 41 + 17);
        TDocument hex;
        hex.ReadHexFile(Example("blink-atmega8.hex"));
        panel.ShowDocument(hex);
        QCOMPARE(heights.count(), 4);
        QCOMPARE(heights.last().first().toInt(), 41);
        QVERIFY(Child<QLabel>(panel, "lblRam")->isHidden());
    }

    // A text wider than the panel ends in an ellipsis instead of being cut, whole as its tool
    // tip; once it fits again it shows whole, without a tip.
    void longTextsAreElided() {
        TStatusPanel panel;
        panel.setGeometry(0, 0, 300, 57);
        panel.show();
        const QString note =
            QStringLiteral("firmware-for-the-left-hand-board-revision-c.hex endet ohne "
                           "End-of-File-Record");
        panel.SetFollowNote(note);
        panel.resize(300, panel.RowsHeight());
        auto* message = Child<QLabel>(panel, "lblMessage");
        QVERIFY2(message->text().endsWith(QChar(0x2026)), qPrintable(message->text()));
        QVERIFY(message->geometry().right() < 300 - 8);
        QCOMPARE(message->toolTip(), note);
        panel.resize(850, panel.RowsHeight());
        QCOMPARE(message->text(), note);
        QCOMPARE(message->toolTip(), QString());
    }

    // The open file's name stands at the end of the menu bar's row, elided in its middle where
    // the row is narrow, its whole path as the tool tip; the window's title stays as it is. The
    // controller's sizes come first and are elided at their end only when even they do not fit.
    void fileNameInTheMenuRow() {
        QTemporaryDir dir;
        const QString path = dir.filePath(
            QStringLiteral("firmware-for-the-left-hand-board-revision-c-release-candidate.hex"));
        QFile::copy(Example("tables-atmega328p.hex"), path);
        TMainFrm window;
        window.resize(850, 665);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const test::MainControls controls(window);
        QVERIFY(controls.lblFileName->isHidden()); // no file yet
        QVERIFY(window.FileOpen1Accept(path));
        controls.cbb_MC->setCurrentIndex(controls.cbb_MC->findText(QStringLiteral("ATmega328p")));
        QCOMPARE(window.windowTitle(), QStringLiteral("AVR-Pagora"));
        QCOMPARE(controls.txt2->text(), QStringLiteral("FlashSize: 32768, PageSize: 128"));
        QVERIFY(controls.lblFileName->isVisible());
        const QString shown = controls.lblFileName->text();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("firmware")));
        QVERIFY(shown.endsWith(QStringLiteral(".hex")));
        QCOMPARE(controls.lblFileName->toolTip(), QDir::toNativeSeparators(path));
        QCOMPARE(controls.lblFileName->geometry().right(), 850 - 8 - 1);
        QVERIFY(controls.lblFileName->x() >= controls.txt2->geometry().right() + 24);

        // At 560 pixels the sizes fill the row: they end in an ellipsis, and the name gives way.
        window.resize(560, 665);
        QVERIFY2(controls.txt2->text().startsWith(QStringLiteral("FlashSize")) &&
                     controls.txt2->text().endsWith(QChar(0x2026)),
                 qPrintable(controls.txt2->text()));
        QVERIFY(controls.txt2->geometry().right() < 560 - 8);
        QCOMPARE(controls.txt2->toolTip(), QStringLiteral("FlashSize: 32768, PageSize: 128"));
        QVERIFY(controls.lblFileName->isHidden());
        window.resize(850, 665);
        QVERIFY(controls.lblFileName->isVisible());
        QCOMPARE(controls.txt2->toolTip(), QString());
    }
};

PAGORA_QTEST_MAIN(StatusPanelTest)
#include "StatusPanelTest.moc"

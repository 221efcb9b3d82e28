// What the window shows of the memories a file holds besides the flash: an EEPROM image laid
// onto the EEPROM, the choice between the images of a file of both, the fuses' window, the
// controller a file names, a signature of another part, and RAM beyond the SRAM.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "pages/PageSquares.h"
#include "tests/reliability/BoxAnswerer.h"
#include "ui/dialogs/OpenDialog.h"
#include "ui/document/TDocument.h"
#include "ui/fuses/TFusesFrm.h"
#include "ui/window/TMainFrm.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <string>

using namespace pagora;
using reliability::BoxAnswerer;

namespace {

const QColor kRed(255, 0, 0);

QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

void Choose(TMainFrm& window, const char* controller) {
    QComboBox* chooser = test::Controls(window).cbb_MC;
    chooser->setCurrentIndex(chooser->findText(QString::fromLatin1(controller)));
}

// An .eep file of `count` bytes from address 0, each 0x5A, 16 to a record.
QString WriteEep(const QTemporaryDir& dir, const char* name, int count) {
    std::string text;
    for (int at = 0; at < count; at += 16) {
        const int n = std::min(16, count - at);
        unsigned sum = static_cast<unsigned>(n) + static_cast<unsigned>(at >> 8) +
                       static_cast<unsigned>(at & 0xFF);
        text += QStringLiteral(":%1%2%3")
                    .arg(n, 2, 16, QLatin1Char('0'))
                    .arg(at, 4, 16, QLatin1Char('0'))
                    .arg(0, 2, 16, QLatin1Char('0'))
                    .toUpper()
                    .toStdString();
        for (int i = 0; i < n; ++i) {
            text += "5A";
            sum += 0x5A;
        }
        text += QStringLiteral("%1\r\n")
                    .arg((0x100 - (sum & 0xFF)) & 0xFF, 2, 16, QLatin1Char('0'))
                    .toUpper()
                    .toStdString();
    }
    text += ":00000001FF\r\n";
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

// A top-level row of the fuses' list by its name; nullptr for none.
QTreeWidgetItem* Row(const QTreeWidget& list, const QString& name) {
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->text(TFusesFrm::kName) == name) {
            return list.topLevelItem(i);
        }
    }
    return nullptr;
}

QStringList Texts(const QTreeWidgetItem& row) {
    QStringList texts;
    for (int column = 0; column < TFusesFrm::kColumns; ++column) {
        texts << row.text(column);
    }
    return texts;
}

// Whether the rendered label has red pixels: its text drawn in red.
bool DrawnRed(QLabel& label) {
    const QImage image = test::Render(label);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class WholeChipTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German)); // the percentages with a comma
    }

    // The whole .hex avr-objcopy makes of a program with fuses, lock bits, EEPROM values and
    // the signature: its flash, on the part its signature names, without a box; the fuses'
    // window lists each byte and the bits the part names.
    void wholeHexOpensWithItsPartAndItsFuses() {
        BoxAnswerer boxes;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!test::Controls(window).acFuses->isEnabled());
        window.OpenFromCommandLine(Example("fuses-atmega328p.hex"), QString());
        QCOMPARE(boxes.Seen().size(), 0);
        QCOMPARE(test::Controls(window).cbb_MC->currentText(), QStringLiteral("ATmega328p"));
        QCOMPARE(test::Controls(window).txt2->text(),
                 QStringLiteral("FlashSize: 32768, PageSize: 128"));
        QCOMPARE(window.Document().Kind(), Memory::Flash);
        QCOMPARE(window.Document().PageList().Count(), 256u);
        QVERIFY(!window.Document().DataDoesNotFit());
        QCOMPARE(test::Controls(window).Label1->text(), QStringLiteral("Flash-Speicher Benutzt:"));
        QVERIFY(test::Controls(window).lblSignature->isHidden());

        QVERIFY(test::Controls(window).acFuses->isEnabled());
        test::Controls(window).acFuses->trigger();
        TFusesFrm* fuses = test::Controls(window).FFuses;
        QVERIFY(fuses != nullptr);
        QVERIFY(fuses->isVisible());
        QCOMPARE(fuses->windowTitle(), QStringLiteral("Fuses und Lock-Bits"));
        QCOMPARE(fuses->lblPart->text(), QStringLiteral("Bits benannt wie beim ATmega328p"));
        const QTreeWidget& list = *fuses->tvFuses;
        QStringList names;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            names << list.topLevelItem(i)->text(TFusesFrm::kName);
        }
        QCOMPARE(names,
                 (QStringList{"Low-Fuse", "High-Fuse", "Extended-Fuse", "Lock-Byte", "Signatur"}));
        // Each byte: its value and the factory's; each bit the part names: its value, whether
        // it is programmed, the factory's bit, in bold where they differ.
        const QTreeWidgetItem* high = Row(list, QStringLiteral("High-Fuse"));
        QCOMPARE(Texts(*high), (QStringList{"High-Fuse", "DE", "", "D9"}));
        QCOMPARE(high->childCount(), 8);
        QCOMPARE(Texts(*high->child(2)), (QStringList{"Bit 5: SPIEN", "0", "ja", "0"}));
        QVERIFY(!high->child(2)->font(TFusesFrm::kName).bold());
        QCOMPARE(Texts(*high->child(7)), (QStringList{"Bit 0: BOOTRST", "0", "ja", "1"}));
        QVERIFY(high->child(7)->font(TFusesFrm::kName).bold());
        QVERIFY(high->font(TFusesFrm::kName).bold());
        const QTreeWidgetItem* extended = Row(list, QStringLiteral("Extended-Fuse"));
        QCOMPARE(Texts(*extended), (QStringList{"Extended-Fuse", "FD", "", "FF"}));
        QCOMPARE(extended->childCount(), 3);
        QCOMPARE(Texts(*extended->child(1)), (QStringList{"Bit 1: BODLEVEL1", "0", "ja", "1"}));
        const QTreeWidgetItem* lock = Row(list, QStringLiteral("Lock-Byte"));
        QCOMPARE(Texts(*lock), (QStringList{"Lock-Byte", "EF", "", "FF"}));
        QCOMPARE(Texts(*lock->child(1)), (QStringList{"Bit 4: BOOTLOCK11", "0", "ja", "1"}));
        const QTreeWidgetItem* signature = Row(list, QStringLiteral("Signatur"));
        QCOMPARE(signature->text(TFusesFrm::kValue), QStringLiteral("1E950F"));
        QCOMPARE(signature->childCount(), 1);
        QCOMPARE(signature->child(0)->text(TFusesFrm::kName), QStringLiteral("ATmega328p"));

        // Another part chosen: the bits are named for it (the ATmega8 has no extended fuse),
        // and the status panel says whose signature it is.
        Choose(window, "ATmega8");
        QCOMPARE(fuses->lblPart->text(), QStringLiteral("Bits benannt wie beim ATmega8"));
        QCOMPARE(Row(list, QStringLiteral("High-Fuse"))->child(2)->text(TFusesFrm::kName),
                 QStringLiteral("Bit 5: SPIEN"));
        QCOMPARE(Row(list, QStringLiteral("Extended-Fuse"))->childCount(), 0);
        QCOMPARE(Row(list, QStringLiteral("Extended-Fuse"))->text(TFusesFrm::kFactory), QString());
        QVERIFY(test::Controls(window).lblSignature->isVisible());
        QCOMPARE(test::Controls(window).lblSignature->text(),
                 QStringLiteral("Signatur 1E950F gehört zu ATmega328p, nicht zu ATmega8"));

        // A file without any of these bytes: the window closes, its entry is disabled.
        window.FileOpen1Accept(Example("blink-atmega8.hex"));
        QVERIFY(!fuses->isVisible());
        QVERIFY(!test::Controls(window).acFuses->isEnabled());
        QVERIFY(test::Controls(window).lblSignature->isHidden());
    }

    // A file of a signature cut short and a user row: the bytes there, each by its place, 16
    // to a row of the user row; without a controller the bits have no names.
    void partialSignatureAndUserRow() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.hex"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(":02000004008476\r\n" // the signature's memory
                   ":020000000F955A\r\n"
                   ":02000004008575\r\n" // the user row's
                   ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                   ":02001200AABB87\r\n"
                   ":02000004008278\r\n" // the fuses'
                   ":01000000E21D\r\n"
                   ":00000001FF\r\n");
        file.close();
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.FileOpen1Accept(path));
        QCOMPARE(test::Controls(window).cbb_MC->currentIndex(), -1); // no part named
        test::Controls(window).acFuses->trigger();
        const TFusesFrm& fuses = *test::Controls(window).FFuses;
        QCOMPARE(fuses.lblPart->text(),
                 QStringLiteral("Kein Controller gewählt: die Bits bleiben ohne Namen"));
        const QTreeWidget& list = *fuses.tvFuses;
        const QTreeWidgetItem* low = Row(list, QStringLiteral("Low-Fuse"));
        QCOMPARE(Texts(*low), (QStringList{"Low-Fuse", "E2", "", ""}));
        QCOMPARE(low->childCount(), 0);
        const QTreeWidgetItem* signature = Row(list, QStringLiteral("Signatur"));
        QCOMPARE(signature->text(TFusesFrm::kValue), QStringLiteral("0: 0F, 1: 95"));
        QCOMPARE(signature->child(0)->text(TFusesFrm::kName), QStringLiteral("unvollständig"));
        const QTreeWidgetItem* user = Row(list, QStringLiteral("Benutzerzeile"));
        QCOMPARE(user->text(TFusesFrm::kValue), QStringLiteral("18 Bytes"));
        QCOMPARE(user->childCount(), 2);
        QCOMPARE(Texts(*user->child(0)),
                 (QStringList{"0000", "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F", "", ""}));
        QCOMPARE(Texts(*user->child(1)),
                 (QStringList{"0010", "-- -- AA BB -- -- -- -- -- -- -- -- -- -- -- --", "", ""}));
    }

    // A controller the user chose wins over the part the file names, whether chosen in the
    // chooser or on the command line; the signature line tells the difference, and goes when
    // the file's part is chosen.
    void theUsersControllerWins() {
        BoxAnswerer boxes;
        TMainFrm chosen;
        chosen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chosen));
        Choose(chosen, "ATmega8");
        chosen.FileOpen1Accept(Example("fuses-atmega328p.elf"));
        QCOMPARE(test::Controls(chosen).cbb_MC->currentText(), QStringLiteral("ATmega8"));
        QCOMPARE(test::Controls(chosen).lblSignature->text(),
                 QStringLiteral("Signatur 1E950F gehört zu ATmega328p, nicht zu ATmega8"));
        const int barsTop = test::Controls(chosen).PaintBox1->mapTo(&chosen, QPoint()).y();
        Choose(chosen, "ATmega328p");
        QVERIFY(test::Controls(chosen).lblSignature->isHidden());
        QCOMPARE(test::Controls(chosen).PaintBox1->mapTo(&chosen, QPoint()).y(), barsTop);

        TMainFrm named;
        named.show();
        named.OpenFromCommandLine(Example("fuses-attiny85.hex"), QStringLiteral("ATtiny45"));
        QCOMPARE(test::Controls(named).cbb_MC->currentText(), QStringLiteral("ATtiny45"));
        QCOMPARE(test::Controls(named).lblSignature->text(),
                 QStringLiteral("Signatur 1E930B gehört zu ATtiny85, nicht zu ATtiny45"));
        QCOMPARE(boxes.Seen().size(), 0);

        // An ELF file names its part by avr-gcc's device note.
        TMainFrm elf;
        elf.FileOpen1Accept(Example("blink-attiny85.elf"));
        QCOMPARE(test::Controls(elf).cbb_MC->currentText(), QStringLiteral("ATtiny85"));
        QCOMPARE(elf.Document().PageList().Count(), 128u);
    }

    // An EEPROM image is laid onto the EEPROM: a square per EEPROM page, the bars measure the
    // EEPROM, and an image larger than it shows the "Fehler" box and turns the map red.
    void eepromImageOnTheEeprom() {
        BoxAnswerer boxes;
        QTemporaryDir dir;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega328p");
        const QString half = WriteEep(dir, "half.eep", 512);
        QVERIFY(window.FileOpen1Accept(half, MemoryOfName(half)));
        QCOMPARE(boxes.Seen().size(), 0);
        QCOMPARE(window.Document().Kind(), Memory::Eeprom);
        QCOMPARE(test::Controls(window).txt2->text(),
                 QStringLiteral("EEPROMSize: 1024, PageSize: 4"));
        QCOMPARE(window.Document().PageList().Count(), 256u);
        QCOMPARE(test::Controls(window).VirtualStringTree1->RowCount(), 64);
        QCOMPARE(test::Controls(window).Label1->text(), QStringLiteral("EEPROM-Speicher Benutzt:"));
        QCOMPARE(test::Controls(window).Label4->text(), QStringLiteral("50,0%"));
        // The longer name stands whole, left of both bars, which start together.
        QVERIFY(test::Controls(window).Label1->geometry().right() <
                test::Controls(window).pbPageStatus->x());
        QCOMPARE(test::Controls(window).Label1->width(),
                 test::Controls(window).Label1->sizeHint().width());
        QCOMPARE(test::Controls(window).PaintBox1->x(), test::Controls(window).pbPageStatus->x());
        QVERIFY(test::Controls(window).menuSpeicher->menuAction()->isVisible() == false);

        const QString large = WriteEep(dir, "large.eep", 2000);
        QVERIFY(window.FileOpen1Accept(large, MemoryOfName(large)));
        QCOMPARE(boxes.Seen().size(), 1);
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("Fehler"));
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("Fehler"));
        QVERIFY(boxes.Seen()[0].informativeText.startsWith(
            QStringLiteral("Das ausgewählte Hex-File pass nicht in den Controller!")));
        QVERIFY(window.Document().DataDoesNotFit());
        const QImage map = test::Render(*test::Controls(window).pb1);
        const TRect last = PageSquare(255, test::Controls(window).pb1->CellsPerRow(),
                                      test::Controls(window).pb1->BlockSize());
        QCOMPARE(map.pixelColor(last.Left + 3, last.Top + 3), kRed);

        // The flash image of the same file's name opened as flash measures the flash.
        QVERIFY(window.FileOpen1Accept(large, Memory::Flash));
        QCOMPARE(test::Controls(window).Label1->text(), QStringLiteral("Flash-Speicher Benutzt:"));
        QCOMPARE(test::Controls(window).txt2->text(),
                 QStringLiteral("FlashSize: 32768, PageSize: 128"));
        QVERIFY(!window.Document().DataDoesNotFit());

        // A part without EEPROM says so, and takes no byte of it.
        Choose(window, "ATtiny28");
        boxes.Clear();
        QVERIFY(window.FileOpen1Accept(half, MemoryOfName(half)));
        QCOMPARE(test::Controls(window).txt2->text(), QStringLiteral("ATtiny28: kein EEPROM"));
        QCOMPARE(window.Document().PageList().Count(), 0u);
        QCOMPARE(boxes.Seen().size(), 1);
    }

    // A file of flash and EEPROM offers both under "Speicher"; choosing one shows that image,
    // laid onto that memory.
    void eitherImageOfAFileOfBoth() {
        BoxAnswerer boxes;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FileOpen1Accept(Example("fuses-atmega328p.hex"));
        QMenu* memory = test::Controls(window).menuSpeicher;
        QVERIFY(memory->menuAction()->isVisible());
        QCOMPARE(memory->title(), QStringLiteral("S&peicher"));
        QVERIFY(test::Controls(window).acFlash->isChecked());
        QVERIFY(!test::Controls(window).acEeprom->isChecked());

        test::Controls(window).acEeprom->trigger();
        QCOMPARE(window.Document().Kind(), Memory::Eeprom);
        QVERIFY(test::Controls(window).acEeprom->isChecked());
        QCOMPARE(window.Document().PageList().Count(), 256u);
        QCOMPARE(test::Controls(window).txt2->text(),
                 QStringLiteral("EEPROMSize: 1024, PageSize: 4"));
        QCOMPARE(test::Controls(window).VirtualStringTree1->model()->index(0, 1).data().toString(),
                 QStringLiteral("55"));
        QCOMPARE(test::Controls(window).Label1->text(), QStringLiteral("EEPROM-Speicher Benutzt:"));
        QCOMPARE(test::Controls(window).cbb_MC->currentText(), QStringLiteral("ATmega328p"));

        test::Controls(window).acFlash->trigger();
        QCOMPARE(window.Document().Kind(), Memory::Flash);
        QCOMPARE(window.Document().PageList().Count(), 256u);
        QCOMPARE(test::Controls(window).txt2->text(),
                 QStringLiteral("FlashSize: 32768, PageSize: 128"));

        // A file of one image: no choice.
        window.FileOpen1Accept(Example("blink-atmega8.hex"));
        QVERIFY(!memory->menuAction()->isVisible());
        QCOMPARE(boxes.Seen().size(), 0);
    }

    // The RAM row turns red when the program needs more RAM than the part's SRAM holds.
    void ramBeyondTheSramIsRed() {
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FileOpen1Accept(Example("blink-atmega8.elf"));
        QLabel& ram = *test::Controls(window).lblRamUsed;
        QCOMPARE(ram.text(), QStringLiteral("26 von 1024 Bytes (2,5%)"));
        QVERIFY(!DrawnRed(ram));
        Choose(window, "ATtiny28"); // no SRAM at all
        QCOMPARE(ram.text(), QStringLiteral("26 Bytes, kein SRAM"));
        QVERIFY(DrawnRed(ram));
        Choose(window, "ATmega8");
        QVERIFY(!DrawnRed(ram));
    }
};

PAGORA_QTEST_MAIN(WholeChipTest)
#include "WholeChipTest.moc"

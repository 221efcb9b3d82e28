// What the main window shows of a file besides its image: an ELF file opened in every way a
// HEX file is, its EEPROM image, a broken one refused; the RAM row; the page map's hint with
// the page's symbols; the marks of what a reload changed; the line for wrong checksums. The
// status panel's rows never move a control.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "bench/ElfImages.h"
#include "pages/PageSquares.h"
#include "settings/Settings.h"
#include "tests/reliability/BoxAnswerer.h"
#include "ui/bars/TUsageBar.h"
#include "ui/dialogs/OpenDialog.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileFollow.h"
#include "ui/grid/THexGridDelegate.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/THintWindow.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/window/MainLayout.h"
#include "ui/window/TMainFrm.h"
#include "ui/window/TSplitterBar.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <map>
#include <string>
#include <vector>

using namespace pagora;

namespace {

QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    return file.readAll();
}

void Write(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void Choose(TMainFrm& window, const char* controller) {
    test::Controls(window).cbb_MC->setCurrentIndex(
        test::Controls(window).cbb_MC->findText(QString::fromLatin1(controller)));
}

// Intel HEX text of bytes from address 0 (less than 64 KiB), 16 to a record, CR LF.
std::string HexOf(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::size_t count = std::min<std::size_t>(16, bytes.size() - at);
        unsigned sum = 0;
        text += ':';
        const auto put = [&](unsigned v) {
            sum += v;
            text += kDigits[(v >> 4) & 0xF];
            text += kDigits[v & 0xF];
        };
        put(static_cast<unsigned>(count));
        put(static_cast<unsigned>(at >> 8) & 0xFF);
        put(static_cast<unsigned>(at) & 0xFF);
        put(0);
        for (std::size_t i = 0; i < count; ++i) {
            put(static_cast<unsigned char>(bytes[at + i]));
        }
        put((0x100 - (sum & 0xFF)) & 0xFF);
        text += "\r\n";
    }
    return text + ":00000001FF\r\n";
}

// The text of the bench's ELF files starts at this offset of the file (header and one segment).
constexpr std::size_t kElfTextOffset = 52 + 32;

// An image of 8 KiB as a HEX or an ELF file, and the same with the bytes at some addresses
// changed (each inverted).
struct Versions {
    bool elf = false;
    std::string Make(const std::vector<std::uint32_t>& changed = {}) const {
        std::string file = bench::MakeElfImage(8 * 1024, 40);
        const std::size_t offset = elf ? kElfTextOffset : 0;
        if (!elf) {
            file = file.substr(kElfTextOffset, 8 * 1024);
        }
        for (const std::uint32_t address : changed) {
            file[offset + address] = static_cast<char>(~file[offset + address]);
        }
        return elf ? file : HexOf(file);
    }
};

// Where every control of the designed layout stands in the window, by name.
std::map<QString, QPoint> Places(TMainFrm& window) {
    std::map<QString, QPoint> places;
    for (QWidget* control : std::initializer_list<QWidget*>{
             test::Controls(window).VirtualStringTree1, test::Controls(window).spl1,
             test::Controls(window).Panel1, test::Controls(window).ScrollBox1,
             test::Controls(window).pb1, test::Controls(window).PaintBox1,
             test::Controls(window).pbPageStatus, test::Controls(window).Label1,
             test::Controls(window).Label2, test::Controls(window).Label3,
             test::Controls(window).Label4, test::Controls(window).cbb_MC,
             test::Controls(window).txt1, test::Controls(window).txt2}) {
        places[control->objectName()] = control->mapTo(&window, QPoint(0, 0));
    }
    return places;
}

// The colour of a grid cell's background, away from its text, as the grid paints it.
QColor CellBackground(THexGridView& grid, int row, int column) {
    grid.ScrollToCentre(row);
    const QImage image = test::Render(*grid.viewport());
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    return image.pixelColor(cell.right() - 2, cell.center().y());
}

// The pixel of the page map left of a page's square, in the gap where its outline lies.
QColor RingLeftOf(TMainFrm& window, std::size_t page) {
    const QImage map = test::Render(*test::Controls(window).pb1);
    const TRect r = PageSquare(page, test::Controls(window).pb1->CellsPerRow(),
                               test::Controls(window).pb1->BlockSize());
    return map.pixelColor(r.Left - 1, (r.Top + r.Bottom) / 2);
}

const QColor kChangedRow(255, 200, 120);
const QColor kOrange(255, 128, 0);
const QColor kWhite(255, 255, 255);

} // namespace

class FileDetailsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        test::PrivateSettingsFolder::Current().Clear();
        QLocale::setDefault(QLocale(QLocale::German));
    }

    // An ELF file opened from the menu's dialog, dropped, or named on the command line shows
    // what its HEX file shows: the same grid, pages and bars.
    void elfOpensAsItsHexDoes_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("open dialog") << 0;
        QTest::newRow("dropped") << 1;
        QTest::newRow("command line") << 2;
    }
    void elfOpensAsItsHexDoes() {
        QFETCH(int, way);
        QTemporaryDir dir;
        const QString elf = dir.filePath(QStringLiteral("tables.elf"));
        Write(elf, ReadAll(Example("tables-atmega328p.elf")).toStdString());

        TMainFrm hex;
        Choose(hex, "ATmega328p");
        hex.FileOpen1Accept(Example("tables-atmega328p.hex"));
        test::Render(*test::Controls(hex).pb1); // the bars' labels follow the map's paint

        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega328p");
        switch (way) {
        case 0: {
            QString filter;
            test::AnswerNextModal([&](QWidget* modal) {
                filter = QStringLiteral("ELF-Datei (*.elf)");
                test::ChooseInOpenDialog(modal, filter, elf);
            });
            test::Controls(window).FileOpen1->trigger();
            QVERIFY(!filter.isEmpty());
            break;
        }
        case 1:
            window.OpenDroppedUrls({QUrl::fromLocalFile(elf)});
            break;
        default:
            window.OpenFromCommandLine(elf, QString());
            break;
        }
        QCOMPARE(window.Document().FileName(), elf);
        QVERIFY(window.Document().IsElf());
        QVERIFY(window.Document().HexContainer() == hex.Document().HexContainer());
        QCOMPARE(test::Controls(window).VirtualStringTree1->RowCount(),
                 test::Controls(hex).VirtualStringTree1->RowCount());
        const TPageList& pages = window.Document().PageList();
        QCOMPARE(pages.Count(), hex.Document().PageList().Count());
        for (std::size_t page = 0; page < pages.Count(); ++page) {
            QCOMPARE(pages.Items(page).BlankBytes(),
                     hex.Document().PageList().Items(page).BlankBytes());
        }
        test::Render(*test::Controls(window).pb1);
        QCOMPARE(test::Controls(window).Label3->text(), test::Controls(hex).Label3->text());
        QCOMPARE(test::Controls(window).Label4->text(), test::Controls(hex).Label4->text());
        QCOMPARE(test::Controls(window).VirtualStringTree1->model()->index(6, 9).data().toString(),
                 test::Controls(hex).VirtualStringTree1->model()->index(6, 9).data().toString());
    }

    // The open dialog's filter "Eeprom aus ELF-Datei (*.elf)" opens an ELF file's EEPROM
    // image, the image its .eep file holds; the followed file is read again as that image.
    void eepromOfAnElfThroughTheOpenDialog() {
        QTemporaryDir dir;
        const QString elf = dir.filePath(QStringLiteral("blink.elf"));
        Write(elf, ReadAll(Example("blink-atmega8.elf")).toStdString());
        TMainFrm eep;
        Choose(eep, "ATmega8");
        eep.FileOpen1Accept(Example("blink-atmega8.eep"), Memory::Eeprom);

        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega8");
        test::AnswerNextModal([&](QWidget* modal) {
            test::ChooseInOpenDialog(modal, QStringLiteral("Eeprom aus ELF-Datei (*.elf)"), elf);
        });
        test::Controls(window).FileOpen1->trigger();
        QCOMPARE(window.Document().FileName(), elf);
        QCOMPARE(window.Document().Kind(), Memory::Eeprom);
        QVERIFY(window.Document().HexContainer() == eep.Document().HexContainer());
        QCOMPARE(test::Controls(window).VirtualStringTree1->model()->index(0, 1).data().toString(),
                 test::Controls(eep).VirtualStringTree1->model()->index(0, 1).data().toString());
        window.FileFollow().ReloadWatchedFile();
        QVERIFY(window.Document().HexContainer() == eep.Document().HexContainer());
        // "Eeprom-Datei (*.eep)" and a file named *.eep open an EEPROM image too; every other
        // filter opens the flash image.
        QCOMPARE(MemoryOfFilter(QStringLiteral("Eeprom-Datei (*.eep)")), Memory::Eeprom);
        QCOMPARE(MemoryOfFilter(QStringLiteral("Alle Dateien (*.*)"), QStringLiteral("a/b.EEP")),
                 Memory::Eeprom);
        QCOMPARE(MemoryOfFilter(QStringLiteral("ELF-Datei (*.elf)")), Memory::Flash);
        QCOMPARE(MemoryOfFilter(QStringLiteral("Flash-Datei (*.hex)"), QStringLiteral("a.hex")),
                 Memory::Flash);
        QCOMPARE(MemoryOfFilter(QStringLiteral("Alle Dateien (*.*)")), Memory::Flash);
    }

    // A file that starts as an ELF file but is none the program reads is told in the error box,
    // as a broken HEX file is, and everything shown stays.
    void brokenElfKeepsTheShownImage_data() {
        QTest::addColumn<int>("cutAt"); // the file cut to this many bytes; 0: whole
        QTest::addColumn<int>("at");    // a header byte set to `value`; -1: none
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut in its header") << 40 << -1 << 0 << "ELF-Datei ist unvollständig";
        QTest::newRow("64 bits") << 0 << 4 << 2 << "ELF-Datei ist keine 32-Bit-Datei";
        QTest::newRow("big-endian") << 0 << 5 << 2 << "ELF-Datei ist big-endian";
        QTest::newRow("another machine") << 0 << 18 << 3 << "ELF-Datei ist nicht für AVR";
    }
    void brokenElfKeepsTheShownImage() {
        QFETCH(int, cutAt);
        QFETCH(int, at);
        QFETCH(int, value);
        QFETCH(QString, message);
        QByteArray bytes = ReadAll(Example("blink-atmega8.elf"));
        if (cutAt > 0) {
            bytes.truncate(cutAt);
        }
        if (at >= 0) {
            bytes[at] = static_cast<char>(value);
        }
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("broken.elf"));
        Write(broken, bytes.toStdString());

        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega328p");
        window.FileOpen1Accept(Example("tables-atmega328p.elf"));
        const THexContainer before = window.Document().HexContainer();
        const std::size_t symbols = window.Document().Symbols().size();
        const QString ram = test::Controls(window).lblRamUsed->text();
        const int rows = test::Controls(window).VirtualStringTree1->RowCount();

        reliability::BoxAnswerer boxes;
        test::AnswerNextModal([&](QWidget* modal) {
            test::ChooseInOpenDialog(modal, QStringLiteral("ELF-Datei (*.elf)"), broken);
        });
        test::Controls(window).FileOpen1->trigger();
        QTRY_COMPARE(boxes.Seen().size(), 1);
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("AVR-Pagora"));
        QVERIFY2(boxes.Seen()[0].text.startsWith(message), qPrintable(boxes.Seen()[0].text));
        QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
        QCOMPARE(window.Document().FileName(), Example("tables-atmega328p.elf"));
        QVERIFY(window.Document().HexContainer() == before);
        QCOMPARE(test::Controls(window).VirtualStringTree1->RowCount(), rows);
        QCOMPARE(window.Document().Symbols().size(), symbols);
        QCOMPARE(test::Controls(window).lblRamUsed->text(), ram);
        QVERIFY(test::Controls(window).acSymbols->isVisible());
    }

    // The RAM row stands above the bars, aligned with them, only while an ELF file is open;
    // the bars keep their places.
    void ramRowOnlyWhileAnElfIsOpen() {
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FileOpen1Accept(Example("blink-atmega8.hex"));
        QVERIFY(!test::Controls(window).lblRam->isVisible());
        QCOMPARE(test::Controls(window).pnlStatus->height(), 41);
        const std::map<QString, QPoint> hexPlaces = Places(window);

        window.FileOpen1Accept(Example("blink-atmega8.elf"));
        QVERIFY(test::Controls(window).lblRam->isVisible());
        QCOMPARE(test::Controls(window).lblRam->text(), QStringLiteral("RAM Benutzt:"));
        // The ELF file names its part, which is chosen.
        QCOMPARE(test::Controls(window).cbb_MC->currentText(), QStringLiteral("ATmega8"));
        QCOMPARE(test::Controls(window).lblRamUsed->text(),
                 QStringLiteral("26 von 1024 Bytes (2,5%)"));
        struct Case {
            const char* controller;
            QString text;
        };
        for (const Case& c : {Case{"ATmega328p", "26 von 2048 Bytes (1,3%)"},
                              Case{"ATmega8", "26 von 1024 Bytes (2,5%)"}}) {
            Choose(window, c.controller);
            QCOMPARE(test::Controls(window).lblRamUsed->text(), c.text);
        }
        QCOMPARE(test::Controls(window).pnlStatus->height(), 41 + layout::kRamRowHeight);
        QCOMPARE(Places(window), hexPlaces);
        QCOMPARE(test::Controls(window).lblRamUsed->x(), test::Controls(window).PaintBox1->x());
        QVERIFY(test::Controls(window).lblRam->geometry().bottom() <
                test::Controls(window).Label2->y());
        QVERIFY(test::Controls(window).pnlStatus->rect().contains(
            test::Controls(window).lblRamUsed->geometry()));
        QVERIFY(!test::Controls(window).Panel1->geometry().intersects(
            test::Controls(window).pnlStatus->geometry()));

        window.FileOpen1Accept(Example("blink-atmega8.hex"));
        QVERIFY(!test::Controls(window).lblRam->isVisible());
        QCOMPARE(test::Controls(window).pnlStatus->height(), 41);
        QCOMPARE(Places(window), hexPlaces);
    }

    // Under the hint's three lines, the symbols with bytes in the page, the largest share
    // first (of equal shares the lower address), at most five, then how many more.
    void hintListsThePageSymbols() {
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega328p");
        window.FileOpen1Accept(Example("blink-atmega8.hex"));
        const TRect r = PageSquare(1, test::Controls(window).pb1->CellsPerRow(),
                                   test::Controls(window).pb1->BlockSize());
        const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        test::Controls(window).pb1->pb1MouseMove(centre.x(), centre.y());
        const QString threeLines = test::Controls(window).FHintWindow->text();
        QCOMPARE(threeLines.count(QStringLiteral("\r\n")), 2);

        window.FileOpen1Accept(Example("blink-atmega8.elf"));
        test::Controls(window).pb1->pb1MouseMove(centre.x(), centre.y());
        QVERIFY(test::Controls(window).FHintWindow->isVisible());
        QCOMPARE(test::Controls(window).FHintWindow->text(),
                 threeLines + QStringLiteral("\r\n          eeprom_read_block (32 Bytes)"
                                             "\r\n          eeprom_write_byte (26 Bytes)"
                                             "\r\n          banner (26 Bytes)"
                                             "\r\n          main (12 Bytes)"
                                             "\r\n          eeprom_read_word (10 Bytes)"
                                             "\r\n          + 1 weitere"));
        // The window holds all nine lines: it is higher than eight. (Not nine whole line
        // heights: a font with a negative leading sets its lines closer, 11 px apart for a
        // height of 12 with Debian's default sans serif font.)
        const QFontMetrics metrics(test::Controls(window).FHintWindow->font());
        QVERIFY2(test::Controls(window).FHintWindow->height() > 8 * metrics.height(),
                 qPrintable(QStringLiteral("hint %1 px high, lines of %2 px (%3, %4 pt)")
                                .arg(test::Controls(window).FHintWindow->height())
                                .arg(metrics.height())
                                .arg(test::Controls(window).FHintWindow->font().family())
                                .arg(test::Controls(window).FHintWindow->font().pointSizeF())));
        test::Controls(window).FHintWindow->hide();
    }

    // After a reload of the followed file the rows and pages it changed are marked and the
    // status panel counts the bytes; a reload that changes nothing, another controller and
    // another open take the marks away. Nothing is marked before the first reload.
    void reloadMarksWhatChanged_data() {
        QTest::addColumn<bool>("elf");
        QTest::newRow("HEX file") << false;
        QTest::newRow("ELF file") << true;
    }
    void reloadMarksWhatChanged() {
        QFETCH(bool, elf);
        const Versions versions{elf};
        QTemporaryDir dir;
        const QString path =
            dir.filePath(elf ? QStringLiteral("app.elf") : QStringLiteral("app.hex"));
        Write(path, versions.Make());
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega328p");
        window.FileOpen1Accept(path);
        THexGridView& grid = *test::Controls(window).VirtualStringTree1;
        const QColor plain = CellBackground(grid, 0x10, 3);
        QVERIFY(plain != kChangedRow);
        QVERIFY(test::Controls(window).lblChanged->isHidden());
        QVERIFY(!test::Controls(window).pb1->IsChangedPage(2));
        const std::map<QString, QPoint> places = Places(window);

        // 16 bytes in row 0x10 (page 2) and one in row 0x123 (page 36).
        std::vector<std::uint32_t> changed;
        for (std::uint32_t a = 0x100; a < 0x110; ++a) {
            changed.push_back(a);
        }
        changed.push_back(0x1234);
        const auto rebuild = [&](bool differently) {
            Write(path, versions.Make(differently ? changed : std::vector<std::uint32_t>{}));
            window.FileFollow().ReloadWatchedFile();
        };
        rebuild(true);
        QVERIFY(test::Controls(window).lblChanged->isVisible());
        QCOMPARE(test::Controls(window).lblChanged->text(),
                 QStringLiteral("Geändert: 17 Bytes in 2 Pages"));
        QCOMPARE(CellBackground(grid, 0x10, 3), kChangedRow);
        QCOMPARE(CellBackground(grid, 0x123, 20), kChangedRow);
        QCOMPARE(CellBackground(grid, 0x11, 3), plain);
        QCOMPARE(CellBackground(grid, 0x122, 3), plain);
        // Black text on the mark.
        grid.ScrollToCentre(0x10);
        const QRect cell = grid.visualRect(grid.model()->index(0x10, 3));
        QVERIFY(test::LightnessRange(test::Render(*grid.viewport()), cell).first < 60);
        QCOMPARE(RingLeftOf(window, 2), kOrange);
        QCOMPARE(RingLeftOf(window, 36), kOrange);
        QCOMPARE(RingLeftOf(window, 3), kWhite);
        QCOMPARE(test::Controls(window).pnlStatus->height(),
                 41 + 16 + (elf ? layout::kRamRowHeight : 0));
        QCOMPARE(Places(window), places);

        struct Step {
            const char* what;
            std::function<void()> run;
        };
        for (const Step& step : {
                 Step{"a reload that changes nothing",
                      [&] { window.FileFollow().ReloadWatchedFile(); }},
                 Step{"another controller", [&] { Choose(window, "ATmega32"); }},
                 Step{"another open", [&] { window.FileOpen1Accept(path); }},
             }) {
            if (step.what != std::string("a reload that changes nothing")) {
                rebuild(false);
                rebuild(true);
                QVERIFY2(test::Controls(window).lblChanged->isVisible(), step.what);
            }
            step.run();
            QVERIFY2(test::Controls(window).lblChanged->isHidden(), step.what);
            QVERIFY2(CellBackground(grid, 0x10, 3) == plain, step.what);
            QVERIFY2(RingLeftOf(window, 2) == kWhite, step.what);
            QVERIFY2(!test::Controls(window).pb1->IsChangedPage(36), step.what);
        }
    }

    // Records with a wrong checksum are told in the status panel's line until the next open,
    // without a box; the line moves no control, with the page map below or right of the grid.
    void checksumLineMovesNoControl_data() {
        QTest::addColumn<int>("arrangement");
        QTest::newRow("page map below") << layout::kBelow;
        QTest::newRow("page map right") << layout::kRight;
    }
    void checksumLineMovesNoControl() {
        QFETCH(int, arrangement);
        QTemporaryDir dir;
        const std::string good = Versions{false}.Make();
        const QString goodPath = dir.filePath(QStringLiteral("good.hex"));
        const QString badPath = dir.filePath(QStringLiteral("bad.hex"));
        Write(goodPath, good);
        Write(badPath, test::WithWrongChecksums(good, {12, 14, 30}));
        WriteIntSetting("ArrangeMemory", arrangement);
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega328p");
        window.FileOpen1Accept(goodPath);
        test::Render(window); // the percentages show
        const std::map<QString, QPoint> places = Places(window);
        const int extent = window.GridExtent();

        reliability::BoxAnswerer boxes;
        window.FileOpen1Accept(badPath);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.Seen().size(), 0);
        QVERIFY(test::Controls(window).lblChecksum->isVisible());
        QCOMPARE(test::Controls(window).lblChecksum->text(),
                 QStringLiteral("Prüfsumme falsch in 3 Zeilen, zuerst Zeile 12"));
        QVERIFY(window.Document().HexContainer() == [&] {
            THexContainer store;
            store.LoadFromHexText(good);
            store.FitToSize(0x7FFF);
            return store;
        }());
        QCOMPARE(Places(window), places);
        QCOMPARE(window.GridExtent(), extent);
        QVERIFY(test::Controls(window).lblChecksum->geometry().bottom() <
                test::Controls(window).Label2->y());
        QVERIFY(!test::Controls(window).Panel1->geometry().intersects(
            test::Controls(window).pnlStatus->geometry()));

        // With what a reload changed on the same line, the two texts stand side by side.
        Write(badPath, test::WithWrongChecksums(Versions{false}.Make({0x20}), {12, 14, 30}));
        window.FileFollow().ReloadWatchedFile();
        QVERIFY(test::Controls(window).lblChanged->isVisible() &&
                test::Controls(window).lblChecksum->isVisible());
        QCOMPARE(test::Controls(window).lblChanged->y(), test::Controls(window).lblChecksum->y());
        QVERIFY(test::Controls(window).lblChanged->geometry().right() <
                test::Controls(window).lblChecksum->x());
        QCOMPARE(Places(window), places);

        window.FileOpen1Accept(goodPath);
        QVERIFY(test::Controls(window).lblChecksum->isHidden());
        QCOMPARE(test::Controls(window).pnlStatus->height(), 41);
        QCOMPARE(Places(window), places);
        QCOMPARE(window.GridExtent(), extent);
    }
};

PAGORA_QTEST_MAIN(FileDetailsTest)
#include "FileDetailsTest.moc"

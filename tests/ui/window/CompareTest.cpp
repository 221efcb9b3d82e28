// A build compared with what the chip holds: "Vergleichen mit..." reads a second file of any
// format, the grid and the page map mark where it differs, the status panel says how much and
// where first, F8 walks the differences, and the comparison lasts until the next open or
// "Vergleich beenden".
#include "MainControls.h"
#include "UiTestSupport.h"
#include "image/CellText.h"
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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora;
using reliability::BoxAnswerer;

namespace {

constexpr int kPatience = 20000;

// A build for the ATmega328p (pages of 128 bytes): three rows from 000000, one at 000100.
const QByteArray kBuild = ":100000000C945C000C946E000C946E00DEADBEEFA0\r\n"
                          ":100010000001020304050607DEADBEEF0C0D0E0F56\r\n"
                          ":1000200048616C6C6F2C2057656C742100DEADBE8E\r\n"
                          ":10010000000102030405060708090A0B0C0D0E0F68\r\n"
                          ":00000001FF\r\n";

// The build's bytes as a raw read-back of the chip: from address 0 to its last byte that is
// not FF (a programmer cuts the erased bytes at the end), and when asked up to `size` bytes.
QByteArray ReadBack(int size = 0) {
    QByteArray bytes(0x110, '\xFF');
    const QByteArray rows = QByteArray::fromHex("0C945C000C946E000C946E00DEADBEEF"
                                                "0001020304050607DEADBEEF0C0D0E0F"
                                                "48616C6C6F2C2057656C742100DEADBE");
    bytes.replace(0, rows.size(), rows);
    bytes.replace(0x100, 16, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    if (size > bytes.size()) {
        bytes.append(QByteArray(size - bytes.size(), '\xFF'));
    }
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(bytes);
}

// The build and a read-back of it with some bytes (address, value) read otherwise, written into
// a folder as build.hex and read.bin.
struct BuildAndReadBack {
    QString build;
    QString readBack;
};
BuildAndReadBack WriteBuildAndReadBack(const QTemporaryDir& folder,
                                       std::initializer_list<std::pair<int, char>> otherwise) {
    const BuildAndReadBack files{folder.filePath(QStringLiteral("build.hex")),
                                 folder.filePath(QStringLiteral("read.bin"))};
    Write(files.build, kBuild);
    QByteArray read = ReadBack();
    for (const auto& [address, value] : otherwise) {
        read[address] = value;
    }
    Write(files.readBack, read);
    return files;
}

// The main window shown and active, with the build open on the ATmega328p.
void ShowBuild(TMainFrm& window, const QString& build) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QComboBox& chooser = *test::Controls(window).cbb_MC;
    chooser.setCurrentIndex(chooser.findText(QStringLiteral("ATmega328p")));
    QVERIFY(window.FileOpen1Accept(build));
}

// The background of a byte's hex and character cells in the grid.
QColor HexCell(const TMainFrm& window, std::uint32_t address) {
    const THexGridView& grid = *test::Controls(window).VirtualStringTree1;
    return grid.Delegate()
        .Background(grid.model()->index(static_cast<int>(address / 16),
                                        cells::kFirstHexColumn + static_cast<int>(address % 16)))
        .color();
}
QColor CharCell(const TMainFrm& window, std::uint32_t address) {
    const THexGridView& grid = *test::Controls(window).VirtualStringTree1;
    return grid.Delegate()
        .Background(grid.model()->index(static_cast<int>(address / 16),
                                        cells::kFirstCharColumn + static_cast<int>(address % 16)))
        .color();
}

// The colour of a page's square at its top left corner: its frame, or the outline over it.
QColor Frame(TPageMap& map, std::size_t page) {
    const TRect square = PageSquare(page, map.CellsPerRow(), map.BlockSize());
    return test::Render(map).pixelColor(square.Left, square.Top);
}

QString HintOver(TPageMap& map, std::size_t page) {
    const TRect square = PageSquare(page, map.CellsPerRow(), map.BlockSize());
    return map.HintTextAt((square.Left + square.Right) / 2, (square.Top + square.Bottom) / 2);
}

void PressF8(TMainFrm& window, bool backward) {
    test::Controls(window).VirtualStringTree1->setFocus();
    QTest::keyClick(test::Controls(window).VirtualStringTree1, Qt::Key_F8,
                    backward ? Qt::ShiftModifier : Qt::NoModifier);
}

std::optional<TByteRange> Selection(const TMainFrm& window) {
    return test::Controls(window).VirtualStringTree1->ByteSelection();
}

} // namespace

class CompareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::PrivateSettingsFolder::Current().Clear(); }

    // A read-back of the same build, cut after its last byte that is not FF or read whole to
    // the flash's end, and one in S-record: identical, nothing marked, nothing to walk.
    void identicalReadBacks() {
        QTemporaryDir folder;
        const QString build = folder.filePath(QStringLiteral("build.hex"));
        Write(build, kBuild);
        Write(folder.filePath(QStringLiteral("read.bin")), ReadBack());
        Write(folder.filePath(QStringLiteral("whole.bin")), ReadBack(32768));
        // S1 records of the same bytes, as avr-objcopy -O srec writes them.
        Write(folder.filePath(QStringLiteral("read.srec")),
              "S00C00006275696C642E68657870\n"
              "S11300000C945C000C946E000C946E00DEADBEEF9C\n"
              "S11300100001020304050607DEADBEEF0C0D0E0F52\n"
              "S113002048616C6C6F2C2057656C742100DEADBE8A\n"
              "S1130100000102030405060708090A0B0C0D0E0F73\n"
              "S9030000FC\n");
        BoxAnswerer boxes;
        TMainFrm window;
        ShowBuild(window, build);
        const test::MainControls controls(window);
        QVERIFY(controls.acCompare->isEnabled());
        QVERIFY(!controls.acEndCompare->isEnabled());
        for (const char* name : {"read.bin", "whole.bin", "read.srec"}) {
            QVERIFY2(window.CompareWith(folder.filePath(QLatin1String(name))), name);
            QCOMPARE(controls.lblCompare->text(),
                     QStringLiteral("identisch mit %1").arg(QLatin1String(name)));
            QVERIFY(controls.lblCompare->isVisible());
            QVERIFY(controls.acEndCompare->isEnabled());
            QVERIFY(!controls.acNextChange->isEnabled());
            QCOMPARE(Frame(*controls.pb1, 0), ToQColor(kSquareFrame));
        }
        QCOMPARE(boxes.Seen().size(), 0);
    }

    // A read-back that differs in four bytes on three pages: one the build writes at 000002, one
    // only the chip holds at 000080, two at 000105. The grid colours exactly those bytes, the
    // map outlines their pages and its hint counts them, the status panel's line says how many
    // and where first, with a legend in the marks' colours; F8 and Shift+F8 select each run of
    // them in turn, round past either end.
    void differencesMarkedAndWalked() {
        const QTemporaryDir folder;
        const auto [build, readBack] = WriteBuildAndReadBack(
            folder, {{0x02, '\x5D'}, {0x80, '\x00'}, {0x105, '\xAA'}, {0x106, '\xAA'}});
        BoxAnswerer boxes;
        TMainFrm window;
        ShowBuild(window, build);
        QVERIFY(window.CompareWith(readBack));
        const test::MainControls controls(window);

        QCOMPARE(controls.lblCompare->text(),
                 QStringLiteral("Unterschiede zu read.bin: 4 Bytes in 3 Pages, zuerst 000002"));
        const QImage legend = test::Render(*controls.lblCompare);
        QCOMPARE(legend.pixelColor(0, legend.height() / 2), ToQColor(kDifferenceOutline));
        QCOMPARE(legend.pixelColor(5, legend.height() / 2), ToQColor(kDifferenceFill));

        const QColor teal = THexGridDelegate::DifferenceColour();
        for (const std::uint32_t address : {0x02u, 0x80u, 0x105u, 0x106u}) {
            QCOMPARE(HexCell(window, address), teal);
            QCOMPARE(CharCell(window, address), teal);
        }
        for (const std::uint32_t address : {0x01u, 0x03u, 0x81u, 0x104u, 0x107u}) {
            QVERIFY(HexCell(window, address) != teal);
        }

        TPageMap& map = *controls.pb1;
        for (const std::size_t page : {0u, 1u, 2u}) {
            QCOMPARE(Frame(map, page), ToQColor(kDifferenceOutline));
        }
        QCOMPARE(Frame(map, 3), ToQColor(kSquareFrame));
        QVERIFY(HintOver(map, 2).contains(QStringLiteral("Unterschiede zum Vergleich: 2 Bytes")));
        QVERIFY(HintOver(map, 1).contains(QStringLiteral("Unterschiede zum Vergleich: 1 Byte")));
        QVERIFY(!HintOver(map, 3).contains(QStringLiteral("Unterschiede")));

        QVERIFY(controls.acNextChange->isEnabled());
        QCOMPARE(controls.acNextChange->text(), QStringLiteral("&Nächster Unterschied"));
        controls.VirtualStringTree1->SelectBytes(0, 0);
        const std::vector<std::optional<TByteRange>> forward = {
            TByteRange{0x02, 0x02}, TByteRange{0x80, 0x80}, TByteRange{0x105, 0x106},
            TByteRange{0x02, 0x02}};
        for (const std::optional<TByteRange>& expected : forward) {
            PressF8(window, false);
            QCOMPARE(Selection(window), expected);
        }
        PressF8(window, true); // before the first: the last
        QCOMPARE(Selection(window), (std::optional<TByteRange>(TByteRange{0x105, 0x106})));
        PressF8(window, true);
        QCOMPARE(Selection(window), (std::optional<TByteRange>(TByteRange{0x80, 0x80})));
        QCOMPARE(boxes.Seen().size(), 0);
    }

    // The comparison follows the build: a reload finds the differences anew (and marks its own
    // changes beside them), another controller lays both onto its pages; it ends with
    // "Vergleich beenden" and with the next open. A file that cannot be read is named in the
    // error box, and the comparison before stays.
    void comparisonLastsUntilItEnds() {
        const QTemporaryDir folder;
        const auto [build, readBack] =
            WriteBuildAndReadBack(folder, {{0x02, '\x5D'}, {0x105, '\xAA'}});
        BoxAnswerer boxes;
        TMainFrm window;
        ShowBuild(window, build);
        const test::MainControls controls(window);
        QVERIFY(window.CompareWith(readBack));
        QCOMPARE(controls.lblCompare->text(),
                 QStringLiteral("Unterschiede zu read.bin: 2 Bytes in 2 Pages, zuerst 000002"));

        // The build rebuilt with 5D at 000002: one difference left, the change marked apart.
        QByteArray rebuilt = kBuild;
        rebuilt.replace(":100000000C945C000C946E000C946E00DEADBEEFA0",
                        ":100000000C945D000C946E000C946E00DEADBEEF9F");
        Write(build, rebuilt);
        window.findChild<QAction*>(QStringLiteral("acReload"))->trigger();
        QCOMPARE(controls.lblCompare->text(),
                 QStringLiteral("Unterschiede zu read.bin: 1 Byte in 1 Page, zuerst 000105"));
        QVERIFY(controls.lblChanged->isVisible());
        QCOMPARE(HexCell(window, 0x02), THexGridDelegate::ChangedRowColour());
        QCOMPARE(HexCell(window, 0x105), THexGridDelegate::DifferenceColour());
        QCOMPARE(Frame(*controls.pb1, 0), ToQColor(kChangedOutline));
        QCOMPARE(Frame(*controls.pb1, 2), ToQColor(kDifferenceOutline));

        // The ATmega8's pages hold 64 bytes: 000105 lies in its page 4.
        controls.cbb_MC->setCurrentIndex(controls.cbb_MC->findText(QStringLiteral("ATmega8")));
        QCOMPARE(controls.lblCompare->text(),
                 QStringLiteral("Unterschiede zu read.bin: 1 Byte in 1 Page, zuerst 000105"));
        QVERIFY(controls.pb1->IsDifferentPage(4));

        // A broken file: its box names it, and the comparison stays.
        const QString broken = folder.filePath(QStringLiteral("broken.s19"));
        Write(broken, "kein Abbild\n");
        QVERIFY(!window.CompareWith(broken));
        QCOMPARE(boxes.Seen().size(), 1);
        QVERIFY(boxes.Seen().front().text.contains(QStringLiteral("broken.s19")) ||
                boxes.Seen().front().informativeText.contains(QStringLiteral("broken.s19")));
        QCOMPARE(window.Document().ComparedFile(), readBack);

        controls.acEndCompare->trigger();
        QVERIFY(controls.lblCompare->isHidden());
        QVERIFY(!controls.acEndCompare->isEnabled());
        QVERIFY(HexCell(window, 0x105) != THexGridDelegate::DifferenceColour());
        QVERIFY(!controls.pb1->IsDifferentPage(4));

        QVERIFY(window.CompareWith(readBack));
        QVERIFY(controls.lblCompare->isVisible());
        QVERIFY(window.FileOpen1Accept(build));
        QVERIFY(controls.lblCompare->isHidden());
        QVERIFY(!window.Document().Comparing());
    }

    // The chip read back again after it was programmed: the comparison reads the new read-back
    // once it has been quiet, and an unfinished one (S-records without their end) keeps the
    // comparison as it was. The end of the comparison ends the watch on its file.
    void readBackFollowed() {
        const QTemporaryDir folder;
        const auto [build, readBack] = WriteBuildAndReadBack(folder, {{0x02, '\x5D'}});
        BoxAnswerer boxes;
        TMainFrm window;
        ShowBuild(window, build);
        const test::MainControls controls(window);
        QVERIFY(window.CompareWith(readBack));
        QCOMPARE(controls.lblCompare->text(),
                 QStringLiteral("Unterschiede zu read.bin: 1 Byte in 1 Page, zuerst 000002"));
        auto* watch = window.findChild<TFileWatch*>(QStringLiteral("compareWatch"));
        QVERIFY(watch != nullptr);
        QCOMPARE(watch->Path(), readBack);
        watch->SetQuietTime(50);

        Write(readBack, ReadBack());
        QTRY_COMPARE_WITH_TIMEOUT(controls.lblCompare->text(),
                                  QStringLiteral("identisch mit read.bin"), kPatience);
        QVERIFY(!controls.acNextChange->isEnabled());

        // S-records compared, then rewritten without their end record: not taken.
        const QString srec = folder.filePath(QStringLiteral("read.srec"));
        Write(srec, "S1130000"
                    "0C945D000C946E000C946E00DEADBEEF"
                    "9B\nS9030000FC\n");
        QVERIFY(window.CompareWith(srec));
        QCOMPARE(watch->Path(), srec);
        QVERIFY(
            controls.lblCompare->text().startsWith(QStringLiteral("Unterschiede zu read.srec")));
        const QString before = controls.lblCompare->text();
        const QSignalSpy settled(watch, &TFileWatch::Settled);
        Write(srec, "S1130000"
                    "0C945C000C946E000C946E00DEADBEEF"
                    "9C\n");
        QTRY_VERIFY_WITH_TIMEOUT(settled.count() > 0, kPatience); // read again by then
        QCOMPARE(controls.lblCompare->text(), before);

        controls.acEndCompare->trigger();
        QVERIFY(watch->Path().isEmpty());
        QCOMPARE(boxes.Seen().size(), 0);
    }
};

PAGORA_QTEST_MAIN(CompareTest)
#include "CompareTest.moc"

// The window follows a rebuilt file: rewritten in place or renamed over, half-written and then
// completed, deleted and restored, changed while a message box is open; and a dropped file
// opens as the open dialog would open it.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "bench/HexImages.h"
#include "tests/reliability/BoxAnswerer.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileFollow.h"
#include "ui/document/TFileWatch.h"
#include "ui/grid/THexGridView.h"
#include "ui/window/TMainFrm.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

using namespace pagora;
using reliability::BoxAnswerer;

namespace {

// Generous: only a hang makes a test wait this long; a pass never depends on it.
constexpr int kPatience = 20000;

void Write(const QString& path, const std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// An image of `bytes` bytes whose first data byte tells the versions apart.
std::string Image(std::uint32_t bytes, std::uint32_t seed) {
    return bench::MakeHexImage(bytes, seed);
}

// The Intel HEX text of an image of these bytes from address 0, in records of 16 bytes (the
// image stays below 64 KiB).
std::string HexOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t address = 0; address < bytes.size(); address += 16) {
        unsigned sum = 0;
        const auto put = [&](unsigned value) {
            sum += value;
            text += kDigits[(value >> 4) & 0xF];
            text += kDigits[value & 0xF];
        };
        text += ':';
        put(16);
        put((address >> 8) & 0xFF);
        put(address & 0xFF);
        put(0);
        for (std::size_t i = address; i < address + 16; ++i) {
            put(bytes[i]);
        }
        put((0x100 - (sum & 0xFF)) & 0xFF);
        text += "\r\n";
    }
    return text + ":00000001FF\r\n";
}

std::string ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// The first byte's text as the store holds it.
QString FirstByte(const TMainFrm& window) {
    return QString::fromStdString(std::string(window.Document().HexContainer()[0].GetByteText(1)));
}

struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("firmware.hex"));
    TMainFrm window;
    BoxAnswerer boxes;

    explicit Fixture(const std::string& first) {
        Write(path, first);
        window.FileFollow().FileWatch().SetQuietTime(100);
        window.FileFollow().SetGiveUpTime(600);
        window.resize(850, 665);
        window.show();
        test::Controls(window).cbb_MC->setCurrentIndex(
            test::Controls(window).cbb_MC->findText(QStringLiteral("ATmega328p")));
        window.FileOpen1Accept(path);
    }
};

} // namespace

class FileFollowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewriteInPlaceReloadsAndKeepsThePlace() {
        Fixture f(Image(8 * 1024, 1));
        QCOMPARE(test::Controls(f.window).VirtualStringTree1->RowCount(),
                 2048); // the controller's flash
        const QString before = FirstByte(f.window);
        // The user is somewhere in the middle of the grid and the page map.
        test::Controls(f.window).VirtualStringTree1->FocusRow(300);
        test::Controls(f.window).VirtualStringTree1->SelectRow(300);
        test::Controls(f.window).VirtualStringTree1->FocusColumn(5);
        test::Controls(f.window).VirtualStringTree1->verticalScrollBar()->setValue(280 * 18);
        const int gridTop =
            test::Controls(f.window).VirtualStringTree1->verticalScrollBar()->value();

        const std::string next = Image(8 * 1024, 2);
        Write(f.path, next);
        QTRY_VERIFY_WITH_TIMEOUT(FirstByte(f.window) != before, kPatience);
        THexContainer expected;
        expected.LoadFromHexText(next);
        expected.FitToSize(0x7FFF);
        QVERIFY(f.window.Document().HexContainer() == expected);
        QCOMPARE(test::Controls(f.window).VirtualStringTree1->SelectedRow(), 300);
        QCOMPARE(test::Controls(f.window).VirtualStringTree1->currentIndex().column(), 5);
        QCOMPARE(test::Controls(f.window).VirtualStringTree1->verticalScrollBar()->value(),
                 gridTop);
        QVERIFY(!f.window.Document().DataDoesNotFit());
        QCOMPARE(f.boxes.Seen().size(), 0);
    }

    void renameOverReloads() {
        Fixture f(Image(1024, 1));
        const QString before = FirstByte(f.window);
        const QString fresh = f.dir.filePath(QStringLiteral("firmware.hex.tmp"));
        Write(fresh, Image(40 * 1024, 3)); // larger than the ATmega328p's flash
        std::filesystem::rename(fresh.toStdString(), f.path.toStdString()); // replaces it
        QTRY_VERIFY_WITH_TIMEOUT(FirstByte(f.window) != before, kPatience);
        QCOMPARE(test::Controls(f.window).VirtualStringTree1->RowCount(), 2560);
        // The same flow as an accepted open: the image does not fit and the window says so.
        QTRY_COMPARE_WITH_TIMEOUT(f.boxes.Seen().size(), 1, kPatience);
        QCOMPARE(f.boxes.Seen()[0].title, QStringLiteral("Fehler"));
        QVERIFY(f.window.Document().DataDoesNotFit());
        // And the watch goes on with the file that now has the name.
        const QString second = FirstByte(f.window);
        Write(f.path, Image(1024, 4));
        QTRY_VERIFY_WITH_TIMEOUT(FirstByte(f.window) != second, kPatience);
        QVERIFY(!f.window.Document().DataDoesNotFit());
    }

    void halfWrittenKeepsTheImageUntilComplete() {
        Fixture f(Image(2048, 1));
        const THexContainer shown = f.window.Document().HexContainer();
        const std::string next = Image(2048, 6);
        // A file the build has made full length but written only half of: its tail is NULs.
        const std::size_t record = next.find(':', next.size() / 2);
        std::string half = next.substr(0, record + 2); // ":1" of a record's byte count
        half.resize(next.size(), '\0');
        Write(f.path, half);
        // The half-written file is tried and fails: the image stays, and after the give-up
        // time the reader's message shows once.
        QTRY_COMPARE_WITH_TIMEOUT(f.boxes.Seen().size(), 1, kPatience);
        QCOMPARE(f.boxes.Seen()[0].title, QStringLiteral("AVR-Pagora"));
        QVERIFY(f.window.Document().HexContainer() == shown);
        QTest::qWait(3 * f.window.FileFollow().GiveUpTime());
        QCOMPARE(f.boxes.Seen().size(), 1); // once
        // The build completes the file: it is read.
        Write(f.path, next);
        THexContainer expected;
        expected.LoadFromHexText(next);
        expected.FitToSize(0x7FFF);
        QTRY_VERIFY_WITH_TIMEOUT(f.window.Document().HexContainer() == expected, kPatience);
        QCOMPARE(f.boxes.Seen().size(), 1);
    }

    // A rebuild caught in the middle of writing: the text ends inside a record and has no
    // end-of-file record yet. The image stays until the file is finished; a file that stays
    // unfinished for the give-up time is read as it is, and the status panel says so.
    void unfinishedFileWaitsForItsEnd() {
        Fixture f(Image(2048, 1));
        f.window.FileFollow().SetGiveUpTime(3600 * 1000); // no give-up while the first part runs
        const THexContainer shown = f.window.Document().HexContainer();
        const std::string next = Image(2048, 6);
        const std::string cut = next.substr(0, next.find(':', next.size() / 2) + 20);
        QSignalSpy settled(&f.window.FileFollow().FileWatch(), &TFileWatch::Settled);
        Write(f.path, cut);
        QTRY_VERIFY_WITH_TIMEOUT(settled.count() >= 1, kPatience);
        QVERIFY(f.window.Document().HexContainer() ==
                shown); // tried, and taken as still being written
        QCOMPARE(f.window.StatusMessage(), QString());

        // Finished: read.
        Write(f.path, next);
        THexContainer expected;
        expected.LoadFromHexText(next);
        expected.FitToSize(0x7FFF);
        QTRY_VERIFY_WITH_TIMEOUT(f.window.Document().HexContainer() == expected, kPatience);

        // Unfinished for good (no end-of-file record): read after the give-up time.
        f.window.FileFollow().SetGiveUpTime(300);
        const std::string noEnd = Image(1024, 7).substr(0, Image(1024, 7).rfind(":00000001"));
        Write(f.path, noEnd);
        THexContainer unfinished;
        unfinished.LoadFromHexText(noEnd);
        unfinished.FitToSize(0x7FFF);
        QTRY_VERIFY_WITH_TIMEOUT(f.window.Document().HexContainer() == unfinished, kPatience);
        QCOMPARE(f.window.StatusMessage(),
                 QStringLiteral("firmware.hex endet ohne End-of-File-Record"));
        QVERIFY(test::Controls(f.window).lblMessage->isVisible());
        QCOMPARE(test::Controls(f.window).pnlStatus->height(), 41 + 16);
        QCOMPARE(f.boxes.Seen().size(), 0);

        // The next finished build takes the note away (the line stays for what the build
        // changed); after a build that changes nothing the panel is as designed again.
        Write(f.path, next);
        QTRY_VERIFY_WITH_TIMEOUT(f.window.Document().HexContainer() == expected, kPatience);
        QCOMPARE(f.window.StatusMessage(), QString());
        f.window.FileFollow().ReloadWatchedFile();
        QVERIFY(test::Controls(f.window).lblChanged->isHidden());
        QCOMPARE(test::Controls(f.window).pnlStatus->height(), 41);
    }

    // A followed ELF file that a failed link leaves empty, or that is not yet an ELF file again,
    // is a build still at work: the image, its symbols and its RAM row stay for as long as it
    // lasts, with a note and without a box; the same file back changes nothing.
    void emptiedElfKeepsItsImage() {
        Fixture f(Image(1024, 1));
        const QString elf = f.dir.filePath(QStringLiteral("firmware.elf"));
        const std::string bytes = ReadAll(QStringLiteral(PAGORA_EXAMPLES "/tables-atmega328p.elf"));
        Write(elf, bytes);
        QVERIFY(f.window.FileOpen1Accept(elf));
        const THexContainer shown = f.window.Document().HexContainer();
        const std::size_t symbols = f.window.Document().Symbols().size();
        const QString ram = test::Controls(f.window).lblRamUsed->text();
        QVERIFY(symbols > 0);

        Write(elf, "");
        QTRY_COMPARE_WITH_TIMEOUT(f.window.StatusMessage(),
                                  QStringLiteral("firmware.elf ist leer, warte auf neue Fassung"),
                                  kPatience);
        QTest::qWait(3 * f.window.FileFollow().GiveUpTime()); // long past the give-up time
        QVERIFY(f.window.Document().HexContainer() == shown);
        QCOMPARE(f.window.Document().Symbols().size(), symbols);
        QCOMPARE(test::Controls(f.window).lblRamUsed->text(), ram);
        QVERIFY(test::Controls(f.window).lblRamUsed->isVisible());

        Write(elf, "\x7F"
                   "E"); // the linker has begun to write
        QTRY_COMPARE_WITH_TIMEOUT(
            f.window.StatusMessage(),
            QStringLiteral("firmware.elf ist noch keine ELF-Datei, warte auf neue Fassung"),
            kPatience);
        QTest::qWait(3 * f.window.FileFollow().GiveUpTime());
        QVERIFY(f.window.Document().HexContainer() == shown);

        Write(elf, bytes);
        QTRY_COMPARE_WITH_TIMEOUT(f.window.StatusMessage(), QString(), kPatience);
        QVERIFY(f.window.Document().HexContainer() == shown);
        QVERIFY(f.window.Document().Changes().Empty());
        QVERIFY(test::Controls(f.window).lblChanged->isHidden());
        QCOMPARE(f.boxes.Seen().size(), 0);
    }

    // A rebuild of an image larger than the flash: the changed pages are the controller's, and
    // the changed bytes past its flash are told apart.
    void changesPastTheFlashAreToldApart() {
        std::vector<std::uint8_t> bytes(40 * 1024, 0x00); // 8 KiB more than an ATmega328p has
        Fixture f(HexOf(bytes));
        QCOMPARE(f.boxes.Seen().size(), 1);           // "Fehler": it does not fit
        bytes[0x100] = 0x11;                          // page 2
        std::fill_n(bytes.begin() + 0x9000, 4, 0x22); // past the flash
        Write(f.path, HexOf(bytes));
        QTRY_VERIFY_WITH_TIMEOUT(!test::Controls(f.window).lblChanged->isHidden(), kPatience);
        QCOMPARE(test::Controls(f.window).lblChanged->text(),
                 QStringLiteral("Geändert: 1 Byte in 1 Page und 4 Bytes hinter dem Flash"));
        QCOMPARE(f.boxes.Seen().size(), 1); // still too large: no second box
    }

    // A rebuilt file the reader refuses is told with the file's name and the line.
    void reloadMessageNamesTheFileAndTheLine() {
        Fixture f(Image(1024, 1));
        std::string broken = Image(1024, 2);
        std::size_t line12 = 0;
        for (int n = 1; n < 12; ++n) {
            line12 = broken.find('\n', line12) + 1;
        }
        broken[line12 + 3] = 'X'; // in the address of the twelfth line
        Write(f.path, broken);
        QTRY_COMPARE_WITH_TIMEOUT(f.boxes.Seen().size(), 1, kPatience);
        QCOMPARE(f.boxes.Seen()[0].title, QStringLiteral("AVR-Pagora"));
        QCOMPARE(f.boxes.Seen()[0].text, QStringLiteral("firmware.hex, Zeile 12: No Hex-Number."));
    }

    // While the followed file is gone, the status panel says so; once it is back, the line
    // goes and the file is read.
    void deletedFileIsToldUntilItIsBack() {
        Fixture f(Image(1024, 1));
        const THexContainer shown = f.window.Document().HexContainer();
        QVERIFY(QFile::remove(f.path));
        QTRY_COMPARE_WITH_TIMEOUT(f.window.StatusMessage(),
                                  QStringLiteral("firmware.hex fehlt, warte auf neue Fassung"),
                                  kPatience);
        QVERIFY(f.window.Document().HexContainer() == shown);
        const QString before = FirstByte(f.window);
        Write(f.path, Image(1056, 7));
        QTRY_VERIFY_WITH_TIMEOUT(FirstByte(f.window) != before, kPatience);
        QCOMPARE(f.window.StatusMessage(), QString());
        QCOMPARE(f.boxes.Seen().size(), 0);
    }

    // An image that stays too large over rebuilds is told once, when it first stops fitting;
    // it is told again after a rebuild that fitted, and an explicit choice always tells it.
    void tooLargeRebuildsTellItOnce() {
        Fixture f(Image(1024, 1));
        auto rebuild = [&f](std::uint32_t bytes, std::uint32_t seed) {
            const QString before = FirstByte(f.window);
            Write(f.path, Image(bytes, seed));
            QTRY_VERIFY_WITH_TIMEOUT(FirstByte(f.window) != before, kPatience);
        };
        for (std::uint32_t seed : {20, 21, 22}) {
            rebuild(40 * 1024, seed); // larger than the ATmega328p's 32 KiB
            QVERIFY(f.window.Document().DataDoesNotFit());
        }
        QCOMPARE(f.boxes.Seen().size(), 1);
        QCOMPARE(f.boxes.Seen()[0].title, QStringLiteral("Fehler"));
        rebuild(1024, 23);
        QVERIFY(!f.window.Document().DataDoesNotFit());
        rebuild(40 * 1024, 24);
        QCOMPARE(f.boxes.Seen().size(), 2);
        test::Controls(f.window).cbb_MC->setCurrentIndex(
            test::Controls(f.window).cbb_MC->findText(QStringLiteral("ATmega328p")) - 1);
        test::Controls(f.window).cbb_MC->setCurrentIndex(
            test::Controls(f.window).cbb_MC->findText(QStringLiteral("ATmega328p")));
        QCOMPARE(f.boxes.Seen().size(), 4); // both choices are too small, and each says so
    }

    void deletedFileKeepsTheImageAndIsPickedUpAgain() {
        Fixture f(Image(1024, 1));
        const THexContainer shown = f.window.Document().HexContainer();
        QVERIFY(QFile::remove(f.path));
        QTest::qWait(300);
        QVERIFY(f.window.Document().HexContainer() == shown);
        QCOMPARE(f.boxes.Seen().size(), 0);
        const QString before = FirstByte(f.window);
        Write(f.path, Image(1056, 7));
        QTRY_VERIFY_WITH_TIMEOUT(FirstByte(f.window) != before, kPatience);
        QCOMPARE(f.boxes.Seen().size(), 0);
    }

    void nothingReloadsUnderAModalBox() {
        Fixture f(Image(1024, 1));
        const QString before = FirstByte(f.window);
        QDialog box(&f.window); // a dialog the user has open
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == &box, kPatience);
        Write(f.path, Image(1040, 8));
        QTest::qWait(600);
        QCOMPARE(FirstByte(f.window), before);
        box.close();
        QTRY_VERIFY_WITH_TIMEOUT(FirstByte(f.window) != before, kPatience);
    }

    void anotherOpenEndsTheWatch() {
        Fixture f(Image(1024, 1));
        const QString other = f.dir.filePath(QStringLiteral("other.hex"));
        Write(other, Image(1024, 9));
        f.window.FileOpen1Accept(other);
        const THexContainer shown = f.window.Document().HexContainer();
        Write(f.path, Image(1024, 10));
        QTest::qWait(400);
        QVERIFY(f.window.Document().HexContainer() == shown);
        QCOMPARE(f.window.FileFollow().FileWatch().Path(), other);
    }

    void dropOpensTheFirstLocalFile() {
        Fixture f(Image(1024, 1));
        const QString dropped = f.dir.filePath(QStringLiteral("dropped.eep"));
        Write(dropped, Image(512, 11));
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("https://example.org/x.hex")),
                      QUrl::fromLocalFile(dropped), QUrl::fromLocalFile(f.path)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&f.window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.window, &drop);
        // A dropped .eep file is an EEPROM image, laid onto the EEPROM.
        THexContainer expected;
        expected.LoadFromHexText(Image(512, 11));
        expected.FitToSize(0x3FF);
        QCOMPARE(f.window.Document().Kind(), Memory::Eeprom);
        QVERIFY(f.window.Document().HexContainer() == expected);
        QCOMPARE(f.window.FileFollow().FileWatch().Path(), dropped);

        // Nothing that is a local file: the drop is refused and nothing changes.
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.org/x.hex"))});
        QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &remote, Qt::LeftButton,
                                Qt::NoModifier);
        refused.ignore();
        QApplication::sendEvent(&f.window, &refused);
        QVERIFY(!refused.isAccepted());
    }
};

PAGORA_QTEST_MAIN(FileFollowTest)
#include "FileFollowTest.moc"

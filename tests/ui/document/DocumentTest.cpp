// The document: each step of the flow (open, choose a controller, read again after a rebuild)
// leaves the pages describing the current image on the current controller and says so once; a
// step that fails or changes nothing says nothing and leaves everything as it was.
#include "UiTestSupport.h"
#include "bench/HexImages.h"
#include "devices/ControllerList.h"
#include "image/ElfFile.h"
#include "ui/document/TDocument.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora;

namespace {

const TMikrocontroller* Controller(const char* name) {
    return ControllerList().FindByName(name);
}

// A file of its own in a temporary folder, written and rewritten at will.
struct HexFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("firmware.hex"));

    void Write(const std::string& text) const {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
};

// The whole document as a value, to tell whether a step changed anything.
struct State {
    THexContainer store;
    std::vector<std::string> pages;
    const TMikrocontroller* controller = nullptr;
    bool doesNotFit = false;
    QString file;
    bool operator==(const State&) const = default;
};

// An example of the project, as the tests see the folder.
QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

State StateOf(const TDocument& document) {
    State state{document.HexContainer(),
                {},
                document.Controller(),
                document.DataDoesNotFit(),
                document.FileName()};
    for (const TPage& page : document.PageList()) {
        std::string bytes;
        for (const TByteText& byte : page.Bytes) {
            bytes += byte.View();
        }
        state.pages.push_back(bytes);
    }
    return state;
}

} // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyDocument() {
        const TDocument document;
        QVERIFY(document.HexContainer().Empty());
        QCOMPARE(document.PageList().Count(), 0u);
        QVERIFY(document.Controller() == nullptr);
        QVERIFY(!document.DataDoesNotFit());
        QVERIFY(document.FileName().isEmpty());
    }

    // Whatever the order of open and choice, the pages hold the image on the controller's flash.
    void everyStepLaysTheImageOntoTheFlash() {
        HexFile file;
        file.Write(bench::MakeHexImage(40 * 1024));
        TDocument document;
        QSignalSpy changed(&document, &TDocument::Changed);

        document.ReadHexFile(file.path); // no controller yet: the image alone, no pages
        QCOMPARE(changed.count(), 1);
        QCOMPARE(document.HexContainer().Count(), 2560u);
        QCOMPARE(document.PageList().Count(), 0u);
        QCOMPARE(document.FileName(), file.path);

        document.ChooseController(Controller("ATmega64")); // fits, stretched to 4,096 lines
        QCOMPARE(changed.count(), 2);
        QVERIFY(!document.DataDoesNotFit());
        QCOMPARE(document.HexContainer().Count(), 4096u);
        QCOMPARE(document.PageList().Count(), 256u);
        QVERIFY(document.PageList().Items(0).BlankBytes() < 256);
        QCOMPARE(document.PageList().Items(255).BlankBytes(), 256);

        document.ChooseController(Controller("ATmega32")); // 32 KiB: too large
        QCOMPARE(changed.count(), 3);
        QVERIFY(document.DataDoesNotFit());
        QCOMPARE(document.HexContainer().Count(), 2560u); // image lines are never cut
        QCOMPARE(document.PageList().Count(), 256u);
        QVERIFY(document.PageList().Items(255).BlankBytes() < 128); // with what fitted

        file.Write(bench::MakeHexImage(1024));
        document.ReadHexFile(file.path); // opened on the chosen controller: fits again
        QCOMPARE(changed.count(), 4);
        QVERIFY(!document.DataDoesNotFit());
        QCOMPARE(document.HexContainer().Count(), 2048u);
        QCOMPARE(document.PageList().Items(8).BlankBytes(), 128);

        document.ChooseController(nullptr); // no controller: no pages
        QCOMPARE(changed.count(), 5);
        QCOMPARE(document.PageList().Count(), 0u);
        QVERIFY(!document.DataDoesNotFit());
    }

    void choosingTheSameControllerChangesNothing() {
        HexFile file;
        file.Write(bench::MakeHexImage(1024));
        TDocument document;
        document.ChooseController(Controller("ATmega8"));
        document.ReadHexFile(file.path);
        const State before = StateOf(document);
        QSignalSpy changed(&document, &TDocument::Changed);
        document.ChooseController(Controller("ATmega8"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(StateOf(document) == before);
    }

    // A file the reader refuses, or one that is missing, leaves the document as it was.
    void failedReadsChangeNothing() {
        HexFile file;
        file.Write(bench::MakeHexImage(2048));
        TDocument document;
        document.ChooseController(Controller("ATtiny85"));
        document.ReadHexFile(file.path);
        const State before = StateOf(document);
        QSignalSpy changed(&document, &TDocument::Changed);

        HexFile broken;
        broken.Write(":02ZZ00000000FE\r\n");
        QVERIFY_THROWS_EXCEPTION(std::exception, document.ReadHexFile(broken.path));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 document.ReadHexFile(broken.dir.filePath(QStringLiteral("gone"))));
        file.Write(":02ZZ00000000FE\r\n");
        QVERIFY_THROWS_EXCEPTION(std::exception, document.ReloadHexFile(true));
        QCOMPARE(changed.count(), 0);
        QVERIFY(StateOf(document) == before);
    }

    // An ELF file gives the image avr-objcopy cuts from it, with its symbols on the pages and
    // the RAM its program uses; the EEPROM image, when asked for, with the symbols in it. A HEX
    // file brings neither.
    void elfFileBringsSymbolsAndRam() {
        TDocument hex;
        hex.ChooseController(Controller("ATmega328p"));
        hex.ReadHexFile(Example("tables-atmega328p.hex"));
        QVERIFY(!hex.IsElf());
        QVERIFY(!hex.RamUsed());
        QVERIFY(hex.Symbols().empty());
        QCOMPARE(hex.PageSymbols().Count(0), 0u);

        TDocument elf;
        elf.ChooseController(Controller("ATmega328p"));
        QSignalSpy changed(&elf, &TDocument::Changed);
        elf.ReadHexFile(Example("tables-atmega328p.elf"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(elf.IsElf());
        QCOMPARE(elf.Kind(), Memory::Flash);
        QVERIFY(elf.HexContainer() == hex.HexContainer());
        QCOMPARE(elf.RamUsed(), std::optional<std::uint32_t>(0)); // its tables stay in flash
        QVERIFY(!elf.Symbols().empty());
        const TImageSymbol& largest = elf.Symbols().front();
        QCOMPARE(largest.Name, std::string("big_table"));
        const std::size_t page = largest.Address / 128;
        QVERIFY(elf.PageSymbols().Count(page) >= 1);
        QCOMPARE(elf.PageSymbols().Symbols().size(), elf.Symbols().size());

        // Without a controller the symbols stay, on no pages.
        elf.ChooseController(nullptr);
        QCOMPARE(elf.Symbols().size(), elf.PageSymbols().Symbols().size());
        QCOMPARE(elf.PageSymbols().Count(0), 0u);

        TDocument eeprom;
        eeprom.ReadHexFile(Example("blink-atmega8.elf"), Memory::Eeprom);
        QCOMPARE(eeprom.Kind(), Memory::Eeprom);
        THexContainer eep;
        eep.LoadFromHexFile(Example("blink-atmega8.eep").toStdString());
        QVERIFY(eeprom.HexContainer() == eep);
        QVERIFY(eeprom.IsElf());
        for (const TImageSymbol& symbol : eeprom.Symbols()) {
            QCOMPARE(symbol.Section, std::string(".eeprom"));
        }
    }

    // A file that starts as an ELF file but is none this program reads changes nothing.
    void hostileElfChangesNothing() {
        TDocument document;
        document.ChooseController(Controller("ATmega328p"));
        document.ReadHexFile(Example("tables-atmega328p.elf"));
        const State before = StateOf(document);
        const std::size_t symbols = document.Symbols().size();
        QSignalSpy changed(&document, &TDocument::Changed);
        QFile example(Example("tables-atmega328p.elf"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        const QByteArray bytes = example.readAll();
        HexFile bigEndian;
        QByteArray swapped = bytes;
        swapped[5] = 2;
        bigEndian.Write(swapped.toStdString());
        QVERIFY_THROWS_EXCEPTION(EElfError, document.ReadHexFile(bigEndian.path));
        HexFile cut;
        cut.Write(bytes.left(40).toStdString());
        QVERIFY_THROWS_EXCEPTION(EElfError, document.ReadHexFile(cut.path));
        QCOMPARE(changed.count(), 0);
        QVERIFY(StateOf(document) == before);
        QVERIFY(document.IsElf());
        QCOMPARE(document.Symbols().size(), symbols);
    }

    // The records of the file read last whose checksum is wrong: after an open, and after a
    // reload, which reads them afresh.
    void checksumErrorsOfTheFileReadLast() {
        HexFile file;
        file.Write(test::WithWrongChecksums(bench::MakeHexImage(1024), {12, 14, 30}));
        TDocument document;
        const THexReadResult result = document.ReadHexFile(file.path);
        const std::vector<TChecksumError> errors = document.ChecksumErrors();
        QCOMPARE(errors.size(), 3u);
        QCOMPARE(errors[0].Line, 12);
        QCOMPARE(errors[2].Line, 30);
        QVERIFY(result.ChecksumErrors == errors);
        THexContainer right;
        right.LoadFromHexText(bench::MakeHexImage(1024));
        QVERIFY(document.HexContainer() == right); // the image as if they were right

        file.Write(test::WithWrongChecksums(bench::MakeHexImage(1024), {2}));
        QVERIFY(document.ReloadHexFile(false).Taken);
        QCOMPARE(document.ChecksumErrors().size(), 1u);
        QCOMPARE(document.ChecksumErrors()[0].Line, 2);
        file.Write(bench::MakeHexImage(1024));
        document.ReloadHexFile(false);
        QVERIFY(document.ChecksumErrors().empty());
    }

    // A reload tells the bytes it changed against the image before; an open, a choice of
    // another controller and a reload that changes nothing take them away.
    void changesOfTheLastReload() {
        HexFile file;
        file.Write(bench::MakeHexImage(2048, 1));
        TDocument document;
        document.ChooseController(Controller("ATtiny85"));
        document.ReadHexFile(file.path);
        QVERIFY(document.Changes().Empty()); // nothing before the first reload

        std::string next = bench::MakeHexImage(2048, 1);
        next.replace(9 + 45 * 5, 2, "AB"); // the first byte of line 6, at 0x50 (the checksum
                                           // is wrong then, which changes nothing)
        file.Write(next);
        QVERIFY(document.ReloadHexFile(false).Taken);
        const TImageChanges expected(
            [] {
                THexContainer store;
                store.LoadFromHexText(bench::MakeHexImage(2048, 1));
                return store;
            }(),
            document.HexContainer());
        QCOMPARE(document.Changes().Ranges(), expected.Ranges());
        QVERIFY(document.Changes().Touches(0x50, 0x5F));
        QVERIFY(!document.Changes().Touches(0x00, 0x4F));

        const auto changedAgain = [&] {
            next[9 + 45 * 7] = next[9 + 45 * 7] == 'A' ? 'B' : 'A';
            file.Write(next);
            QVERIFY(document.ReloadHexFile(false).Taken);
            QVERIFY(!document.Changes().Empty());
        };
        // A reload that changes nothing.
        changedAgain();
        QVERIFY(document.ReloadHexFile(false).Taken);
        QVERIFY(document.Changes().Empty());
        // Another controller.
        changedAgain();
        document.ChooseController(Controller("ATtiny85")); // the same one: the marks stay
        QVERIFY(!document.Changes().Empty());
        document.ChooseController(Controller("ATmega8"));
        QVERIFY(document.Changes().Empty());
        // An open.
        changedAgain();
        document.ReadHexFile(file.path);
        QVERIFY(document.Changes().Empty());
    }

    // A rebuilt file is taken when it ends as a finished file does, or when told to take it as
    // it is; then laid onto the controller.
    void reloadTakesFinishedFiles() {
        HexFile file;
        file.Write(bench::MakeHexImage(2048, 1));
        TDocument document;
        document.ChooseController(Controller("ATtiny85"));
        document.ReadHexFile(file.path);
        QSignalSpy changed(&document, &TDocument::Changed);

        const std::string second = bench::MakeHexImage(4096, 2);
        file.Write(second.substr(0, second.rfind(":00000001FF")));
        const State before = StateOf(document);
        TDocument::TReload reload = document.ReloadHexFile(false);
        QVERIFY(!reload.Taken);
        QVERIFY(!reload.Result.EndOfFileRecord);
        QCOMPARE(changed.count(), 0);
        QVERIFY(StateOf(document) == before);

        reload = document.ReloadHexFile(true);
        QVERIFY(reload.Taken);
        QCOMPARE(changed.count(), 1);
        QVERIFY(document.PageList().Items(63).BlankBytes() < 64); // 4 KiB on 64-byte pages
        QCOMPARE(document.PageList().Items(64).BlankBytes(), 64);

        file.Write(bench::MakeHexImage(10 * 1024, 3)); // finished, and too large for 8 KiB
        reload = document.ReloadHexFile(false);
        QVERIFY(reload.Taken);
        QVERIFY(reload.Result.LooksComplete());
        QCOMPARE(changed.count(), 2);
        QVERIFY(document.DataDoesNotFit());
        QCOMPARE(document.HexContainer().Count(), 640u);
        QCOMPARE(document.FileName(), file.path);
    }
};

PAGORA_QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"

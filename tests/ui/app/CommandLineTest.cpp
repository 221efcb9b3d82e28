// The viewer's command line: avr-pagora [--controller NAME] [FILE], read before any window
// exists, and what the window makes of it.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "pages/PageSquares.h"
#include "tests/reliability/BoxAnswerer.h"
#include "ui/app/ViewerArguments.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileFollow.h"
#include "ui/document/TFileWatch.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/window/TMainFrm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora;
using reliability::BoxAnswerer;

namespace {

using Args = std::vector<std::string>;

struct ProcessResult {
    int status = -1;
    QString out;
    QString err;
};

// The built viewer, run with arguments and an environment without a display.
ProcessResult RunViewer(const QStringList& arguments) {
    QProcess viewer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    viewer.setProcessEnvironment(environment);
    viewer.start(QString::fromUtf8(PAGORA_VIEWER), arguments);
    if (!viewer.waitForFinished(60000)) {
        viewer.kill();
        viewer.waitForFinished();
        return {};
    }
    // The viewer writes text as the system does: on Windows its lines end in CR LF.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes).remove(QLatin1Char('\r'));
    };
    return {viewer.exitCode(), text(viewer.readAllStandardOutput()),
            text(viewer.readAllStandardError())};
}

QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }

    void parses_data() {
        QTest::addColumn<Args>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("help");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << Args{} << QString() << QString() << false << QString();
        QTest::newRow("file") << Args{"a.hex"} << "a.hex" << QString() << false << QString();
        QTest::newRow("controller and file") << Args{"--controller", "ATmega8", "a.hex"} << "a.hex"
                                             << "ATmega8" << false << QString();
        QTest::newRow("file, then controller with =")
            << Args{"a.hex", "--controller=ATtiny85"} << "a.hex"
            << "ATtiny85" << false << QString();
        QTest::newRow("Qt's options pass")
            << Args{"-platform", "offscreen", "-style=fusion", "-reverse", "a.hex"} << "a.hex"
            << QString() << false << QString();
        QTest::newRow("a file that looks like an option, after --")
            << Args{"--", "-odd.hex"} << "-odd.hex" << QString() << false << QString();
        QTest::newRow("help") << Args{"--help"} << QString() << QString() << true << QString();
        QTest::newRow("short help") << Args{"-h"} << QString() << QString() << true << QString();
        QTest::newRow("unknown option") << Args{"--verbose", "a.hex"} << QString() << QString()
                                        << false << "unknown option '--verbose'";
        QTest::newRow("unknown single-dash option")
            << Args{"-x"} << QString() << QString() << false << "unknown option '-x'";
        QTest::newRow("controller without its name")
            << Args{"a.hex", "--controller"} << "a.hex" << QString() << false
            << "--controller needs the name of a controller";
        QTest::newRow("Qt option without its value")
            << Args{"-platform"} << QString() << QString() << false << "-platform needs a value";
        QTest::newRow("two files") << Args{"a.hex", "b.hex"} << "a.hex" << QString() << false
                                   << "one file at a time ('a.hex', 'b.hex')";
    }

    void parses() {
        QFETCH(Args, arguments);
        QFETCH(QString, file);
        QFETCH(QString, controller);
        QFETCH(bool, help);
        QFETCH(QString, error);
        const ViewerArguments parsed = ParseViewerArguments(arguments);
        QCOMPARE(QString::fromStdString(parsed.File.value_or("")), file);
        QCOMPARE(QString::fromStdString(parsed.Controller.value_or("")), controller);
        QCOMPARE(parsed.Help, help);
        QCOMPARE(QString::fromStdString(parsed.Error), error);
    }

    // The built program: what needs no window is answered without a display.
    void answersWithoutADisplay() {
        const ProcessResult help = RunViewer({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(
            help.out.startsWith(QStringLiteral("Usage: avr-pagora [--controller NAME] [FILE]")));
        QCOMPARE(help.err, QString());

        const ProcessResult qtOptionFirst =
            RunViewer({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                       QStringLiteral("--version")});
        QCOMPARE(qtOptionFirst.status, 0);
        QCOMPARE(qtOptionFirst.out, QStringLiteral("avr-pagora " PAGORA_VERSION "\n"));

        const ProcessResult unknown = RunViewer({QStringLiteral("--verbose")});
        QCOMPARE(unknown.status, 64);
        QCOMPARE(unknown.out, QString());
        QCOMPARE(unknown.err,
                 QStringLiteral("avr-pagora: unknown option '--verbose' (avr-pagora --help)\n"));

        // An unknown controller stops the program before any window opens (there is no
        // display to open one on).
        const ProcessResult controller =
            RunViewer({QStringLiteral("--controller"), QStringLiteral("atmega329x"),
                       Example("tables-atmega328p.hex")});
        QCOMPARE(controller.status, 64);
        QCOMPARE(controller.err, QStringLiteral("avr-pagora: unknown controller \"atmega329x\" "
                                                "(pagora-info --list-controllers gives the "
                                                "names)\n"));
        // A name in another letter case is the part's, by the catalogue's spelling, which the
        // chooser lists.
        QCOMPARE(ControllerNamed("atmega328P"), std::optional<std::string>("ATmega328p"));
        QCOMPARE(ControllerNamed("ATTINY85"), std::optional<std::string>("ATtiny85"));
        QCOMPARE(ControllerNamed("atmega329x"), std::nullopt);
    }

    // A file and a controller from the command line: the file opens as an accepted open,
    // then the controller is chosen, and the page map shows the image on it.
    void fileAndControllerOpen() {
        BoxAnswerer boxes;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.OpenFromCommandLine(Example("tables-atmega328p.hex"), QStringLiteral("ATmega328p"));
        QCOMPARE(test::Controls(window).cbb_MC->currentText(), QStringLiteral("ATmega328p"));
        QCOMPARE(test::Controls(window).txt2->text(),
                 QStringLiteral("FlashSize: 32768, PageSize: 128"));
        QCOMPARE(test::Controls(window).VirtualStringTree1->RowCount(), 2048);
        QCOMPARE(window.FileFollow().FileWatch().Path(), Example("tables-atmega328p.hex"));
        QCOMPARE(window.Document().PageList().Count(), 256u);
        const QImage map = test::Render(*test::Controls(window).pb1);
        const TRect first = PageSquare(0, test::Controls(window).pb1->CellsPerRow(),
                                       test::Controls(window).pb1->BlockSize());
        QCOMPARE(map.pixelColor(first.Left + 3, first.Top + 3), QColor(0, 0, 0)); // a full page
        QCOMPARE(test::Controls(window).Label4->text(), QStringLiteral("25,4%"));
        QCOMPARE(boxes.Seen().size(), 0);

        // Too large for the controller named: the "Fehler" box, as a choice in the chooser.
        TMainFrm second;
        second.show();
        second.OpenFromCommandLine(Example("tables-atmega328p.hex"), QStringLiteral("ATmega8"));
        QCOMPARE(boxes.Seen().size(), 1);
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("Fehler"));
        QVERIFY(second.Document().DataDoesNotFit());
    }

    // A file that cannot be read: the reader's message once; the window stays empty and can
    // open another file.
    void unreadableFileLeavesTheWindowEmpty() {
        BoxAnswerer boxes;
        QTemporaryDir dir;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.OpenFromCommandLine(dir.filePath(QStringLiteral("missing.hex")),
                                   QStringLiteral("ATtiny85"));
        QCOMPARE(boxes.Seen().size(), 1);
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("AVR-Pagora"));
        QVERIFY(boxes.Seen()[0].text.contains(QStringLiteral("missing.hex")));
        QCOMPARE(window.Document().HexContainer().Count(),
                 8192u / 16); // the empty store on the ATtiny85
        QVERIFY(!window.Document().HexContainer()[0].Used());
        QVERIFY(test::Controls(window).FileOpen1->isEnabled());
        window.FileOpen1Accept(Example("blink-attiny85.hex"));
        QVERIFY(window.Document().HexContainer()[0].Used());
        QCOMPARE(boxes.Seen().size(), 1);
    }
};

PAGORA_QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"

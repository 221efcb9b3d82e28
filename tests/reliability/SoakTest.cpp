// A long session: the window shows the 4 MiB image and the user switches 200 times between a
// large and a small controller, neither of which holds it. Every switch says so in its box
// (answered here), leaves the image and the pages as the first switch to that controller
// left them, and the program's memory does not grow.
#include "BoxAnswerer.h"
#include "MainControls.h"
#include "UiTestSupport.h"
#include "WindowState.h"
#include "bench/HexImages.h"
#include "ui/document/TDocument.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/window/TMainFrm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora;
using namespace pagora::reliability;

#if defined(__SANITIZE_ADDRESS__)
#define PAGORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAGORA_ASAN 1
#endif
#endif

namespace {

constexpr int kRounds = 200;
constexpr std::size_t kGrowthAllowed = 5 * 1024 * 1024;
const QString kLarge = QStringLiteral("ATmega2560"); // 256 KiB in 1,024 pages
const QString kSmall = QStringLiteral("ATtiny12");   // 1 KiB in 1,024 pages of one byte

} // namespace

class SoakTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchingControllers() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("4MiB.hex"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const std::string text = bench::MakeHexImage(4 * 1024 * 1024);
            file.write(text.data(), static_cast<qint64>(text.size()));
        }

        BoxAnswerer boxes;
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FileOpen1Accept(path);
        QCOMPARE(test::Controls(window).VirtualStringTree1->RowCount(), 4 * 1024 * 1024 / 16);
        QVERIFY(boxes.Seen().isEmpty());
        const THexContainer image = window.Document().HexContainer();

        ShownPages onLarge;
        ShownPages onSmall;
        std::size_t afterFirstRound = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const QString& controller : {kLarge, kSmall}) {
                Choose(window, controller);
                Settle(window); // the page map and the bars paint the red state
                const QByteArray where =
                    QStringLiteral("round %1, %2").arg(round).arg(controller).toUtf8();
                QVERIFY2(window.Document().HexContainer() == image, where.constData());
                QVERIFY2(window.Document().DataDoesNotFit(), where.constData());
                ShownPages& first = controller == kLarge ? onLarge : onSmall;
                if (round == 0) {
                    first = PagesShown(window);
                    QCOMPARE(first.pages.size(), 1024u);
                } else {
                    QVERIFY2(PagesShown(window) == first, where.constData());
                }
            }
            if (round == 0) {
                afterFirstRound = ResidentBytes();
            }
        }
        const std::size_t afterRun = ResidentBytes();

        QCOMPARE(boxes.Seen().size(), 2 * kRounds);
        for (const BoxAnswerer::Box& box : boxes.Seen()) {
            QCOMPARE(box.title, QStringLiteral("Fehler"));
        }
        QVERIFY(!(onLarge == onSmall));
        qInfo("resident memory: %zu KiB after the first round, %zu KiB after %d rounds",
              afterFirstRound / 1024, afterRun / 1024, kRounds);
#ifndef PAGORA_ASAN
        // Under AddressSanitizer freed memory is held back (its quarantine) to catch late
        // uses, so resident memory says nothing about the program there; its leak check does.
        QVERIFY2(
            afterRun <= afterFirstRound + kGrowthAllowed,
            qPrintable(QStringLiteral("grew by %1 KiB").arg((afterRun - afterFirstRound) / 1024)));
#endif
    }
};

PAGORA_QTEST_MAIN(SoakTest)
#include "SoakTest.moc"

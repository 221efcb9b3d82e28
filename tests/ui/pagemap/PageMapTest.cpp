#include "UiTestSupport.h"
#include "devices/TMikrocontroller.h"
#include "pages/MemoryLayout.h"
#include "pages/PageSquares.h"
#include "pages/PageSymbols.h"
#include "ui/bars/TUsageBar.h"
#include "ui/pagemap/HintTiming.h"
#include "ui/pagemap/THintWindow.h"
#include "ui/pagemap/TPageMap.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

using namespace pagora;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

QColor At(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// Pages of `pageSize` bytes, all blank.
struct Pages {
    TPageList list;

    Pages(int count, int pageSize) { RebuildForMemory(list, count * pageSize - 1, pageSize); }
    // Leaves `blank` bytes of page `index` blank and gives the others data.
    void SetBlank(int index, int blank) {
        std::vector<TByteText>& bytes = list.Items(index).Bytes;
        for (int k = 0; k < static_cast<int>(bytes.size()); ++k) {
            bytes[k].Assign(k < static_cast<int>(bytes.size()) - blank ? "00" : "FF");
        }
    }
};

// A page map over `pages` as the main window sets it up for a map `width` pixels wide.
void SetUp(TPageMap& map, const Pages& pages, int blockSize, int width, int height) {
    map.SetPages(&pages.list, false);
    map.SetBlockSize(blockSize);
    map.SetCellsPerRow((width - 50) / blockSize);
    map.resize(width, height);
}

// The square of a page where the map lays it out.
TRect Square(const TPageMap& map, int page) {
    return PageSquare(static_cast<std::size_t>(page), map.CellsPerRow(), map.BlockSize());
}

QPoint Centre(const TPageMap& map, int page) {
    const TRect r = Square(map, page);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void SendMove(QWidget& widget, QPoint pos) {
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(widget.mapToGlobal(pos)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void SendContextMenu(QWidget& widget, QPoint pos) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget.mapToGlobal(pos));
    QApplication::sendEvent(&widget, &event);
}

void SendClick(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A left double click as the platform delivers it.
void SendDoubleClick(QWidget& widget, QPoint pos) {
    SendClick(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    SendClick(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    SendClick(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    SendClick(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton);
}

} // namespace

class PageMapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }

    void squaresSitOnTheirGrid_data();
    void squaresSitOnTheirGrid();
    void fillFollowsTheBlankShare();
    void overflowPaintsEverySquareRed();
    void mapStaysWhiteWithoutData_data();
    void mapStaysWhiteWithoutData();
    void everyPageAnswersOutsideTheView();
    void narrowMapsPaintOneColumn_data();
    void narrowMapsPaintOneColumn();
    void hintTexts_data();
    void hintTexts();
    void hintShowsOnSquaresOnly();
    void hintFollowsTheScrolledMap();
    void hintFollowsAScrollUnderARestingPointer();
    void hintStaysOnTheMonitor();
    void enterAndLeaveSwapHintTiming();
    void hintHidesAfterTheDisplayTimeOffTheMap();
    void rightClickSetsJumpAddress_data();
    void rightClickSetsJumpAddress();
    void doubleClickJumpsToPage();
    void singleClickDoesNothing();
    void barsFollowTheirData();
    void squaresLookAlikeAtAFractionalScale();
    void contextMenuHidesTheHint();
    void outlinesOfChangedAndSymbolPages();
    void hintAddsThePageSymbols();
};

void PageMapTest::squaresSitOnTheirGrid_data() {
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("topLeft");
    // 129 pixels wide: 3 + 1 squares a row at 25 pixels, 15 + 1 at 5 pixels.
    QTest::newRow("25, first") << 25 << 0 << QPoint(9, 9);
    QTest::newRow("25, second") << 25 << 1 << QPoint(34, 9);
    QTest::newRow("25, third") << 25 << 2 << QPoint(59, 9);
    QTest::newRow("25, last of row") << 25 << 3 << QPoint(84, 9);
    QTest::newRow("25, next row") << 25 << 4 << QPoint(9, 34);
    QTest::newRow("5, first") << 5 << 0 << QPoint(9, 9);
    QTest::newRow("5, second") << 5 << 1 << QPoint(14, 9);
    QTest::newRow("5, last of row") << 5 << 15 << QPoint(84, 9);
    QTest::newRow("5, next row") << 5 << 17 << QPoint(14, 14);
}

void PageMapTest::squaresSitOnTheirGrid() {
    QFETCH(int, blockSize);
    QFETCH(int, page);
    QFETCH(QPoint, topLeft);
    Pages pages(40, 128);
    for (int k = 0; k < 40; ++k) {
        pages.SetBlank(k, 100); // yellow
    }
    TPageMap map;
    SetUp(map, pages, blockSize, 129, 200);
    const QImage image = test::Render(map);

    const int side = blockSize - 2;
    const int l = topLeft.x();
    const int t = topLeft.y();
    QCOMPARE(Square(map, page), (TRect{l, t, l + side, t + side}));
    // The frame's corners, the fill inside, white outside and in the 2-pixel gaps.
    QCOMPARE(At(image, l, t), kBlack);
    QCOMPARE(At(image, l + side - 1, t + side - 1), kBlack);
    QCOMPARE(At(image, l + side - 1, t + 1), kBlack);
    QCOMPARE(At(image, l + 1, t + 1), kYellow);
    QCOMPARE(At(image, l + side - 2, t + side - 2), kYellow);
    QCOMPARE(At(image, l - 1, t), kWhite);
    QCOMPARE(At(image, l, t - 1), kWhite);
    QCOMPARE(At(image, l + side, t + 1), kWhite);
    QCOMPARE(At(image, l + side + 1, t + 1), kWhite);
    QCOMPARE(At(image, l + 1, t + side), kWhite);
    QCOMPARE(At(image, l + 1, t + side + 1), kWhite);
}

void PageMapTest::fillFollowsTheBlankShare() {
    struct Case {
        int blank;
        QColor colour;
    };
    const std::vector<Case> cases = {{0, kBlack},   {1, kBlack},    {2, kGrey},
                                     {65, kGrey},   {66, kSilver},  {97, kSilver},
                                     {98, kYellow}, {127, kYellow}, {128, kWhite}};
    Pages pages(static_cast<int>(cases.size()), 128);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        pages.SetBlank(static_cast<int>(k), cases[k].blank);
    }
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    const QImage image = test::Render(map);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const TRect r = Square(map, static_cast<int>(k));
        QVERIFY2(At(image, r.Left + 5, r.Top + 5) == cases[k].colour,
                 qPrintable(QStringLiteral("%1 blank bytes").arg(cases[k].blank)));
        QCOMPARE(At(image, r.Left, r.Top + 5), kBlack);
    }
}

void PageMapTest::overflowPaintsEverySquareRed() {
    Pages pages(6, 128);
    pages.SetBlank(0, 0);
    pages.SetBlank(1, 128);
    pages.SetBlank(2, 70);
    TPageMap map;
    SetUp(map, pages, 10, 129, 60);
    map.SetPages(&pages.list, true);
    const QImage image = test::Render(map);
    for (int k = 0; k < 6; ++k) {
        const TRect r = Square(map, k);
        QCOMPARE(At(image, r.Left + 1, r.Top + 1), kRed);
        QCOMPARE(At(image, r.Right - 2, r.Bottom - 2), kRed);
        QCOMPARE(At(image, r.Left, r.Top), kBlack);
    }
}

void PageMapTest::mapStaysWhiteWithoutData_data() {
    QTest::addColumn<bool>("canDraw");
    QTest::addColumn<bool>("pageList");
    QTest::newRow("no rows or no controller") << false << true;
    QTest::newRow("no page list") << true << false;
}

void PageMapTest::mapStaysWhiteWithoutData() {
    QFETCH(bool, canDraw);
    QFETCH(bool, pageList);
    Pages pages(8, 64);
    for (int k = 0; k < 8; ++k) {
        pages.SetBlank(k, 0);
    }
    TPageMap map;
    SetUp(map, pages, 25, 129, 80);
    if (!pageList) {
        map.SetPages(nullptr, false);
    }
    map.SetCanDraw(canDraw);
    THintWindow hint;
    map.SetHintWindow(&hint);
    const QImage image = test::Render(map);

    QImage white(image.size(), image.format());
    white.fill(kWhite);
    QCOMPARE(image, white);
    // No square answers the pointer.
    QCOMPARE(map.HintTextAt(15, 15), QString());
    QCOMPARE(map.JumpAddressAt(15, 15), QString());
    map.pb1MouseMove(15, 15);
    QVERIFY(!hint.isVisible());
}

void PageMapTest::everyPageAnswersOutsideTheView() {
    Pages pages(20, 64);
    TPageMap map;
    SetUp(map, pages, 25, 129, 40); // room for the first row only
    test::Render(map);
    // Page 19's square, (84, 109) to (107, 132), lies below the painted area.
    QCOMPARE(map.HintTextAt(100, 120).section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("          Page 19"));
}

void PageMapTest::narrowMapsPaintOneColumn_data() {
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("cellsPerRow");
    QTest::addColumn<int>("width");
    QTest::newRow("no cells per row") << 25 << 0 << 70;
    QTest::newRow("negative cells per row") << 25 << -2 << 20;
    QTest::newRow("narrower than a square") << 10 << (5 - 50) / 10 << 5;
}

void PageMapTest::narrowMapsPaintOneColumn() {
    QFETCH(int, blockSize);
    QFETCH(int, cellsPerRow);
    QFETCH(int, width);
    Pages pages(5, 16);
    for (int k = 0; k < 5; ++k) {
        pages.SetBlank(k, 0);
    }
    TPageMap map;
    map.SetPages(&pages.list, false);
    map.SetBlockSize(blockSize);
    map.SetCellsPerRow(cellsPerRow);
    map.resize(width, 200);
    const QImage image = test::Render(map);
    for (int k = 0; k < 5; ++k) {
        const int top = k * blockSize + 9;
        QCOMPARE(Square(map, k), (TRect{9, top, 9 + blockSize - 2, top + blockSize - 2}));
        QVERIFY(map.HintTextAt(9, top).startsWith(QStringLiteral("          Page %1\r\n").arg(k)));
        if (width > 9) {
            QCOMPARE(At(image, 9, top), kBlack);
        }
    }
}

void PageMapTest::hintTexts_data() {
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("blank");
    QTest::addColumn<QString>("text");
    QTest::newRow("37.5 % of a 128-byte page")
        << 128 << 3 << 80
        << QStringLiteral("          Page 3\r\n          Adresse: 0x000180 (384d)\r\n"
                          "          Benutzt: 37,5%");
    QTest::newRow("first page, blank")
        << 64 << 0 << 64
        << QStringLiteral("          Page 0\r\n          Adresse: 0x000000 (0d)\r\n"
                          "          Benutzt: 0,0%");
    QTest::newRow("a half tenth goes up")
        << 16 << 2 << 15
        << QStringLiteral("          Page 2\r\n          Adresse: 0x000020 (32d)\r\n"
                          "          Benutzt: 6,3%");
    QTest::newRow("upper-case hex, full")
        << 256 << 1023 << 0
        << QStringLiteral("          Page 1023\r\n          Adresse: 0x03FF00 (261888d)\r\n"
                          "          Benutzt: 100,0%");
}

void PageMapTest::hintTexts() {
    QFETCH(int, pageSize);
    QFETCH(int, page);
    QFETCH(int, blank);
    QFETCH(QString, text);
    Pages pages(page + 1, pageSize);
    pages.SetBlank(page, blank);
    TPageMap map;
    SetUp(map, pages, 5, 300, 600);
    THintWindow hint;
    map.SetHintWindow(&hint);
    test::Render(map);

    const QPoint pos = Centre(map, page);
    SendMove(map, pos);
    QVERIFY(hint.isVisible());
    QCOMPARE(hint.text(), text);
    QCOMPARE(hint.geometry().topLeft(), map.mapToGlobal(pos));
    QVERIFY(hint.geometry().width() > 0 && hint.geometry().height() > 0);
}

void PageMapTest::hintShowsOnSquaresOnly() {
    Pages pages(4, 128);
    pages.SetBlank(0, 80);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    THintWindow hint;
    map.SetHintWindow(&hint);
    test::Render(map);

    struct Step {
        QPoint pos;
        bool shown;
    };
    const std::vector<Step> steps = {
        {{31, 15}, true},   // the square's last pixel column
        {{32, 15}, false},  // one pixel further: the gap
        {{20, 31}, true},   // the last pixel row
        {{20, 32}, false},  // the gap below
        {{20, 20}, true},   //
        {{5, 5}, false},    // the margin
        {{110, 15}, false}, // right of the last square
    };
    for (const Step& step : steps) {
        SendMove(map, step.pos);
        QVERIFY2(hint.isVisible() == step.shown,
                 qPrintable(QStringLiteral("at %1, %2").arg(step.pos.x()).arg(step.pos.y())));
    }
}

void PageMapTest::hintFollowsTheScrolledMap() {
    Pages pages(200, 32);
    QScrollArea box;
    box.setFrameShape(QFrame::NoFrame);
    auto* map = new TPageMap;
    SetUp(*map, pages, 25, 129, 1285);
    box.setWidget(map);
    box.resize(160, 120);
    THintWindow hint;
    map->SetHintWindow(&hint);
    box.move(50, 50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.verticalScrollBar()->setValue(600);
    QCOMPARE(map->y(), -600);
    test::Render(*map);

    // The pointer 20 pixels below the viewport's top rests on row 24 of the map: page 96.
    const QPoint inMap(20, 620);
    QCOMPARE(map->mapTo(box.viewport(), inMap), QPoint(20, 20));
    SendMove(*map, inMap);
    QVERIFY(hint.isVisible());
    QVERIFY(hint.text().startsWith(QStringLiteral("          Page 96\r\n")));
    QCOMPARE(hint.geometry().topLeft(), box.viewport()->mapToGlobal(QPoint(20, 20)));
}

// The map scrolls (by the wheel, say) while the pointer rests: the hint always describes the
// square now under the pointer, and hides over a gap or past the last square.
void PageMapTest::hintFollowsAScrollUnderARestingPointer() {
    Pages pages(200, 32);
    QScrollArea box;
    box.setFrameShape(QFrame::NoFrame);
    auto* map = new TPageMap;
    SetUp(*map, pages, 25, 129, 1285);
    box.setWidget(map);
    box.resize(160, 120);
    THintWindow hint;
    map->SetHintWindow(&hint);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    test::Render(*map);
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(map->mapToGlobal(QPoint(20, 20))));
    QApplication::sendEvent(map, &enter);
    SendMove(*map, QPoint(20, 20)); // row 0: page 0
    QVERIFY(hint.text().startsWith(QStringLiteral("          Page 0\r\n")));

    box.verticalScrollBar()->setValue(100); // four rows on: page 16 under the pointer
    QVERIFY(hint.isVisible());
    QVERIFY2(hint.text().startsWith(QStringLiteral("          Page 16\r\n")),
             qPrintable(hint.text()));
    box.verticalScrollBar()->setValue(112); // the gap below row 4's squares
    QVERIFY(!hint.isVisible());
    box.verticalScrollBar()->setValue(125);
    QVERIFY(hint.isVisible());
    QVERIFY(hint.text().startsWith(QStringLiteral("          Page 20\r\n")));

    // Once the pointer has left, a scroll shows nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(map, &leave);
    QVERIFY(!hint.isVisible());
    box.verticalScrollBar()->setValue(0);
    QVERIFY(!hint.isVisible());
}

void PageMapTest::hintStaysOnTheMonitor() {
    THintWindow hint;
    const QString text = QStringLiteral("          Page 3\r\n          Adresse: 0x000180 (384d)\r\n"
                                        "          Benutzt: 37,5%");
    const QRect needed = hint.CalcHintRect(10000, text);
    QCOMPARE(needed.topLeft(), QPoint(0, 0));
    QVERIFY(needed.height() > 2 * hint.fontMetrics().height());
    QVERIFY(needed.width() > hint.fontMetrics().horizontalAdvance(QStringLiteral("Adresse")));
    // Narrower than the longest line: the lines wrap and the hint grows taller.
    QVERIFY(hint.CalcHintRect(needed.width() / 2, text).height() > needed.height());

    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    hint.ActivateHint(needed.translated(monitor.topLeft() + QPoint(40, 30)), text);
    QCOMPARE(hint.geometry().topLeft(), monitor.topLeft() + QPoint(40, 30));
    QCOMPARE(hint.text(), text);

    hint.ActivateHint(needed.translated(monitor.bottomRight() - QPoint(5, 5)), text);
    QCOMPARE(hint.geometry().size(), needed.size());
    QCOMPARE(hint.geometry().right(), monitor.right());
    QCOMPARE(hint.geometry().bottom(), monitor.bottom());
    QVERIFY(hint.isVisible());
    QVERIFY(!hint.hasFocus());
    QVERIFY(hint.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(hint.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void PageMapTest::enterAndLeaveSwapHintTiming() {
    Pages pages(4, 128);
    HintTiming::SetHidePause(2500);
    HintTiming::SetPause(500);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    map.SetSavedHintTiming(1800, 300);
    THintWindow hint;
    map.SetHintWindow(&hint);
    test::Render(map);

    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(map.mapToGlobal(QPoint(20, 20))));
    QApplication::sendEvent(&map, &enter);
    QCOMPARE(HintTiming::HidePause(), 2147483647);
    QCOMPARE(HintTiming::Pause(), 0);
    SendMove(map, QPoint(20, 20));
    QVERIFY(hint.isVisible());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&map, &leave);
    QCOMPARE(HintTiming::HidePause(), 1800);
    QCOMPARE(HintTiming::Pause(), 300);
    QVERIFY(!hint.isVisible());
}

void PageMapTest::hintHidesAfterTheDisplayTimeOffTheMap() {
    Pages pages(4, 128);
    HintTiming::SetHidePause(2500);
    HintTiming::SetPause(500);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    map.SetSavedHintTiming(1, 500); // a display time of 1 ms once the pointer has left
    THintWindow hint;
    map.SetHintWindow(&hint);
    test::Render(map);

    // Over the map the hint stays however long the pointer rests.
    map.pb1MouseEnter();
    map.pb1MouseMove(20, 20);
    QVERIFY(hint.isVisible());
    QTest::qWait(20);
    QVERIFY(hint.isVisible());

    // Off the map the application's display time holds again.
    map.pb1MouseLeave();
    QVERIFY(!hint.isVisible());
    hint.ActivateHint(QRect(0, 0, 50, 20), QStringLiteral("x"));
    QVERIFY(hint.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!hint.isVisible(), 60000);
    HintTiming::SetHidePause(2500);
}

void PageMapTest::rightClickSetsJumpAddress_data() {
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("address");
    QTest::newRow("page 0") << 128 << QPoint(20, 20) << QStringLiteral("000000");
    QTest::newRow("page 2 of 64 bytes") << 64 << QPoint(70, 20) << QStringLiteral("000080");
    QTest::newRow("gap") << 128 << QPoint(33, 20) << QString();
    QTest::newRow("margin") << 128 << QPoint(3, 3) << QString();
}

void PageMapTest::rightClickSetsJumpAddress() {
    QFETCH(int, pageSize);
    QFETCH(QPoint, pos);
    QFETCH(QString, address);
    Pages pages(8, pageSize);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    QMenu menu;
    menu.addAction(QStringLiteral("Springe an Adresse"));
    map.SetContextMenu(&menu);
    test::Render(map);
    map.pb1ContextPopup(95, 20); // an earlier right click on page 3
    QCOMPARE(map.JumpAddress(),
             QString::number(3 * pageSize, 16).toUpper().rightJustified(6, QLatin1Char('0')));

    QSignalSpy changed(&map, &TPageMap::jumpAddressChanged);
    QSignalSpy jump(&map, &TPageMap::jumpRequested);
    SendContextMenu(map, pos);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), address);
    QCOMPARE(map.JumpAddress(), address);
    QCOMPARE(jump.count(), 0);
    QVERIFY(menu.isVisible());
    QCOMPARE(menu.geometry().topLeft(), map.mapToGlobal(pos));
    menu.hide();
}

void PageMapTest::doubleClickJumpsToPage() {
    Pages pages(8, 64);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    test::Render(map);
    QSignalSpy changed(&map, &TPageMap::jumpAddressChanged);
    QSignalSpy jump(&map, &TPageMap::jumpRequested);

    SendDoubleClick(map, QPoint(70, 20));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("000080"));
    QCOMPARE(jump.count(), 1);

    SendDoubleClick(map, QPoint(57, 20)); // the gap left of page 2
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toString(), QString());
    QCOMPARE(map.JumpAddress(), QString());
    QCOMPARE(jump.count(), 1);
}

void PageMapTest::singleClickDoesNothing() {
    Pages pages(8, 64);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    test::Render(map);
    QSignalSpy changed(&map, &TPageMap::jumpAddressChanged);
    QSignalSpy jump(&map, &TPageMap::jumpRequested);
    SendClick(map, QEvent::MouseButtonPress, QPoint(70, 20), Qt::LeftButton);
    SendClick(map, QEvent::MouseButtonRelease, QPoint(70, 20), Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(jump.count(), 0);
    QCOMPARE(map.JumpAddress(), QString());
}

// The bars and their percentages follow the data they are handed, at once and without any
// paint; painting the page map, or a bar, writes no label.
void PageMapTest::barsFollowTheirData() {
    Pages pages(32, 64);
    for (int k = 0; k < 8; ++k) {
        pages.SetBlank(k, 0);
    }
    QWidget window;
    auto* map = new TPageMap(&window);
    SetUp(*map, pages, 25, 129, 300);
    auto* pagesBar = new TUsageBar(TUsageBar::Kind::Pages, &window);
    auto* bytesBar = new TUsageBar(TUsageBar::Kind::Bytes, &window);
    auto* label3 = new QLabel(QStringLiteral("%"), &window);
    auto* label4 = new QLabel(QStringLiteral("%"), &window);
    pagesBar->setGeometry(140, 0, 200, 13);
    bytesBar->setGeometry(140, 20, 200, 13);
    label3->hide();
    label4->hide();
    pagesBar->SetLabel(label3);
    bytesBar->SetLabel(label4);
    for (TUsageBar* bar : {pagesBar, bytesBar}) {
        bar->SetPages(&pages.list, false);
    }
    QVERIFY(label3->isHidden()); // no flash size yet: nothing to show
    window.resize(400, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(label3->isHidden());

    for (TUsageBar* bar : {pagesBar, bytesBar}) {
        bar->SetFlashSize(32 * 64 - 1); // no events run between this and the checks
    }
    QCOMPARE(label3->text(), QStringLiteral("25,0%"));
    QCOMPARE(label4->text(), QStringLiteral("25,0%"));
    QVERIFY(!label3->isHidden());
    QVERIFY(!label4->isHidden());

    // Data changed behind the bars' backs is not shown by a paint; handed over, it is.
    pages.SetBlank(8, 0);
    map->repaint();
    pagesBar->repaint();
    QCOMPARE(label3->text(), QStringLiteral("25,0%"));
    pagesBar->SetPages(&pages.list, false);
    QCOMPARE(label3->text(), QStringLiteral("28,1%"));
    pagesBar->SetPages(&pages.list, true);
    QCOMPARE(label3->text(), QStringLiteral("> 100%"));
}

// At 1.5 device pixels a pixel every square shows alike: the same frame on each side and the
// same fill, in whole device pixels, however the squares' edges fall between them.
void PageMapTest::squaresLookAlikeAtAFractionalScale() {
    Pages pages(40, 128);
    for (int k = 0; k < 40; ++k) {
        pages.SetBlank(k, 100); // yellow
    }
    TPageMap map;
    SetUp(map, pages, 25, 300, 200);
    const qreal scale = 1.5;
    QImage image(map.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    map.render(&image);

    // The runs of colour along a line of device pixels through the middle of a row of squares.
    struct Run {
        QColor colour;
        int length;
    };
    auto runs = [&image](int y) {
        std::vector<Run> found;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!found.empty() && found.back().colour == c) {
                ++found.back().length;
            } else {
                found.push_back({c, 1});
            }
        }
        return found;
    };
    const int cells = (300 - 50) / 25 + 1;
    for (int row = 0; row < 2; ++row) {
        const TRect r = Square(map, row * cells);
        const std::vector<Run> line = runs(qRound((r.Top + r.Bottom) / 2.0 * scale));
        // white, then frame, fill, frame and a white gap for each square of the row.
        std::vector<int> frames;
        std::vector<int> fills;
        for (std::size_t k = 1; k + 1 < line.size(); ++k) {
            if (line[k].colour == kYellow) {
                QCOMPARE(line[k - 1].colour, kBlack);
                QCOMPARE(line[k + 1].colour, kBlack);
                frames.push_back(line[k - 1].length);
                frames.push_back(line[k + 1].length);
                fills.push_back(line[k].length);
            }
        }
        QCOMPARE(static_cast<int>(fills.size()), cells);
        QCOMPARE(std::count(frames.begin(), frames.end(), 2), static_cast<long>(frames.size()));
        QCOMPARE(std::count(fills.begin(), fills.end(), fills.front()),
                 static_cast<long>(fills.size()));
        QCOMPARE(fills.front(), 31); // 35 device pixels a side, 2 of frame on each
    }
}

// The hint stands where the context menu opens: it goes when the menu shows.
void PageMapTest::contextMenuHidesTheHint() {
    Pages pages(8, 128);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    THintWindow hint;
    map.SetHintWindow(&hint);
    QMenu menu;
    menu.addAction(QStringLiteral("Springe an Adresse"));
    map.SetContextMenu(&menu);
    test::Render(map);
    SendMove(map, Centre(map, 1));
    QVERIFY(hint.isVisible());
    SendContextMenu(map, Centre(map, 1));
    QVERIFY(menu.isVisible());
    QVERIFY(!hint.isVisible());
    menu.hide();
}

// The pages a reload changed are outlined in orange, on the square's frame and in the gap
// around it; those of a chosen symbol in blue; a page that is both has a blue ring around an
// orange frame. The fill stays, and the outlines go when they are taken away.
void PageMapTest::outlinesOfChangedAndSymbolPages() {
    const QColor orange(255, 128, 0);
    const QColor blue(0, 0, 255);
    Pages pages(8, 128);
    pages.SetBlank(1, 70);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100); // four squares a row
    map.SetChangedPages({1, 2});
    map.SetSymbolPages(std::pair<std::size_t, std::size_t>(2, 3));
    QImage image = test::Render(map);

    struct Case {
        int page;
        QColor frame;
        QColor ring; // the pixel left of the frame, in the gap
    };
    for (const Case& c : {Case{0, kBlack, kWhite}, Case{1, orange, orange}, Case{2, orange, blue},
                          Case{3, blue, blue}, Case{4, kBlack, kWhite}}) {
        const TRect r = Square(map, c.page);
        const QString where = QStringLiteral("page %1").arg(c.page);
        QVERIFY2(At(image, r.Left, r.Top + 5) == c.frame, qPrintable(where));
        QVERIFY2(At(image, r.Right - 1, r.Bottom - 1) == c.frame, qPrintable(where));
        QVERIFY2(At(image, r.Left - 1, r.Top + 5) == c.ring, qPrintable(where));
        QVERIFY2(At(image, r.Left + 5, r.Top - 1) == c.ring, qPrintable(where));
        QVERIFY2(At(image, r.Right, r.Bottom) == c.ring, qPrintable(where)); // the corner
    }
    // A ring is one pixel wide: the gap's other pixel is the left neighbour's.
    QCOMPARE(At(image, Square(map, 1).Left - 2, Square(map, 1).Top + 5), kWhite);
    QCOMPARE(At(image, Square(map, 3).Left - 2, Square(map, 3).Top + 5), blue);
    QCOMPARE(At(image, Square(map, 1).Left + 5, Square(map, 1).Top + 5), kSilver); // the fill
    QCOMPARE(At(image, Square(map, 2).Left + 5, Square(map, 2).Top + 5), kWhite);
    QVERIFY(map.IsChangedPage(1) && !map.IsChangedPage(3) && !map.IsChangedPage(100));
    QVERIFY(map.IsSymbolPage(3) && !map.IsSymbolPage(1));

    map.SetChangedPages({});
    map.SetSymbolPages(std::nullopt);
    image = test::Render(map);
    for (int page = 0; page < 8; ++page) {
        const TRect r = Square(map, page);
        QCOMPARE(At(image, r.Left, r.Top + 5), kBlack);
        QCOMPARE(At(image, r.Left - 1, r.Top + 5), kWhite);
    }
}

// With an ELF file's symbols the hint adds the page's symbols under its three lines, the
// largest share first; without them it has its three lines only.
void PageMapTest::hintAddsThePageSymbols() {
    Pages pages(4, 128);
    TPageMap map;
    SetUp(map, pages, 25, 129, 100);
    const std::vector<TImageSymbol> symbols = {
        {.Name = "table", .Address = 100, .Size = 200, .Section = ".text"}, // pages 0 to 2
        {.Name = "main", .Address = 40, .Size = 50, .Section = ".text", .Function = true}, // page 0
        {.Name = "tiny", .Address = 10, .Size = 1, .Section = ".text", .Function = true},  // page 0
    };
    const TPageSymbols onPages(symbols, 128, 4);
    const QString threeLines = map.HintTextAt(Centre(map, 0).x(), Centre(map, 0).y());
    QCOMPARE(threeLines.count(QStringLiteral("\r\n")), 2);

    map.SetPageSymbols(&onPages);
    QCOMPARE(map.HintTextAt(Centre(map, 0).x(), Centre(map, 0).y()),
             threeLines + QStringLiteral("\r\n          main (50 Bytes)"
                                         "\r\n          table (28 Bytes)"
                                         "\r\n          tiny (1 Byte)"));
    QVERIFY(map.HintTextAt(Centre(map, 1).x(), Centre(map, 1).y())
                .endsWith(QStringLiteral("\r\n          table (128 Bytes)")));
    QVERIFY(map.HintTextAt(Centre(map, 3).x(), Centre(map, 3).y()).endsWith(QStringLiteral("%")));

    map.SetPageSymbols(nullptr);
    QCOMPARE(map.HintTextAt(Centre(map, 0).x(), Centre(map, 0).y()), threeLines);
}

PAGORA_QTEST_MAIN(PageMapTest)
#include "PageMapTest.moc"

// The symbol list: its columns, sorting by them, the filter by name, and what choosing a symbol
// does in the main window (the grid focuses its first byte, the page map outlines its pages).
#include "MainControls.h"
#include "UiTestSupport.h"
#include "pages/PageSquares.h"
#include "ui/document/TDocument.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/symbols/TSymbolListFrm.h"
#include "ui/window/MainLayout.h"
#include "ui/window/TMainFrm.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <vector>

using namespace pagora;

namespace {

QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

// The texts of a column of the list as it shows them, top to bottom.
QStringList Column(const TSymbolListFrm& list, int column) {
    QStringList texts;
    const QAbstractItemModel& model = *list.lvSymbols->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.index(row, column).data().toString();
    }
    return texts;
}

// Clicks the middle of a row's name cell.
void ClickRow(TSymbolListFrm& list, int row) {
    const QRect cell = list.lvSymbols->visualRect(list.lvSymbols->model()->index(row, 0));
    QTest::mouseClick(list.lvSymbols->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

void Choose(TMainFrm& window, const char* controller) {
    test::Controls(window).cbb_MC->setCurrentIndex(
        test::Controls(window).cbb_MC->findText(QString::fromLatin1(controller)));
}

// The pixel of the page map left of a page's square, in the gap where its outline lies.
QColor RingLeftOf(TMainFrm& window, std::size_t page) {
    const QImage map = test::Render(*test::Controls(window).pb1);
    const TRect r = PageSquare(page, test::Controls(window).pb1->CellsPerRow(),
                               test::Controls(window).pb1->BlockSize());
    return map.pixelColor(r.Left - 1, (r.Top + r.Bottom) / 2);
}

} // namespace

class SymbolListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sizes and addresses sort by value (9 before 10), names and sections as texts, either way
    // round; the filter keeps the names holding its text in either case, and the order.
    void sortsAndFilters() {
        const std::vector<TImageSymbol> symbols = {
            {"main", 0x10, 10, ".text", true, {}, {}},
            {"Buffer", 0x800, 9, ".data", false, {}, {}},
            {"timer_isr", 0x1FFFE, 200, ".text", true, {}, {}},
            {"buffer_len", 0x9, 2, ".text", false, {}, {}},
        };
        TSymbolListFrm list;
        list.SetSymbols(&symbols);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.windowTitle(), QStringLiteral("Symbole"));
        const QAbstractItemModel& model = *list.lvSymbols->model();
        QCOMPARE(model.columnCount(), 4);
        QStringList headers;
        for (int column = 0; column < 4; ++column) {
            headers << model.headerData(column, Qt::Horizontal).toString();
        }
        QCOMPARE(headers, (QStringList{"Name", "Adresse", "Größe", "Sektion"}));
        // The largest first, as they open.
        QCOMPARE(Column(list, 0), (QStringList{"timer_isr", "main", "Buffer", "buffer_len"}));
        QCOMPARE(Column(list, 1), (QStringList{"01FFFE", "000010", "000800", "000009"}));
        QCOMPARE(Column(list, 2), (QStringList{"200", "10", "9", "2"}));
        QCOMPARE(Column(list, 3), (QStringList{".text", ".text", ".data", ".text"}));

        struct Case {
            int column;
            Qt::SortOrder order;
            QStringList names;
        };
        for (const Case& c : {
                 Case{1, Qt::AscendingOrder, {"buffer_len", "main", "Buffer", "timer_isr"}},
                 Case{2, Qt::AscendingOrder, {"buffer_len", "Buffer", "main", "timer_isr"}},
                 Case{0, Qt::AscendingOrder, {"Buffer", "buffer_len", "main", "timer_isr"}},
                 Case{0, Qt::DescendingOrder, {"timer_isr", "main", "buffer_len", "Buffer"}},
             }) {
            list.lvSymbols->sortByColumn(c.column, c.order);
            QCOMPARE(Column(list, 0), c.names);
        }
        // A click on a header sorts by its column.
        QHeaderView& header = *list.lvSymbols->horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header.sectionViewportPosition(3) + 5, header.height() / 2));
        QCOMPARE(header.sortIndicatorSection(), 3);
        QCOMPARE(Column(list, 3).first(), header.sortIndicatorOrder() == Qt::AscendingOrder
                                              ? QStringLiteral(".data")
                                              : QStringLiteral(".text"));

        list.lvSymbols->sortByColumn(2, Qt::DescendingOrder);
        QTest::keyClicks(list.edtFilter, QStringLiteral("BUF"));
        QCOMPARE(Column(list, 0), (QStringList{"Buffer", "buffer_len"}));
        list.edtFilter->setText(QStringLiteral("nothing"));
        QCOMPARE(model.rowCount(), 0);
        list.edtFilter->clear();
        QCOMPARE(model.rowCount(), 4);

        // Symbols handed again keep the filter and the order.
        const std::vector<TImageSymbol> fewer = {symbols[1], symbols[3]};
        list.edtFilter->setText(QStringLiteral("_"));
        list.SetSymbols(&fewer);
        QCOMPARE(Column(list, 0), (QStringList{"buffer_len"}));
        list.SetSymbols(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    // A click on a row, and Enter on the current one, choose its symbol: its index among the
    // symbols handed over, whatever the order and the filter.
    void choosingSaysWhichSymbol() {
        const std::vector<TImageSymbol> symbols = {
            {"alpha", 0x100, 4, ".text", true, {}, {}},
            {"beta", 0x200, 40, ".text", true, {}, {}},
            {"gamma", 0x300, 20, ".text", true, {}, {}},
        };
        TSymbolListFrm list;
        list.SetSymbols(&symbols);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy chosen(&list, &TSymbolListFrm::SymbolChosen);
        ClickRow(list, 0); // beta, the largest
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(chosen.last().at(0).value<std::size_t>(), std::size_t{1});
        QCOMPARE(list.lvSymbols->selectionModel()->selectedRows().size(), 1);

        list.edtFilter->setText(QStringLiteral("a")); // all three hold an "a"
        list.lvSymbols->sortByColumn(0, Qt::AscendingOrder);
        list.edtFilter->setText(QStringLiteral("mm")); // gamma alone
        QCOMPARE(list.SymbolAt(0), 2);
        QCOMPARE(list.SymbolAt(1), -1);
        chosen.clear();
        list.lvSymbols->setFocus();
        list.lvSymbols->setCurrentIndex(list.lvSymbols->model()->index(0, 0));
        QTest::keyClick(list.lvSymbols, Qt::Key_Return);
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(chosen.last().at(0).value<std::size_t>(), std::size_t{2});
    }

    // The list opens beside the main window where the screen has room, so it hides nothing
    // of the grid: right of it, else left of it, else over its right end; always on the
    // screen.
    void opensBesideTheWindow() {
        const QSize list(380, 420);
        const QRect screen(0, 0, 1920, 1080);
        struct Case {
            QRect frame;
            QPoint place;
        };
        for (const Case& c : {
                 Case{{100, 100, 850, 665}, {958, 160}},    // room on the right
                 Case{{1000, 100, 850, 665}, {612, 160}},   // on the left only
                 Case{{300, 100, 1300, 665}, {1196, 160}},  // on neither: over the right end
                 Case{{-300, 100, 2400, 665}, {1540, 160}}, // that end off the screen
                 Case{{100, 900, 850, 665}, {958, 660}},    // low on the screen
             }) {
            QCOMPARE(layout::ToolWindowPlace(c.frame, list, screen), c.place);
        }
    }

    // The entry "Symbole..." shows in the file menu while an ELF file is open. Choosing a
    // symbol in its list focuses the symbol's first byte in the grid and outlines its pages in
    // blue, with the first of them in view; the next change of the document takes the outline.
    void choosingASymbolShowsItInTheWindow() {
        TMainFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Choose(window, "ATmega328p");
        window.FileOpen1Accept(Example("tables-atmega328p.hex"));
        QVERIFY(!test::Controls(window).acSymbols->isVisible());

        window.FileOpen1Accept(Example("tables-atmega328p.elf"));
        QVERIFY(test::Controls(window).acSymbols->isVisible());
        QVERIFY(test::Controls(window).acSymbols->isEnabled());
        QCOMPARE(test::Controls(window).acSymbols->text(), QStringLiteral("&Symbole..."));
        QVERIFY(test::Controls(window)
                    .ActionMainMenuBar1->actions()
                    .first()
                    ->menu()
                    ->actions()
                    .contains(test::Controls(window).acSymbols));
        test::Controls(window).acSymbols->trigger();
        TSymbolListFrm* list = test::Controls(window).FSymbolList;
        QVERIFY(list != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QCOMPARE(list->lvSymbols->model()->rowCount(),
                 static_cast<int>(window.Document().Symbols().size()));

        // main, 30 bytes at 0x2080, on page 65; the map is scrolled away from it first.
        list->edtFilter->setText(QStringLiteral("main"));
        QCOMPARE(list->lvSymbols->model()->rowCount(), 1);
        window.resize(400, 665); // a narrow map: page 65 lies rows below the visible ones
        test::Controls(window).ScrollBox1->verticalScrollBar()->setValue(0);
        const TRect square = PageSquare(65, test::Controls(window).pb1->CellsPerRow(),
                                        test::Controls(window).pb1->BlockSize());
        QVERIFY(square.Top > test::Controls(window).ScrollBox1->viewport()->height());
        ClickRow(*list, 0);
        THexGridView& grid = *test::Controls(window).VirtualStringTree1;
        QCOMPARE(grid.SelectedRow(), 0x2080 / 16);
        QCOMPARE(grid.currentIndex().row(), 0x2080 / 16);
        QCOMPARE(grid.FocusHexColumn(), 1);
        QVERIFY(test::Controls(window).pb1->IsSymbolPage(65));
        QVERIFY(!test::Controls(window).pb1->IsSymbolPage(64) &&
                !test::Controls(window).pb1->IsSymbolPage(66));
        QCOMPARE(RingLeftOf(window, 65), QColor(0, 0, 255));
        QCOMPARE(RingLeftOf(window, 66), QColor(255, 255, 255));
        const QRect shown(
            QPoint(0, test::Controls(window).ScrollBox1->verticalScrollBar()->value()),
            test::Controls(window).ScrollBox1->viewport()->size());
        QVERIFY(shown.contains(QPoint(square.Left, square.Top)));
        QVERIFY(shown.contains(QPoint(square.Right, square.Bottom)));

        // big_table spans pages 0 to 64, and starts at 0x68: byte 9 of row 6.
        list->edtFilter->setText(QStringLiteral("big"));
        ClickRow(*list, 0);
        QCOMPARE(grid.SelectedRow(), 6);
        QCOMPARE(grid.FocusHexColumn(), 9);
        QVERIFY(test::Controls(window).pb1->IsSymbolPage(0) &&
                test::Controls(window).pb1->IsSymbolPage(64));
        QVERIFY(!test::Controls(window).pb1->IsSymbolPage(65));

        // Another controller: the outline goes, the list stays.
        Choose(window, "ATmega32");
        QVERIFY(!test::Controls(window).pb1->IsSymbolPage(0));
        QCOMPARE(RingLeftOf(window, 1), QColor(255, 255, 255));
        QVERIFY(list->isVisible());
        // A HEX file: the entry and the list go.
        window.FileOpen1Accept(Example("tables-atmega328p.hex"));
        QVERIFY(!test::Controls(window).acSymbols->isVisible());
        QVERIFY(!list->isVisible());
        QCOMPARE(list->lvSymbols->model()->rowCount(), 0);
    }
};

PAGORA_QTEST_MAIN(SymbolListTest)
#include "SymbolListTest.moc"

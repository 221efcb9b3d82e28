// Work without the mouse: a run of bytes selected in the grid with Shift and copied as text or
// as a C array, "Suchen" for bytes and text, F8 over the rows a reload changed, the page map
// walked and entered by keyboard and read by a screen reader, and the symbol list's keys, its
// C++ names and its objects in RAM.
#include "MainControls.h"
#include "UiTestSupport.h"
#include "pages/PageSquares.h"
#include "tests/reliability/BoxAnswerer.h"
#include "ui/dialogs/TGotoAdressFrm.h"
#include "ui/dialogs/TSearchFrm.h"
#include "ui/document/TDocument.h"
#include "ui/grid/THexGridDelegate.h"
#include "ui/grid/THexGridModel.h"
#include "ui/window/TMainFrm.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora;
using reliability::BoxAnswerer;

namespace {

QString Example(const char* name) {
    return QString::fromUtf8(PAGORA_EXAMPLES) + QLatin1Char('/') + QLatin1String(name);
}

// A HEX file of three full rows: a vector table's first entries, bytes that repeat, and text.
//   000000  0C 94 5C 00 0C 94 6E 00 0C 94 6E 00 DE AD BE EF
//   000010  00 01 02 03 04 05 06 07 DE AD BE EF 0C 0D 0E 0F
//   000020  "Hallo, Welt!" 00 DE AD BE
const QByteArray kThreeRows = ":100000000C945C000C946E000C946E00DEADBEEFA0\r\n"
                              ":100010000001020304050607DEADBEEF0C0D0E0F56\r\n"
                              ":1000200048616C6C6F2C2057656C742100DEADBE8E\r\n"
                              ":00000001FF\r\n";

void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(text);
}

// The main window shown and active, with the ATmega328p chosen.
void Show(TMainFrm& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QComboBox& chooser = *test::Controls(window).cbb_MC;
    chooser.setCurrentIndex(chooser.findText(QStringLiteral("ATmega328p")));
}

// Presses a key in the main window, on the control that has the keyboard focus there; the
// window is made the active one first, as after a dialog closed.
void Press(TMainFrm& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!window.isActiveWindow()) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QWidget* focus = window.focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

std::optional<TByteRange> Selection(const TMainFrm& window) {
    return test::Controls(window).VirtualStringTree1->ByteSelection();
}

QString Clipboard() {
    return QGuiApplication::clipboard()->text();
}

QString Accessible(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(text) : QStringLiteral("(not accessible)");
}

// How many dark pixels the map shows just above and below a page's square, where the dashed
// frame of the keyboard's page lies.
int DarkAround(TPageMap& map, std::size_t page) {
    const QImage image = test::Render(map);
    const TRect r = PageSquare(page, map.CellsPerRow(), map.BlockSize());
    int dark = 0;
    for (int x = r.Left + 2; x <= r.Right - 2; ++x) {
        for (const int y : {r.Top - 2, r.Top - 1, r.Bottom + 1, r.Bottom + 2}) {
            if (image.rect().contains(x, y) && image.pixelColor(x, y).lightness() < 60) {
                ++dark;
            }
        }
    }
    return dark;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        test::PrivateSettingsFolder::Current().Clear();
        QLocale::setDefault(QLocale(QLocale::German));
    }

    // Go to 000000, Shift+Right three times and Ctrl+C: the first four bytes as text. Shift with
    // the other keys extends the run across row ends, either way, in address order; a plain
    // move ends it, and Ctrl+C then copies the focused byte alone. Both the hex and the
    // character cells of the run show the selection's colour.
    void selectAndCopy() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rows.hex"));
        Write(path, kThreeRows);
        BoxAnswerer boxes;
        TMainFrm window;
        Show(window);
        QVERIFY(window.FileOpen1Accept(path));
        THexGridView& grid = *test::Controls(window).VirtualStringTree1;
        grid.setFocus();
        test::AnswerNextModal([](QWidget* modal) {
            auto* form = qobject_cast<TGotoAdressFrm*>(modal);
            QVERIFY(form != nullptr);
            form->edtAdress->setText(QStringLiteral("000000"));
            form->btnOK->click();
        });
        test::Controls(window).acGotoAdress->trigger();
        QCOMPARE(grid.FocusedAddress(), std::optional<std::uint32_t>(0));

        for (int i = 0; i < 3; ++i) {
            Press(window, Qt::Key_Right, Qt::ShiftModifier);
        }
        QCOMPARE(Selection(window), (TByteRange{0, 3}));
        Press(window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("0C 94 5C 00"));

        // Down a row: the run reaches over the row's end to 000013.
        Press(window, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Selection(window), (TByteRange{0, 0x13}));
        Press(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Clipboard(),
                 QStringLiteral("0x0C, 0x94, 0x5C, 0x00, 0x0C, 0x94, 0x6E, 0x00, 0x0C, 0x94, "
                                "0x6E, 0x00, 0xDE, 0xAD, 0xBE, 0xEF,\n0x00, 0x01, 0x02, 0x03"));
        // The cells show it: a byte of the second row, hex and character, and not the byte
        // after the run.
        const QImage shown = test::Render(*grid.viewport());
        const auto colourOf = [&](int row, int column) {
            const QRect cell = grid.visualRect(grid.model()->index(row, column));
            return shown.pixelColor(cell.left() + 2, cell.top() + 2);
        };
        const QColor selected = THexGridDelegate::ByteSelectionColour();
        QCOMPARE(colourOf(1, 2), selected);  // 000011, hex
        QCOMPARE(colourOf(1, 19), selected); // 000011, character
        QVERIFY(colourOf(1, 5) != selected); // 000014

        // A plain move ends the run; Ctrl+C copies the focused byte.
        Press(window, Qt::Key_Right);
        QVERIFY(!Selection(window));
        QCOMPARE(grid.FocusedAddress(), std::optional<std::uint32_t>(0x14));
        Press(window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("04"));

        // Back over the row's start: from 000010 to 00000E, in address order.
        Press(window, Qt::Key_Home);
        QCOMPARE(grid.FocusedAddress(), std::optional<std::uint32_t>(0x10));
        Press(window, Qt::Key_Left, Qt::ShiftModifier);
        Press(window, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(Selection(window), (TByteRange{0x0E, 0x10}));
        Press(window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("BE EF 00"));
        // Shift+End goes to the row's last byte, the run still from where it began (000010);
        // Shift with a click on a character cell of the last row.
        Press(window, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(Selection(window), (TByteRange{0x0F, 0x10}));
        const QRect third = grid.visualRect(grid.model()->index(2, 18 + 4));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, third.center());
        QCOMPARE(Selection(window), (TByteRange{0x10, 0x24}));
        // Shift+Right over the row's end, in the hex cells.
        Press(window, Qt::Key_Home, Qt::ControlModifier);
        Press(window, Qt::Key_End);
        QCOMPARE(grid.currentIndex().column(), 33);
        grid.FocusColumn(16);
        Press(window, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(Selection(window), (TByteRange{0x0F, 0x10}));
        QCOMPARE(grid.currentIndex().column(), 1);
        QCOMPARE(boxes.Seen().size(), 0);
    }

    // "Suchen": hexadecimal bytes with or without blanks, and text; Return finds the next from
    // the focused byte, wrapping round at the image's end, and selects it, so that Ctrl+C
    // copies it; F3 and Shift+F3 in the window find the next and the one before. What is not
    // there, or is no pattern, is said in the dialog's line, in no box.
    void searchBytesAndText() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rows.hex"));
        Write(path, kThreeRows);
        BoxAnswerer boxes;
        TMainFrm window;
        Show(window);
        QVERIFY(window.FileOpen1Accept(path));
        THexGridView& grid = *test::Controls(window).VirtualStringTree1;
        grid.setFocus();
        Press(window, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        auto* search = window.findChild<TSearchFrm*>();
        QVERIFY(search != nullptr);
        QVERIFY(search->isVisible());
        QCOMPARE(search->windowTitle(), QStringLiteral("Suchen"));
        QVERIFY(search->rbHex->isChecked());

        // DE AD BE EF at 00000C, 000018 and 00002D (cut there by the image's end: not found).
        QTest::keyClicks(search->edtSearch, QStringLiteral("deadbeef"));
        QTest::keyClick(search->edtSearch, Qt::Key_Return);
        QCOMPARE(Selection(window), (TByteRange{0x0C, 0x0F}));
        QCOMPARE(search->lblResult->text(), QStringLiteral("Gefunden bei 00000C"));
        QTest::keyClick(search->edtSearch, Qt::Key_Return);
        QCOMPARE(Selection(window), (TByteRange{0x18, 0x1B}));
        QTest::keyClick(search->edtSearch, Qt::Key_Return); // wraps round
        QCOMPARE(Selection(window), (TByteRange{0x0C, 0x0F}));
        search->btnPrevious->click(); // wraps round backward
        QCOMPARE(Selection(window), (TByteRange{0x18, 0x1B}));
        // In the window: F3 and Shift+F3; and Ctrl+C copies what was found.
        grid.setFocus();
        Press(window, Qt::Key_F3);
        QCOMPARE(Selection(window), (TByteRange{0x0C, 0x0F}));
        Press(window, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(Selection(window), (TByteRange{0x18, 0x1B}));
        Press(window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("DE AD BE EF"));

        // Blanks as the user likes; "6E 00" from 000000 is at 000006.
        Press(window, Qt::Key_Home, Qt::ControlModifier);
        search->edtSearch->setText(QStringLiteral(" 6E  00"));
        search->btnNext->click();
        QCOMPARE(Selection(window), (TByteRange{6, 7}));

        // Text, as the character cells show it.
        search->rbText->click();
        search->edtSearch->setText(QStringLiteral("Welt!"));
        search->btnNext->click();
        QCOMPARE(Selection(window), (TByteRange{0x27, 0x2B}));
        QCOMPARE(search->lblResult->text(), QStringLiteral("Gefunden bei 000027"));

        // Nothing found, and no pattern: a line, the selection as it was.
        search->edtSearch->setText(QStringLiteral("Welten"));
        search->btnNext->click();
        QCOMPARE(search->lblResult->text(), QStringLiteral("Nicht gefunden"));
        QCOMPARE(Selection(window), (TByteRange{0x27, 0x2B}));
        search->rbHex->click();
        search->edtSearch->setText(QStringLiteral("DE A"));
        search->btnNext->click();
        QVERIFY(search->lblResult->text().startsWith(QStringLiteral("Keine Hex-Bytes")));
        QCOMPARE(boxes.Seen().size(), 0);

        // Escape closes the dialog.
        QTest::keyClick(search->edtSearch, Qt::Key_Escape);
        QVERIFY(!search->isVisible());
    }

    // After F5 reads the changed file again, F8 goes to the next changed row below the focused
    // one and wraps round to the first, Shift+F8 goes back.
    void changedRowsInOrder() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rows.hex"));
        Write(path, kThreeRows);
        BoxAnswerer boxes;
        TMainFrm window;
        Show(window);
        QVERIFY(window.FileOpen1Accept(path));
        THexGridView& grid = *test::Controls(window).VirtualStringTree1;
        grid.setFocus();
        // Rows 000000 and 000020 changed (one byte each), row 000010 as it was.
        QByteArray changed = kThreeRows;
        changed.replace(":100000000C945C000C946E000C946E00DEADBEEFA0",
                        ":100000000C945D000C946E000C946E00DEADBEEF9F");
        changed.replace(":1000200048616C6C6F2C2057656C742100DEADBE8E",
                        ":1000200048616C6C6F2C2057656C742101DEADBE8D");
        Write(path, changed);
        Press(window, Qt::Key_F5);
        QVERIFY(test::Controls(window).lblChanged->isVisible());

        grid.FocusRow(1);
        Press(window, Qt::Key_F8);
        QCOMPARE(grid.SelectedRow(), 2);
        Press(window, Qt::Key_F8); // past the last: the first
        QCOMPARE(grid.SelectedRow(), 0);
        Press(window, Qt::Key_F8, Qt::ShiftModifier); // before the first: the last
        QCOMPARE(grid.SelectedRow(), 2);
        Press(window, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(grid.SelectedRow(), 0);
        QCOMPARE(boxes.Seen().size(), 0);
    }

    // Tab reaches the page map. The arrow keys, Home and End move the keyboard's page, drawn
    // in a dashed frame; its hint text is what a screen reader reads (the map's accessible
    // description) and stands in the status panel while the map has the focus; Return jumps
    // to it as a double click does.
    void pageMapByKeyboard() {
        BoxAnswerer boxes;
        TMainFrm window;
        Show(window);
        QVERIFY(window.FileOpen1Accept(Example("fuses-atmega328p.hex")));
        TPageMap& map = *test::Controls(window).pb1;
        QLabel& note = *test::Controls(window).lblPage;
        const int plain0 = DarkAround(map, 0);
        const int plain1 = DarkAround(map, 1);
        test::Controls(window).VirtualStringTree1->setFocus();
        for (int i = 0; i < 4 && !map.hasFocus(); ++i) {
            Press(window, Qt::Key_Tab);
        }
        QVERIFY(map.hasFocus());
        QCOMPARE(map.FocusPage(), std::size_t{0});
        QCOMPARE(Accessible(&map, QAccessible::Name), QStringLiteral("Page-Karte"));
        const QString first = QStringLiteral("Page 0; Adresse: 0x000000 (0d); Benutzt: 100,0%");
        QCOMPARE(Accessible(&map, QAccessible::Description), first);
        QCOMPARE(note.text(), first);
        QVERIFY(note.isVisible());
        QVERIFY(DarkAround(map, 0) > plain0);

        Press(window, Qt::Key_Right);
        QCOMPARE(map.FocusPage(), std::size_t{1});
        const QString second = QStringLiteral("Page 1; Adresse: 0x000080 (128d); Benutzt: 23,4%");
        QCOMPARE(Accessible(&map, QAccessible::Description), second);
        QCOMPARE(note.text(), second);
        QVERIFY(DarkAround(map, 1) > plain1);
        QCOMPARE(DarkAround(map, 0), plain0);
        Press(window, Qt::Key_Down);
        QCOMPARE(map.FocusPage(), static_cast<std::size_t>(1 + map.CellsPerRow() + 1));
        Press(window, Qt::Key_Up);
        Press(window, Qt::Key_Left); // at the first page, Left and Home stay there
        Press(window, Qt::Key_Left);
        QCOMPARE(map.FocusPage(), std::size_t{0});
        // End: the last page, in the boot section the fuses set, scrolled into view in a
        // narrow window.
        window.resize(400, 665);
        Press(window, Qt::Key_End);
        QCOMPARE(map.FocusPage(), std::size_t{255});
        QCOMPARE(
            Accessible(&map, QAccessible::Description),
            QStringLiteral("Page 255; Adresse: 0x007F80 (32640d); Benutzt: 0,0%; Bootbereich"));
        const TRect last = PageSquare(255, map.CellsPerRow(), map.BlockSize());
        QScrollArea& box = *test::Controls(window).ScrollBox1;
        QVERIFY(QRect(QPoint(0, box.verticalScrollBar()->value()), box.viewport()->size())
                    .contains(QPoint(last.Left, last.Bottom)));

        // Return on page 1: the grid's row 000080 selected, as a double click does.
        Press(window, Qt::Key_Home);
        Press(window, Qt::Key_Right);
        Press(window, Qt::Key_Return);
        QCOMPARE(test::Controls(window).VirtualStringTree1->SelectedRow(), 0x80 / 16);
        // The focus leaves the map: the note goes.
        test::Controls(window).VirtualStringTree1->setFocus();
        QVERIFY(!map.hasFocus());
        QVERIFY(note.isHidden());
        QCOMPARE(DarkAround(map, 1), plain1);
        QCOMPARE(boxes.Seen().size(), 0);
    }

    // The window's controls are named for a screen reader; the bars read their percentage.
    void controlsHaveAccessibleNames() {
        TMainFrm window;
        Show(window);
        QVERIFY(window.FileOpen1Accept(Example("fuses-atmega328p.hex")));
        const test::MainControls controls(window);
        // The chooser by its name, and by the label before it (which is how Linux's screen
        // readers name a combo box, whose name there is its text).
        QCOMPARE(controls.cbb_MC->accessibleName(), QStringLiteral("Controller"));
        QAccessibleInterface* chooser = QAccessible::queryAccessibleInterface(controls.cbb_MC);
        QVERIFY(chooser != nullptr);
        const auto labels = chooser->relations(QAccessible::Label);
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const auto& relation) {
            return relation.first->object() == controls.txt1;
        }));
        QCOMPARE(Accessible(controls.VirtualStringTree1, QAccessible::Name),
                 QStringLiteral("Speicherabbild"));
        QCOMPARE(Accessible(controls.PaintBox1, QAccessible::Name),
                 QStringLiteral("Pages Benutzt"));
        QCOMPARE(Accessible(controls.PaintBox1, QAccessible::Description), controls.Label3->text());
        QCOMPARE(Accessible(controls.pbPageStatus, QAccessible::Name),
                 QStringLiteral("Flash-Speicher Benutzt"));
        QCOMPARE(Accessible(controls.pbPageStatus, QAccessible::Description),
                 controls.Label4->text());
        QVERIFY(controls.Label4->text().endsWith(QLatin1Char('%')));
    }

    // A C++ program's symbols: demangled names, the raw name as the tool tip, the objects in
    // RAM with their section and RAM place. Down in the filter moves into the list, Return
    // chooses: the symbol's whole range is selected in the grid, and the status panel names
    // the symbol the focused byte belongs to. Escape closes the list.
    void symbolListByKeyboard() {
        BoxAnswerer boxes;
        TMainFrm window;
        Show(window);
        QVERIFY(window.FileOpen1Accept(Example("motor-atmega328p.elf")));
        test::Controls(window).acSymbols->trigger();
        TSymbolListFrm* list = window.findChild<TSymbolListFrm*>();
        QVERIFY(list != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        const QAbstractItemModel& rows = *list->lvSymbols->model();

        QTest::keyClicks(list->edtFilter, QStringLiteral("Stepper::step"));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.index(0, 0).data().toString(), QStringLiteral("motor::Stepper::step()"));
        QCOMPARE(rows.index(0, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("_ZN5motor7Stepper4stepEv"));
        QTest::keyClick(list->edtFilter, Qt::Key_Down);
        QVERIFY(list->lvSymbols->hasFocus());
        QCOMPARE(list->lvSymbols->currentIndex().row(), 0);
        QTest::keyClick(list->lvSymbols, Qt::Key_Return);

        const TImageSymbol* step = nullptr;
        for (const TImageSymbol& symbol : window.Document().Symbols()) {
            if (symbol.Name == "motor::Stepper::step()") {
                step = &symbol;
            }
        }
        QVERIFY(step != nullptr && step->Size > 1);
        QCOMPARE(Selection(window), (TByteRange{step->Address, step->Address + step->Size - 1}));
        QLabel& note = *test::Controls(window).lblSymbol;
        QCOMPARE(note.text(), QStringLiteral("Symbol: motor::Stepper::step()"));
        test::Controls(window).VirtualStringTree1->setFocus();
        Press(window, Qt::Key_Right);
        QCOMPARE(note.text(), QStringLiteral("Symbol: motor::Stepper::step() + 0x1"));

        // The objects in RAM: .bss without a page in the image, .data with both.
        list->edtFilter->setText(QStringLiteral("history"));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.index(0, 1).data().toString(), QStringLiteral("RAM 0104"));
        QCOMPARE(rows.index(0, 2).data().toString(), QStringLiteral("32"));
        QCOMPARE(rows.index(0, 3).data().toString(), QStringLiteral(".bss"));
        list->edtFilter->setText(QStringLiteral("Stepper::kPattern"));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.index(0, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("im RAM bei 0100"));
        QCOMPARE(rows.index(0, 3).data().toString(), QStringLiteral(".data"));
        list->edtFilter->setText(QStringLiteral("lastReset"));
        QCOMPARE(rows.index(0, 3).data().toString(), QStringLiteral(".noinit"));
        // Choosing it leaves the grid where it is: the object has no byte there.
        const std::optional<std::uint32_t> before =
            test::Controls(window).VirtualStringTree1->FocusedAddress();
        list->lvSymbols->setFocus();
        list->lvSymbols->setCurrentIndex(rows.index(0, 0));
        QTest::keyClick(list->lvSymbols, Qt::Key_Return);
        QCOMPARE(test::Controls(window).VirtualStringTree1->FocusedAddress(), before);

        QTest::keyClick(list->lvSymbols, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        // A HEX file names no symbols.
        QVERIFY(window.FileOpen1Accept(Example("motor-atmega328p.hex")));
        test::Controls(window).VirtualStringTree1->setFocus();
        Press(window, Qt::Key_Right);
        QVERIFY(note.isHidden());
        QCOMPARE(boxes.Seen().size(), 0);
    }
};

PAGORA_QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"

/*
 * Drives a Grid with program calls, synthetic keys, mouse events and the clipboard, then checks
 * cell texts, the cursor, signals and painted pixels. Grid coordinates count the header row as row
 * 0 and the title column as column 0, so grid cell (r, c) is cell (r - 1, c - 1) of the inner
 * QTableWidget. Most tests get a filled, active window from shown(), and the typing helpers find
 * an open cell editor through QApplication::focusWidget(), so they need that window to have the
 * focus. The clipboard outlives a test, so a test that pastes first puts its own contents there.
 */
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

using hc::ui::CellKind;
using hc::ui::Grid;

namespace {

// Row n gets unit n % 3, so row 1 has 米, row 2 has 个 and row 3 has 套. dropDownCells relies on
// three entries with 米 at index 1.
const QStringList kUnits = {QStringLiteral("套"), QStringLiteral("米"), QStringLiteral("个")};
// The order matters to a check column: the first text stands for checked, the second for
// unchecked. Swapping them would invert how such a cell is written and read.
const QStringList kInUse = {QStringLiteral("在用"), QStringLiteral("不在用")};

// A catalogue-like grid: 序号 titles, text, drop-down, number, check, decimal columns.
void setUpMaterials(Grid& g, int rows)
{
    // Nine texts give nine columns, the title column included. The tests address columns by these
    // positions, so a title added in the middle would shift the later column numbers everywhere.
    g.setHeaderTexts({QStringLiteral("序号"), QStringLiteral("品名"), QStringLiteral("规格"),
                      QStringLiteral("单位"), QStringLiteral("换算数量"),
                      QStringLiteral("是否在用"), QStringLiteral("计费单位"),
                      QStringLiteral("默认租金"), QStringLiteral("备注")});
    g.setColumnKind(5, CellKind::Check);
    // This drop-down gets no items here; dropDownCells gives column 6 its list when it needs one.
    g.setColumnKind(6, CellKind::DropDown);
    g.setColumnKind(3, CellKind::DropDown);
    g.setColumnKind(4, CellKind::Number);
    g.setColumnKind(7, CellKind::Decimal);
    g.setColumnDecimals(4, 3);
    g.setColumnDecimals(7, 3);
    g.setColumnItems(5, kInUse);
    g.setColumnItems(3, kUnits);
    // The values can be worked out from the row number. Row 2, for example, holds 钢管2, 2米, 个, 3,
    // unchecked, 米/元, 0.002 and 备注2. The column kinds are set before any row exists, so appended
    // rows have to take them up.
    for (int n = 1; n <= rows; ++n) {
        const QString s = QString::number(n);
        g.appendRow(s);
        g.setCellText(n, 1, QStringLiteral("钢管") + s);
        g.setCellText(n, 2, s + QStringLiteral("米"));
        g.setCellText(n, 3, kUnits[n % 3]);
        g.setCellNumber(n, 4, n * 1.5);
        g.setChecked(n, 5, n % 2 == 1);
        g.setCellText(n, 6, QStringLiteral("米/元"));
        g.setCellText(n, 7, QStringLiteral("0.00") + s);
        g.setCellText(n, 8, QStringLiteral("备注") + s);
    }
    g.applyRangeFormatting();
}

// Lets a test list expected titles as plain literals; they are decoded as UTF-8, which the Chinese
// header texts need.
QStringList strings(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list) out << QString::fromUtf8(s);
    return out;
}

// Leaves the title column out, so a row compares equal to its earlier contents even after it has
// moved and got another title.
QStringList rowCells(const Grid& g, int row)
{
    QStringList cells;
    for (int c = 1; c < g.columnCount(); ++c) cells << g.cellText(row, c);
    return cells;
}

// Skips the header row. An untitled row gives an empty entry, so the list has rowCount() - 1
// entries.
QStringList titles(const Grid& g)
{
    QStringList t;
    for (int r = 1; r < g.rowCount(); ++r) t << g.cellText(r, 0);
    return t;
}

// The point is in viewport coordinates, so mouse events that use it must go to view()->viewport()
// and not to the view itself.
QPoint cellCenter(const Grid& g, int row, int column)
{
    QTableWidget* v = g.view();
    return v->visualRect(v->model()->index(row - 1, column - 1)).center();
}

// The title column's cell of a row as the grid paints it.
QImage titleImage(Grid& g, int row)
{
    // Grid row r is section r - 1 of the vertical header. The section's viewport position takes
    // scrolling into account, so this also works far down a grid as long as the row is on screen.
    QHeaderView* h = g.view()->verticalHeader();
    return h
        ->grab(QRect(0, h->sectionViewportPosition(row - 1), h->width(), h->sectionSize(row - 1)))
        .toImage();
}

// Return in a cell editor commits its value once the event loop runs.
void commit(QWidget* editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Key presses for each character, Chinese ones included.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        // keyClick() with a char covers ASCII only. Other characters go as a press and a release
        // without a known key code, and the receiver takes the character from the event's text.
        if (ch.unicode() < 128) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

// Types as the user does: the first key opens the cell's editor, the rest go to the editor,
// Return commits.
void typeInto(Grid& g, int row, int column, const QString& text)
{
    // The cell must be editable and the text not empty, as otherwise no editor opens and the check
    // below fails.
    g.setCursorCell(row, column);
    // The opening key replaces what the cell held instead of adding to it, so typing over 备注2
    // leaves nothing of the old note.
    typeText(g.view(), text.left(1));
    QWidget* editor = QApplication::focusWidget();
    // QVERIFY returns from this helper only. The calling test is marked as failed but carries on
    // with its next statement.
    QVERIFY(editor && editor != g.view());
    typeText(editor, text.mid(1));
    commit(editor);
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and its namesake then runs once per table row. The grid is a member and not a local so that
// cleanup() can destroy it even when a failed check has left the test early.
class TestGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<Grid> grid;

    // Creates a grid with the given number of data rows and waits until its window is active,
    // because typed keys need the focus. Each call destroys the grid of the call before, so
    // references to that one dangle.
    Grid& shown(int rows = 0)
    {
        grid = std::make_unique<Grid>();
        setUpMaterials(*grid, rows);
        grid->resize(760, 400);
        grid->show();
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // reference; the lambda gives it a void function to leave. After a failure the grid is
        // still returned.
        [&] { QVERIFY(QTest::qWaitForWindowActive(grid.get())); }();
        return *grid;
    }

private slots:
    // Qt Test calls this after each test function and after each row of a data-driven one, so no
    // window or open editor reaches the next run.
    void cleanup() { grid.reset(); }

    void headerRowAndTitleColumn()
    {
        Grid& g = shown(2);
        QCOMPARE(g.columnCount(), 9);
        QCOMPARE(g.cellText(0, 0), QStringLiteral("序号"));
        QCOMPARE(g.cellText(0, 8), QStringLiteral("备注"));
        // The view's horizontal header has no section for the title column, so its item 0 is grid
        // column 1.
        QCOMPARE(g.view()->horizontalHeaderItem(0)->text(), QStringLiteral("品名"));
        QCOMPARE(g.cellText(2, 0), QStringLiteral("2"));
        // A row without a title shows none, not a row number of its own.
        g.appendRow();
        // A table header without a text of its own would print the section number, here 3. Giving
        // the row exactly that title must therefore change the picture, and clearing it must bring
        // the first picture back.
        const QImage untitled = titleImage(g, 3);
        g.setCellText(3, 0, QStringLiteral("3"));
        QVERIFY(titleImage(g, 3) != untitled);
        g.setCellText(3, 0, QString());
        QCOMPARE(titleImage(g, 3), untitled);
        QCOMPARE(g.cellText(3, 0), QString());
        g.setCellText(0, 2, QStringLiteral("客户名称"));
        QCOMPARE(g.cellText(0, 2), QStringLiteral("客户名称"));

        g.setColumnWidth(0, 50);
        g.setColumnWidth(1, 150);
        g.setDefaultColumnWidth(80);
        // Column 1 was given a width and keeps 150, while column 2 has none of its own and takes
        // the default of 80. The width of column 0 is the width of the vertical header.
        g.applyRangeFormatting();
        QCOMPARE(g.columnWidth(0), 50);
        QCOMPARE(g.view()->verticalHeader()->width(), 50);
        QCOMPARE(g.columnWidth(1), 150);
        QCOMPARE(g.columnWidth(2), 80);
        g.setRowHeight(24);
        QCOMPARE(g.view()->rowHeight(0), 24);
    }

    // places goes to setColumnDecimals(), where -1 sets no limit. typed is sent key by key, stored
    // is the cell's text after Return, and number is what cellNumber() reads from that text, 0
    // when it is no number.
    void typedValuesByCellKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("number");

        const int number = int(CellKind::Number);
        const int decimal = int(CellKind::Decimal);
        QTest::newRow("text") << int(CellKind::Text) << -1 << "钢管 A"
                              << "钢管 A" << 0.0;
        QTest::newRow("number, 3 places") << number << 3 << "1.234"
                                          << "1.234" << 1.234;
        // The surplus digit is refused as a key and not rounded away: 2.3456 leaves 2.345, where
        // rounding would give 2.346.
        QTest::newRow("number, 3 places, a fourth refused") << number << 3 << "2.3456"
                                                            << "2.345" << 2.345;
        // A Number cell rewrites its text on commit, 02.50 to 2.5. The Decimal rows further down
        // keep their trailing zeros.
        QTest::newRow("number in shortest form") << number << 3 << "02.50"
                                                 << "2.5" << 2.5;
        QTest::newRow("number, negative") << number << -1 << "-2"
                                          << "-2" << -2.0;
        QTest::newRow("number, letters refused") << number << -1 << "1a2"
                                                 << "12" << 12.0;
        QTest::newRow("number, no places set") << number << -1 << "12.5"
                                               << "12.5" << 12.5;
        QTest::newRow("decimal, 4 places, kept as typed") << decimal << 4 << "0.0100"
                                                          << "0.0100" << 0.01;
        QTest::newRow("decimal, 4 places, a fifth refused") << decimal << 4 << "1.23456"
                                                            << "1.2345" << 1.2345;
        QTest::newRow("decimal, 2 places") << decimal << 2 << "15.5"
                                           << "15.5" << 15.5;
        // Refused keys are dropped one at a time and typing goes on, so the second point
        // disappears and the 3 after it still counts.
        QTest::newRow("decimal, no second point") << decimal << 3 << "1.2.3"
                                                  << "1.23" << 1.23;
        // A lone sign can be the start of a number, so it is judged on commit. The cell held 备注2
        // before, so the result shows that it is emptied and not put back to its old text.
        QTest::newRow("decimal, a lone sign is no number") << decimal << 3 << "-"
                                                           << "" << 0.0;
        // With no places allowed the point itself is refused, and the digits around it join to
        // 125.
        QTest::newRow("whole numbers only") << number << 0 << "12.5"
                                            << "125" << 125.0;
    }

    void typedValuesByCellKind()
    {
        QFETCH(int, kind);
        QFETCH(int, places);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(double, number);

        Grid& g = shown(3);
        // The column already holds the notes 备注1 to 备注3 when its kind changes. The last check of
        // this test makes sure that the note in row 1 survived both the change and the typing in
        // row 2.
        g.setColumnKind(8, CellKind(kind));
        g.setColumnDecimals(8, places);
        typeInto(g, 2, 8, typed);
        QCOMPARE(g.cellText(2, 8), stored);
        QCOMPARE(g.cellNumber(2, 8), number);
        QCOMPARE(g.cellText(1, 8), QStringLiteral("备注1"));
    }

    void numbersWrittenInShortestForm()
    {
        Grid& g = shown(1);
        g.setCellNumber(1, 4, 3.0);
        QCOMPARE(g.cellText(1, 4), QStringLiteral("3"));
        g.setCellNumber(1, 4, -0.125);
        QCOMPARE(g.cellText(1, 4), QStringLiteral("-0.125"));
        // Widened to double, 12.7f is about 12.6999998. The text must have only the digits a float
        // needs, and turning it back into a float must give the same value.
        g.setCellSingle(1, 4, 12.7f);
        QCOMPARE(g.cellText(1, 4), QStringLiteral("12.7"));
        QCOMPARE(float(g.cellNumber(1, 4)), 12.7f);
        // cellNumber() has no way to report a failure: an empty cell and a word both read as 0.
        g.setCellText(1, 4, QString());
        QCOMPARE(g.cellNumber(1, 4), 0.0);
        g.setCellText(1, 8, QStringLiteral("无"));
        QCOMPARE(g.cellNumber(1, 8), 0.0);
    }

    void datesRoundTripThroughTheSharedForm_data()
    {
        // ole counts days from 1899-12-30 with the time of day as a fraction. 43164.75 is 18:00 on
        // 2018-03-05; the text keeps the date only, so reading it back gives 43164.
        QTest::addColumn<double>("ole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("day");
        QTest::newRow("2018-03-05") << 43164.0 << "2018-03-05" << 43164.0;
        QTest::newRow("time of day dropped") << 43164.75 << "2018-03-05" << 43164.0;
        QTest::newRow("the epoch") << 0.0 << "1899-12-30" << 0.0;
        QTest::newRow("leap day") << 43890.0 << "2020-02-29" << 43890.0;
    }

    void datesRoundTripThroughTheSharedForm()
    {
        QFETCH(double, ole);
        QFETCH(QString, text);
        QFETCH(double, day);
        QCOMPARE(Grid::dateText(ole), text);
        // Starts at a value that no row expects, so a parse that reports success without writing a
        // result is noticed. A start at 0 would hide that in the epoch row.
        double back = -1;
        QVERIFY(Grid::parseDateText(text, &back));
        QCOMPARE(back, day);

        Grid& g = shown(1);
        g.setColumnKind(2, CellKind::Date);
        g.setCellDate(1, 2, ole);
        QCOMPARE(g.cellText(1, 2), text);
        back = -1;
        QVERIFY(g.cellDate(1, 2, &back));
        QCOMPARE(back, day);
    }

    void textsThatAreNoDate()
    {
        for (const char* bad : {"", "2018-13-01", "2018-02-30", "05.03.2018", "abc"}) {
            // A failed parse must leave the caller's variable alone, so the 7 has to survive.
            // 2018-02-30 shows that the calendar is checked and not just the digit pattern.
            double keep = 7;
            QVERIFY2(!Grid::parseDateText(QString::fromLatin1(bad), &keep), bad);
            QCOMPARE(keep, 7.0);
        }
    }

    void dateCellEditorWritesTheSharedForm()
    {
        Grid& g = shown(1);
        g.setColumnKind(2, CellKind::Date);
        g.setCellDate(1, 2, 43164);
        g.setCursorCell(1, 2);
        // editItem() takes an item of the inner table, so (0, 1) here is grid cell (1, 2).
        g.view()->editItem(g.view()->item(0, 1));
        auto* editor = g.view()->findChild<QDateEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        QVERIFY(editor->calendarPopup());
        QCOMPARE(editor->date(), QDate(2018, 3, 5));
        editor->setDate(QDate(2019, 1, 31));
        // Return goes to the widget that has the focus, which is where a user's key would land,
        // and commits the date set just above.
        commit(QApplication::focusWidget());
        QCOMPARE(g.cellText(1, 2), QStringLiteral("2019-01-31"));
    }

    void checkCellsUseTheirItemTexts()
    {
        Grid& g = shown(2);
        QCOMPARE(g.cellText(1, 5), QStringLiteral("在用"));
        QCOMPARE(g.cellText(2, 5), QStringLiteral("不在用"));
        // Writing the first item text ticks the box. The text of a check cell follows from its
        // state, which is why 停用 below is not kept but reads back as the second item.
        g.setCellText(2, 5, QStringLiteral("在用"));
        QVERIFY(g.isChecked(2, 5));
        // Any other text leaves the cell unchecked.
        g.setCellText(2, 5, QStringLiteral("停用"));
        QVERIFY(!g.isChecked(2, 5));
        QCOMPARE(g.cellText(2, 5), QStringLiteral("不在用"));

        // The user toggles with the space key …
        g.setCursorCell(2, 5);
        QTest::keyClick(g.view(), Qt::Key_Space);
        QCOMPARE(g.cellText(2, 5), QStringLiteral("在用"));
        // … or with a click on the box.
        QTableWidget* v = g.view();
        // Asks the style where it draws the check box instead of relying on a fixed offset. Index
        // (1, 4) is grid cell (2, 5), and both feature flags are set because the box is laid out
        // beside a text.
        QStyleOptionViewItem option;
        option.initFrom(v->viewport());
        option.rect = v->visualRect(v->model()->index(1, 4));
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box =
            v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, v);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(g.cellText(2, 5), QStringLiteral("不在用"));

        // A read-only check cell keeps its state.
        g.setRangeReadOnly(2, 5, 2, 5);
        // The space key toggled this cell before, and the cursor is still on it. An unchanged text
        // therefore comes from the read-only flag and not from a key that went elsewhere.
        QTest::keyClick(g.view(), Qt::Key_Space);
        QCOMPARE(g.cellText(2, 5), QStringLiteral("不在用"));
    }

    void dropDownCells()
    {
        Grid& g = shown(1);
        // Choose only: the editor offers the column's items and nothing typed.
        g.setCellText(1, 3, QString());
        g.setCursorCell(1, 3);
        g.view()->editItem(g.view()->item(0, 2));
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(box);
        // A combo box that cannot be edited is what keeps typed text out of this kind. Its three
        // entries are those of kUnits, so index 1 is 米.
        QVERIFY(!box->isEditable());
        QCOMPARE(box->count(), 3);
        box->setCurrentIndex(1);
        commit(box);
        QCOMPARE(g.cellText(1, 3), QStringLiteral("米"));

        // A stored value outside the list survives opening and closing the editor.
        g.setCellText(1, 3, QStringLiteral("台"));
        // 台 has no entry in the combo box. Committing the untouched editor must not write one of
        // the listed units instead, or merely opening a cell would change its data.
        g.view()->editItem(g.view()->item(0, 2));
        commit(QApplication::focusWidget());
        QCOMPARE(g.cellText(1, 3), QStringLiteral("台"));

        // The typed kind also takes text of the user's own.
        g.setColumnKind(6, CellKind::DropDownTyped);
        g.setColumnItems(6, {QStringLiteral("套/元"), QStringLiteral("米/元")});
        // The cell held 米/元, which is in the list just set, while ton is not and still has to be
        // stored.
        typeInto(g, 1, 6, QStringLiteral("ton"));
        QCOMPARE(g.cellText(1, 6), QStringLiteral("ton"));
    }

    void insertAndDeleteKeepTheOtherTitles()
    {
        Grid& g = shown(5);
        const QStringList third = rowCells(g, 3);
        // The new row takes position 3 and the old row 3 becomes row 4 with its contents and its
        // title 3. No title is renumbered; that is left to the caller.
        g.insertRow(3, QString());
        QCOMPARE(titles(g), strings({"1", "2", "", "3", "4", "5"}));
        QCOMPARE(rowCells(g, 4), third);
        QCOMPARE(g.cellText(3, 1), QString());
        QVERIFY(!g.isChecked(3, 5));
        // The new row's cells take the column kinds: its check cell reads as unchecked.
        QCOMPARE(g.cellText(3, 5), QStringLiteral("不在用"));

        // This call destroys the first grid, so g must not be used from here on. The row contents
        // kept in third are copies and stay valid.
        Grid& h = shown(4);
        h.deleteRow(2);
        QCOMPARE(titles(h), strings({"1", "3", "4"}));
        QCOMPARE(h.cellText(2, 1), QStringLiteral("钢管3"));
        // Both calls lie just outside the data rows and are ignored: with a count of 4, header
        // included, the data rows are 1 to 3.
        h.deleteRow(0);
        h.deleteRow(h.rowCount());
        QCOMPARE(h.rowCount(), 4);
        // appendRow() returns the number of the new row, which equals the row count before the
        // call.
        QCOMPARE(h.appendRow(QStringLiteral("3")), 4);
        QCOMPARE(titles(h), strings({"1", "3", "4", "3"}));
        // Unlike deleteRow(), insertRow() accepts rowCount() as a position and then adds the row
        // at the end, here as row 5.
        h.insertRow(h.rowCount(), QStringLiteral("末"));
        QCOMPARE(h.cellText(5, 0), QStringLiteral("末"));
    }

    void rowCountKeepsTheHeaderRow()
    {
        Grid& g = shown(3);
        // The count includes the header row, so 1 means no data rows, and the 0 passed below is
        // raised to 1.
        g.setRowCount(1);
        QCOMPARE(g.rowCount(), 1);
        QCOMPARE(g.cellText(0, 1), QStringLiteral("品名"));
        g.setRowCount(0);
        QCOMPARE(g.rowCount(), 1);
        g.setRowCount(4);
        QCOMPARE(g.rowCount(), 4);
        // Rows that come back are new ones: the titles 1 to 3 went with the old rows and do not
        // reappear.
        QCOMPARE(titles(g), strings({"", "", ""}));
        g.setCellText(3, 2, QStringLiteral("x"));
        QCOMPARE(g.cellText(3, 2), QStringLiteral("x"));
        QCOMPARE(g.cellText(4, 2), QString());  // past the last row
        // A write past the last row is dropped; it does not make the grid grow.
        g.setCellText(4, 2, QStringLiteral("y"));
        QCOMPARE(g.rowCount(), 4);
    }

    void cursorRowIsNoneBeforeAnyClick()
    {
        Grid& g = shown(3);
        // The spy is created before the first action, so its count covers each cursor move of this
        // test, including those that must not be reported.
        QSignalSpy moved(&g, &Grid::currentCellChanged);
        // The grid has the keyboard focus, yet no cell has the cursor.
        QVERIFY(g.view()->hasFocus());
        QCOMPARE(g.cursorRow(), -1);
        // Nor does a click on the header row give the cursor to a row.
        QHeaderView* header = g.view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(g.cursorRow(), -1);
        QCOMPARE(moved.count(), 0);

        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cellCenter(g, 2, 3));
        QCOMPARE(g.cursorRow(), 2);
        QCOMPARE(g.cursorColumn(), 3);
        // The row and the column both change with this click, yet it counts as one move with one
        // signal.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved[0], (QVariantList{2, 3}));

        g.setCursorCell(3, 1);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved[1], (QVariantList{3, 1}));
        g.setCursorCell(0, 1);  // the header row never takes the cursor
        g.setCursorCell(1, 0);
        // Both calls above were refused, so the cursor is still on row 3 from the call before
        // them, and no further signal was sent.
        QCOMPARE(g.cursorRow(), 3);

        // Emptying the grid takes the cursor away without reporting a row that is none.
        g.setRowCount(1);
        // A lost cursor shows only in cursorRow(). The signal count stays at 2, so a listener is
        // not handed -1 as a row. The row appended next does not get the cursor by itself.
        QCOMPARE(g.cursorRow(), -1);
        QCOMPARE(moved.count(), 2);
        g.appendRow(QStringLiteral("1"));
        QCOMPARE(g.cursorRow(), -1);
    }

    void moveRowUpThroughTheClipboard()
    {
        // The way a window moves row r up: cut its 1 × 8 block, delete it, insert a row
        // above, put the cursor there and paste.
        Grid& g = shown(5);
        const QStringList third = rowCells(g, 3);
        const QStringList fourth = rowCells(g, 4);
        const int r = 4;
        // Columns 1 to 8 leave the title column out, as the titles belong to the positions here
        // and are written separately.
        g.selectRange(r, 1, r, 8);
        g.cutSelection();
        QCOMPARE(g.cellText(r, 1), QString());
        QVERIFY(!g.isChecked(r, 5));
        // With r = 4 the deletion leaves the titles 1, 2, 3, 5. The insertion at row 3 makes them
        // 1, 2, 3, 3, 5, and the old third row, now in row 4, gets the title 4 after the paste.
        g.deleteRow(r);
        g.insertRow(r - 1, QString::number(r - 1));
        // paste() writes from the cursor to the right and down, so the cursor has to be in the
        // first column of the new row before the call.
        g.setCursorCell(r - 1, 1);
        g.paste();
        g.setCellText(r, 0, QString::number(r));

        QCOMPARE(rowCells(g, 3), fourth);
        QCOMPARE(rowCells(g, 4), third);
        QCOMPARE(titles(g), strings({"1", "2", "3", "4", "5"}));
        QCOMPARE(g.cursorRow(), 3);
        QCOMPARE(g.rowCount(), 6);

        // The clipboard still holds the moved row: pasting again writes it once more.
        g.setCursorCell(5, 1);
        g.paste();
        QCOMPARE(rowCells(g, 5), fourth);
    }

    void cellsTravelThroughTheClipboardExactly()
    {
        Grid& g = shown(3);
        g.setCellText(1, 1, QStringLiteral("甲\t乙"));
        g.setCellText(1, 2, QStringLiteral("第一行\n第二行"));
        g.setCellText(1, 8, QStringLiteral("x\r\ny "));
        const QStringList first = rowCells(g, 1);
        g.selectRange(1, 1, 1, 8);
        g.copySelection();
        // Other programs get one line of eight cells.
        const QString plain = QApplication::clipboard()->text();
        // Eight cells need seven separators, so the tab inside 甲\t乙 and the line break in the next
        // cell become blanks in the plain text. That text alone could not restore the row, so an
        // exact paste needs more from the clipboard than the plain text.
        QCOMPARE(plain.count(QLatin1Char('\t')), 7);
        QVERIFY(plain.startsWith(QStringLiteral("甲 乙\t第一行 第二行\t")));
        g.setCursorCell(3, 1);
        g.paste();
        QCOMPARE(rowCells(g, 3), first);

        // Text that another program put there is split at its tabs and line ends.
        QApplication::clipboard()->setText(QStringLiteral("p\tq\nr"));
        g.setCursorCell(2, 1);
        g.paste();
        QCOMPARE(g.cellText(2, 1), QStringLiteral("p"));
        QCOMPARE(g.cellText(2, 2), QStringLiteral("q"));
        QCOMPARE(g.cellText(3, 1), QStringLiteral("r"));
    }

    // The grid's own copy of a number cell keeps its text in a column of the same form, even
    // with more places than typing allows (a number read from the database); in a column of
    // another form it is pasted as the user could type it.
    void ownCopiesOfNumberCellsKeepTheirForm_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Columns 4 (number) and 7 (decimal) both take three places; row 2 holds 3 and 0.002.
        QTest::newRow("number to number") << 4 << 4 << u"1.0625"_qs << u"1.0625"_qs;
        QTest::newRow("decimal to decimal") << 7 << 7 << u"0.0085"_qs << u"0.0085"_qs;
        QTest::newRow("decimal word to decimal") << 7 << 7 << u"面议"_qs << u"面议"_qs;
        // 0.0085 has four places and the number column takes three, so the paste is refused and
        // row 2 keeps 2 × 1.5 = 3.
        QTest::newRow("decimal to number") << 7 << 4 << u"0.0085"_qs << u"3"_qs;
        // 0.50 could be typed into the number column, so it is accepted and takes that column's
        // shortest form, 0.5.
        QTest::newRow("decimal to number, typable") << 7 << 4 << u"0.50"_qs << u"0.5"_qs;
        QTest::newRow("text to decimal") << 8 << 7 << u"abc"_qs << u"0.002"_qs;
        QTest::newRow("text to number") << 2 << 4 << u"12"_qs << u"12"_qs;
    }
    void ownCopiesOfNumberCellsKeepTheirForm()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Grid& g = shown(2);
        g.setCellText(1, from, text);
        g.selectRange(1, from, 1, from);
        g.copySelection();
        g.setCursorCell(2, to);
        g.paste();
        QCOMPARE(g.cellText(2, to), expected);
    }

    // Tab walks the cells of a grid that takes input and leaves one that does not.
    void tabInEditableAndReadOnlyGrids_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("read-only") << false;
    }
    void tabInEditableAndReadOnlyGrids()
    {
        QFETCH(bool, editable);
        // The window on the stack owns the grid, the button and the layout, so this test does not
        // use the grid member.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* g = new Grid(&window);
        setUpMaterials(*g, 2);
        g->setEditable(editable);
        // Qt's default tab order follows creation, so the button made after the grid is the next
        // stop once the grid lets Tab go.
        auto* next = new QPushButton(QStringLiteral("确定"), &window);
        layout->addWidget(g);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        g->view()->setFocus();
        // Column 8 is the last one. In an editable grid Tab therefore has to wrap to the first
        // column of row 2 instead of leaving the grid.
        g->setCursorCell(1, 8);
        QTest::keyClick(g->view(), Qt::Key_Tab);
        if (editable) {
            QCOMPARE(g->cursorRow(), 2);
            QCOMPARE(g->cursorColumn(), 1);
            QVERIFY(g->view()->hasFocus());
        } else {
            QCOMPARE(g->cursorRow(), 1);
            QCOMPARE(g->cursorColumn(), 8);
            QVERIFY(next->hasFocus());
        }
    }

    void pastePastTheEdgesIsClipped()
    {
        Grid& g = shown(3);
        // A 3 × 3 block placed at (2, 7) meets two rows and two columns, so only 1, b, 4 and e
        // land in cells. Column 7 is a decimal column, which is why its entries are numbers: words
        // would be refused there for another reason than the clipping.
        QApplication::clipboard()->setText(QStringLiteral("1\tb\tc\r\n4\te\tf\r\n7\th\ti\r\n"));
        g.setCursorCell(2, 7);
        g.paste();
        QCOMPARE(g.cellText(2, 7), QStringLiteral("1"));
        QCOMPARE(g.cellText(2, 8), QStringLiteral("b"));
        QCOMPARE(g.cellText(3, 7), QStringLiteral("4"));
        QCOMPARE(g.cellText(3, 8), QStringLiteral("e"));
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.columnCount(), 9);
        QCOMPARE(g.cellText(1, 7), QStringLiteral("0.001"));

        // Without a cursor nothing is pasted.
        g.setRowCount(1);
        g.appendRow(QStringLiteral("1"));
        g.paste();
        QCOMPARE(g.cellText(1, 1), QString());
    }

    // A paste gives a number cell only what the user could type into it, in the form typing
    // leaves; anything else leaves the cell as it was, so a pasted word never reaches a save.
    void pasteIntoNumberCellsTakesNumbersOnly_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        // Row 1 holds 1.5 in the number column 4 and 0.001 in the decimal column 7, both with
        // three places.
        QTest::newRow("number, shortest form") << 4 << u"12.50"_qs << u"12.5"_qs;
        // The blanks around the number are removed before it is judged, so they do not count as
        // foreign characters.
        QTest::newRow("number, blanks around") << 4 << u" 7 "_qs << u"7"_qs;
        QTest::newRow("number, negative") << 4 << u"-2"_qs << u"-2"_qs;
        QTest::newRow("number, a word") << 4 << u"abc"_qs << u"1.5"_qs;
        QTest::newRow("number, trailing letters") << 4 << u"12kg"_qs << u"1.5"_qs;
        QTest::newRow("number, lone sign") << 4 << u"-"_qs << u"1.5"_qs;
        // An ordinary number parser would accept 1e5. The measure here is what the column lets a
        // user type, and that excludes the letter.
        QTest::newRow("number, exponent") << 4 << u"1e5"_qs << u"1.5"_qs;
        // A paste is taken or refused as a whole, whereas typing drops single keys: typed, 1.2345
        // would leave 1.234; pasted, it leaves the old 1.5.
        QTest::newRow("number, too many places") << 4 << u"1.2345"_qs << u"1.5"_qs;
        QTest::newRow("decimal, kept as typed") << 7 << u"0.010"_qs << u"0.010"_qs;
        QTest::newRow("decimal, a word") << 7 << u"免费"_qs << u"0.001"_qs;
        QTest::newRow("text takes anything") << 8 << u"abc"_qs << u"abc"_qs;
    }
    void pasteIntoNumberCellsTakesNumbersOnly()
    {
        QFETCH(int, column);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        Grid& g = shown(1);
        QApplication::clipboard()->setText(pasted);
        g.setCursorCell(1, column);
        g.paste();
        QCOMPARE(g.cellText(1, column), expected);
    }

    void readOnlyCellsKeepTheirContents()
    {
        Grid& g = shown(2);
        // The range takes in the header row and ends one past the last row; it is applied to the
        // data rows it covers.
        g.setRangeReadOnly(0, 1, g.rowCount(), 1);
        QVERIFY(g.isReadOnly(1, 1));
        QVERIFY(!g.isReadOnly(1, 2));
        g.setCursorCell(1, 1);
        QTest::keyClicks(g.view(), QStringLiteral("x"));
        QCOMPARE(g.cellText(1, 1), QStringLiteral("钢管1"));

        QApplication::clipboard()->setText(QStringLiteral("p\tq"));
        g.paste();
        // A refused cell still uses up its place in the block: p is dropped, and q lands in column
        // 2 instead of moving to the left.
        QCOMPARE(g.cellText(1, 1), QStringLiteral("钢管1"));
        QCOMPARE(g.cellText(1, 2), QStringLiteral("q"));

        g.selectRange(1, 1, 1, 2);
        g.cutSelection();
        // Cutting copies both cells but empties only the one that may be changed. The plain text
        // ends with a line break even after a single row.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("钢管1\tq\n"));
        QCOMPARE(g.cellText(1, 1), QStringLiteral("钢管1"));
        QCOMPARE(g.cellText(1, 2), QString());

        // A grid the user may not edit at all.
        g.setEditable(false);
        g.setCursorCell(2, 2);
        QTest::keyClicks(g.view(), QStringLiteral("x"));
        QCOMPARE(g.cellText(2, 2), QStringLiteral("2米"));
        g.setEditable(true);
        // The switch for the whole grid leaves the flags of single cells alone, so (1, 1) is still
        // read-only while (2, 2) takes input again.
        QVERIFY(g.isReadOnly(1, 1));
        QVERIFY(!g.isReadOnly(2, 2));
    }

    void keyboardCopyAndPasteInTheGrid()
    {
        Grid& g = shown(3);
        g.setCursorCell(1, 1);
        g.selectRange(1, 1, 2, 2);
        QTest::keyClick(g.view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("钢管1\t1米\n钢管2\t2米\n"));
        g.setCursorCell(3, 1);
        QTest::keyClick(g.view(), Qt::Key_V, Qt::ControlModifier);
        // Only one row is left at the cursor, so the first of the two copied rows is written and
        // the second is clipped.
        QCOMPARE(g.cellText(3, 1), QStringLiteral("钢管1"));
        QCOMPARE(g.cellText(3, 2), QStringLiteral("1米"));
    }

    void mergedColouredAndClearedRanges()
    {
        grid = std::make_unique<Grid>();
        Grid& g = *grid;
        g.setHeaderTexts(
            strings({"序号", "日期", "出入库", "品名", "规格", "件数", "数量", "单位"}));
        // A summary rebuilt twice must not keep merges on rows that are no subtotals any more.
        for (int pass = 0; pass < 2; ++pass) {
            // Dropping the data rows must drop their merges and colours too. The subtotal is row 3
            // in the first pass and row 2 in the second, so a row number changes its role between
            // the passes.
            g.setRowCount(1);
            const int lines = pass == 0 ? 2 : 1;
            for (int i = 0; i < lines; ++i)
                g.setCellText(g.appendRow(QString::number(g.rowCount())), 1, QStringLiteral("行"));
            // The argument is evaluated before the row is added, when rowCount() equals the number
            // the new row will get, so the title is the row's own number.
            const int k = g.appendRow(QString::number(g.rowCount()));
            g.mergeRange(k, 1, k, 3);
            g.setCellText(k, 5, QStringLiteral("小计："));
            g.setCellText(k, 6, QStringLiteral("72"));
            // The colour value has red in its lowest byte and blue in its third, so 255 is red and
            // 0xFF0000, checked at the end, is blue.
            g.setRangeTextColor(k, 5, k, 6, Grid::colorFromValue(255));
            QCOMPARE(g.columnSpan(k, 1), 3);
            QCOMPARE(g.columnSpan(k, 2), 3);  // covered cells belong to the block
            QCOMPARE(g.cellTextColor(k, 6), QColor(Qt::red));
            for (int r = 1; r < k; ++r) {
                QCOMPARE(g.columnSpan(r, 1), 1);
                QVERIFY(!g.cellTextColor(r, 6).isValid());
            }
        }
        // A merge moves with its row.
        g.insertRow(1, QStringLiteral("0"));
        // After the second pass the merged row is row 2. The insertion above pushes it to row 3,
        // and the two deletions that follow bring it up to row 1, each time with its span.
        QCOMPARE(g.columnSpan(3, 1), 3);
        g.deleteRow(1);
        g.deleteRow(1);
        QCOMPARE(g.columnSpan(1, 1), 3);
        QCOMPARE(g.cellText(1, 5), QStringLiteral("小计："));

        // The payments window deletes its merged totals row and appends a fresh one.
        g.appendRow(QStringLiteral("2"));
        // The plain row 2 moves into the place of the deleted merged row and must not inherit its
        // span, nor must the row appended after it.
        g.deleteRow(1);
        QCOMPARE(g.columnSpan(1, 1), 1);
        g.appendRow(QStringLiteral("3"));
        QCOMPARE(g.columnSpan(2, 1), 1);
        g.mergeRange(2, 1, 2, 2);
        g.setCellText(1, 5, QStringLiteral("小计："));

        // The range reaches past the grid and is clipped. Only the texts of data cells are
        // removed: the header text, the row title and the merge in row 2 are still there
        // afterwards.
        g.clearRange(0, 0, g.rowCount(), g.columnCount());
        QCOMPARE(g.cellText(1, 5), QString());
        QCOMPARE(g.cellText(0, 5), QStringLiteral("件数"));
        QCOMPARE(g.cellText(1, 0), QStringLiteral("2"));
        QCOMPARE(g.columnSpan(2, 1), 2);

        QCOMPARE(Grid::colorFromValue(0xFF0000), QColor(0, 0, 255));
    }

    void typedCharactersReachTheHandlerOnce()
    {
        Grid& g = shown(2);
        g.setColumnKind(1, CellKind::Number);
        QString heard;
        connect(&g, &Grid::characterTyped, &g, [&](QChar ch) { heard += ch; });
        // The first character arrives at the view and opens the editor, and the others go straight
        // to the editor. The first one is handed from one widget to the other and must still be
        // heard once, so 12.5 gives exactly four characters.
        typeInto(g, 1, 1, QStringLiteral("12.5"));
        QCOMPARE(heard, QStringLiteral("12.5"));
        QCOMPARE(g.cellText(1, 1), QStringLiteral("12.5"));

        // Characters the cell refuses are still heard, and reach the cell as typed.
        heard.clear();
        typeInto(g, 2, 1, QStringLiteral("3*a"));
        QCOMPARE(heard, QStringLiteral("3*a"));
        QCOMPARE(g.cellText(2, 1), QStringLiteral("3"));

        // Keys that type nothing are not characters.
        heard.clear();
        QTest::keyClick(g.view(), Qt::Key_Down);
        // This is a letter key, but with Ctrl it is a command and enters no text, so it must stay
        // unheard like the Down key.
        QTest::keyClick(g.view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(heard, QString());
    }

    void rightButtonReleaseGivesThePosition()
    {
        Grid& g = shown(3);
        QSignalSpy released(&g, &Grid::rightButtonReleased);
        const QPoint at = cellCenter(g, 2, 2);
        // Press and release are sent separately to show that the signal comes with the release.
        QTest::mousePress(g.view()->viewport(), Qt::RightButton, {}, at);
        QCOMPARE(released.count(), 0);
        QTest::mouseRelease(g.view()->viewport(), Qt::RightButton, {}, at);
        QCOMPARE(released.count(), 1);
        // The signal carries screen coordinates, as opening a pop-up menu needs, while the point
        // in the test is relative to the viewport.
        QCOMPARE(released[0][0].toPoint(), g.view()->viewport()->mapToGlobal(at));
        // The press put the cursor on the cell, so a pop-up command acts on that row.
        QCOMPARE(g.cursorRow(), 2);
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(released.count(), 1);
    }

    // The header row, the title column and the corner are part of the grid: a right button
    // released over them is reported as well. Over a row's title the press takes that row, as
    // a left click there does; the header row and the corner name no row and leave the cursor.
    void rightButtonReleaseOverTheHeaders_data()
    {
        QTest::addColumn<QString>("part");
        // The row expected to have the cursor after the click. Each case starts with the cursor on
        // row 2, so 2 means that it did not move.
        QTest::addColumn<int>("cursorRow");
        QTest::newRow("header row") << QStringLiteral("header row") << 2;
        QTest::newRow("title column") << QStringLiteral("title column") << 3;
        QTest::newRow("corner") << QStringLiteral("corner") << 2;
    }
    void rightButtonReleaseOverTheHeaders()
    {
        QFETCH(QString, part);
        QFETCH(int, cursorRow);
        Grid& g = shown(3);
        g.setCursorCell(2, 3);
        QTableWidget* v = g.view();
        QWidget* target = nullptr;
        QPoint at;
        if (part == QStringLiteral("header row")) {
            target = v->horizontalHeader()->viewport();
            at = QPoint(v->horizontalHeader()->sectionViewportPosition(2) + 5, 5);
        } else if (part == QStringLiteral("title column")) {
            target = v->verticalHeader()->viewport();
            // Section 2 of the vertical header is grid row 3, the row whose title is pressed and
            // which the cursor has to move to.
            at = QPoint(5, v->verticalHeader()->sectionViewportPosition(2) + 5);
        } else {
            // A table view offers no accessor for its corner; it is an internal button, so it is
            // looked up by the base class of buttons.
            target = v->findChild<QAbstractButton*>();
            at = QPoint(3, 3);
        }
        QVERIFY(target);
        QSignalSpy released(&g, &Grid::rightButtonReleased);
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        QCOMPARE(released.count(), 1);
        QCOMPARE(released[0][0].toPoint(), target->mapToGlobal(at));
        QCOMPARE(g.cursorRow(), cursorRow);
    }

    void anOpenEditorIsCommittedBeforeTheProgramUsesTheGrid()
    {
        // A command reached by its shortcut key runs while the user is still typing in a cell.
        Grid& g = shown(3);
        // Leaves the editor open on purpose, as no Return is sent. A failed QVERIFY ends only this
        // lambda, not the test.
        auto typeWithoutReturn = [&](const QString& text) {
            typeText(g.view(), text.left(1));
            QVERIFY(QApplication::focusWidget() != g.view());
            typeText(QApplication::focusWidget(), text.mid(1));
        };
        g.setCursorCell(2, 8);
        typeWithoutReturn(QStringLiteral("new"));
        // Reading the cell is enough to have the open editor's text stored first, so the caller
        // sees new and not the old note.
        QCOMPARE(g.cellText(2, 8), QStringLiteral("new"));

        g.setCursorCell(3, 1);
        typeWithoutReturn(QStringLiteral("moved"));
        // The editor on (3, 1) is still open when the command starts, so its text must be stored
        // before the cut, which would otherwise take the old cell text. Row 3 then moves above row
        // 2, and the former row 2, with new in column 8, ends up as row 3.
        g.selectRange(3, 1, 3, 8);
        g.cutSelection();
        g.deleteRow(3);
        g.insertRow(2, QStringLiteral("2"));
        g.setCursorCell(2, 1);
        g.paste();
        QCOMPARE(g.cellText(2, 1), QStringLiteral("moved"));
        QCOMPARE(g.cellText(3, 8), QStringLiteral("new"));
    }

    // The program changes a cell's look or flags while the user is typing into it: what was
    // typed is stored first, and a cell made read-only takes no further keys.
    void anOpenEditorIsCommittedBeforeARangeChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("read-only") << u"read-only"_qs;
        QTest::newRow("colour") << u"colour"_qs;
        QTest::newRow("merge") << u"merge"_qs;
    }
    void anOpenEditorIsCommittedBeforeARangeChanges()
    {
        QFETCH(QString, change);
        Grid& g = shown(3);
        g.setCursorCell(2, 1);
        typeText(g.view(), QStringLiteral("n"));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != g.view());
        typeText(editor, QStringLiteral("ew"));
        if (change == u"read-only")
            g.setRangeReadOnly(2, 1, 2, 1);
        else if (change == u"colour")
            g.setRangeTextColor(2, 1, 2, 1, Qt::red);
        else
            g.mergeRange(2, 1, 2, 2);
        // Work queued while the editor closed runs here, before the focus is looked at.
        QCoreApplication::processEvents();
        QCOMPARE(g.cellText(2, 1), QStringLiteral("new"));
        QCOMPARE(QApplication::focusWidget(), g.view());  // the editor is closed
        if (change == u"read-only") {
            // On an editable cell this key would open an editor and take the focus away from the
            // view. The focus staying put shows that the key was refused.
            typeText(g.view(), QStringLiteral("x"));
            QCOMPARE(QApplication::focusWidget(), g.view());
            QCOMPARE(g.cellText(2, 1), QStringLiteral("new"));
        }
    }

    // The title column paints each row's own title far down a long grid, after rows were
    // deleted and inserted there: each visible title looks as the same title does in a small
    // grid.
    void titlesPaintedFarDownALongGrid()
    {
        grid = std::make_unique<Grid>();
        Grid& g = *grid;
        g.setHeaderTexts({QStringLiteral("序号"), QStringLiteral("品名")});
        for (int n = 1; n <= 100000; ++n) g.appendRow(QString::number(n));
        g.deleteRow(99990);
        // After the deletion, row 99990 has the title 99991. This insertion pushes the rows from
        // 99980 on down by one, so row 99981 has the title 99980, row 99990 has 99989, and row
        // 99991 has 99991 again.
        g.insertRow(99980, QStringLiteral("新"));
        g.resize(300, 900);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QScrollBar* bar = g.view()->verticalScrollBar();
        // Scrolling to the end brings both changed places on screen, which titleImage() needs for
        // its picture.
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(g.cellText(99980, 0), QStringLiteral("新"));
        QCOMPARE(g.cellText(99981, 0), QStringLiteral("99980"));
        QCOMPARE(g.cellText(99990, 0), QStringLiteral("99989"));
        QCOMPARE(g.cellText(99991, 0), QStringLiteral("99991"));

        // Serves as the reference: the title to compare is written into row 2 of three, so it has
        // a neighbour on each side as the rows in the long grid do. Both title columns must have
        // the same width for the pictures to match.
        Grid small;
        small.setHeaderTexts({QStringLiteral("序号"), QStringLiteral("品名")});
        for (int n = 1; n <= 3; ++n) small.appendRow();
        small.resize(300, 400);
        small.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));
        // This local hides the helper titles() for the rest of the function.
        QHeaderView* titles = g.view()->verticalHeader();
        // Grid rows from the first whole one to the one before the last visible.
        const int first = titles->logicalIndexAt(0) + 2;
        const int last = titles->logicalIndexAt(titles->height() - 1) + 1;
        // Makes sure the loop really passes the inserted row 99980 and row 99991 behind the
        // deletion. With a lower window or taller rows the comparison would otherwise miss them
        // unnoticed.
        QVERIFY(first <= 99980 && last > 99991);
        for (int r = first; r < last; ++r) {
            small.setCellText(2, 0, g.cellText(r, 0));
            QCoreApplication::processEvents();
            QCOMPARE(titleImage(g, r), titleImage(small, 2));
        }
    }

    // Every command on a grid without data rows, and on one without columns, does nothing
    // and reads empty.
    void commandsOnAnEmptyGrid_data()
    {
        QTest::addColumn<bool>("columns");
        QTest::newRow("header row only") << true;
        QTest::newRow("no columns") << false;
    }
    void commandsOnAnEmptyGrid()
    {
        QFETCH(bool, columns);
        grid = std::make_unique<Grid>();
        Grid& g = *grid;
        // With no rows asked for, this sets up header texts and column kinds only. The other case
        // skips it and leaves a grid that never got columns.
        if (columns) setUpMaterials(g, 0);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Copying and cutting below find no cells to take and must leave this text on the
        // clipboard, which the last check confirms.
        QApplication::clipboard()->setText(QStringLiteral("a\tb"));
        g.setCursorCell(1, 1);
        g.selectRange(0, 0, 5, 5);
        g.copySelection();
        g.cutSelection();
        g.paste();
        g.clearRange(0, 0, 5, 5);
        g.mergeRange(0, 0, 5, 5);
        g.setRangeTextColor(0, 0, 5, 5, Qt::red);
        g.setRangeReadOnly(0, 0, 5, 5);
        g.setEditable(false);
        g.setEditable(true);
        g.deleteRow(1);
        g.deleteRow(0);
        g.setChecked(1, 5, true);
        // Row 1 does not exist, so the title is dropped. The row count and the empty text read
        // back below would reveal a row created by this call.
        g.setCellText(1, 0, QStringLiteral("x"));
        g.setRowCount(0);
        QTest::keyClick(g.view(), Qt::Key_Down);
        QTest::keyClick(g.view(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g.rowCount(), 1);
        QCOMPARE(g.cursorRow(), -1);
        QCOMPARE(g.cellText(1, 0), QString());
        QCOMPARE(g.cellText(1, 1), QString());
        QVERIFY(!g.isChecked(1, 5));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\tb"));
    }

    void kindChangeAfterAFillKeepsValues()
    {
        Grid& g = shown(2);
        g.setCellText(1, 8, QStringLiteral("在用"));
        // The items are in place before the switch to Check, which compares the stored texts with
        // them: 在用 becomes checked, and 备注2 matches nothing and becomes unchecked.
        g.setColumnItems(8, kInUse);
        g.setColumnKind(8, CellKind::Check);
        QVERIFY(g.isChecked(1, 8));
        QVERIFY(!g.isChecked(2, 8));
        // Leaving the Check kind turns the states into the item texts, so row 2 ends with 不在用 and
        // not with its old note. The words stay although nobody could type them into a Decimal
        // cell.
        g.setColumnKind(8, CellKind::Decimal);
        QCOMPARE(g.cellText(1, 8), QStringLiteral("在用"));
        QCOMPARE(g.cellText(2, 8), QStringLiteral("不在用"));
    }
};

// Supplies main() with the QApplication that widgets need and runs the slots of TestGrid. The moc
// output is included after it because a class with Q_OBJECT in a source file must be defined
// before that code.
QTEST_MAIN(TestGrid)
#include "test_grid.moc"

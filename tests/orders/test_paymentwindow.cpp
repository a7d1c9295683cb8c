/*
 * Drives the payment window of one contract through its widgets and checks the grid, the totals
 * row and the rows left in 收付款管理. Each test builds a Fixture first and the window after it: the
 * contract comes from the global state, and the window, destroyed before the fixture, can still
 * save into its database. Stored rows are loaded at construction, additions and deletions change
 * only the grid, and closing or destroying the window writes the grid back. The helpers read whole
 * rows, titles and totals as text, so a mismatch prints readable cells.
 */
#include "masterdata/CatalogueFixture.h"
#include "masterdata/ContractFixture.h"

#include "masterdata/ContractPickerWindow.h"
#include "orders/PaymentStore.h"
#include "orders/PaymentWindow.h"
#include "platform/text/OleDate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/WindowCatalog.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace hc;
using namespace Qt::StringLiterals;
using orders::PaymentWindow;

namespace {

// Every stored row in table order, each field as an SQL literal, so that a changed type or a
// value that lost its digits shows.
const QString kRawRows =
    u"SELECT quote(合同ID), quote(客户名称), quote(收款或付款), quote(收费类型), "
    "quote(收付款方式), quote(收付款日期), quote(收付款金额), quote(收付款人), quote(备注) "
    "FROM 收付款管理 ORDER BY rowid"_s;

// The stored rows of one contract as the window's readers see them.
const QString kContractRows =
    u"SELECT 客户名称, 收款或付款, 收费类型, 收付款方式, 收付款日期, 收付款金额, 收付款人, 备注 "
    "FROM 收付款管理 WHERE 合同ID=? ORDER BY rowid"_s;

// Selects contract 42 with customer 甲公司 before any window exists, because the window takes both
// from the global state when it is built. Each test has its own instance, so no rows carry over
// from one test to the next.
struct Fixture : test::ContractFixture {
    Fixture()
    {
        globalState().currentContractId = u"42"_s;
        globalState().currentCustomerName = u"甲公司"_s;
    }
    // The stored customer name is always 旧名称, which differs from the current 甲公司; a grid or table
    // showing either one tells where the name came from. A failing QVERIFY in here returns from
    // this helper only, and the calling test runs on with the failure recorded.
    void addPayment(const QString& id, const QVariantList& fields)
    {
        QVariantList values{id, u"旧名称"_s};
        // Appends element by element, so the caller must pass exactly seven values in column order
        // from 收款或付款 to 备注; with the two above they fill the nine placeholders.
        values << fields;
        QVERIFY(
            exec(u"INSERT INTO 收付款管理 (合同ID, 客户名称, 收款或付款, 收费类型, 收付款方式, "
                 "收付款日期, 收付款金额, 收付款人, 备注) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 values));
    }
    // Three lines of contract 42 and one of contract 7 between them.
    void addStoredPayments()
    {
        addPayment(u"42"_s, {u"收款"_s, u"租金"_s, u"现金"_s, u"2024-03-01 00:00:00"_s, 1500,
                             u"张三"_s, u"首付"_s});
        // Sits between the rows of contract 42 so that a load without the contract filter, or a
        // save that touches other contracts, shows up in the results.
        addPayment(u"7"_s, {u"收款"_s, u"押金"_s, u"支票"_s, u"2024-01-01 00:00:00"_s, 999,
                            u"李四"_s, QString()});
        addPayment(u"42"_s, {u"付款"_s, u"人工费"_s, u"微信"_s, u"2024-03-05 00:00:00"_s, 200,
                             u"王五"_s, QString()});
        // The fraction makes the cell text and the total differ: the cell keeps 12.7 while the sum
        // takes 12.
        addPayment(u"42"_s, {u"收款"_s, u"材料费"_s, u"银行转账"_s, u"2024-04-10 00:00:00"_s, 12.7,
                             QString(), u"零头"_s});
    }
};

QStringList gridRow(const ui::Grid& g, int row)
{
    QStringList cells;
    for (int c = 0; c < g.columnCount(); ++c) cells << g.cellText(row, c);
    return cells;
}

QStringList rowTitles(const ui::Grid& g)
{
    QStringList titles;
    // Starts below the header row and runs through the last row, so the list ends with 合计： as long
    // as the totals row is in its place.
    for (int r = 1; r < g.rowCount(); ++r) titles << g.cellText(r, 0);
    return titles;
}

// The totals row's two texts; it must be the last row.
QStringList totals(const ui::Grid& g)
{
    const int last = g.rowCount() - 1;
    // A list of one text can never equal the expected pair, so a missing or misplaced totals row
    // fails the comparison with this message.
    if (g.cellText(last, 0) != u"合计："_s) return {u"no totals row"_s};
    // The row is merged in pairs, and a merged pair carries its text in the left cell: columns 1
    // and 2 hold the receipts, 3 and 4 the payments.
    return {g.cellText(last, 1), g.cellText(last, 3)};
}

// Enters a line the way a user does, through the button. Date, type, method and handler stay as
// the test left them, while the remark is overwritten on each call, with an empty text by default.
void add(PaymentWindow& w, bool receipt, const QString& amount, const QString& remark = {})
{
    (receipt ? w.收款 : w.付款)->setChecked(true);
    w.编辑框2金额->setText(amount);
    w.编辑框4备注->setText(remark);
    QTest::mouseClick(w.按钮1, Qt::LeftButton);
}

// Clicks, key presses and popup menus depend on an active window, so tests that use them call this
// first. As in addPayment, a failure here does not stop the calling test.
void showActive(PaymentWindow& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

}  // namespace

class TestPaymentWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. openedThroughTheChooser opens its windows by registered
    // name and needs this; the other tests construct the window directly.
    void initTestCase() { shell::registerProgramWindows(); }

    void layoutOfAContractWithoutPayments()
    {
        Fixture f;
        // Belongs to another contract, so the grid must still come up empty and the receipts total
        // must be 0, not 50.
        f.addPayment(u"7"_s,
                     {u"收款"_s, u"租金"_s, u"现金"_s, QVariant(), 50, QString(), QString()});
        PaymentWindow w;
        QCOMPARE(w.windowTitle(), u"收付款管理"_s);
        QCOMPARE(w.size(), QSize(761, 572));
        QCOMPARE(w.分组框1->size(), QSize(736, 128));
        QCOMPARE(w.高级表格1->size(), QSize(736, 376));
        QCOMPARE(w.编辑框1客户名称->text(), u"甲公司"_s);
        QVERIFY(w.编辑框1客户名称->isReadOnly());
        QCOMPARE(w.编辑框1客户名称->cursorPosition(), 0);  // a long name shows its beginning
        QVERIFY(w.收款->isChecked() && !w.付款->isChecked());
        QCOMPARE(w.日期框1->value(), text::oleToday());
        QCOMPARE(w.编辑框2金额->kind(), ui::NumberEdit::Kind::Whole);
        QVERIFY(w.编辑框2金额->text().isEmpty());
        QVERIFY(w.编辑框3经手人->text().isEmpty() && w.编辑框4备注->text().isEmpty());
        auto items = [](const QComboBox* box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
            return out;
        };
        QVERIFY(w.组合框1收付款类型->isEditable() && w.组合框2收付款方式->isEditable());
        QCOMPARE(items(w.组合框1收付款类型),
                 (QStringList{u"租金"_s, u"押金"_s, u"人工费"_s, u"材料费"_s, u"其它"_s}));
        QCOMPARE(items(w.组合框2收付款方式), (QStringList{u"现金"_s, u"支票"_s, u"银行转账"_s,
                                                          u"微信"_s, u"支付宝"_s, u"其它："_s}));
        QCOMPARE(w.组合框1收付款类型->currentText(), u"租金"_s);
        QCOMPARE(w.组合框2收付款方式->currentText(), u"现金"_s);
        QCOMPARE(w.按钮1->text(), u"确定添加"_s);
        QCOMPARE(w.按钮2->text(), u"删除一条"_s);
        QVERIFY(w.按钮1->height() > w.按钮2->height());
        QCOMPARE(w.删除->actions(), QList<QAction*>{w.删除本条});
        QCOMPARE(w.删除本条->text(), u"删除本条"_s);

        const ui::Grid& g = *w.高级表格1;
        QCOMPARE(gridRow(g, 0),
                 (QStringList{u"序号"_s, u"客户名称"_s, u"收付款"_s, u"收付款类型"_s,
                              u"收付款方式"_s, u"日期"_s, u"金额"_s, u"经手人"_s, u"备注"_s}));
        QCOMPARE((QList<int>{g.columnWidth(0), g.columnWidth(1), g.columnWidth(2), g.columnWidth(3),
                             g.columnWidth(4), g.columnWidth(5), g.columnWidth(6), g.columnWidth(7),
                             g.columnWidth(8)}),
                 (QList<int>{60, 120, 60, 80, 80, 90, 60, 60, 120}));
        QCOMPARE(g.rowHeight(), 24);
        QCOMPARE(g.columnKind(5), ui::CellKind::Date);
        QVERIFY(!g.isEditable());
        // The header row and the totals row alone, the totals merged in pairs.
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(totals(g), (QStringList{u"收款小计：0"_s, u"付款小计：0"_s}));
        // Four pairs starting at 1, 3, 5 and 7 cover columns 1 to 8; column 0 stays single for the
        // 合计： title.
        for (int c : {1, 3, 5, 7}) QCOMPARE(g.columnSpan(1, c), 2);
        QVERIFY(g.cellText(1, 5).isEmpty() && g.cellText(1, 7).isEmpty());
        // Loading must not leave the fixture's record set open, with or without lines to show.
        QVERIFY(!f.records.isOpen());
    }

    // The contract's rows in stored order; amounts count in whole units, a kind that is
    // neither word shows empty and counts nowhere.
    void storedLinesAndTheirTotals()
    {
        Fixture f;
        f.addStoredPayments();
        f.addPayment(u"42"_s, {u"付款"_s, u"其它"_s, u"现金"_s, u"2024-05-01 00:00:00"_s, -5,
                               QString(), QString()});
        f.addPayment(u"42"_s, {u"退款"_s, u"其它"_s, u"现金"_s, u"2024-05-02 00:00:00"_s, 1000,
                               QString(), QString()});
        PaymentWindow w;
        const ui::Grid& g = *w.高级表格1;
        // Header, five lines of contract 42 and the totals row; the line of contract 7 is left
        // out.
        QCOMPARE(g.rowCount(), 7);
        // The name is 甲公司 although the row was stored with 旧名称: the grid shows the current
        // customer, not the stored text. The numbering counts only the lines of this contract.
        QCOMPARE(gridRow(g, 1), (QStringList{u"1"_s, u"甲公司"_s, u"收款"_s, u"租金"_s, u"现金"_s,
                                             u"2024-03-01"_s, u"1500"_s, u"张三"_s, u"首付"_s}));
        QCOMPARE(gridRow(g, 2), (QStringList{u"2"_s, u"甲公司"_s, u"付款"_s, u"人工费"_s, u"微信"_s,
                                             u"2024-03-05"_s, u"200"_s, u"王五"_s, QString()}));
        QCOMPARE(gridRow(g, 3),
                 (QStringList{u"3"_s, u"甲公司"_s, u"收款"_s, u"材料费"_s, u"银行转账"_s,
                              u"2024-04-10"_s, u"12.7"_s, QString(), u"零头"_s}));
        QCOMPARE(g.cellText(4, 6), u"-5"_s);
        // The unknown word 退款 gives an empty cell, yet the amount beside it is still shown; only
        // the totals pass over the line.
        QVERIFY(g.cellText(5, 2).isEmpty());
        QCOMPARE(g.cellText(5, 6), u"1000"_s);
        // 1500 + 12 (12.7 without its fraction); 200 − 5; the 退款 line in neither.
        QCOMPARE(totals(g), (QStringList{u"收款小计：1512"_s, u"付款小计：195"_s}));
        QVERIFY(!f.records.isOpen());
    }

    void amountsInWholeUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("counted");
        QTest::newRow("whole") << u"1500"_s << qint64(1500);
        QTest::newRow("fraction dropped") << u"12.7"_s << qint64(12);
        QTest::newRow("negative") << u"-5"_s << qint64(-5);
        // Separates cutting off the fraction from rounding down, which would give -6.
        QTest::newRow("negative fraction toward zero") << u"-5.9"_s << qint64(-5);
        QTest::newRow("above 2^31") << u"3000000000"_s << qint64(3000000000LL);
        // This is 2^53 + 1, the first whole number a double cannot hold. A conversion by way of
        // double would return 9007199254740992, so whole amounts have to be read as integers.
        QTest::newRow("above 2^53 exact") << u"9007199254740993"_s << qint64(9007199254740993LL);
        // An amount too large for qint64 stops at the largest value; it neither wraps round nor
        // falls back to 0.
        QTest::newRow("beyond 64 bits")
            << u"99999999999999999999"_s << std::numeric_limits<qint64>::max();
        QTest::newRow("empty") << QString() << qint64(0);
        // Text that is no number counts as 0, the same as an empty amount, so one such stored
        // value does not upset the total of the other lines.
        QTest::newRow("no number") << u"abc"_s << qint64(0);
    }
    void amountsInWholeUnits()
    {
        QFETCH(QString, text);
        QFETCH(qint64, counted);
        QCOMPARE(orders::paymentAmount(text), counted);
    }

    void addingLinesRebuildsTheTotals()
    {
        Fixture f;
        PaymentWindow w;
        showActive(w);
        // A fixed day keeps the expected row independent of the day the test runs on, since the
        // field starts with today.
        w.日期框1->setValue(text::oleFromDate(QDate(2024, 6, 18)));
        w.组合框1收付款类型->setCurrentIndex(1);
        // A method that is not in the list; the box is editable and the typed text must reach the
        // grid unchanged.
        w.组合框2收付款方式->setEditText(u"对公转账"_s);
        w.编辑框3经手人->setText(u"张三"_s);
        add(w, true, u"1500"_s, u"定金"_s);
        const ui::Grid& g = *w.高级表格1;
        QCOMPARE(gridRow(g, 1),
                 (QStringList{u"1"_s, u"甲公司"_s, u"收款"_s, u"押金"_s, u"对公转账"_s,
                              u"2024-06-18"_s, u"1500"_s, u"张三"_s, u"定金"_s}));
        QCOMPARE(totals(g), (QStringList{u"收款小计：1500"_s, u"付款小计：0"_s}));
        add(w, false, u"200"_s);
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.cellText(2, 2), u"付款"_s);
        QCOMPARE(totals(g), (QStringList{u"收款小计：1500"_s, u"付款小计：200"_s}));
        // The inputs keep their values: a second press adds an equal line.
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        // Compares without column 0, because the titles differ (2 and 3) while the other cells
        // must be equal. The payments total then doubles from 200 to 400.
        QCOMPARE(gridRow(g, 3).mid(1), gridRow(g, 2).mid(1));
        QCOMPARE(rowTitles(g), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"合计："_s}));
        QCOMPARE(totals(g), (QStringList{u"收款小计：1500"_s, u"付款小计：400"_s}));
        QVERIFY(f.human.messages.isEmpty());
        // Nothing is stored before the window closes.
        QVERIFY(f.rows(kRawRows).isEmpty());
    }

    void emptyAmountIsRefused()
    {
        Fixture f;
        f.addStoredPayments();
        PaymentWindow w;
        showActive(w);
        // Takes every row including header and totals, so a line added, a title changed or a total
        // rebuilt wrongly after the refusal would show.
        QList<QStringList> before;
        for (int r = 0; r < w.高级表格1->rowCount(); ++r) before << gridRow(*w.高级表格1, r);
        w.编辑框3经手人->setText(u"张三"_s);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.human.messages[0].text, u"金额没有填写"_s);
        QCOMPARE(f.human.messages[0].buttons, ui::Buttons::Ok);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QList<QStringList> after;
        for (int r = 0; r < w.高级表格1->rowCount(); ++r) after << gridRow(*w.高级表格1, r);
        QCOMPARE(after, before);
    }

    // Both ways to delete, the button and the context menu, run through the same steps and must
    // end in the same grid.
    void deletingALineKeepsTheTitles_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("删除一条") << false;
        QTest::newRow("删除本条") << true;
    }
    void deletingALineKeepsTheTitles()
    {
        QFETCH(bool, fromMenu);
        Fixture f;
        PaymentWindow w;
        showActive(w);
        add(w, true, u"100"_s, u"一"_s);
        add(w, true, u"20"_s, u"二"_s);
        add(w, false, u"3"_s, u"三"_s);
        ui::Grid& g = *w.高级表格1;
        test::clickCell(g, 2, 3);
        QCOMPARE(w.windowTitle(), u"2"_s);
        if (fromMenu) {
            test::clickCell(g, 2, 3, Qt::RightButton);
            // The popup may appear only after the click has returned, so this polls; the next
            // check then finds the menu's corner exactly at the clicked point.
            QTRY_VERIFY(w.删除->isVisible());
            QCOMPARE(w.删除->geometry().topLeft(),
                     g.view()->viewport()->mapToGlobal(test::cellCenter(g, 2, 3)));
            QTest::mouseClick(w.删除, Qt::LeftButton, {},
                              w.删除->actionGeometry(w.删除本条).center());
            QTRY_VERIFY(!w.删除->isVisible());
        } else {
            QTest::mouseClick(w.按钮2, Qt::LeftButton);
        }
        QVERIFY(f.human.messages.isEmpty());  // no question asked
        QCOMPARE(rowTitles(g), (QStringList{u"1"_s, u"3"_s, u"合计："_s}));
        QCOMPARE(g.cellText(2, 8), u"三"_s);
        QCOMPARE(totals(g), (QStringList{u"收款小计：100"_s, u"付款小计：3"_s}));
        // The next line takes the row count as its title: a second "3".
        add(w, true, u"5"_s, u"四"_s);
        // The new line goes in at row 3, in front of the totals, and gets that number whether or
        // not an older line already carries it. Receipts rise from 100 to 105.
        QCOMPARE(rowTitles(g), (QStringList{u"1"_s, u"3"_s, u"3"_s, u"合计："_s}));
        QCOMPARE(totals(g), (QStringList{u"收款小计：105"_s, u"付款小计：3"_s}));
    }

    // Without a cursor, or with the totals row current, a delete changes nothing (the header
    // row never takes the cursor).
    void deleteOnlyTakesPaymentLines()
    {
        Fixture f;
        f.addStoredPayments();
        PaymentWindow w;
        showActive(w);
        ui::Grid& g = *w.高级表格1;
        QCOMPARE(g.cursorRow(), -1);
        // Called directly with no cell chosen yet; the cursor row of -1 must be turned away before
        // it is used as a row to remove.
        w.deletePaymentLine();
        QCOMPARE(g.rowCount(), 5);
        test::clickCell(g, 4, 2);
        // The window title carries the row's index, not the text of its title cell, which is 合计：
        // here.
        QCOMPARE(w.windowTitle(), u"4"_s);
        QTest::mouseClick(w.按钮2, Qt::LeftButton);
        w.deletePaymentLineMenu();
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(rowTitles(g), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"合计："_s}));
        QCOMPARE(totals(g), (QStringList{u"收款小计：1512"_s, u"付款小计：200"_s}));
        // A right click shows the row in the title as well.
        test::clickCell(g, 1, 4, Qt::RightButton);
        QCOMPARE(w.windowTitle(), u"1"_s);
        QTRY_VERIFY(w.删除->isVisible());
        w.删除->hide();
        // Over the header row as well: the title shows the current row, the menu pops up and
        // its 删除本条 takes that row.
        test::clickCell(g, 3, 4);
        QHeaderView* header = g.view()->horizontalHeader();
        // Five pixels inside the section, away from its border, where a press could count as the
        // start of a resize.
        const QPoint onHeader(header->sectionViewportPosition(3) + 5, 5);
        QTest::mouseClick(header->viewport(), Qt::RightButton, {}, onHeader);
        QCOMPARE(w.windowTitle(), u"3"_s);
        QTRY_VERIFY(w.删除->isVisible());
        QCOMPARE(w.删除->geometry().topLeft(), header->viewport()->mapToGlobal(onHeader));
        // Triggering the action from code does not close the popup as a click would, so it is
        // hidden by hand before the next step.
        w.删除本条->trigger();
        w.删除->hide();
        QCOMPARE(rowTitles(g), (QStringList{u"1"_s, u"2"_s, u"合计："_s}));
        // Over a row's title the press takes that row first: 删除本条 removes the row whose
        // title was clicked, not the one the cursor was on.
        test::clickCell(g, 2, 4);
        QHeaderView* titles = g.view()->verticalHeader();
        const QPoint onTitle(5, titles->sectionViewportPosition(0) + 5);
        QTest::mouseClick(titles->viewport(), Qt::RightButton, {}, onTitle);
        QCOMPARE(w.windowTitle(), u"1"_s);
        QTRY_VERIFY(w.删除->isVisible());
        w.删除本条->trigger();
        w.删除->hide();
        QCOMPARE(rowTitles(g), (QStringList{u"2"_s, u"合计："_s}));
    }

    // Opening and closing without a change gives every stored row back as it was, types
    // included, in the same order; only 客户名称 takes the current customer name.
    void openAndCloseRewritesTheSameRows()
    {
        Fixture f;
        f.addStoredPayments();
        // Values no cell can show: a kind that is neither word, fields without value, a time
        // of day, a number column holding a text.
        f.addPayment(u"42"_s, {u"退款"_s, QVariant(), u"现金"_s, u"2024-05-02 13:45:00"_s, 20000001,
                               QVariant(), u"备"_s});
        f.addPayment(u"42"_s, {QVariant(), u"其它"_s, QVariant(), QVariant(), QVariant(), u"赵六"_s,
                               QVariant()});
        f.addPayment(u"42"_s, {u"付款"_s, u"其它"_s, u"现金"_s, u"不是日期"_s, u"不是数字"_s,
                               QString(), QString()});
        // The save writes the current customer name into the contract's rows. Setting it
        // beforehand removes the one expected difference, so the raw rows can be compared whole.
        QVERIFY(f.exec(u"UPDATE 收付款管理 SET 客户名称='甲公司' WHERE 合同ID='42'"_s));
        const auto before = f.rows(kRawRows);
        {
            PaymentWindow w;
            showActive(w);
            QVERIFY(w.高级表格1->cellText(4, 2).isEmpty());
            // The cell shows the day only, while the stored value also has 13:45:00. The final
            // comparison fails if the save builds an untouched line from its cell texts instead of
            // the stored values.
            QCOMPARE(w.高级表格1->cellText(4, 5), u"2024-05-02"_s);
            QCOMPARE(w.高级表格1->cellText(4, 6), u"20000001"_s);
            QVERIFY(w.高级表格1->cellText(5, 2).isEmpty() && w.高级表格1->cellText(5, 6).isEmpty());
            QVERIFY(w.高级表格1->cellText(6, 5).isEmpty());
            // Only the first three lines count: 20000001 belongs to a 退款 line, the next line has
            // no kind and no amount, and 不是数字 adds 0 to the payments.
            QCOMPARE(totals(*w.高级表格1), (QStringList{u"收款小计：1512"_s, u"付款小计：200"_s}));
            w.close();
            QVERIFY(!w.isVisible());
        }
        QVERIFY(f.human.messages.isEmpty());
        // Contract 7's row stays where it was; the rows of 42 come back after it, in order.
        auto expected = before;
        // Before, the contracts stand in the order 42, 7, 42 and so on. The save removes the rows
        // of 42 and inserts them anew behind what is left, so the row of 7 moves from index 1 to
        // 0.
        expected.move(1, 0);
        QCOMPARE(f.rows(kRawRows), expected);
        QVERIFY(!f.records.isOpen());
    }

    void linesAreStoredInGridOrderOnClose()
    {
        Fixture f;
        f.addStoredPayments();
        {
            PaymentWindow w;
            showActive(w);
            w.日期框1->setValue(text::oleFromDate(QDate(2024, 7, 1)));
            w.组合框1收付款类型->setEditText(u"手续费"_s);
            w.编辑框3经手人->setText(u"O'Brien"_s);
            // Handler and remark hold quotes and SQL text that must come back character for
            // character; put into the statement as text instead of bound, they would break it.
            add(w, false, u"30"_s, u"'); DROP TABLE 收付款管理; --"_s);
            // Puts the cursor on the first stored line, the 1500 one, so that the delete below has
            // a row to take. What remains is two stored lines followed by the added one.
            test::clickCell(*w.高级表格1, 1, 2);
            w.deletePaymentLine();
            w.close();
        }
        QCOMPARE(
            f.rows(kContractRows, {u"42"_s}),
            (QList<QStringList>{{u"甲公司"_s, u"付款"_s, u"人工费"_s, u"微信"_s, u"2024-03-05"_s,
                                 u"200"_s, u"王五"_s, QString()},
                                {u"甲公司"_s, u"收款"_s, u"材料费"_s, u"银行转账"_s,
                                 u"2024-04-10"_s, u"12.7"_s, QString(), u"零头"_s},
                                {u"甲公司"_s, u"付款"_s, u"手续费"_s, u"现金"_s, u"2024-07-01"_s,
                                 u"30"_s, u"O'Brien"_s, u"'); DROP TABLE 收付款管理; --"_s}}));
        // The added line's date is the day alone.
        QCOMPARE(f.rows(u"SELECT 收付款日期 FROM 收付款管理 WHERE 收费类型='手续费'"_s, {}),
                 (QList<QStringList>{{u"2024-07-01"_s}}));
        // The row of contract 7 keeps 旧名称: taking over the current customer name is limited to the
        // contract being saved.
        QCOMPARE(f.rows(u"SELECT 合同ID, 客户名称, 收付款金额 FROM 收付款管理 WHERE 合同ID='7'"_s),
                 (QList<QStringList>{{u"7"_s, u"旧名称"_s, u"999"_s}}));
    }

    void deletingEveryLineLeavesNoRowOfTheContract()
    {
        Fixture f;
        f.addStoredPayments();
        {
            PaymentWindow w;
            showActive(w);
            // Two rows, header and totals, mean that no line is left. Deleting row 1 moves the
            // next line up, so the same cell is clicked each time.
            while (w.高级表格1->rowCount() > 2) {
                test::clickCell(*w.高级表格1, 1, 2);
                QTest::mouseClick(w.按钮2, Qt::LeftButton);
            }
            QCOMPARE(totals(*w.高级表格1), (QStringList{u"收款小计：0"_s, u"付款小计：0"_s}));
            w.close();
        }
        QVERIFY(f.rows(kContractRows, {u"42"_s}).isEmpty());
        QCOMPARE(f.rows(kRawRows).size(), 1);
        QCOMPARE(f.rows(kRawRows)[0][0], u"'7'"_s);
    }

    // Amounts above 2^31 count and are stored exactly, never as the nearest single.
    void largeAmountsAreSummedAndStoredExactly()
    {
        Fixture f;
        {
            PaymentWindow w;
            showActive(w);
            add(w, true, u"3000000000"_s);
            // Above 2^24 a single holds only even numbers, so this odd amount would be off by one
            // if it went through one.
            add(w, true, u"20000001"_s);
            // This is 2^31, one more than a signed 32-bit integer holds. The two together make
            // 2^32, which a 32-bit sum of any kind would wrap to 0.
            add(w, false, u"2147483648"_s);
            add(w, false, u"2147483648"_s);
            QCOMPARE(totals(*w.高级表格1),
                     (QStringList{u"收款小计：3020000001"_s, u"付款小计：4294967296"_s}));
            w.close();
        }
        // The comparison in the second column is made by the database, so it shows that the exact
        // number is stored, not just a text that looks like it.
        QCOMPARE(f.rows(u"SELECT 收付款金额, 收付款金额 = 20000001 FROM 收付款管理 "
                        "ORDER BY rowid"_s),
                 (QList<QStringList>{{u"3000000000"_s, u"0"_s},
                                     {u"20000001"_s, u"1"_s},
                                     {u"2147483648"_s, u"0"_s},
                                     {u"2147483648"_s, u"0"_s}}));
        QCOMPARE(f.rows(u"SELECT SUM(收付款金额) FROM 收付款管理 WHERE 收款或付款='收款'"_s),
                 (QList<QStringList>{{u"3020000001"_s}}));
        PaymentWindow again;
        QCOMPARE(totals(*again.高级表格1),
                 (QStringList{u"收款小计：3020000001"_s, u"付款小计：4294967296"_s}));
    }

    // A save that fails midway leaves the old rows; the user is told and the window closes.
    void failedSaveKeepsTheStoredRows()
    {
        Fixture f;
        f.addStoredPayments();
        // Refuses only the second of the three added lines. ABORT undoes just the failing
        // statement, so the removal and the inserts before it disappear only if the whole save is
        // rolled back as one transaction.
        QVERIFY(
            f.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON 收付款管理 WHEN NEW.备注 = '坏' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
        const auto before = f.rows(kRawRows);
        PaymentWindow w;
        showActive(w);
        add(w, true, u"1"_s, u"好"_s);
        add(w, true, u"2"_s, u"坏"_s);
        add(w, true, u"3"_s, u"好"_s);
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.human.messages[0].text,
                 u"收付款保存失败：这次的添加和删除没有保存，原来的收付款记录没有改变。"_s);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        // The old rows are back with their 旧名称 and in their old order, and the line 好 inserted
        // ahead of the refused one has gone as well.
        QCOMPARE(f.rows(kRawRows), before);
        QVERIFY(!f.database.connection().inTransaction());
    }

    // The save runs once per opening: rows written after the close are not touched again when
    // the window goes away, and a window destroyed unshown saves too.
    void theSaveRunsOncePerOpening()
    {
        Fixture f;
        {
            auto w = std::make_unique<PaymentWindow>();
            showActive(*w);
            add(*w, true, u"10"_s);
            QTest::keyClick(w.get(), Qt::Key_Escape);
            QVERIFY(w->isVisible());  // Escape closes no program window
            w->close();
            QCOMPARE(f.rows(kContractRows, {u"42"_s}).size(), 1);
            // Written behind the back of the closed window. A second save would remove the
            // contract's rows and put back only the line of 10, leaving one row instead of two.
            f.addPayment(u"42"_s,
                         {u"付款"_s, u"其它"_s, u"现金"_s, QVariant(), 1, QString(), QString()});
            // Another way of ending the dialog, followed by the destructor at the end of the
            // block; neither may start the save again.
            w->reject();
        }
        QCOMPARE(f.rows(kContractRows, {u"42"_s}).size(), 2);
        {
            PaymentWindow unshown;
            unshown.编辑框2金额->setText(u"7"_s);
            // Called directly because the window is never shown; the destructor alone has to save.
            // The window loaded the two stored rows first, so they are written back ahead of the
            // new 7.
            unshown.addPaymentLine();
        }
        QCOMPARE(f.rows(u"SELECT 收付款金额 FROM 收付款管理 ORDER BY rowid"_s),
                 (QList<QStringList>{{u"10"_s}, {u"1"_s}, {u"7"_s}}));
    }

    // The main menu's 收付款管理 opens the chooser, the chooser this window for the contract.
    void openedThroughTheChooser()
    {
        Fixture f;
        f.addContract(u"42"_s, u"甲公司"_s);
        f.addContract(u"43"_s, u"乙公司"_s);
        f.addPayment(u"43"_s,
                     {u"收款"_s, u"租金"_s, u"现金"_s, QVariant(), 80, QString(), QString()});
        globalState().targetWindowName = u"收付款管理"_s;
        QString shown;
        // Stands in for the user at each modal dialog. Confirming the chooser opens the payment
        // window, which brings this function in a second time, and that call reads the name and
        // totals into shown.
        f.human.onModal = [&](QDialog& d) {
            if (auto* picker = qobject_cast<masterdata::ContractPickerWindow*>(&d)) {
                // Row 2 is the second contract, 43. The fixture had preset 42, so 乙公司 and the 80
                // in the result prove that the choice replaced the global state before the payment
                // window was built.
                picker->高级表格1->setCursorCell(2, 1);
                picker->confirmContractPicker();
            } else if (auto* w = qobject_cast<PaymentWindow*>(&d)) {
                shown = w->编辑框1客户名称->text() + totals(*w->高级表格1).join(u' ');
            }
            return int(QDialog::Rejected);
        };
        QVERIFY(ui::openRegisteredWindow(u"ContractPickerWindow"_s));
        QCOMPARE(f.human.openedTitles, (QStringList{u"选择合同"_s, u"收付款管理"_s}));
        QCOMPARE(shown, u"乙公司收款小计：80 付款小计：0"_s);
    }

    // Compares nothing itself; it fills the window with stored lines, one added line and a current
    // cell, and saves the picture.
    void screenshot()
    {
        Fixture f;
        f.addStoredPayments();
        PaymentWindow w;
        showActive(w);
        w.编辑框3经手人->setText(u"李会计"_s);
        add(w, false, u"3500"_s, u"退还部分押金"_s);
        test::clickCell(*w.高级表格1, 2, 3);
        test::saveScreenshot(w, u"payment-window"_s);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPaymentWindow)
#include "test_paymentwindow.moc"

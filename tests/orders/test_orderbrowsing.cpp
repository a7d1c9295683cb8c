// Loading and browsing the stored orders of the current contract in the order entry window.

#include "OrderFixture.h"

#include "support/Screenshot.h"

using namespace hc;
using namespace Qt::StringLiterals;
using orders::OrderEntryWindow;
using test::OrderFixture;

namespace {

// A snapshot of what paging changes on screen, taken in one go so that COMPARE_SHOWN compares
// values of the same moment.
struct Shown {
    QString number;
    QString total;
    QString position;
    bool previous;
    bool next;
};

Shown shown(const OrderEntryWindow& w)
{
    return {w.编辑框1单号->text(), w.状态条1->panelText(0), w.状态条1->panelText(1),
            w.按钮1上一单->isEnabled(), w.按钮1下一单->isEnabled()};
}

// Two overloads let COMPARE_SHOWN take either a literal, read as UTF-8 because of the Chinese
// text, or a QString such as a number read from the window earlier.
QString asText(const char* s)
{
    return QString::fromUtf8(s);
}
QString asText(const QString& s)
{
    return s;
}

// The order number and the status panels shown, and whether 上一单 and 下一单 are enabled.
#define COMPARE_SHOWN(w, num, tot, pos, prev, nxt) \
    do {                                           \
        const Shown s = shown(w);                  \
        QCOMPARE(s.number, asText(num));           \
        QCOMPARE(s.total, asText(tot));            \
        QCOMPARE(s.position, asText(pos));         \
        QCOMPARE(s.previous, prev);                \
        QCOMPARE(s.next, nxt);                     \
    } while (false)

// Leaves out the rowid and only sorts by it, so the result stays equal when a save rewrites the
// lines under new rowids in the same order.
const QString kLinesOfA = QStringLiteral(
    "SELECT 合同ID, 出入库ID, 客户名称, 日期, 出入库, 品名, 规格, 数量, 单位, 换算数量 FROM 出入库 "
    "WHERE 出入库ID='A' ORDER BY rowid");

// Row 0 is the heading and is skipped; a grid with nothing but its heading gives an empty list.
QStringList column(const ui::Grid* g, int c)
{
    QStringList t;
    for (int r = 1; r < g->rowCount(); ++r) t << g->cellText(r, c);
    return t;
}

// Stores one compensation row under the fixture's contract and customer. A null QVariant as
// quantity stores NULL, which stands for a type without a quantity.
void addCompensation(OrderFixture& f, const QString& number, const QString& name,
                     const QString& type, const QVariant& quantity, const QString& unit)
{
    f.exec(
        u"INSERT INTO 赔偿类 (合同ID, 出入库ID, 客户名称, 材料名称, 赔偿类型, 赔偿数量, 赔偿单位) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
        {test::kContract, number, test::kCustomer, name, type, quantity, unit});
}

}  // namespace

// The tests share one model of paging. The position is 1-based and kept in
// globalState().currentOrderIndex, with the count beside it in contractOrderCount; orders run in
// the order of their header rows. A position of 0, or one beyond the count, makes either button
// show the last order. After a press the opposite button is enabled, while the pressed one is
// disabled once it has reached its end.
class TestOrderBrowsing : public QObject {
    Q_OBJECT
private slots:
    // The position runs 0, 3, 2, 1, 2: the first press jumps to the last order instead of starting
    // at A.
    void pagingThroughThreeOrdersFromAFreshStart()
    {
        OrderFixture f;
        f.storeOrder(u"A"_s, u"出库"_s, {u"3米"_s});
        f.storeOrder(u"B"_s, u"出库"_s, {u"3米"_s});
        f.storeOrder(u"C"_s, u"出库"_s, {u"3米"_s});
        OrderEntryWindow& w = f.open();
        f.click(w.按钮1下一单);
        COMPARE_SHOWN(w, "C", "一共：3单", "第：3单", true, false);
        f.click(w.按钮1上一单);
        COMPARE_SHOWN(w, "B", "一共：3单", "第：2单", true, true);
        f.click(w.按钮1上一单);
        COMPARE_SHOWN(w, "A", "一共：3单", "第：1单", false, true);
        f.click(w.按钮1下一单);
        COMPARE_SHOWN(w, "B", "一共：3单", "第：2单", true, true);
        QCOMPARE(globalState().currentOrderIndex, 2);
        QCOMPARE(globalState().contractOrderCount, 3);
        // Paging must neither ask nor report anything, and must leave the record set closed behind
        // it.
        QVERIFY(f.human.messages.isEmpty());
        QVERIFY(!f.records.isOpen());
    }

    // Lands on the same order as 下一单 would, but 下一单 stays enabled at 3 of 3, because only the
    // pressed button is tested against its end.
    void previousAsTheFirstPressShowsTheLast()
    {
        OrderFixture f;
        f.storeOrder(u"A"_s, u"出库"_s, {u"3米"_s});
        f.storeOrder(u"B"_s, u"出库"_s, {u"3米"_s});
        f.storeOrder(u"C"_s, u"出库"_s, {u"3米"_s});
        OrderEntryWindow& w = f.open();
        f.click(w.按钮1上一单);
        COMPARE_SHOWN(w, "C", "一共：3单", "第：3单", true, true);
    }

    // Position 1 is both the first and the last here, so the two presses show the same order and
    // differ only in which button ends up disabled.
    void aContractWithOneOrder()
    {
        OrderFixture f;
        f.storeOrder(u"A"_s, u"出库"_s, {u"3米"_s});
        OrderEntryWindow& w = f.open();
        f.click(w.按钮1下一单);
        COMPARE_SHOWN(w, "A", "一共：1单", "第：1单", true, false);
        f.click(w.按钮1上一单);
        COMPARE_SHOWN(w, "A", "一共：1单", "第：1单", false, true);
    }

    void aContractWithoutOrdersKeepsTheWindow()
    {
        OrderFixture f;
        f.addCatalogue();
        // Stored under another contract, so the header table is not empty and the count of 0 has
        // to come from filtering by the current contract.
        f.storeOrder(u"X"_s, u"出库"_s, {u"3米"_s}, test::day(2024, 3, 1), u"C9"_s);
        OrderEntryWindow& w = f.open();
        const QString number = w.编辑框1单号->text();
        f.enter(u"钢管"_s, {u"3"_s});
        w.运费编辑框1->setText(u"8"_s);
        f.click(w.按钮1下一单);
        // The buttons follow the unchanged position and count, both 0.
        COMPARE_SHOWN(w, number, "一共：0单", "第", true, false);
        // The heading and the one line entered before: finding no order must not discard unsaved
        // input.
        QCOMPARE(w.高级表格原始单据->rowCount(), 2);
        QCOMPARE(w.运费编辑框1->text(), u"8"_s);
        QCOMPARE(globalState().currentOrderIndex, 0);
        QCOMPARE(globalState().contractOrderCount, 0);
    }

    // The position outlives the window and the contract: five orders shown up to the fifth,
    // then a contract with two.
    void aPositionLeftOverFromAnotherContract_data()
    {
        QTest::addColumn<bool>("next");
        QTest::newRow("下一单") << true;
        QTest::newRow("上一单") << false;
    }
    void aPositionLeftOverFromAnotherContract()
    {
        QFETCH(bool, next);
        OrderFixture f;
        f.addContract(u"C5"_s, u"乙公司"_s);
        for (int i = 1; i <= 5; ++i)
            f.storeOrder(u"F"_s + QString::number(i), u"出库"_s, {u"3米"_s}, test::day(2024, 3, i),
                         u"C5"_s);
        f.storeOrder(u"A"_s, u"出库"_s, {u"3米"_s});
        f.storeOrder(u"B"_s, u"出库"_s, {u"3米"_s});
        // The fixture made C1 current; the first window has to count the orders of C5 instead.
        globalState().currentContractId = u"C5"_s;
        {
            OrderEntryWindow& w = f.open();
            f.click(w.按钮1下一单);
            COMPARE_SHOWN(w, "F5", "一共：5单", "第：5单", true, false);
            w.close();
        }
        globalState().currentContractId = test::kContract;
        OrderEntryWindow& w = f.open();
        // A new window starts with both buttons enabled, whatever position was left behind; here
        // it is still 5.
        QVERIFY(w.按钮1上一单->isEnabled() && w.按钮1下一单->isEnabled());
        f.click(next ? w.按钮1下一单 : w.按钮1上一单);
        // Position 5 exceeds the new count of 2, so both buttons go to order 2 rather than to 6 or
        // 4. COMPARE_SHOWN is a do-while, which is why it can stand before else without braces.
        if (next)
            COMPARE_SHOWN(w, "B", "一共：2单", "第：2单", true, false);
        else
            COMPARE_SHOWN(w, "B", "一共：2单", "第：2单", true, true);
    }

    void aLoadedOrderFillsTheWindow()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        f.storeOrder(u"A"_s, u"入库"_s, {u"3米"_s, u"6米"_s}, test::day(2023, 12, 31));
        // Row 2 is the 6米 line. It gets a date different from the header's, to show that each line
        // keeps its own, and a single-precision 2.7, which must appear as 2.7 without the digits
        // that widening to double brings along.
        f.exec(u"UPDATE 出入库 SET 数量=?, 日期=? WHERE rowid=2"_s,
               {2.7f, text::oleToIso(test::day(2024, 1, 2))});
        // There is one header, so no WHERE is needed. A NULL freight has to load as 0.
        f.exec(u"UPDATE 出入库管理模块 SET 运费=NULL"_s);
        OrderEntryWindow& w = f.open();
        f.enter(u"扣件"_s, {u"1"_s});  // lines of a new order, lost without a question
        f.click(w.按钮1下一单);

        QVERIFY(f.human.messages.isEmpty());
        QCOMPARE(w.日期框1->value(), test::day(2023, 12, 31));
        QCOMPARE(w.编辑框用户定义单号->text(), u"U-A"_s);
        QVERIFY(w.入库单->isChecked() && !w.出库单->isChecked());
        QCOMPARE(w.运费编辑框1->text(), u"0"_s);
        QCOMPARE(w.搬运费编辑框1->text(), u"12.5"_s);
        QCOMPARE(f.lineCells(1), (QStringList{u"1"_s, u"2023-12-31"_s, u"入库"_s, u"钢管"_s,
                                              u"3米"_s, u"10"_s, u"根"_s}));
        QCOMPARE(f.lineCells(2), (QStringList{u"2"_s, u"2024-01-02"_s, u"入库"_s, u"钢管"_s,
                                              u"6米"_s, u"2.7"_s, u"根"_s}));
        // The 扣件 line entered before loading is gone from the shared state as well, not just from
        // the grid.
        QCOMPARE(globalState().orderLines.size(), 2);
        // storeOrder writes a factor of 3 on each line, while the catalogue has 6 for 6米. The
        // stored factor must win over the catalogue's.
        QCOMPARE(globalState().orderLines[1].换算数量, 3.0f);
        // The summary is rebuilt; the customer, the list and the 规格 grid stay.
        QCOMPARE(w.高级表格汇总单据->rowCount(), 4);
        // 10 × 3 + 2.7 × 3 = 38.1, the total in the row below the two lines. With the catalogue's
        // factor of 6 for the second line it would be 46.2.
        QCOMPARE(w.高级表格汇总单据->cellText(3, 6), u"38.1"_s);
        QCOMPARE(w.编辑框客户名称->text(), test::kCustomer);
        // 直角 belongs to 扣件, picked before loading; the loaded 钢管 lines do not change the picked
        // material.
        QCOMPARE(column(w.高级表格规格单据, 0), QStringList{u"直角"_s});
        // Five types are listed, and the order has no stored compensation rows, so all five
        // quantities are empty.
        QCOMPARE(column(w.高级表格赔偿单据, 3), QStringList(5));

        // Loading set the radio buttons and the date without running their handlers; the
        // user's own click does run them.
        f.click(w.出库单);
        // The single message comes from this click, which shows that the handler is connected and
        // that the silence after loading was no accident.
        QCOMPARE(f.human.messages.size(), 1);
    }

    // Stored quantities must be matched to the grid by material and type, not by row. The
    // catalogue of types changes between save and load so that the two ways give different
    // results.
    void compensationQuantitiesComeBackOnTheirTypes()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        // Saved as the window saves a return-in order: one row per type, in grid order.
        {
            OrderEntryWindow& w = f.open();
            f.click(w.入库单);
            f.enter(u"钢管"_s, {u"4"_s});
            // Rows 2 and 3 are 钢管 弯曲 and 扣件 丢失, in the order addCompensationTypes() adds them.
            w.高级表格赔偿单据->setCellText(2, 3, u"3"_s);
            w.高级表格赔偿单据->setCellText(3, 3, u"1.5"_s);
            f.click(w.按钮保存);
            w.close();
        }
        // A type added at the top and one removed since (钢管 丢失, which had no quantity
        // saved, and 扣件 丢失, which had).
        f.exec(u"DELETE FROM 赔偿类型模块 WHERE 赔偿类型='丢失'"_s);
        // Rowid 0 sorts before the automatically numbered rows, which start at 1, so the new type
        // heads the list.
        f.exec(
            u"INSERT INTO 赔偿类型模块 (rowid, 赔偿材料名称, 赔偿类型, 单位) VALUES (0, ?, ?, ?)"_s,
            {u"钢管"_s, u"锈蚀"_s, u"根/元"_s});
        OrderEntryWindow& w = f.open();
        ui::Grid* comp = w.高级表格赔偿单据;
        QCOMPARE(column(comp, 2), (QStringList{u"锈蚀"_s, u"弯曲"_s, u"损坏"_s, u"损坏"_s}));
        f.click(w.按钮1下一单);

        // 弯曲 keeps its 3; the two stored rows of removed types come below, as stored.
        QCOMPARE(comp->rowCount(), 7);
        QCOMPARE(column(comp, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
        QCOMPARE(column(comp, 1),
                 (QStringList{u"钢管"_s, u"钢管"_s, u"模板"_s, u"扣件"_s, u"钢管"_s, u"扣件"_s}));
        QCOMPARE(column(comp, 2),
                 (QStringList{u"锈蚀"_s, u"弯曲"_s, u"损坏"_s, u"损坏"_s, u"丢失"_s, u"丢失"_s}));
        QCOMPARE(column(comp, 3), (QStringList{{}, u"3"_s, {}, {}, {}, u"1.5"_s}));
        QCOMPARE(column(comp, 4), (QStringList{u"根"_s, u"米"_s, {}, u"个"_s, u"根"_s, u"个"_s}));
        // In an appended row the material is fixed, but its quantity can still be edited.
        QVERIFY(comp->isReadOnly(6, 1) && !comp->isReadOnly(6, 3));

        // Saved again, every quantity stays with its own type.
        const QString number = w.编辑框1单号->text();
        // The number is read before this click, because the window does not keep the loaded order
        // once it has been saved.
        f.click(w.按钮保存);
        QCOMPARE(
            f.rows(u"SELECT 材料名称, 赔偿类型, 赔偿数量 FROM 赔偿类 WHERE 出入库ID=? "
                   "AND 赔偿数量 IS NOT NULL ORDER BY rowid"_s,
                   {number}),
            (QList<QStringList>{{u"钢管"_s, u"弯曲"_s, u"3"_s}, {u"扣件"_s, u"丢失"_s, u"1.5"_s}}));
        // Six rows, one for each row of the grid, with or without a quantity. The five rows of the
        // first save are replaced; had they stayed, there would be eleven.
        QCOMPARE(f.rows(u"SELECT count(*) FROM 赔偿类 WHERE 出入库ID=?"_s, {number}),
                 QList<QStringList>{{u"6"_s}});
        // The grid lists the current types again.
        QCOMPARE(comp->rowCount(), 5);
        QCOMPARE(column(comp, 3), QStringList(4));
    }

    // A's NULL quantity must show as an empty cell, not as 0, and moving on to B must clear the 4
    // that A left in the grid.
    void anOrderWithoutCompensationRowsShowsNoQuantities()
    {
        OrderFixture f;
        f.addCompensationTypes();
        f.storeOrder(u"A"_s, u"入库"_s, {u"3米"_s});
        f.storeOrder(u"B"_s, u"入库"_s, {u"3米"_s});
        addCompensation(f, u"A"_s, u"钢管"_s, u"丢失"_s, QVariant(), u"根"_s);
        addCompensation(f, u"A"_s, u"钢管"_s, u"弯曲"_s, 4.0, u"米"_s);
        OrderEntryWindow& w = f.open();
        // The first press shows B, the last order; the second one reaches A.
        f.click(w.按钮1上一单);
        f.click(w.按钮1上一单);
        QCOMPARE(column(w.高级表格赔偿单据, 3), (QStringList{{}, u"4"_s, {}, {}, {}}));
        f.click(w.按钮1下一单);
        QCOMPARE(column(w.高级表格赔偿单据, 3), QStringList(5));
    }

    // Loading and saving unchanged rewrites the order: one header, the same lines, now last.
    void aResavedOrderComesLast()
    {
        OrderFixture f;
        f.storeOrder(u"A"_s, u"出库"_s, {u"3米"_s, u"6米"_s});
        f.storeOrder(u"B"_s, u"出库"_s, {u"3米"_s});
        f.storeOrder(u"C"_s, u"出库"_s, {u"3米"_s});
        // Read before the save, to be compared with the rewritten lines afterwards.
        const QList<QStringList> linesOfA = f.rows(kLinesOfA);
        OrderEntryWindow& w = f.open();
        f.click(w.按钮1上一单);
        f.click(w.按钮1上一单);
        f.click(w.按钮1上一单);
        QCOMPARE(w.编辑框1单号->text(), u"A"_s);
        f.click(w.按钮保存);
        // Just the completion message: overwriting an order that already exists asks no question.
        QCOMPARE(f.human.messageTexts(), QStringList{u"添加完成"_s});
        QCOMPARE(f.rows(u"SELECT 出入库ID FROM 出入库管理模块 ORDER BY rowid"_s),
                 (QList<QStringList>{{u"B"_s}, {u"C"_s}, {u"A"_s}}));
        QCOMPARE(f.rows(kLinesOfA), linesOfA);
        QCOMPARE(f.rows(u"SELECT 用户单号, 运费, 搬运费 FROM 出入库管理模块 WHERE 出入库ID='A'"_s),
                 (QList<QStringList>{{u"U-A"_s, u"0"_s, u"12.5"_s}}));

        // The save leaves the position and the buttons; paging on finds A at the end.
        COMPARE_SHOWN(w, w.编辑框1单号->text(), "一共：3单", "第：1单", false, true);
        // The position is still 1 but the order is now B, C, A, so the next press goes to 2 and
        // shows C; B is passed over.
        f.click(w.按钮1下一单);
        COMPARE_SHOWN(w, "C", "一共：3单", "第：2单", true, true);
        f.click(w.按钮1下一单);
        COMPARE_SHOWN(w, "A", "一共：3单", "第：3单", true, false);
    }

    // Changing the type of a loaded order must not cost it the compensation rows stored earlier.
    void aReturnInOrderResavedAsRentalOutKeepsItsCompensationRows()
    {
        OrderFixture f;
        f.addCompensationTypes();
        f.storeOrder(u"A"_s, u"入库"_s, {u"3米"_s});
        addCompensation(f, u"A"_s, u"钢管"_s, u"丢失"_s, 2.0, u"根"_s);
        OrderEntryWindow& w = f.open();
        f.click(w.按钮1下一单);
        f.click(w.出库单);  // asks; OK
        f.click(w.按钮保存);
        QCOMPARE(f.rows(u"SELECT 出或入 FROM 出入库管理模块"_s), QList<QStringList>{{u"出库"_s}});
        // One row with its quantity of 2: the save neither removed nor doubled it.
        QCOMPARE(f.rows(u"SELECT 出入库ID, 赔偿数量 FROM 赔偿类"_s),
                 (QList<QStringList>{{u"A"_s, u"2"_s}}));
    }

    // The window holding a loaded order, on each of its three tabs.
    void screenshotsOfALoadedOrder()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        globalState().companyName = u"禾川租赁"_s;
        {
            OrderEntryWindow& w = f.open();
            w.日期框1->setValue(test::day(2024, 5, 6));
            f.click(w.入库单);
            // The empty third text leaves its cell untouched, so this adds three lines, one of
            // them negative.
            f.enter(u"钢管"_s, {u"120"_s, u"80"_s, {}, u"-3"_s});
            f.enter(u"扣件"_s, {u"450"_s});
            w.编辑框用户定义单号->setText(u"回-0506"_s);
            w.运费编辑框1->setText(u"150.3"_s);
            w.搬运费编辑框1->setText(u"60"_s);
            w.高级表格赔偿单据->setCellText(1, 3, u"2"_s);
            w.高级表格赔偿单据->setCellText(3, 3, u"15"_s);
            f.click(w.按钮保存);
            w.close();
        }
        // A second window, so the pictures show what was read back from storage and not what was
        // typed.
        OrderEntryWindow& w = f.open();
        // Loading leaves the 规格 grid alone, so a material is picked to have it filled in the
        // picture.
        f.pick(u"钢管"_s);
        f.click(w.按钮1下一单);
        // The heading, three 钢管 lines and one 扣件 line.
        QCOMPARE(w.高级表格原始单据->rowCount(), 5);
        // The window has to be on screen before its picture is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        test::saveScreenshot(w, u"order-entry-lines"_s);
        w.选择夹1->setCurrentIndex(1);
        // The heading, the four lines and one total row for each of the two materials.
        QCOMPARE(w.高级表格汇总单据->rowCount(), 7);
        test::saveScreenshot(w, u"order-entry-summary"_s);
        w.选择夹1->setCurrentIndex(2);
        QCOMPARE(w.高级表格赔偿单据->cellText(3, 3), u"15"_s);
        test::saveScreenshot(w, u"order-entry-compensation"_s);
    }
};

QTEST_MAIN(TestOrderBrowsing)
#include "test_orderbrowsing.moc"

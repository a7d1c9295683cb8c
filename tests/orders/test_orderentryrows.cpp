// The plain functions beside the order entry window: the summary rows, the rows a save writes
// and the placing of stored compensation rows.

#include "OrderFixture.h"

#include "orders/OrderEntryStore.h"
#include "orders/OrderEntrySummary.h"
#include "platform/text/NumberText.h"

using namespace hc;
using namespace Qt::StringLiterals;
using orders::OrderCompensationRow;
using orders::OrderHeaderRow;
using orders::OrderSummaryRow;

namespace {

// The expected text for a column stored as NULL, so that it can't be taken for an empty string;
// B's empty compensation quantity below reads back as this.
const QString kNull = u"<null>"_s;

// The size is the name in lower case, so A is stored with size "a". The quantity keeps its sign
// whatever the type: an 入库 line is negative only if the caller passes a negative number.
OrderLine line(const QString& name, float quantity, float factor, const QString& type = u"出库"_s)
{
    OrderLine l;
    l.品名 = name;
    l.规格 = name.toLower();
    l.单位 = u"根"_s;
    l.数量 = quantity;
    l.换算数量 = factor;
    l.出入库 = type;
    l.日期 = test::day(2024, 3, 1);
    return l;
}

// A summary as "name quantity product" for line rows and "小计 sum" for subtotal rows.
QStringList summaryTexts(const QList<OrderSummaryRow>& rows)
{
    QStringList out;
    for (const OrderSummaryRow& r : rows) {
        // A subtotal row is read through its quantity alone. In a line row the typed count sits in
        // line.数量 and the product in quantity, so 10 pieces of factor 6 read "A 10 60".
        if (r.subtotal)
            out << u"小计 "_s + text::singleText(r.quantity);
        else
            out << QStringList{r.line.品名, text::singleText(r.line.数量),
                               text::singleText(r.quantity)}
                       .join(QLatin1Char(' '));
    }
    return out;
}

OrderHeaderRow header(const QString& number)
{
    OrderHeaderRow h;
    h.合同ID = test::kContract;
    h.出入库ID = number;
    h.客户名称 = test::kCustomer;
    h.出或入 = u"入库"_s;
    h.用户单号 = u"U1"_s;
    h.日期 = test::day(2024, 6, 30);
    // Neither fee is exact in binary: 150.3 as a single, widened to a double, is about 150.300003.
    // The save test reads 200.3 for this fee plus 50, which holds only if the decimal is stored
    // and not the widened value.
    h.运费 = 150.3f;
    h.搬运费 = 0.1f;
    return h;
}

}  // namespace

// The summary, amount and placing tests use plain lists. The tests that touch stored rows each
// build their own OrderFixture, so none counts on orders another one stored.
class TestOrderEntryRows : public QObject {
    Q_OBJECT
private slots:
    void summaryRows_data()
    {
        QTest::addColumn<QList<OrderLine>>("lines");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // B is entered between the two A lines, yet both A lines come first: 10 × 6 = 60 and 2 × 6
        // = 12 give 72, then 4 × 2.5 = 10.
        QTest::newRow("by material in list order")
            << QList<OrderLine>{line(u"A"_s, 10, 6), line(u"B"_s, 4, 2.5f), line(u"A"_s, 2, 6)}
            << QStringList{u"A"_s, u"B"_s}
            << QStringList{u"A 10 60"_s, u"A 2 12"_s, u"小计 72"_s, u"B 4 10"_s, u"小计 10"_s};
        QTest::newRow("list order, not entry order")
            << QList<OrderLine>{line(u"A"_s, 1, 1), line(u"B"_s, 1, 1)}
            << QStringList{u"B"_s, u"A"_s}
            << QStringList{u"B 1 1"_s, u"小计 1"_s, u"A 1 1"_s, u"小计 1"_s};
        // The sign decides, not the type: 7.5 and −7.5 sum to 0 and the group ends without a
        // subtotal. In the next row 入库 comes with a positive 5, and the sum is 15.
        QTest::newRow("out 5 and in −5 cancel: no subtotal")
            << QList<OrderLine>{line(u"A"_s, 5, 1.5f), line(u"A"_s, -5, 1.5f, u"入库"_s)}
            << QStringList{u"A"_s} << QStringList{u"A 5 7.5"_s, u"A -5 -7.5"_s};
        QTest::newRow("out 5 and in 5 add up")
            << QList<OrderLine>{line(u"A"_s, 5, 1.5f), line(u"A"_s, 5, 1.5f, u"入库"_s)}
            << QStringList{u"A"_s} << QStringList{u"A 5 7.5"_s, u"A 5 7.5"_s, u"小计 15"_s};
        // With the next row this brackets the limit under which a sum counts as nothing: 5e-8 +
        // 4e-8 stays below it, 6e-8 + 5e-8 lies above. The line rows show in both cases.
        QTest::newRow("a sum of 9e-8 is no subtotal")
            << QList<OrderLine>{line(u"A"_s, 0.00000005f, 1), line(u"A"_s, 0.00000004f, 1)}
            << QStringList{u"A"_s}
            << QStringList{u"A 0.00000005 0.00000005"_s, u"A 0.00000004 0.00000004"_s};
        QTest::newRow("a sum of 1.1e-7 is one")
            << QList<OrderLine>{line(u"A"_s, 0.00000006f, 1), line(u"A"_s, 0.00000005f, 1)}
            << QStringList{u"A"_s}
            << QStringList{u"A 0.00000006 0.00000006"_s, u"A 0.00000005 0.00000005"_s,
                           u"小计 0.00000011"_s};
        // 3 × 0.1 rounded to a single is the single nearest to 0.3 and reads 0.3. Multiplied in
        // double precision, the single 0.1 would give about 0.3000000045.
        QTest::newRow("single-precision products")
            << QList<OrderLine>{line(u"A"_s, 3, 0.1f)} << QStringList{u"A"_s}
            << QStringList{u"A 3 0.3"_s, u"小计 0.3"_s};
        QTest::newRow("a material not listed")
            << QList<OrderLine>{line(u"X"_s, 1, 1)} << QStringList{u"A"_s} << QStringList{};
        QTest::newRow("no lines") << QList<OrderLine>{} << QStringList{u"A"_s} << QStringList{};
    }
    void summaryRows()
    {
        QFETCH(QList<OrderLine>, lines);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QCOMPARE(summaryTexts(orders::buildOrderSummary(lines, names)), expected);
    }

    // The two conversions treat bad text differently. An amount falls back to 0 for empty text and
    // for a word. A compensation quantity turns empty text into a null value and succeeds, but
    // answers a word with false.
    void amountsAndCompensationQuantities()
    {
        QCOMPARE(orders::orderAmount(QString()), 0.0f);
        QCOMPARE(orders::orderAmount(u"12.7"_s), 12.7f);
        QCOMPARE(orders::orderAmount(u"abc"_s), 0.0f);
        // Starts with a value, so that isNull() below shows the call cleared it.
        QVariant v = 1;
        QVERIFY(orders::compensationQuantityValue(QString(), &v));
        QVERIFY(v.isNull());
        QVERIFY(orders::compensationQuantityValue(u"0.5"_s, &v));
        QCOMPARE(v, QVariant::fromValue(0.5f));
        QVERIFY(!orders::compensationQuantityValue(u"两个"_s, &v));
    }

    // DH9 is saved three times and then deleted, and each step builds on the rows the one before
    // left. The compensation argument decides what happens to the old compensation rows: a null
    // pointer leaves them, a list replaces them.
    void storeWritesHeaderLinesAndCompensationsInOrder()
    {
        test::OrderFixture f;
        QList<OrderLine> lines = {line(u"A"_s, 10, 6), line(u"B"_s, -2.5f, 0.7f, u"入库"_s)};
        lines[1].日期 = test::day(2024, 7, 1);
        const QList<OrderCompensationRow> comps = {{u"A"_s, u"丢失"_s, u"2"_s, u"根"_s},
                                                   {u"B"_s, u"损坏"_s, QString(), u"块"_s}};
        QString error;
        QVERIFY2(
            orders::storeOrder(f.database.connection(), header(u"DH9"_s), lines, &comps, &error),
            qPrintable(error));
        const QString c = test::kContract;
        const QString n = test::kCustomer;
        QCOMPARE(f.rows(test::kHeaderRows),
                 (QList<QStringList>{
                     {c, u"DH9"_s, n, u"入库"_s, u"U1"_s, u"2024-06-30"_s, u"150.3"_s, u"0.1"_s}}));
        // line() sets no contract, order number or customer, so the first three columns of these
        // rows come from the header.
        QCOMPARE(f.rows(test::kLineRows),
                 (QList<QStringList>{{c, u"DH9"_s, n, u"2024-03-01"_s, u"出库"_s, u"A"_s, u"a"_s,
                                      u"10"_s, u"根"_s, u"6"_s},
                                     {c, u"DH9"_s, n, u"2024-07-01"_s, u"入库"_s, u"B"_s, u"b"_s,
                                      u"-2.5"_s, u"根"_s, u"0.7"_s}}));
        QCOMPARE(f.rows(test::kCompensationRows),
                 (QList<QStringList>{{c, u"DH9"_s, n, u"A"_s, u"丢失"_s, u"2"_s, u"根"_s},
                                     {c, u"DH9"_s, n, u"B"_s, u"损坏"_s, kNull, u"块"_s}}));
        // Fees and quantities are stored as the decimals their singles show: sums stay clean.
        QCOMPARE(f.rows(u"SELECT 运费 + 50, 搬运费 FROM 出入库管理模块"_s),
                 (QList<QStringList>{{u"200.3"_s, u"0.1"_s}}));

        // Stored again without compensations (a rental-out order): header and lines replaced,
        // the compensation rows stay; the order's rows come after the others'.
        f.storeOrder(u"DH1"_s, u"出库"_s, {u"x"_s});
        QVERIFY(orders::storeOrder(f.database.connection(), header(u"DH9"_s), {lines[0]}, nullptr));
        // DH9 was stored first but now follows DH1 by rowid: a save removes the order's old rows
        // and inserts new ones instead of updating them in place.
        QCOMPARE(f.rows(u"SELECT 出入库ID FROM 出入库管理模块 ORDER BY rowid"_s),
                 (QList<QStringList>{{u"DH1"_s}, {u"DH9"_s}}));
        QCOMPARE(f.rows(u"SELECT 出入库ID, 品名 FROM 出入库 ORDER BY rowid"_s),
                 (QList<QStringList>{{u"DH1"_s, u"钢管"_s}, {u"DH9"_s, u"A"_s}}));
        QCOMPARE(f.rows(u"SELECT count(*) FROM 赔偿类"_s), QList<QStringList>{{u"2"_s}});
        // A return-in save replaces them.
        const QList<OrderCompensationRow> one = {{u"A"_s, u"丢失"_s, u"1"_s, u"根"_s}};
        QVERIFY(orders::storeOrder(f.database.connection(), header(u"DH9"_s), lines, &one));
        QCOMPARE(f.rows(u"SELECT 材料名称, 赔偿数量 FROM 赔偿类"_s),
                 (QList<QStringList>{{u"A"_s, u"1"_s}}));

        // Deleting removes header and lines, keeps the compensation rows and the other order.
        QVERIFY(orders::deleteOrder(f.database.connection(), u"DH9"_s));
        QCOMPARE(f.rows(u"SELECT 出入库ID FROM 出入库管理模块"_s), QList<QStringList>{{u"DH1"_s}});
        QCOMPARE(f.rows(u"SELECT DISTINCT 出入库ID FROM 出入库"_s), QList<QStringList>{{u"DH1"_s}});
        QCOMPARE(f.rows(u"SELECT count(*) FROM 赔偿类"_s), QList<QStringList>{{u"1"_s}});
    }

    // Any step that fails leaves every stored row of the order as it was.
    void failedStoreChangesNothing_data()
    {
        // The trigger's timing, table and condition, put after its name when it is created. Empty
        // means no trigger: the save then fails on an unreadable quantity.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("withCompensations");
        QTest::newRow("header insert") << u"BEFORE INSERT ON 出入库管理模块"_s << true;
        // The order holds one old line. Once that is deleted, the first new line counts 0 and
        // passes and the second counts 1 and is refused, so the failure comes with the order half
        // replaced.
        QTest::newRow("second line insert")
            << u"BEFORE INSERT ON 出入库 WHEN (SELECT count(*) FROM 出入库 "
               "WHERE 出入库ID = NEW.出入库ID) >= 1"_s
            << true;
        // A row trigger fires only where there is a row to delete, so this case depends on the
        // compensation rows of the first save.
        QTest::newRow("compensation delete") << u"BEFORE DELETE ON 赔偿类"_s << true;
        QTest::newRow("last compensation insert")
            << u"BEFORE INSERT ON 赔偿类 WHEN NEW.赔偿类型 = '损坏'"_s << true;
        QTest::newRow("a quantity that is no number") << QString() << true;
    }
    void failedStoreChangesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, withCompensations);
        test::OrderFixture f;
        QList<OrderCompensationRow> comps = {{u"A"_s, u"丢失"_s, u"2"_s, u"根"_s},
                                             {u"B"_s, u"损坏"_s, u"1"_s, u"块"_s}};
        // Stores the order that has to survive. The second save brings other materials, B and C
        // instead of A, so a row of it left behind would show in the comparison.
        QVERIFY(orders::storeOrder(f.database.connection(), header(u"DH9"_s), {line(u"A"_s, 1, 1)},
                                   &comps));
        const QList<QStringList> before[] = {f.rows(test::kHeaderRows), f.rows(test::kLineRows),
                                             f.rows(test::kCompensationRows)};
        // Comes after the first save and the snapshot, since a trigger made earlier could have
        // refused those rows as well.
        if (trigger.isEmpty())
            comps[1].赔偿数量 = u"一"_s;
        else
            QVERIFY(f.exec(u"CREATE TRIGGER refuse "_s + trigger +
                           u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));

        QString error;
        QVERIFY(!orders::storeOrder(f.database.connection(), header(u"DH9"_s),
                                    {line(u"B"_s, 2, 2), line(u"C"_s, 3, 3)},
                                    withCompensations ? &comps : nullptr, &error));
        QVERIFY(!error.isEmpty());
        // The failed save must have ended its transaction; one left open would take in whatever
        // the connection runs next.
        QVERIFY(!f.database.connection().inTransaction());
        QCOMPARE(f.rows(test::kHeaderRows), before[0]);
        QCOMPARE(f.rows(test::kLineRows), before[1]);
        QCOMPARE(f.rows(test::kCompensationRows), before[2]);
    }

    // Header and lines are deleted together or not at all: a refusal on 出入库 must leave the header
    // in place too.
    void deleteThatFailsChangesNothing()
    {
        test::OrderFixture f;
        f.storeOrder(u"DH1"_s, u"出库"_s, {u"3米"_s, u"6米"_s});
        QVERIFY(
            f.exec(u"CREATE TRIGGER refuse BEFORE DELETE ON 出入库 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
        QVERIFY(!orders::deleteOrder(f.database.connection(), u"DH1"_s));
        QCOMPARE(f.rows(u"SELECT count(*) FROM 出入库管理模块"_s), QList<QStringList>{{u"1"_s}});
        QCOMPARE(f.rows(u"SELECT count(*) FROM 出入库"_s), QList<QStringList>{{u"2"_s}});
    }

    void readsComeBackInStoredOrder()
    {
        test::OrderFixture f;
        // DH2 is stored before DH1, so the order of storing and the order of numbers differ. DHX
        // belongs to contract C9 and must not show among this contract's headers.
        f.storeOrder(u"DH2"_s, u"出库"_s, {u"3米"_s});
        f.storeOrder(u"DH1"_s, u"入库"_s, {u"6米"_s, u"2米"_s});
        f.storeOrder(u"DHX"_s, u"出库"_s, {u"9米"_s}, test::day(2024, 1, 1), u"C9"_s);
        // Only the two ids get a value. The other columns are NULL, which the reader turns into an
        // empty optional date, a fee of 0 and an empty string.
        f.exec(u"INSERT INTO 出入库管理模块 (合同ID, 出入库ID) VALUES (?, ?)"_s,
               {test::kContract, u"DH3"_s});
        const QList<OrderHeaderRow> headers = orders::readOrderHeaders(f.records, test::kContract);
        QCOMPARE(headers.size(), 3);
        QCOMPARE(headers[0].出入库ID, u"DH2"_s);
        QCOMPARE(headers[1].出入库ID, u"DH1"_s);
        QCOMPARE(headers[1].出或入, u"入库"_s);
        QCOMPARE(headers[1].用户单号, u"U-DH1"_s);
        QCOMPARE(headers[1].日期.value_or(0), test::day(2024, 3, 1));
        QCOMPARE(headers[1].搬运费, 12.5f);
        // A header with fields without value reads as empty ones.
        QVERIFY(!headers[2].日期.has_value());
        QCOMPARE(headers[2].运费, 0.0f);
        QVERIFY(headers[2].用户单号.isEmpty());

        const QList<OrderLine> lines = orders::readOrderLines(f.records, u"DH1"_s);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].规格, u"6米"_s);
        QCOMPARE(lines[1].规格, u"2米"_s);
        QCOMPARE(lines[1].数量, 10.0f);
        QCOMPARE(lines[1].换算数量, 3.0f);
        QCOMPARE(lines[1].日期, test::day(2024, 3, 1));
        QVERIFY(!f.records.isOpen());
    }

    // A number is in use while any of the order's three tables holds it; compensation rows
    // outlive an order deleted by a save without lines.
    void orderNumbersInUse_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("a header") << u"INSERT INTO 出入库管理模块 (出入库ID) VALUES (?)"_s << true;
        QTest::newRow("a line") << u"INSERT INTO 出入库 (出入库ID) VALUES (?)"_s << true;
        QTest::newRow("compensation rows only")
            << u"INSERT INTO 赔偿类 (出入库ID) VALUES (?)"_s << true;
        // Stores the number with a 1 appended, so a comparison by prefix would wrongly find it in
        // use.
        QTest::newRow("another number")
            << u"INSERT INTO 出入库管理模块 (出入库ID) VALUES (?||'1')"_s << false;
        QTest::newRow("nowhere") << QString() << false;
    }
    void orderNumbersInUse()
    {
        QFETCH(QString, insert);
        QFETCH(bool, inUse);
        test::OrderFixture f;
        const QString number = u"DH20240301120000123"_s;
        if (!insert.isEmpty()) QVERIFY(f.exec(insert, {number}));
        QCOMPARE(orders::orderNumberInUse(f.records, number), inUse);
        QVERIFY(!f.records.isOpen());
        const QString fresh = orders::newOrderNumber(f.records);
        QVERIFY(fresh.startsWith(u"DH"_s) && fresh != number);
        QVERIFY(!orders::orderNumberInUse(f.records, fresh));
    }

    void compensationRowsFindTheirOwnTypes_data()
    {
        QTest::addColumn<QStringList>("grid");    // "name/type" per grid row
        QTest::addColumn<QStringList>("stored");  // "name/type" per stored row
        // For each stored row the grid row it goes to, counted from 1; 0 when the grid has no row
        // left for it.
        QTest::addColumn<QList<int>>("placed");
        QTest::newRow("unchanged types: by position")
            << QStringList{u"A/丢失"_s, u"A/损坏"_s, u"B/丢失"_s}
            << QStringList{u"A/丢失"_s, u"A/损坏"_s, u"B/丢失"_s} << QList<int>{1, 2, 3};
        QTest::newRow("a type added in between")
            << QStringList{u"A/丢失"_s, u"N/新"_s, u"A/损坏"_s, u"B/丢失"_s}
            << QStringList{u"A/丢失"_s, u"A/损坏"_s, u"B/丢失"_s} << QList<int>{1, 3, 4};
        QTest::newRow("types reordered")
            << QStringList{u"B/丢失"_s, u"A/丢失"_s} << QStringList{u"A/丢失"_s, u"B/丢失"_s}
            << QList<int>{2, 1};
        QTest::newRow("a type removed")
            << QStringList{u"B/丢失"_s} << QStringList{u"A/丢失"_s, u"B/丢失"_s}
            << QList<int>{0, 1};
        // A grid row takes one stored row at most: the first two A/丢失 rows go to grid rows 1 and
        // 3, and the third finds none left and gets 0.
        QTest::newRow("equal keys in stored order")
            << QStringList{u"A/丢失"_s, u"B/丢失"_s, u"A/丢失"_s}
            << QStringList{u"A/丢失"_s, u"A/丢失"_s, u"A/丢失"_s} << QList<int>{1, 3, 0};
        QTest::newRow("no stored rows")
            << QStringList{u"A/丢失"_s} << QStringList{} << QList<int>{};
    }
    void compensationRowsFindTheirOwnTypes()
    {
        QFETCH(QStringList, grid);
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, placed);
        const auto rows = [](const QStringList& keys) {
            QList<OrderCompensationRow> out;
            // Splits at the first slash: "A/丢失" gives name A and type 丢失. Quantity and unit stay
            // empty on both sides, so name and type alone can decide the match.
            for (const QString& k : keys)
                out.append({k.section(u'/', 0, 0), k.section(u'/', 1), {}, {}});
            return out;
        };
        QCOMPARE(orders::matchCompensationRows(rows(grid), rows(stored)), placed);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it;
// QTEST_MAIN supplies main().
QTEST_MAIN(TestOrderEntryRows)
#include "test_orderentryrows.moc"

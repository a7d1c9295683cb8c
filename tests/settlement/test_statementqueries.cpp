// The rent statement's queries and sums against a real encrypted database.
#include "SettlementFixture.h"

#include "platform/text/NumberText.h"
#include "settlement/StatementQueries.h"

#include <QtTest>

using namespace hc;
using namespace hc::settlement;
using namespace Qt::StringLiterals;

namespace {

// Both ids have the same length and differ in their last three digits alone, so lines of the two
// contracts are kept apart by a full comparison of the id.
const QString kContract = u"20180301101010123"_s;
const QString kOther = u"20180301101010999"_s;

double ole(const char* day)
{
    return test::SettlementFixture::ole(QString::fromLatin1(day));
}

// Runs the period query for kContract and renders each row as one string, so a single QCOMPARE
// checks values, row order and row count together. A query that does not open gives one "<failed>"
// entry with the database's error, which cannot pass for an empty result.
QStringList periodRows(db::Recordset& rs, double start, double end)
{
    if (!openPeriodQuery(rs, kContract, start, end)) return {u"<failed> "_s + rs.lastError()};
    QStringList out;
    for (const PeriodRow& r : readPeriodRows(rs))
        out << u"%1 %2 %3 %4 rent=%5"_s.arg(r.品名, text::dateCellText(r.日期), r.出入库,
                                            text::numberText(r.数量), text::numberText(r.租金));
    // The tests run several queries in turn on the fixture's one recordset, so each helper closes
    // it once its rows are read.
    rs.close();
    return out;
}

// The counterpart of periodRows for the balance before start. An opening row has no date or
// direction, because it sums up a product's earlier movements instead of listing them.
QStringList openingRows(db::Recordset& rs, double start)
{
    if (!openOpeningQuery(rs, kContract, start)) return {u"<failed> "_s + rs.lastError()};
    QStringList out;
    for (const OpeningRow& r : readOpeningRows(rs))
        out << u"%1 %2 rent=%3"_s.arg(r.品名, text::numberText(r.结余), text::numberText(r.租金));
    rs.close();
    return out;
}

}  // namespace

// Qt Test runs the private slots in the order declared. Each test that touches the database builds
// its own fixture, so none depends on rows another one left.
class TestStatementQueries : public QObject {
    Q_OBJECT
private slots:
    void dayBounds();
    void periodAndOpeningByDay();
    void onlyProductsWithARentLine();
    void duplicatedRentLineCountsOnce();
    void groupedAndOrdered();
    void emptyFieldsReadAsZero();
    void valuesAreBound();
    void sumCompensation();
    void sumFreightAndHandling();
    void sumReceipts();
    void sumsOverNothingAreZero();
};

void TestStatementQueries::dayBounds()
{
    // The range is half open: from is the first day itself, until is the day after the last one. A
    // moment such as 18:30 on 2018-03-31 therefore still lies below until.
    const DayRange days = dayRange(ole("2018-03-01"), ole("2018-03-31"));
    QCOMPARE(days.from, u"2018-03-01"_s);
    QCOMPARE(days.until, u"2018-04-01"_s);
    // A time of day in the bound is dropped, so a start taken at 13:00 does not lose that
    // morning's movements.
    QCOMPARE(dayBound(ole("2018-03-01 13:00:00")), u"2018-03-01"_s);
}

void TestStatementQueries::periodAndOpeningByDay()
{
    test::SettlementFixture f;
    f.addRent(kContract, u"钢管"_s, 0.5);
    f.addLine(kContract, u"DH1"_s, u"2018-02-28"_s, u"出库"_s, u"钢管"_s, 10);  // before
    f.addLine(kContract, u"DH2"_s, u"2018-03-01"_s, u"出库"_s, u"钢管"_s, 2);   // start day
    f.addLine(kContract, u"DH3"_s, u"2018-03-31"_s, u"入库"_s, u"钢管"_s, 3);   // end day
    // Carries a time of day on the end day. Compared with 2018-03-31 itself it would fall outside;
    // compared with the day after, it is in.
    f.addLine(kContract, u"DH4"_s, u"2018-03-31 18:30:00"_s, u"出库"_s, u"钢管"_s, 1);
    f.addLine(kContract, u"DH5"_s, u"2018-04-01"_s, u"出库"_s, u"钢管"_s, 7);  // after
    f.addLine(kContract, u"DH6"_s, u"2018-02-27"_s, u"入库"_s, u"钢管"_s, 4);  // before
    QCOMPARE(
        periodRows(f.records, ole("2018-03-01"), ole("2018-03-31")),
        QStringList({u"钢管 2018-03-01 出库 2 rent=0.5"_s, u"钢管 2018-03-31 入库 3 rent=0.5"_s,
                     u"钢管 2018-03-31 出库 1 rent=0.5"_s}));
    // 10 out on 02-28 less 4 back on 02-27 leaves 6. The 2 pieces of the start day belong to the
    // period, not to the opening balance.
    QCOMPARE(openingRows(f.records, ole("2018-03-01")), QStringList({u"钢管 6 rent=0.5"_s}));
    // Everything returned before the start: an opening row of 0.
    f.addLine(kContract, u"DH7"_s, u"2018-02-28"_s, u"入库"_s, u"钢管"_s, 6);
    QCOMPARE(openingRows(f.records, ole("2018-03-01")), QStringList({u"钢管 0 rent=0.5"_s}));
    // A period of one day.
    QCOMPARE(periodRows(f.records, ole("2018-04-01"), ole("2018-04-01")),
             QStringList({u"钢管 2018-04-01 出库 7 rent=0.5"_s}));
    // The last day a date box offers as the end: the period reaches it.
    f.addLine(kContract, u"DH8"_s, u"9999-12-31"_s, u"入库"_s, u"钢管"_s, 5);
    // The day after 9999-12-31 would have a five-digit year, and as text "10000-01-01" sorts
    // before "2018-04-01". The upper bound has to cope with that, or the period would come out
    // empty.
    QCOMPARE(
        periodRows(f.records, ole("2018-04-01"), ole("9999-12-31")),
        QStringList({u"钢管 2018-04-01 出库 7 rent=0.5"_s, u"钢管 9999-12-31 入库 5 rent=0.5"_s}));
}

// A movement needs a rent line of the same contract and the same product. Each line here misses on
// one point, so both lists must be empty.
void TestStatementQueries::onlyProductsWithARentLine()
{
    test::SettlementFixture f;
    f.addRent(kContract, u"钢管"_s, 0.5);
    f.addRent(kOther, u"扣件"_s, 0.3);  // another contract's rent line
    f.addLine(kContract, u"DH1"_s, u"2018-02-01"_s, u"出库"_s, u"扣件"_s, 10);
    f.addLine(kContract, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"扣件"_s, 10);
    f.addLine(kContract, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"钢管 "_s, 10);  // not 钢管
    // Here the product has a rent line under kContract, but the movement belongs to the other
    // contract.
    f.addLine(kOther, u"DH3"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 10);
    QCOMPARE(periodRows(f.records, ole("2018-03-01"), ole("2018-03-31")), QStringList());
    QCOMPARE(openingRows(f.records, ole("2018-03-01")), QStringList());
}

// Joining each movement to both rent lines would give it twice, or double its quantity from 4 to
// 8. The product must appear once, with one rent: 0.6, which is both the later and the higher of
// the two.
void TestStatementQueries::duplicatedRentLineCountsOnce()
{
    test::SettlementFixture f;
    f.addRent(kContract, u"钢管"_s, 0.5);
    f.addRent(kContract, u"钢管"_s, 0.6);
    f.addLine(kContract, u"DH1"_s, u"2018-02-01"_s, u"出库"_s, u"钢管"_s, 10);
    f.addLine(kContract, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 4);
    QCOMPARE(periodRows(f.records, ole("2018-03-01"), ole("2018-03-31")),
             QStringList({u"钢管 2018-03-05 出库 4 rent=0.6"_s}));
    QCOMPARE(openingRows(f.records, ole("2018-03-01")), QStringList({u"钢管 10 rent=0.6"_s}));
}

void TestStatementQueries::groupedAndOrdered()
{
    test::SettlementFixture f;
    f.addRent(kContract, u"钢管"_s, 0.5);
    f.addRent(kContract, u"扣件"_s, 0.25);
    // Stored out of order; lines of one order, product, day and direction are one movement
    // (pieces × billing units each); two orders on one day are two.
    f.addLine(kContract, u"DH9"_s, u"2018-03-20"_s, u"入库"_s, u"钢管"_s, 3, 1.5);
    f.addLine(kContract, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 4, 1.5, u"2米"_s);
    f.addLine(kContract, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 2, 3, u"3米"_s);
    f.addLine(kContract, u"DH1"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 1, 2);
    f.addLine(kContract, u"DH5"_s, u"2018-03-07"_s, u"出库"_s, u"扣件"_s, 100);
    f.addLine(kContract, u"DH0"_s, u"2018-02-05"_s, u"出库"_s, u"扣件"_s, 0.1);
    f.addLine(kContract, u"DH0"_s, u"2018-02-05"_s, u"出库"_s, u"钢管"_s, 20);
    f.addLine(kContract, u"DH8"_s, u"2018-02-15"_s, u"入库"_s, u"钢管"_s, 5, 2);
    // Rows sort by product, then day, then order number. 扣件 precedes 钢管 despite its later day, and
    // DH1 (1 × 2 = 2) precedes DH2 although it was stored after it. DH2's two sizes merge into 4 ×
    // 1.5 + 2 × 3 = 12, and DH9 gives 3 × 1.5 = 4.5.
    QCOMPARE(periodRows(f.records, ole("2018-03-01"), ole("2018-03-31")),
             QStringList(
                 {u"扣件 2018-03-07 出库 100 rent=0.25"_s, u"钢管 2018-03-05 出库 2 rent=0.5"_s,
                  u"钢管 2018-03-05 出库 12 rent=0.5"_s, u"钢管 2018-03-20 入库 4.5 rent=0.5"_s}));
    // 钢管 is 20 × 1 out less 5 × 2 back, so 10; the billing units left out when adding a line count
    // as 1.
    QCOMPARE(openingRows(f.records, ole("2018-03-01")),
             QStringList({u"扣件 0.1 rent=0.25"_s, u"钢管 10 rent=0.5"_s}));
}

void TestStatementQueries::emptyFieldsReadAsZero()
{
    test::SettlementFixture f;
    f.addRent(kContract, u"扣件"_s, 0.25);
    f.addRent(kContract, u"钢管"_s, QVariant());  // a rent line without a rent
    f.addRent(kContract, u"顶托"_s, 0.4);
    f.addLine(kContract, u"DH1"_s, u"2018-02-01"_s, u"出库"_s, u"扣件"_s, 3);
    f.addLine(kContract, u"DH1"_s, u"2018-02-01"_s, u"出库"_s, u"钢管"_s, 8);
    // A direction word that is neither: no balance at all.
    f.addLine(kContract, u"DH1"_s, u"2018-02-01"_s, u"借出"_s, u"顶托"_s, 8);
    f.addLine(kContract, u"DH2"_s, u"2018-03-02"_s, u"出库"_s, u"扣件"_s, 1);
    f.addLine(kContract, u"DH2"_s, u"2018-03-02"_s, u"出库"_s, u"钢管"_s, 2);
    // A missing rent reads as 0 and does not drop the row. 顶托 keeps its row too, with balance 0,
    // because its direction word adds to neither side.
    QCOMPARE(openingRows(f.records, ole("2018-03-01")),
             QStringList({u"扣件 3 rent=0.25"_s, u"钢管 8 rent=0"_s, u"顶托 0 rent=0.4"_s}));
    // 顶托 is absent here, having no movement inside the period.
    QCOMPARE(
        periodRows(f.records, ole("2018-03-01"), ole("2018-03-31")),
        QStringList({u"扣件 2018-03-02 出库 1 rent=0.25"_s, u"钢管 2018-03-02 出库 2 rent=0"_s}));
}

void TestStatementQueries::valuesAreBound()
{
    test::SettlementFixture f;
    // Pasted into the SQL text, this id would close the quotes and add a condition that is true
    // for all rows. Passed as a value, it is just an unusual contract id.
    const QString quoted = u"1' OR '1'='1"_s;
    f.addRent(quoted, u"钢管"_s, 0.5);
    f.addRent(kContract, u"钢管"_s, 0.5);
    f.addLine(quoted, u"DH1"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 2);
    f.addLine(kContract, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 9);
    QVERIFY(openPeriodQuery(f.records, quoted, ole("2018-03-01"), ole("2018-03-31")));
    const std::vector<PeriodRow> rows = readPeriodRows(f.records);
    // One row of 2 pieces: the 9 pieces of kContract must not come along.
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0].数量, 2.0);
}

void TestStatementQueries::sumCompensation()
{
    test::SettlementFixture f;
    f.addCompensationPrice(kContract, u"钢管"_s, u"丢失"_s, 12.5);
    // Must not count the two lost pieces twice: they stay 25, not 50.
    f.addCompensationPrice(kContract, u"钢管"_s, u"丢失"_s, 12.5);  // a duplicated price line
    f.addCompensationPrice(kContract, u"扣件"_s, u"损坏"_s, 3.1);
    // The compensation lines below are added without a date. Their order's date decides whether
    // they fall in the period, which is why DH2's 7 pieces stay out.
    f.addOrder(kContract, u"DH1"_s, u"2018-03-05"_s, 0, 0, u"入库"_s);
    f.addOrder(kContract, u"DH2"_s, u"2018-04-01"_s, 0, 0, u"入库"_s);  // after the period
    f.addCompensation(kContract, u"DH1"_s, u"钢管"_s, u"丢失"_s, 2);
    f.addCompensation(kContract, u"DH1"_s, u"扣件"_s, u"损坏"_s, 3);
    f.addCompensation(kContract, u"DH1"_s, u"扣件"_s, u"丢失"_s, 5);  // no such price line
    f.addCompensation(kContract, u"DH1"_s, u"钢管"_s, u"丢失"_s, 0);  // quantity 0
    f.addCompensation(kContract, u"DH2"_s, u"钢管"_s, u"丢失"_s, 7);
    // 2 × 12.5 + 3 × 3.1, exactly.
    QCOMPARE(settlement::sumCompensation(f.records, kContract, ole("2018-03-01"), ole("2018-03-31"))
                 .text(),
             u"34.3"_s);
    // The function closes the recordset itself, leaving it free for the caller's next query.
    QVERIFY(!f.records.isOpen());
}

void TestStatementQueries::sumFreightAndHandling()
{
    test::SettlementFixture f;
    f.addOrder(kContract, u"DH1"_s, u"2018-03-01"_s, 150.3, 50);
    f.addOrder(kContract, u"DH2"_s, u"2018-03-31"_s, 0, 12.2);     // one fee above 0: both count
    // An order with neither fee above 0 is left out whole, so the -5 does not lower the freight
    // total.
    f.addOrder(kContract, u"DH3"_s, u"2018-03-10"_s, -5, 0);       // neither above 0
    f.addOrder(kContract, u"DH4"_s, u"2018-04-01"_s, 1000, 1000);  // the day after
    f.addOrder(kOther, u"DH5"_s, u"2018-03-10"_s, 1000, 1000);
    // One transaction around the 365 inserts spares a commit to disk for each of them.
    QVERIFY(f.database.connection().begin());
    for (int i = 0; i < 365; ++i)
        f.addOrder(kContract, u"Y%1"_s.arg(i), u"2018-03-15"_s, 2104.1, 0);
    QVERIFY(f.database.connection().commit());
    const FeeSums fees = settlement::sumFreightAndHandling(f.records, kContract, ole("2018-03-01"),
                                                           ole("2018-03-31"));
    // Repeated addition of 2104.1 as a binary double would gather rounding error. The expected
    // text is the exact decimal sum: 767996.5 + 150.3.
    QCOMPARE(fees.freight.text(), u"768146.8"_s);  // 150.3 + 0 + 365 × 2104.1
    QCOMPARE(fees.handling.text(), u"62.2"_s);
}

// Both end days count, 300 + 200 = 500. The 付款 line of 50 is neither added nor subtracted, and the
// neighbouring days and the other contract stay out.
void TestStatementQueries::sumReceipts()
{
    test::SettlementFixture f;
    f.addPayment(kContract, u"收款"_s, u"2018-03-01"_s, 300);
    f.addPayment(kContract, u"收款"_s, u"2018-03-31"_s, 200);
    f.addPayment(kContract, u"付款"_s, u"2018-03-10"_s, 50);
    f.addPayment(kContract, u"收款"_s, u"2018-02-28"_s, 1000);
    f.addPayment(kContract, u"收款"_s, u"2018-04-01"_s, 1000);
    f.addPayment(kOther, u"收款"_s, u"2018-03-10"_s, 1000);
    QCOMPARE(
        settlement::sumReceipts(f.records, kContract, ole("2018-03-01"), ole("2018-03-31")).text(),
        u"500"_s);
}

void TestStatementQueries::sumsOverNothingAreZero()
{
    test::SettlementFixture f;
    const double start = ole("2018-03-01");
    const double end = ole("2018-03-31");
    QVERIFY(settlement::sumCompensation(f.records, kContract, start, end).isZero());
    const FeeSums fees = settlement::sumFreightAndHandling(f.records, kContract, start, end);
    QVERIFY(fees.freight.isZero());
    QVERIFY(fees.handling.isZero());
    QVERIFY(settlement::sumReceipts(f.records, kContract, start, end).isZero());
    // A query that cannot run counts 0 as well.
    QVERIFY(f.exec(u"DROP TABLE 收付款管理"_s));
    // With the table gone the sum is still 0, so the result alone does not tell a caller whether
    // the query failed or found nothing.
    QVERIFY(settlement::sumReceipts(f.records, kContract, start, end).isZero());
}

// These tests need no window, so this main runs them without a GUI application. The moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStatementQueries)
#include "test_statementqueries.moc"

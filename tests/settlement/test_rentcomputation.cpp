// The rent computation, the statement line and the exact decimals under them, called directly.
#include "platform/report/ReportObject.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"
#include "settlement/RentComputation.h"
#include "settlement/StatementTotals.h"

#include <QtTest>
#include <cmath>
#include <vector>

using namespace hc;
using namespace hc::settlement;
using namespace Qt::StringLiterals;
using Kind = RentRecord::Kind;

namespace {

// An OLE date counts whole days from 1899-12-30 as a double, so subtracting two of them gives the
// days between them, also across months and years.
double day(int year, int month, int d)
{
    return text::oleFromDate(QDate(year, month, d));
}
double march(int d)
{
    return day(2018, 3, d);
}
double april(int d)
{
    return day(2018, 4, d);
}

// 出库 is the one word computeRentStatement takes as renting out. The date is the first day charged:
// a row on the 5th of a period ending on the 31st is charged 27 days.
PeriodRow out(const QString& name, double date, double quantity, double rent)
{
    return {name, date, u"出库"_s, quantity, rent};
}
// The quantity is given positive, as for out(). The computation turns the sign, so 10 units back
// appear as q=-10 with a negative amount.
PeriodRow back(const QString& name, double date, double quantity, double rent)
{
    return {name, date, u"入库"_s, quantity, rent};
}

// A record as one line, for comparing whole statements at once.
QString show(const RentRecord& r)
{
    // Indexed by the numeric value of Kind, so the words must stand in the order of its
    // enumerators. A new kind needs its own entry here.
    const char* kinds[] = {"opening", "out", "return"};
    // One arg() call with all eight values fills the places in a single pass, so a percent sign
    // inside a product name would not be taken for a place marker.
    return u"%1 %2 %3 q=%4 amount=%5 rent=%6 days=%7 onRent=%8"_s.arg(
        QLatin1String(kinds[int(r.kind)]), r.品名,
        r.kind == Kind::Opening ? u"之前结余"_s : text::dateCellText(r.日期),
        text::numberText(r.数量), text::numberText(r.金额), text::numberText(r.单位租金),
        QString::number(r.天数), text::numberText(r.累计在租量));
}

// Keeps the order of the records, so comparing the list checks their sequence and their number as
// well as their contents.
QStringList show(const RentStatement& s)
{
    QStringList lines;
    for (const RentRecord& r : s.records) lines << show(r);
    return lines;
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills a
// table, and the slot of the same name without the suffix then runs once for each row of it. The
// class is declared in a .cpp file, which is why the generated .moc file has to be included at the
// end.
class TestRentComputation : public QObject {
    Q_OBJECT
private slots:
    void chargedDays_data();
    void chargedDays();
    void monthExample();
    void openingBalanceExample();
    void statements_data();
    void statements();
    void rentTotalAddsTheUnroundedAmounts();
    void rentToTheCent_data();
    void rentToTheCent();
    void recordsReachTheReport();

    void decimalSumsAreExact();
    void decimalRounding_data();
    void decimalRounding();
    void computedDecimals_data();
    void computedDecimals();
    void roundingAgreesWithTheDecimal();
    void computedDecimalsAgreeWithTheirDigits();
    void statementLine_data();
    void statementLine();
    void periodText();
};

void TestRentComputation::chargedDays_data()
{
    // The column names and types must match the QFETCH lines of chargedDays() exactly, because the
    // values are looked up by name when the test runs.
    QTest::addColumn<double>("date");
    QTest::addColumn<double>("end");
    QTest::addColumn<qint64>("days");
    // Both ends count, so the result is end - date + 1: here 31 - 31 + 1 = 1, and for the 5th to
    // the 31st 31 - 5 + 1 = 27.
    QTest::newRow("on the end day") << march(31) << march(31) << qint64(1);
    QTest::newRow("on the start day of 1 to 31") << march(1) << march(31) << qint64(31);
    QTest::newRow("the 5th to the 31st") << march(5) << march(31) << qint64(27);
    QTest::newRow("across the year end") << day(2017, 12, 31) << day(2018, 1, 1) << qint64(2);
    // Day 0 is an ordinary date for the count, not a mark for a missing one: 0 - 0 + 1 = 1.
    QTest::newRow("the zero date") << 0.0 << 0.0 << qint64(1);
}

void TestRentComputation::chargedDays()
{
    QFETCH(double, date);
    QFETCH(double, end);
    QFETCH(qint64, days);
    // The namespace has to be written out. Inside the class the plain name means the test slot,
    // which hides the free function.
    QCOMPARE(settlement::chargedDays(date, end), days);
}

void TestRentComputation::monthExample()
{
    // 10 units out on the 5th, all back on the 20th, rent 0.5 per unit and day.
    const RentStatement s = computeRentStatement(
        {}, {out(u"钢管"_s, march(5), 10, 0.5), back(u"钢管"_s, march(20), 10, 0.5)}, march(1),
        march(31));
    // A rental is charged at once up to the end of the period, 10 × 0.5 × 27 = 135, and a return
    // credits the days from its own date to the end, 10 × 0.5 × 12 = 60. The day of return is
    // therefore not charged: the 5th to the 19th remain.
    QCOMPARE(show(s), QStringList({
                          u"out 钢管 2018-03-05 q=10 amount=135 rent=0.5 days=27 onRent=10"_s,
                          u"return 钢管 2018-03-20 q=-10 amount=-60 rent=0.5 days=12 onRent=0"_s,
                      }));
    QCOMPARE(s.rentTotal, 75.0);  // 15 days of 10 units
}

void TestRentComputation::openingBalanceExample()
{
    // 8 units on rent before the period 1 to 30, rent 0.2, all returned on the 11th.
    const RentStatement s = computeRentStatement(
        {{u"扣件"_s, 8, 0.2}}, {back(u"扣件"_s, april(11), 8, 0.2)}, april(1), april(30));
    // The opening balance is charged for the whole period, 8 × 0.2 × 30 = 48, and the return on
    // the 11th takes back the 11th to the 30th, 8 × 0.2 × 20 = 32.
    QCOMPARE(show(s), QStringList({
                          u"opening 扣件 之前结余 q=8 amount=48 rent=0.2 days=30 onRent=8"_s,
                          u"return 扣件 2018-04-11 q=-8 amount=-32 rent=0.2 days=20 onRent=0"_s,
                      }));
    QCOMPARE(text::roundedHalfAway(s.rentTotal, 2), 16.0);  // 10 days of 8 units
}

void TestRentComputation::statements_data()
{
    // The vectors are the direct arguments of computeRentStatement. The period is not a column:
    // statements() fixes it to 1 to 31 March, so the days of a row are 32 less its day of the
    // month.
    QTest::addColumn<std::vector<OpeningRow>>("opening");
    QTest::addColumn<std::vector<PeriodRow>>("period");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<double>("total");

    QTest::newRow("nothing") << std::vector<OpeningRow>{} << std::vector<PeriodRow>{}
                             << QStringList() << 0.0;
    // A balance of 0 still yields its record with the full 31 days; the product is not dropped
    // from the statement.
    QTest::newRow("opening balance of 0")
        << std::vector<OpeningRow>{{u"钢管"_s, 0, 0.5}} << std::vector<PeriodRow>{}
        << QStringList{u"opening 钢管 之前结余 q=0 amount=0 rent=0.5 days=31 onRent=0"_s} << 0.0;
    // With no movement the opening record alone carries the charge: 4 × 0.5 × 31 = 62.
    QTest::newRow("on rent and not moved")
        << std::vector<OpeningRow>{{u"钢管"_s, 4, 0.5}} << std::vector<PeriodRow>{}
        << QStringList{u"opening 钢管 之前结余 q=4 amount=62 rent=0.5 days=31 onRent=4"_s} << 62.0;
    // The two limits of the period: the 1st is charged 31 days, 2 × 31 = 62, and the 31st one day,
    // 3 × 1 = 3. onRent runs on from 2 to 5 because the product is the same.
    QTest::newRow("on the start day and on the end day")
        << std::vector<OpeningRow>{}
        << std::vector<PeriodRow>{out(u"钢管"_s, march(1), 2, 1), out(u"钢管"_s, march(31), 3, 1)}
        << QStringList{u"out 钢管 2018-03-01 q=2 amount=62 rent=1 days=31 onRent=2"_s,
                       u"out 钢管 2018-03-31 q=3 amount=3 rent=1 days=1 onRent=5"_s}
        << 65.0;
    // Two orders of one product on one day are two movements.
    QTest::newRow("two orders on one day")
        << std::vector<OpeningRow>{}
        << std::vector<PeriodRow>{out(u"钢管"_s, march(10), 2, 1), out(u"钢管"_s, march(10), 5, 1)}
        << QStringList{u"out 钢管 2018-03-10 q=2 amount=44 rent=1 days=22 onRent=2"_s,
                       u"out 钢管 2018-03-10 q=5 amount=110 rent=1 days=22 onRent=7"_s}
        << 154.0;
    // The product with an opening row comes first with its own movements, wherever they lie
    // among the period rows; the other starts from 0.
    QTest::newRow("opening block first, new product after")
        << std::vector<OpeningRow>{{u"钢管"_s, 8, 0.2}}
        << std::vector<PeriodRow>{out(u"扣件"_s, march(10), 5, 1),
                                  back(u"钢管"_s, march(11), 3, 0.2),
                                  back(u"扣件"_s, march(21), 2, 1)}
        << QStringList{u"opening 钢管 之前结余 q=8 amount=49.6 rent=0.2 days=31 onRent=8"_s,
                       u"return 钢管 2018-03-11 q=-3 amount=-12.6 rent=0.2 days=21 onRent=5"_s,
                       u"out 扣件 2018-03-10 q=5 amount=110 rent=1 days=22 onRent=5"_s,
                       u"return 扣件 2018-03-21 q=-2 amount=-22 rent=1 days=11 onRent=3"_s}
        << 125.0;
    // onRent of the second product is 3 and not 8, so the running balance does not carry over from
    // one product to the next. With equal dates the products stay in the order of the period rows.
    QTest::newRow("each new product starts from 0")
        << std::vector<OpeningRow>{}
        << std::vector<PeriodRow>{out(u"扣件"_s, march(30), 5, 1), out(u"钢管"_s, march(30), 3, 1)}
        << QStringList{u"out 扣件 2018-03-30 q=5 amount=10 rent=1 days=2 onRent=5"_s,
                       u"out 钢管 2018-03-30 q=3 amount=6 rent=1 days=2 onRent=3"_s}
        << 16.0;
    // The balance is not held at 0: 2 - 5 = -3. The credit covers the full 5 units for 2 days,
    // which leaves 62 - 10 = 52.
    QTest::newRow("return larger than on rent")
        << std::vector<OpeningRow>{{u"钢管"_s, 2, 1}}
        << std::vector<PeriodRow>{back(u"钢管"_s, march(30), 5, 1)}
        << QStringList{u"opening 钢管 之前结余 q=2 amount=62 rent=1 days=31 onRent=2"_s,
                       u"return 钢管 2018-03-30 q=-5 amount=-10 rent=1 days=2 onRent=-3"_s}
        << 52.0;
    // Only the exact word 出库 rents out.
    QTest::newRow("another word returns")
        << std::vector<OpeningRow>{}
        << std::vector<PeriodRow>{{u"钢管"_s, march(31), u"出库 "_s, 4, 1}}
        << QStringList{u"return 钢管 2018-03-31 q=-4 amount=-4 rent=1 days=1 onRent=-4"_s} << -4.0;
    // Shown to 2 places (rent to 5), half away from zero on the decimal value.
    QTest::newRow("rounded as shown")
        << std::vector<OpeningRow>{}
        << std::vector<PeriodRow>{out(u"木方"_s, march(31), 1.005, 0.123456),
                                  back(u"木方"_s, march(31), 0.125, 0.02)}
        << QStringList{u"out 木方 2018-03-31 q=1.01 amount=0.12 rent=0.12346 days=1 onRent=1.01"_s,
                       u"return 木方 2018-03-31 q=-0.13 amount=0 rent=0.02 days=1 onRent=0.88"_s}
        << 1.005 * 0.123456 - 0.125 * 0.02;
}

void TestRentComputation::statements()
{
    QFETCH(std::vector<OpeningRow>, opening);
    QFETCH(std::vector<PeriodRow>, period);
    QFETCH(QStringList, records);
    QFETCH(double, total);
    const RentStatement s = computeRentStatement(opening, period, march(1), march(31));
    QCOMPARE(show(s), records);
    // For doubles QCOMPARE allows a tiny relative difference, so the last bits of a sum do not
    // matter here. An expected 0 gets no such margin. In the row "rounded as shown" the total is
    // about 0.12157, while the amounts shown would add up to 0.12.
    QCOMPARE(s.rentTotal, total);
}

void TestRentComputation::rentTotalAddsTheUnroundedAmounts()
{
    // Three records of 0.004 each show 0 apiece; the total keeps 0.012.
    const std::vector<PeriodRow> period(3, out(u"钢管"_s, march(31), 1, 0.004));
    // The three rows are equal in every field and still give three records: movements are not
    // merged.
    const RentStatement s = computeRentStatement({}, period, march(1), march(31));
    // Checked before the loop, which would pass without comparing anything if there were no
    // records.
    QCOMPARE(s.records.size(), std::size_t(3));
    for (const RentRecord& r : s.records) QCOMPARE(r.金额, 0.0);
    // Rounded to 3 places because 2 would turn 0.012 into 0.01 and hide part of what the total has
    // to keep.
    QCOMPARE(text::roundedHalfAway(s.rentTotal, 3), 0.012);
    // The statement also hands back the state at the end of the run: 3 units of the product still
    // out, and its name.
    QCOMPARE(s.quantityOnRent, 3.0);
    QCOMPARE(s.productNameBuffer, u"钢管"_s);
}

void TestRentComputation::rentToTheCent_data()
{
    // These rows sit on or next to half a cent, where an error in the last bit of a double changes
    // the printed cent. Both the amount of a record and the printed total are checked, since each
    // is rounded on its own.
    QTest::addColumn<std::vector<OpeningRow>>("opening");
    QTest::addColumn<std::vector<PeriodRow>>("period");
    QTest::addColumn<QStringList>("amounts");  // each record's 金额 as the statement shows it
    QTest::addColumn<QString>("line");

    // A rent of 0.015 a day: 31 days of one unit come to 0.465 exactly, which the product of
    // doubles gives as 0.46499999999999997.
    QTest::newRow("0.015 a day for 31 days")
        << std::vector<OpeningRow>{} << std::vector<PeriodRow>{out(u"扣件"_s, march(1), 1, 0.015)}
        << QStringList{u"0.47"_s} << u"本次租金：0.47 = 0.47元"_s;
    // 3 × 0.015 × 31 = 1.395 on rent before; 15 days of 3 units back = 0.675 credited.
    QTest::newRow("opening and return at half a cent")
        << std::vector<OpeningRow>{{u"扣件"_s, 3, 0.015}}
        << std::vector<PeriodRow>{back(u"扣件"_s, march(17), 3, 0.015)}
        << QStringList{u"1.4"_s, u"-0.68"_s} << u"本次租金：0.72 = 0.72元"_s;
    // The total adds the unrounded amounts exactly: 0.7 + 0.7 + 0.005 is 1.405, which doubles
    // added one by one give as 1.4049999999999998.
    QTest::newRow("total of unrounded amounts")
        << std::vector<OpeningRow>{}
        << std::vector<PeriodRow>{out(u"钢管"_s, march(31), 1, 0.7),
                                  out(u"钢管"_s, march(31), 1, 0.7),
                                  out(u"木方"_s, march(31), 1, 0.005)}
        << QStringList{u"0.7"_s, u"0.7"_s, u"0.01"_s} << u"本次租金：1.41 = 1.41元"_s;
    // A thousand movements of 0.1 and one of 0.005: 100.005, never 100.00 from the binary
    // error that a thousand additions gather.
    std::vector<PeriodRow> many(1000, out(u"钢管"_s, march(31), 1, 0.1));
    // The thousand rows come to 100, and this one lifts the total to 100.005, which must print as
    // 100.01. The smallest loss while adding would tip it down to 100.
    many.push_back(out(u"木方"_s, march(31), 1, 0.005));
    QStringList manyAmounts;
    // One expected amount for each movement in the order of the rows, 1001 in all; the 0.005 of
    // the last shows as 0.01.
    for (int i = 0; i < 1000; ++i) manyAmounts << u"0.1"_s;
    manyAmounts << u"0.01"_s;
    QTest::newRow("a thousand records")
        << std::vector<OpeningRow>{} << many << manyAmounts << u"本次租金：100.01 = 100.01元"_s;
}

void TestRentComputation::rentToTheCent()
{
    QFETCH(std::vector<OpeningRow>, opening);
    QFETCH(std::vector<PeriodRow>, period);
    QFETCH(QStringList, amounts);
    QFETCH(QString, line);
    const RentStatement s = computeRentStatement(opening, period, march(1), march(31));
    QStringList shown;
    // The text is compared instead of the double, so the test holds the record to the digits a
    // reader of the statement sees.
    for (const RentRecord& r : s.records) shown << text::numberText(r.金额);
    QCOMPARE(shown, amounts);
    // The other fields keep their defaults. The expected lines hold the rent alone, so a default
    // that switched on another term would break this test.
    StatementTerms terms;
    // The unrounded total is passed on. Rounding belongs to buildStatementLine, so that it happens
    // once, after the terms are added.
    terms.rentTotal = s.rentTotal;
    QCOMPARE(buildStatementLine(terms).line, line);
}

void TestRentComputation::recordsReachTheReport()
{
    report::ReportObject report;
    // The template provides the detail grid whose recordset is filled below. QVERIFY leaves the
    // test when loading fails, so the grid is not touched in that case.
    QVERIFY(report.loadFromFile(QStringLiteral(HC_TEMPLATE_DIR "/hechuan.grf")));
    // The return of the 11th stands before the rental of the 2nd. The records come out as opening
    // 扣件, return 扣件, out 钢管, because the product with an opening balance goes first; the row
    // numbers 0 to 2 below rest on that.
    const RentStatement s = computeRentStatement(
        {{u"扣件"_s, 8, 0.2}}, {back(u"扣件"_s, april(11), 8, 0.2), out(u"钢管"_s, april(2), 3, 1)},
        april(1), april(30));
    // Taken by reference, so that the records are written into the recordset of the report itself.
    report::ReportRecordset& rs = report.detailGrid()->recordset();
    writeRentRecords(rs, s.records);
    QCOMPARE(rs.recordCount(), 3);
    using report::DateTimeValue;
    using report::FieldValue;
    // Stands for a field that was left unset. The checks against it tell a blank cell from one
    // holding 0 or an empty text.
    const FieldValue empty;
    // An opening record: the text in the date column, no return fields.
    QCOMPARE(rs.value(0, u"品名"_s), FieldValue(u"扣件"_s));
    QCOMPARE(rs.value(0, u"日期"_s), FieldValue(u"之前结余"_s));
    QCOMPARE(rs.value(0, u"数量"_s), FieldValue(8.0));
    QCOMPARE(rs.value(0, u"日期2"_s), empty);
    QCOMPARE(rs.value(0, u"金额"_s), FieldValue(48.0));
    // The days are expected as a whole number of type qint64, unlike the quantities, rents and
    // amounts, which are doubles.
    QCOMPARE(rs.value(0, u"天数"_s), FieldValue(qint64(30)));
    // A return: its day and quantity in the second pair of columns.
    QCOMPARE(rs.value(1, u"日期"_s), empty);
    QCOMPARE(rs.value(1, u"数量"_s), empty);
    QCOMPARE(rs.value(1, u"日期2"_s), FieldValue(DateTimeValue{april(11)}));
    // The sign stays negative in the column for returns, as in the record.
    QCOMPARE(rs.value(1, u"数量2"_s), FieldValue(-8.0));
    QCOMPARE(rs.value(1, u"累计在租量"_s), FieldValue(0.0));
    // A rental out.
    QCOMPARE(rs.value(2, u"日期"_s), FieldValue(DateTimeValue{april(2)}));
    QCOMPARE(rs.value(2, u"数量"_s), FieldValue(3.0));
    QCOMPARE(rs.value(2, u"数量2"_s), empty);
    QCOMPARE(rs.value(2, u"单位租金"_s), FieldValue(1.0));
    // The 2nd to the 30th with both ends counted is 29 days, which gives the amount 3 × 1 × 29 =
    // 87.
    QCOMPARE(rs.value(2, u"天数"_s), FieldValue(qint64(29)));
    QCOMPARE(rs.value(2, u"金额"_s), FieldValue(87.0));
}

void TestRentComputation::decimalSumsAreExact()
{
    // A year of daily fees of 2104.1: added as doubles they come to 767996.4999999949.
    Decimal fees;
    // The float nearest to 2104.1 is 2104.10009765625. singleAsDecimal brings back 2104.1 before
    // the sum; widening the float directly would add about 0.036 over the year.
    for (int i = 0; i < 365; ++i) fees += Decimal::fromDouble(text::singleAsDecimal(2104.1f));
    QCOMPARE(fees.text(), u"767996.5"_s);
    QCOMPARE(fees.toDouble(), 767996.5);
    // The same sum in doubles is 0.30000000000000004.
    QCOMPARE((Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2)).text(), u"0.3"_s);
    QCOMPARE((Decimal::fromDouble(12.5) * Decimal::fromDouble(3.1)).text(), u"38.75"_s);
    // Equal values must cancel to a plain 0, with no sign and no places left over.
    QCOMPARE((Decimal::fromDouble(0.3) - Decimal::fromDouble(0.3)).text(), u"0"_s);
    QCOMPARE((Decimal::fromInteger(-300) + Decimal::fromDouble(75)).text(), u"-225"_s);
    // Small and large values are written out in full. An exponent, as in 1.25e-04, would not do
    // for a text that is shown as an amount.
    QCOMPARE(Decimal::fromDouble(0.000125).text(), u"0.000125"_s);
    QCOMPARE(Decimal::fromDouble(1e15).text(), u"1000000000000000"_s);
    // Far beyond any amount of money the value goes on as a double.
    QCOMPARE((Decimal::fromDouble(1e30) + Decimal::fromDouble(1)).toDouble(), 1e30);
}

void TestRentComputation::decimalRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The decimal digits decide instead.
    QTest::newRow("2.675 up, not by its binary value") << 2.675 << 2 << u"2.68"_s;
    QTest::newRow("-2.675 away from zero") << -2.675 << 2 << u"-2.68"_s;
    QTest::newRow("1.005") << 1.005 << 2 << u"1.01"_s;
    // 0.125 is exact in binary, so this is a true half: it goes away from zero to 0.13, where
    // rounding half to even would give 0.12.
    QTest::newRow("0.125") << 0.125 << 2 << u"0.13"_s;
    QTest::newRow("just below half") << 0.1249999 << 2 << u"0.12"_s;
    // The sign has to go together with the digits, or a statement would show -0.
    QTest::newRow("-0.004 is 0, not -0") << -0.004 << 2 << u"0"_s;
    QTest::newRow("75.50 shortest") << 75.5 << 2 << u"75.5"_s;
    QTest::newRow("5 places") << 0.123455 << 5 << u"0.12346"_s;
    QTest::newRow("5 places, negative") << -0.000005 << 5 << u"-0.00001"_s;
    QTest::newRow("fewer places kept") << 3.1 << 5 << u"3.1"_s;
    // The stray last digit of a computed double lies far below the second place and disappears in
    // the rounding.
    QTest::newRow("noise of a sum") << 48.00000000000001 << 2 << u"48"_s;
    QTest::newRow("whole") << 135.0 << 2 << u"135"_s;
    QTest::newRow("a large amount at a half") << 123456789.125 << 2 << u"123456789.13"_s;
    QTest::newRow("a product of day, quantity and rent") << 31 * 600 * 0.012 << 2 << u"223.2"_s;
}

void TestRentComputation::decimalRounding()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, text);
    // Two routes must agree on the text: the Decimal rounded as a decimal, and the rounded double
    // written by numberText.
    QCOMPARE(Decimal::fromDouble(value).rounded(places).text(), text);
    // The local variable text does not get in the way of the namespace, because a name in front of
    // :: is looked up among namespaces and types, not variables.
    QCOMPARE(text::numberText(text::roundedHalfAway(value, places)), text);
}

void TestRentComputation::computedDecimals_data()
{
    // fromComputed is meant for results of arithmetic on doubles. It takes the value to 15
    // significant digits, which drops the binary error: 31 * 0.015 is 0.46499999999999997 as a
    // double and becomes 0.465.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("31 days of 0.015") << 31 * 0.015 << u"0.465"_s;
    QTest::newRow("a sum of tenths") << 0.1 + 0.2 << u"0.3"_s;
    QTest::newRow("negative noise") << -(15 * 3 * 0.015) << u"-0.675"_s;
    QTest::newRow("a stored decimal") << text::singleAsDecimal(2104.1f) << u"2104.1"_s;
    QTest::newRow("a large amount at a half") << 123456789.125 << u"123456789.125"_s;
    QTest::newRow("whole, with zeros") << 1e15 << u"1000000000000000"_s;
    QTest::newRow("small") << 0.000125 << u"0.000125"_s;
    // Places after the 18th are not kept, so so small a value becomes 0 instead of failing.
    QTest::newRow("below the 18th place") << 1e-300 << u"0"_s;
}

void TestRentComputation::computedDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Decimal::fromComputed(value).text(), text);
}

void TestRentComputation::roundingAgreesWithTheDecimal()
{
    // The amounts and rents of a statement, rounded without their decimal digits where they
    // are far from a half, come out as the very doubles the decimal rounding gives.
    for (int places : {2, 5}) {
        for (int i = -20000; i <= 20000; ++i) {
            // Steps of 0.001 and 0.0125 keep landing on halves, such as 0.005 and 0.025 at 2
            // places, while sevenths fall between them. Negative values and 0 are in the range of
            // i too.
            for (const double value : {i * 0.001, i * 0.0125, i * 31 * 0.012, i / 7.0}) {
                const double expected = Decimal::fromComputed(value).rounded(places).toDouble();
                // Compared with != on purpose: QCOMPARE tolerates a small relative difference and
                // would let a wrong last bit pass.
                if (text::roundedHalfAway(value, places) != expected)
                    QFAIL(qPrintable(u"%1 to %2 places"_s.arg(value, 0, 'g', 17).arg(places)));
            }
        }
    }
}

void TestRentComputation::computedDecimalsAgreeWithTheirDigits()
{
    // The shortcut of fromComputed gives the decimal of the value's 15-digit text: the amounts
    // of statements, values a unit in the last place either side of every power of ten it
    // meets, and values a few units from a half at their 15th digit.
    std::vector<double> values;
    // The products imitate days × quantity × rent, and the last two expressions widen the range,
    // from 1/20000 up to about 2.5 thousand million.
    for (int i = 1; i <= 20000; ++i) {
        // Runs through 1 to 400 days. The name hides the helper day() inside this loop.
        const double day = double(i % 400 + 1);
        for (const double v : {i * 0.001, i * 0.0125, day * (i * 0.5) * 0.012,
                               day * (i * 1.5) * 0.015, (day * 2104.1) * (i * 0.00001), i / 7.0,
                               i * 123456.789, 1.0 / i})
            values.push_back(v);
    }
    // At a power of ten the number of digits before the point changes, and with it the place of
    // the 15th digit. A shortcut that picks the wrong scale would show it here.
    for (double p = 1e-4; p < 1e17; p *= 10) {
        for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)}) {
            double w = v;
            // The second argument of nextafter only gives the direction. Starting from p and from
            // its two neighbours, these loops reach four doubles to either side of p; values met
            // twice do no harm.
            for (int k = 0; k < 4; ++k, w = std::nextafter(w, 0.0)) values.push_back(w);
            w = v;
            for (int k = 0; k < 4; ++k, w = std::nextafter(w, 1e300)) values.push_back(w);
        }
    }
    // The first six lie just below a half, but scaled they land on it.
    for (const double half : {31633.86252332505, 0.99410678433304644, 0.0037564376123091847,
                              1583321.8937525449, 88892477157.045746, 448.90564262741549,
                              0.1234567890123455, 2.675000000000005, 0.4650000000000005,
                              123456789.1234565, 99999999999999.95, 999999999999999.5,
                              0.009999999999999995, 0.001234567890123455}) {
        // Walks 39 doubles down from the half and then 39 up, so the change from rounding down to
        // rounding up falls inside the walk. In 2.675000000000005 the final 5 is the 16th digit,
        // just behind the last one kept.
        double w = half;
        for (int k = 0; k < 40; ++k, w = std::nextafter(w, 0.0)) values.push_back(w);
        w = half;
        for (int k = 0; k < 40; ++k, w = std::nextafter(w, 1e300)) values.push_back(w);
    }
    for (const double v : values) {
        // The lists hold positive values; the negative ones are made here, as both signs must
        // round alike.
        for (const double signedValue : {v, -v}) {
            const QString fast = Decimal::fromComputed(signedValue).text();
            // The reference result, taken through the digits of the value. The texts must be
            // identical, with no tolerance.
            const QString digits = Decimal::fromComputedDigits(signedValue).text();
            if (fast != digits)
                QFAIL(qPrintable(u"%1: %2, its digits %3"_s.arg(signedValue, 0, 'g', 17)
                                     .arg(fast, digits)));
        }
    }
}

void TestRentComputation::statementLine_data()
{
    // A sum and its box are separate columns, so a row can give a sum without ticking its box, or
    // tick a box whose sum is 0.
    QTest::addColumn<double>("rent");
    QTest::addColumn<QString>("boxes");  // c: compensation, f: fees, r: receipts
    QTest::addColumn<double>("compensation");
    QTest::addColumn<double>("freight");
    QTest::addColumn<double>("handling");
    QTest::addColumn<double>("received");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("capital");

    // Sums are given for the other terms, yet without a tick they appear neither in the line nor
    // in the total.
    QTest::newRow("no box") << 75.0 << u""_s << 40.0 << 150.0 << 50.0 << 300.0
                            << u"本次租金：75 = 75元"_s << u"柒拾伍元整"_s;
    // Freight and handling share one term, 150 + 50 = 200, and the total is 75 + 40 + 200 - 300 =
    // 15.
    QTest::newRow("all boxes")
        << 75.0 << u"cfr"_s << 40.0 << 150.0 << 50.0 << 300.0
        << u"本次租金：75 + 维修费：40 + 运费和搬运费：200 - 已收款：300 = 15元"_s
        << u"壹拾伍元整"_s;
    QTest::newRow("negative total") << 75.0 << u"r"_s << 0.0 << 0.0 << 0.0 << 100.0
                                    << u"本次租金：75 - 已收款：100 = -25元"_s << u"负贰拾伍元整"_s;
    // A ticked box whose sum is 0 adds no term to the line. A total of 0 has its own wording in
    // capitals, 零元整.
    QTest::newRow("total of 0") << 0.0 << u"cfr"_s << 0.0 << 0.0 << 0.0 << 0.0
                                << u"本次租金：0 = 0元"_s << u"零元整"_s;
    QTest::newRow("a negative total that rounds to 0")
        << -0.004 << u""_s << 0.0 << 0.0 << 0.0 << 0.0 << u"本次租金：0 = 0元"_s << u"零元整"_s;
    // Here the receipts are above 0, so their term stays in the line although the total is 0.
    QTest::newRow("receipts that cancel the rent")
        << 300.0 << u"r"_s << 0.0 << 0.0 << 0.0 << 300.0 << u"本次租金：300 - 已收款：300 = 0元"_s
        << u"零元整"_s;
    QTest::newRow("ticked box with a sum of 0") << 75.0 << u"c"_s << 0.0 << 0.0 << 0.0 << 0.0
                                                << u"本次租金：75 = 75元"_s << u"柒拾伍元整"_s;
    // Fees and receipts as their exact sums; the total from the unrounded terms.
    QTest::newRow("fees not rounded")
        << 10.0 << u"f"_s << 0.0 << 0.125 << 0.0 << 0.0
        << u"本次租金：10 + 运费和搬运费：0.125 = 10.13元"_s << u"壹拾元壹角叁分"_s;
    // The compensation is above 0, so its term is printed even though it rounds to 0. The total is
    // 0.004 + 0.004 = 0.008, shown as 0.01, where adding the rounded terms would give 0.
    QTest::newRow("rounded terms, total from the sum")
        << 0.004 << u"c"_s << 0.004 << 0.0 << 0.0 << 0.0 << u"本次租金：0 + 维修费：0 = 0.01元"_s
        << u"壹分"_s;
    QTest::newRow("one fee above 0")
        << 0.0 << u"f"_s << 0.0 << 0.0 << 35.5 << 0.0
        << u"本次租金：0 + 运费和搬运费：35.5 = 35.5元"_s << u"叁拾伍元伍角整"_s;
    // The two zeros inside 1005 give a single 零, and the missing 角 gives another before the 分. An
    // amount that ends in 分 takes no 整.
    QTest::newRow("1005.07") << 1005.07 << u""_s << 0.0 << 0.0 << 0.0 << 0.0
                             << u"本次租金：1005.07 = 1005.07元"_s << u"壹仟零伍元零柒分"_s;
    // The zeros after 万 add no 零 here, and an amount that ends in 角 closes with 整.
    QTest::newRow("100000.50") << 100000.50 << u""_s << 0.0 << 0.0 << 0.0 << 0.0
                               << u"本次租金：100000.5 = 100000.5元"_s << u"壹拾万元伍角整"_s;
    // Below one 元 the words start at the first digit that is not 0, without a 零元 in front.
    QTest::newRow("0.05") << 0.05 << u""_s << 0.0 << 0.0 << 0.0 << 0.0
                          << u"本次租金：0.05 = 0.05元"_s << u"伍分"_s;
    QTest::newRow("10") << 10.0 << u""_s << 0.0 << 0.0 << 0.0 << 0.0 << u"本次租金：10 = 10元"_s
                        << u"壹拾元整"_s;
    // The words follow the rounded total, so the line and the capitals both say 2.68.
    QTest::newRow("half a cent of rent") << 2.675 << u""_s << 0.0 << 0.0 << 0.0 << 0.0
                                         << u"本次租金：2.68 = 2.68元"_s << u"贰元陆角捌分"_s;
}

void TestRentComputation::statementLine()
{
    QFETCH(double, rent);
    QFETCH(QString, boxes);
    QFETCH(double, compensation);
    QFETCH(double, freight);
    QFETCH(double, handling);
    QFETCH(double, received);
    QFETCH(QString, line);
    QFETCH(QString, capital);
    StatementTerms terms;
    terms.rentTotal = rent;
    // Each letter in boxes sets one switch, in any order; an empty text leaves the three of them
    // off.
    terms.withCompensation = boxes.contains(u'c');
    terms.compensation = Decimal::fromDouble(compensation);
    terms.withFees = boxes.contains(u'f');
    terms.freight = Decimal::fromDouble(freight);
    terms.handling = Decimal::fromDouble(handling);
    terms.withReceipts = boxes.contains(u'r');
    terms.received = Decimal::fromDouble(received);
    const StatementLine s = buildStatementLine(terms);
    QCOMPARE(s.line, line);
    QCOMPARE(s.capital, capital);
}

void TestRentComputation::periodText()
{
    // Qualified for the same reason as chargedDays: the slot of this name hides the function.
    QCOMPARE(settlement::periodText(march(1), march(31)), u"结算日期：2018-03-01至2018-03-31"_s);
    // A date of 0 is printed as the day it stands for in OLE dates, not left blank.
    QCOMPARE(settlement::periodText(0.0, day(2018, 12, 5)), u"结算日期：1899-12-30至2018-12-05"_s);
}

// Creates a QCoreApplication and no GUI, so the tests run without a display. The report code used
// above has to work under that too.
QTEST_GUILESS_MAIN(TestRentComputation)
#include "test_rentcomputation.moc"

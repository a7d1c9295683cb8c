/*
 * Checks two helpers for catalogue grids: the test that accepts or refuses a typed material, and
 * the save that writes grid rows over a table's records by position. The refusal cases are plain
 * data, with the expected message as the last column and an empty text for acceptance. The save
 * cases seed a table, open the fixture's recordset on it, hand savePositionally a callback that
 * writes one field per row, and compare both the row numbers asked for and the table. The failure
 * cases make the table refuse one text and expect the whole save to be undone.
 */
#include "CatalogueFixture.h"

#include "masterdata/MaterialChecks.h"
#include "masterdata/PositionalSave.h"

#include <QtTest>

using namespace hc;
using masterdata::MaterialGridRow;
using test::strings;

// Declares the list to Qt's metatype system, through which addColumn and QFETCH pass column
// values.
Q_DECLARE_METATYPE(QList<MaterialGridRow>)

namespace {

const QString kTable = QStringLiteral("赔偿类型模块");

// %1 is the row number counted from 1, %2 the unit already in that row and %3 the typed one. The
// cases fill %1 first and then %2 and %3 in one call, so the text put in for %2 is not searched
// for further markers.
const QString kMismatch = QStringLiteral(
    "第 %1 行的计费单位 %2您输入的计费单位 %3 "
    "不一至，请重新修改，不同规格但同一种品名下的计费单位和默认租金应该是相同的");
const QString kDuplicate = QStringLiteral("第 %1 行的规格 %2与您输入的规格重复！");

}  // namespace

class TestCatalogueHelpers : public QObject {
    Q_OBJECT
private slots:
    void materialInputRefusal_data()
    {
        QTest::addColumn<QList<MaterialGridRow>>("rows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("refusal");
        // 钢管 stands in rows 2 and 3, after a different 品名, so the number in a message shows which
        // row was matched.
        const QList<MaterialGridRow> rows = {
            {QStringLiteral("扣件"), QStringLiteral("直角"), QStringLiteral("个/元")},
            {QStringLiteral("钢管"), QStringLiteral("6米"), QStringLiteral("套/元")},
            {QStringLiteral("钢管"), QStringLiteral("3米"), QStringLiteral("套/元")},
        };
        QTest::newRow("a new 品名") << rows << "模板"
                                    << "1米"
                                    << "块/元"
                                    << "";
        QTest::newRow("a new 规格, same unit") << rows << "钢管"
                                               << "9米"
                                               << "套/元"
                                               << "";
        // Both 钢管 rows disagree with 米/元; the message names row 2, the earlier one.
        QTest::newRow("another unit names the first row of the 品名")
            << rows << "钢管"
            << "9米"
            << "米/元" << kMismatch.arg(2).arg(QStringLiteral("套/元"), QStringLiteral("米/元"));
        // This input breaks both rules: its unit differs from row 2 and its 规格 equals that of row
        // 3. The mismatch message is the one expected.
        QTest::newRow("the unit is tested before the 规格")
            << rows << "钢管"
            << "3米"
            << "米/元" << kMismatch.arg(2).arg(QStringLiteral("套/元"), QStringLiteral("米/元"));
        QTest::newRow("a 规格 twice") << rows << "钢管"
                                      << "3米"
                                      << "套/元" << kDuplicate.arg(3).arg(QStringLiteral("3米"));
        // Typed texts are compared as they will be stored, without their outer blanks.
        QTest::newRow("品名 with a trailing blank")
            << rows << "钢管 "
            << "9米"
            << "米/元" << kMismatch.arg(2).arg(QStringLiteral("套/元"), QStringLiteral("米/元"));
        QTest::newRow("规格 with a trailing blank")
            << rows << "钢管"
            << "3米 "
            << "套/元" << kDuplicate.arg(3).arg(QStringLiteral("3米"));
        QTest::newRow("unit with blanks") << rows << "钢管"
                                          << "9米"
                                          << " 套/元 "
                                          << "";
        // Rows compare as they stand, as saving the grid stores them.
        QTest::newRow("row 品名 with a blank is another 品名")
            << QList<MaterialGridRow>{{QStringLiteral("钢管 "), QStringLiteral("3米"),
                                       QStringLiteral("套/元")}}
            << "钢管"
            << "3米"
            << "米/元"
            << "";
        // Empty texts get no special treatment: the input matches the empty row 2 in 品名 and unit,
        // so its empty 规格 counts as a duplicate.
        QTest::newRow("an empty row and empty input") << QList<MaterialGridRow>{rows[0], {}} << ""
                                                      << ""
                                                      << "" << kDuplicate.arg(2).arg(QString());
    }
    void materialInputRefusal()
    {
        QFETCH(QList<MaterialGridRow>, rows);
        QFETCH(QString, name);
        QFETCH(QString, variant);
        QFETCH(QString, unit);
        QFETCH(QString, refusal);
        QCOMPARE(masterdata::materialInputRefusal(name, variant, unit, rows), refusal);
    }

    // The table afterwards holds the rows, in their order, whatever it held before.
    void savePositionally_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("nothingToDo");
        QTest::newRow("as many rows")
            << strings({"a", "b", "c"}) << strings({"c", "a", "b"}) << false;
        // Rows 1 and 2 fall on the two records; rows 3 and 4 need new ones.
        QTest::newRow("more rows") << strings({"a", "b"}) << strings({"a", "x", "b", "y"}) << false;
        // The first two records become a and c; the other two have to go, or the table would read
        // a, c, c, d.
        QTest::newRow("fewer rows")
            << strings({"a", "b", "c", "d"}) << strings({"a", "c"}) << false;
        QTest::newRow("no rows") << strings({"a", "b"}) << QStringList() << false;
        QTest::newRow("no records") << QStringList() << strings({"x", "y"}) << false;
        // nothingToDo is expected here alone: emptying a table that holds records still counts as
        // work.
        QTest::newRow("neither") << QStringList() << QStringList() << true;
    }
    void savePositionally()
    {
        QFETCH(QStringList, records);
        QFETCH(QStringList, rows);
        QFETCH(bool, nothingToDo);
        test::CatalogueFixture f;
        QList<QStringList> before;
        for (const QString& r : records) before << QStringList{r, r, r, r};
        QVERIFY(f.addCompensationTypes(before));
        QVERIFY(f.records.open(kTable, db::Recordset::TableName));
        QList<int> written;
        // The callback gets row numbers from 1, hence rows[row - 1], and answers 0 for an accepted
        // write and 1 for a refused one. The last argument, false, lets the save go on after a
        // failure.
        const masterdata::SaveOutcome outcome = masterdata::savePositionally(
            f.records, kTable, int(rows.size()),
            [&](int row) {
                written << row;
                return f.records.writeText(QStringLiteral("赔偿类型"), rows[row - 1]) ? 0 : 1;
            },
            false);
        QCOMPARE(outcome.nothingToDo, nothingToDo);
        QCOMPARE(outcome.failures, 0);
        // Each row must be asked for once, in ascending order: 1, 2, 3 for three rows, and an
        // empty list for none.
        QList<int> every;
        for (int r = 1; r <= rows.size(); ++r) every << r;
        QCOMPARE(written, every);
        QStringList kinds;
        // Field 1 of each record is the one the callback wrote.
        for (const QStringList& t : f.compensationTypes()) kinds << t[1];
        QCOMPARE(kinds, rows);
        // The recordset handed in must agree with the table on the count, after added and removed
        // records alike.
        QCOMPARE(f.records.recordCount(), rows.size());
    }

    void aFailedPositionalSaveStoresNothing_data()
    {
        QTest::addColumn<bool>("stopAtFirstFailure");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QList<int>>("written");
        // A record's refused store shows when the save moves on from it: the move to row 3
        // fails, and row 3 goes unwritten; row 4 is a new record.
        QTest::newRow("every row written") << false << 1 << QList<int>{1, 2, 4};
        // Row 2's refusal is noticed on the move to row 3 and ends the save, so the callback is
        // not asked for row 4.
        QTest::newRow("stop at the first failure") << true << 1 << QList<int>{1, 2};
    }
    void aFailedPositionalSaveStoresNothing()
    {
        QFETCH(bool, stopAtFirstFailure);
        QFETCH(int, failures);
        QFETCH(QList<int>, written);
        test::CatalogueFixture f;
        const QList<QStringList> before = {strings({"a", "a", "a", "a"}),
                                           strings({"b", "b", "b", "b"}),
                                           strings({"c", "c", "c", "c"})};
        QVERIFY(f.addCompensationTypes(before));
        QVERIFY(f.refuse(kTable, QStringLiteral("赔偿类型"), QStringLiteral("坏")));
        QVERIFY(f.records.open(kTable, db::Recordset::TableName));
        // Rows 1 to 3 fall on existing records and row 4 on a new one; rows 2 and 4 carry the
        // refused text.
        const QStringList rows = strings({"x", "坏", "y", "坏"});
        QList<int> seen;
        const masterdata::SaveOutcome outcome = masterdata::savePositionally(
            f.records, kTable, int(rows.size()),
            [&](int row) {
                seen << row;
                return f.records.writeText(QStringLiteral("赔偿类型"), rows[row - 1]) ? 0 : 1;
            },
            stopAtFirstFailure);
        QCOMPARE(outcome.failures, failures);
        QCOMPARE(seen, written);
        // Row 1's x was acceptable, yet it must be gone too: the save is all or nothing.
        QCOMPARE(f.compensationTypes(), before);
        // Opened anew: the recordset shows the table, not the writes that were undone.
        QCOMPARE(f.records.recordCount(), 3);
        QVERIFY(f.records.moveFirst());
        QString kind;
        QVERIFY(f.records.readText(QStringLiteral("赔偿类型"), kind));
        QCOMPARE(kind, QStringLiteral("a"));
    }
};

QTEST_MAIN(TestCatalogueHelpers)
#include "test_cataloguehelpers.moc"

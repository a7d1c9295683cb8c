/*
 * Drives Recordset through a live test database and checks both what it reports and what ends up
 * in the tables. A test writes through one shared recordset, then compares the outcome with
 * names(), which reads over the same connection, or with stored(), which reads over a second one.
 * Written values stay pending until the record is left or the connection runs something else, so
 * the order of moves, closes and checks is part of what is tested. Qt Test builds a new database
 * and recordset before each test function and each data row, so no case depends on rows left by
 * another.
 */
#include "support/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/OleDate.h"

#include <QtTest>

using hc::db::Connection;
using hc::db::Recordset;
using namespace Qt::Literals::StringLiterals;

namespace {

// Decodes the literals as UTF-8, so Chinese names in an expected list compare equal to text read
// from the database.
QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

const QString kMaterials = QStringLiteral("材料型号管理模块");

// The 品名 of every catalogue row in table order, read through a fresh recordset.
QStringList names(Connection& c)
{
    // Opening another recordset on the connection stores the pending writes of the others, so
    // callers may use names() without closing theirs first.
    Recordset r;
    r.attach(&c);
    QStringList out;
    // A failed open gives a marker entry, since an empty list would pass for an empty table.
    if (!r.open(kMaterials, Recordset::TableName))
        return {QStringLiteral("<open failed>")};
    for (r.moveFirst(); !r.atEnd(); r.moveNext()) {
        // The value is set anew for each row because a failed readText leaves its target alone.
        // Declared outside the loop, a null name would repeat the name of the row before.
        QString v = QStringLiteral("<null>");
        r.readText(QStringLiteral("品名"), v);
        out.append(v);
    }
    return out;
}

// A value as the file holds it: "type:value", read over a second connection.
QString stored(const hc::test::TestDatabase& db, const QString& sql,
               const QVariantList& values = {})
{
    // A separate connection sees what has reached the file, not values still pending in the
    // recordset under test. Callers therefore leave the record, or close, before they ask.
    Connection other;
    if (!other.open(db.path(), db.password()))
        return QStringLiteral("<no connection>");
    Recordset r;
    r.attach(&other);
    // A null column makes readText fail and keeps this start value, so a null comes out as
    // "null:NULL" when the query selects typeof() as t.
    QString type, value = QStringLiteral("NULL");
    if (!r.open(sql, Recordset::SqlText, values) || r.atEnd())
        return QStringLiteral("<no row>");
    r.readText(QStringLiteral("t"), type);
    r.readText(QStringLiteral("v"), value);
    return type + QLatin1Char(':') + value;
}

// addNew already makes the new record current; moveLast then leaves it, which stores it as a row
// with no values, and comes back to it. The name is thus written into an existing row and stays
// pending until the next move, close or statement.
bool append(Recordset& r, const QString& name)
{
    return r.addNew() && r.moveLast() && r.writeText(QStringLiteral("品名"), name);
}

}  // namespace

// Qt Test runs the private slots as tests, except init and cleanup, which frame each run, and the
// _data slots, which supply the rows for the test of the same name.
class TestRecordset : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        db = std::make_unique<hc::test::TestDatabase>();
        QVERIFY(db->isValid());
        rs = std::make_unique<Recordset>();
        rs->attach(&db->connection());
    }
    void cleanup()
    {
        // The recordset goes first: its destruction stores a pending record, for which the
        // connection owned by the database object must still exist.
        rs.reset();
        db.reset();
    }

    // Table order is rowid order. A, B, C, D take rowids 1 to 4, and with B gone E takes 5. Once E
    // is deleted F takes 5 again, and the second A takes 6, which gives C, D, F, A.
    void tableOrderAfterDeletesAndAppends()
    {
        Connection& c = db->connection();
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(rs->atEnd());
        for (const char* n : {"A", "B", "C", "D"})
            QVERIFY(append(*rs, QString::fromLatin1(n)));
        QCOMPARE(rs->recordCount(), 4);
        QVERIFY(rs->moveTo(1));
        QVERIFY(rs->deleteCurrent());
        QVERIFY(append(*rs, QStringLiteral("E")));
        QCOMPARE(names(c), texts({"A", "C", "D", "E"}));
        // Deleting the last row frees its rowid; the next append still comes last.
        QVERIFY(rs->moveLast());
        QVERIFY(rs->deleteCurrent());
        QVERIFY(append(*rs, QStringLiteral("F")));
        // Rows deleted by SQL, then appended anew, also come last.
        QVERIFY(c.execute(QStringLiteral("DELETE FROM 材料型号管理模块 WHERE 品名 = ?"), {QStringLiteral("A")}));
        // The recordset still holds the A that the SQL statement removed, so the table is read
        // again before the append.
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("A")));
        rs->close();
        QCOMPARE(names(c), texts({"C", "D", "F", "A"}));
    }

    // Position counts from 0 and is -1 when no record is current, which is the state atEnd()
    // reports. A move returns true just when it lands on a record.
    void positionMoves()
    {
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QCOMPARE(rs->recordCount(), 0);
        QVERIFY(rs->atEnd());
        QCOMPARE(rs->position(), -1);
        QVERIFY(!rs->moveFirst());
        QVERIFY(!rs->moveLast());
        QVERIFY(!rs->moveNext());
        for (const char* n : {"A", "B", "C"})
            QVERIFY(append(*rs, QString::fromLatin1(n)));

        // After the appends the last record is current; opening again reads the table anew and
        // starts at its first record.
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QCOMPARE(rs->position(), 0);  // the first record is current after the open
        QVERIFY(rs->moveNext());
        QCOMPARE(rs->position(), 1);
        QVERIFY(rs->moveLast());
        QCOMPARE(rs->position(), 2);
        QVERIFY(!rs->moveNext());  // past the last
        QVERIFY(rs->atEnd());
        QCOMPARE(rs->position(), -1);
        QVERIFY(!rs->moveNext());
        QVERIFY(rs->moveTo(1));
        QString v;
        QVERIFY(rs->readText(QStringLiteral("品名"), v));
        QCOMPARE(v, QStringLiteral("B"));

        // A failed move leaves no current record, so what follows cannot hit another one.
        QVERIFY(!rs->moveTo(3));
        // Had the failed move stayed on B, the delete and the write below would change B. The
        // names compared at the end show that neither touched the table.
        QVERIFY(rs->atEnd());
        QVERIFY(!rs->deleteCurrent());
        QVERIFY(!rs->writeText(QStringLiteral("品名"), QStringLiteral("X")));
        QVERIFY(!rs->moveTo(-1));
        QCOMPARE(names(db->connection()), texts({"A", "B", "C"}));
    }

    // The position is kept as a number, not tied to a record. With A, B, C and position 1,
    // deleting B leaves two records and C at 1; deleting C leaves one record, and position 1 then
    // lies past the end.
    void deleteKeepsThePosition()
    {
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        for (const char* n : {"A", "B", "C"})
            QVERIFY(append(*rs, QString::fromLatin1(n)));
        QVERIFY(rs->moveTo(1));
        QVERIFY(rs->deleteCurrent());
        QCOMPARE(rs->recordCount(), 2);
        QCOMPARE(rs->position(), 1);  // C moved up into B's place
        QString v;
        QVERIFY(rs->readText(QStringLiteral("品名"), v));
        QCOMPARE(v, QStringLiteral("C"));
        QVERIFY(rs->deleteCurrent());  // the last one: no record follows
        QVERIFY(rs->atEnd());
        QVERIFY(!rs->deleteCurrent());
        QCOMPARE(names(db->connection()), texts({"A"}));
    }

    // The "as" column picks the read method. The null rows use fields the test never writes, while
    // the other rows use fields holding text that does not convert to the type asked for.
    void failedReadsKeepTheCallersValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("as");
        QTest::newRow("null text") << "规格" << "text";
        QTest::newRow("null number as single") << "换算数量" << "single";
        QTest::newRow("null number as double") << "换算数量" << "double";
        QTest::newRow("null as date") << "备注" << "date";
        QTest::newRow("word as double") << "品名" << "double";
        QTest::newRow("blank text as double") << "单位" << "double";
        QTest::newRow("word as date") << "品名" << "date";
        // The field holds "0.008", which is a number but not the text of a date, so the date read
        // has to refuse it.
        QTest::newRow("number as date") << "默认租金" << "date";
        QTest::newRow("unknown field") << "无此列" << "text";
        QTest::newRow("no current record") << "品名" << "text";
    }
    void failedReadsKeepTheCallersValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, as);
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("钢管")));
        QVERIFY(rs->writeText(QStringLiteral("单位"), QStringLiteral("  ")));
        QVERIFY(rs->writeText(QStringLiteral("默认租金"), QStringLiteral("0.008")));
        // append() leaves the new record current and last, so a single moveNext steps past it and
        // every field is then read without a current record. Otherwise the check below also shows
        // that isNull answers true for an unknown field, as it does for the unwritten ones.
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String("no current record"))
            rs->moveNext();
        else
            QCOMPARE(rs->isNull(field), field != QStringLiteral("品名") &&
                                            field != QStringLiteral("单位") &&
                                            field != QStringLiteral("默认租金"));
        // Each target starts with a value that no read here could produce, so a reader that
        // cleared or half converted its target before failing would be caught below.
        QString text = QStringLiteral("kept");
        double d = 7.5;
        float f = 2.5f;
        double ole = 42.0;
        if (as == QLatin1String("text"))
            QVERIFY(!rs->readText(field, text));
        else if (as == QLatin1String("double"))
            QVERIFY(!rs->readDouble(field, d));
        else if (as == QLatin1String("single"))
            QVERIFY(!rs->readSingle(field, f));
        else
            QVERIFY(!rs->readDateTime(field, ole));
        // Checked before the reads by column, so the reason must come from the read by name.
        QVERIFY(!rs->lastError().isEmpty());
        // The same read by column fails alike (an unknown field is column -1).
        const int column = rs->fieldIndex(field);
        if (as == QLatin1String("text"))
            QVERIFY(!rs->readText(column, text));
        else if (as == QLatin1String("date"))
            QVERIFY(!rs->readDateTime(column, ole));
        else if (as == QLatin1String("single"))
            QVERIFY(!rs->readSingle(column, f));
        else
            QVERIFY(!rs->readDouble(column, d));
        QCOMPARE(text, QStringLiteral("kept"));
        QCOMPARE(d, 7.5);
        QCOMPARE(f, 2.5f);
        QCOMPARE(ole, 42.0);
    }

    // A single widened to a double would show its rounding: 150.3f is about 150.30000305. Storing
    // the shortest decimal text that gives the same single back keeps 150.3 in the table, so sums
    // and printed values stay as they were entered.
    void numbersAreStoredAsTheirShortestText()
    {
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("a")));
        QVERIFY(rs->writeNumber(QStringLiteral("换算数量"), 150.3f));
        QVERIFY(append(*rs, QStringLiteral("b")));
        QVERIFY(rs->writeNumber(QStringLiteral("换算数量"), 50.0f));
        // A single written into a text column is its text.
        QVERIFY(rs->writeNumber(QStringLiteral("默认租金"), 12.7f));
        // The value is read back while still pending, so the conversion to text is done when it is
        // written, not when the record is stored.
        QString text;
        QVERIFY(rs->readText(QStringLiteral("默认租金"), text));
        QCOMPARE(text, QStringLiteral("12.7"));
        QVERIFY(rs->moveFirst());
        float f = 0;
        QVERIFY(rs->readSingle(QStringLiteral("换算数量"), f));
        QCOMPARE(f, 150.3f);
        QVERIFY(rs->readText(QStringLiteral("换算数量"), text));
        QCOMPARE(text, QStringLiteral("150.3"));
        rs->close();

        // 150.3 + 50 must read as 200.3. Had the widened single been stored, its extra digits
        // would turn up in the sum.
        QVERIFY(rs->open(QStringLiteral("SELECT sum(换算数量) AS total, count(*) AS n FROM 材料型号管理模块"),
                         Recordset::SqlText));
        QCOMPARE(rs->fieldNames(), texts({"total", "n"}));
        QVERIFY(rs->readText(QStringLiteral("TOTAL"), text));  // names match without ASCII case
        QCOMPARE(text, QStringLiteral("200.3"));
        double n = 0;
        QVERIFY(rs->readDouble(QStringLiteral("n"), n));
        QCOMPARE(n, 2.0);
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(默认租金) AS t, 默认租金 AS v FROM "
                                            "材料型号管理模块 WHERE 品名='b'")),
                 QStringLiteral("text:12.7"));
    }

    // The "stored" column has the form that stored() returns: the SQL type, a colon and the value
    // as readText shows it, where a real without a fraction has no decimal point.
    void textIntoNumberColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("decimal") << " 3.5 " << true << "real:3.5";
        QTest::newRow("empty stores no value") << "" << true << "null:NULL";
        QTest::newRow("blank stores no value") << "  " << true << "null:NULL";
        // A single near this size holds multiples of 8 and would turn 123456789 into 123456792, so
        // text must not pass through a single on its way to the column.
        QTest::newRow("whole amount beyond a single") << "123456789" << true << "real:123456789";
        // The refused text leaves the 1 that the test wrote just before, which shows that a failed
        // write does not clear the field.
        QTest::newRow("not a number") << "3a" << false << "real:1";
    }
    void textIntoNumberColumns()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        QVERIFY(rs->open(QStringLiteral("赔偿类"), Recordset::TableName));
        QVERIFY(rs->addNew());
        // With a value already in place, a null found later proves that the empty text removed it,
        // not that nothing was written.
        QVERIFY(rs->writeNumber(QStringLiteral("赔偿数量"), 1.0f));
        QCOMPARE(rs->writeText(QStringLiteral("赔偿数量"), text), ok);
        rs->close();
        // The fetched variable hides the helper of the same name, hence the leading colons.
        QCOMPARE(::stored(*db, QStringLiteral("SELECT typeof(赔偿数量) AS t, 赔偿数量 AS v FROM 赔偿类")),
                 stored);
    }

    // "file" is the type and text held in the table, which has the time even at midnight. "text"
    // is what readText shows for the date column, where a midnight time is left out.
    void dateTimes_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("a day") << QDateTime(QDate(2017, 9, 29), QTime(0, 0))
                               << "text:2017-09-29 00:00:00" << "2017-09-29";
        QTest::newRow("with time") << QDateTime(QDate(2017, 9, 29), QTime(11, 19, 28))
                                   << "text:2017-09-29 11:19:28" << "2017-09-29 11:19:28";
        // In OLE dates day 0 is 30 December 1899 and the fraction counts forward from midnight
        // even when the day is negative. This value is -1.25: day -1, then a quarter of a day.
        // Plain subtraction would give 18:00 on 28 December instead.
        QTest::newRow("before the epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0))
                                          << "text:1899-12-29 06:00:00" << "1899-12-29 06:00:00";
        QTest::newRow("last second of 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))
                                             << "text:9999-12-31 23:59:59" << "9999-12-31 23:59:59";
        // 1 January 100 is the earliest day an OLE date can hold. It also shows that the year is
        // padded to four digits, which keeps the stored text in date order when sorted.
        QTest::newRow("first day of year 100") << QDateTime(QDate(100, 1, 1), QTime(0, 0))
                                               << "text:0100-01-01 00:00:00" << "0100-01-01";
    }
    void dateTimes()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, file);
        QFETCH(QString, text);
        const double ole = hc::text::oleFromDateTime(when);
        QVERIFY(rs->open(QStringLiteral("出入库"), Recordset::TableName));
        QVERIFY(rs->addNew());
        QVERIFY(rs->writeDateTime(QStringLiteral("日期"), ole, 1));
        rs->close();
        // Joining an empty text turns the column into a plain expression, so the text comes out as
        // stored. Read as a date column, a midnight value would lose its time and the comparison
        // with "file" would fail.
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(日期) AS t, 日期 || '' AS v FROM 出入库")), file);
        QVERIFY(rs->open(QStringLiteral("SELECT * FROM 出入库"), Recordset::SqlText));
        double back = 0;
        QVERIFY(rs->readDateTime(QStringLiteral("日期"), back));
        QCOMPARE(back, ole);
        QString shown;
        QVERIFY(rs->readText(QStringLiteral("日期"), shown));
        QCOMPARE(shown, text);
        // Reading a date column as a double gives the OLE number, the same value that readDateTime
        // returns.
        QVERIFY(rs->readDouble(QStringLiteral("日期"), back));
        QCOMPARE(back, ole);
    }

    // The refused writes all go to one new record, which stays current and usable: the valid date
    // at the end is accepted, and the quantity is still null after the close.
    void unfitWritesFail()
    {
        QVERIFY(rs->open(QStringLiteral("出入库"), Recordset::TableName));
        QVERIFY(rs->addNew());
        QVERIFY(!rs->writeDateTime(QStringLiteral("数量"), 43000.0));
        QVERIFY(!rs->writeDateTime(QStringLiteral("日期"), 1.0e9));
        // After 31 December 9999 (also by rounding to the second) the stored form, and so
        // every later read, has no date.
        QVERIFY(!rs->writeDateTime(QStringLiteral("日期"), 2958466.0));
        // Day 2958465 is 31 December 9999, and 0.999999 of a day is 86399.91 seconds. To the
        // nearest second that is 86400, the midnight that begins the year 10000.
        QVERIFY(!rs->writeDateTime(QStringLiteral("日期"), 2958465.999999));
        QVERIFY(!rs->writeNumber(QStringLiteral("日期"), 43000.0f));
        QVERIFY(!rs->writeNumber(QStringLiteral("数量"), std::numeric_limits<float>::infinity()));
        QVERIFY(!rs->writeText(QStringLiteral("日期"), QStringLiteral("yesterday")));
        QVERIFY(!rs->writeText(QStringLiteral("无此列"), QStringLiteral("x")));
        // Text for a date column is parsed, not copied: the day alone is stored with its midnight
        // time, in the same form that writeDateTime gives.
        QVERIFY(rs->writeText(QStringLiteral("日期"), QStringLiteral("2017-09-29")));
        rs->close();
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(日期) AS t, 日期 || '' AS v FROM 出入库")),
                 QStringLiteral("text:2017-09-29 00:00:00"));
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(数量) AS t, 数量 AS v FROM 出入库")),
                 QStringLiteral("null:NULL"));
    }

    // A write by column stores what the write by name stores, and fails where it fails; a
    // column outside the record is refused like an unknown name.
    void writesByColumnAsByName()
    {
        QVERIFY(rs->open(QStringLiteral("出入库"), Recordset::TableName));
        const int day = rs->fieldIndex(QStringLiteral("日期"));
        const int quantity = rs->fieldIndex(QStringLiteral("数量"));
        const int name = rs->fieldIndex(QStringLiteral("品名"));
        QVERIFY(day >= 0 && quantity >= 0 && name >= 0);
        QVERIFY(rs->addNew());
        // Both ends of the range are tried: -1, which fieldIndex gives for an unknown name, and
        // the field count, one past the last column.
        QVERIFY(!rs->writeText(-1, QStringLiteral("x")));
        QVERIFY(!rs->writeNumber(int(rs->fieldNames().size()), 1.0f));
        QVERIFY(rs->lastError().contains(QStringLiteral("no such field")));
        QVERIFY(!rs->writeDateTime(quantity, 43000.0));
        QVERIFY(!rs->writeNumber(day, 43000.0f));
        QVERIFY(!rs->writeText(day, QStringLiteral("yesterday")));
        QVERIFY(rs->writeText(day, QStringLiteral("2017-09-29")));
        QVERIFY(rs->writeNumber(quantity, 12.7f));
        QVERIFY(rs->writeNumber(name, 0.1f));  // a single into a text column: its shortest text
        // Adding a second record leaves the first and stores it, which makes it the row with rowid
        // 1 in the checks below.
        QVERIFY(rs->addNew());
        // Day 43014 is 6 October 2017 and a quarter of a day is 06:00. The blank text written next
        // leaves the quantity null.
        QVERIFY(rs->writeDateTime(day, 43014.25));
        QVERIFY(rs->writeText(quantity, QStringLiteral(" ")));
        rs->close();
        // An empty text is stored as one, also as the only value of a recordset's first store.
        {
            // The block ends the life of this recordset, and with it the pending write is stored.
            // The column number found through the other recordset still fits because both opened
            // the same table.
            Recordset fresh;
            fresh.attach(&db->connection());
            QVERIFY(fresh.open(QStringLiteral("出入库"), Recordset::TableName));
            QVERIFY(fresh.moveLast());
            // Even a null QString must be stored as an empty text and not as NULL, so typeof(品名)
            // gives "text" and the second check reads "nulltext".
            QVERIFY(fresh.writeText(name, QString()));
        }
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(数量) AS t, 日期 || '|' || 品名 || '|' "
                                            "|| 数量 AS v FROM 出入库 WHERE rowid=1")),
                 QStringLiteral("real:2017-09-29 00:00:00|0.1|12.7"));
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(数量) || typeof(品名) AS t, 日期 AS v "
                                            "FROM 出入库 WHERE rowid=2")),
                 QStringLiteral("nulltext:2017-10-06 06:00:00"));
        // Nothing of a result of SQL text can be written, by column either.
        QVERIFY(rs->open(QStringLiteral("SELECT 品名 FROM 出入库"), Recordset::SqlText));
        QVERIFY(!rs->writeText(0, QStringLiteral("x")));
    }

    void writesAreStoredWhenTheRecordsetMovesOrCloses()
    {
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("钢管")));
        QVERIFY(!rs->moveNext());  // past the last: the record is left, so it is stored
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(品名) AS t, 品名 AS v FROM 材料型号管理模块")),
                 QStringLiteral("text:钢管"));
        QVERIFY(rs->moveFirst());
        QVERIFY(rs->writeText(QStringLiteral("品名"), QStringLiteral("扣件")));
        QVERIFY(rs->writeNumber(QStringLiteral("换算数量"), 6.0f));
        rs->close();
        // Here SQLite joins the values, and it writes the real 6 as "6.0"; readText on the column
        // itself would show no decimal point.
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(品名) AS t, 品名 || 换算数量 AS v FROM "
                                            "材料型号管理模块")),
                 QStringLiteral("text:扣件6.0"));
    }

    // Every way of leaving a record, and every statement of the connection, stores what was
    // written into it; the reads in between show the written values.
    void writtenValuesAreStoredWhenTheRecordIsLeft_data()
    {
        QTest::addColumn<QString>("how");
        // Most names stand for an action taken right after the writes. "other recordset" has no
        // branch in that chain: its action is the names() call further down.
        for (const char* how : {"moveFirst", "moveLast", "moveNext", "moveTo", "addNew",
                                "deleteCurrent", "close", "attach", "open", "destroyed", "execute",
                                "begin", "other recordset", "connection closed"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void writtenValuesAreStoredWhenTheRecordIsLeft()
    {
        QFETCH(QString, how);
        Connection& c = db->connection();
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        for (const char* n : {"A", "B"}) QVERIFY(append(*rs, QString::fromLatin1(n)));
        // The change to the existing first record is stored by the moveLast that follows, so both
        // an update and an insert are covered before the action under test.
        QVERIFY(rs->moveTo(0));
        QVERIFY(rs->writeText(QStringLiteral("品名"), QStringLiteral("甲")));
        QVERIFY(rs->writeNumber(QStringLiteral("换算数量"), 2.5f));
        QVERIFY(rs->moveLast());
        QVERIFY(rs->addNew());  // an appended record, stored by the action under test
        QVERIFY(rs->writeText(QStringLiteral("品名"), QStringLiteral("丙")));
        QVERIFY(rs->writeNumber(QStringLiteral("换算数量"), 1.5f));
        QString v;
        // The appended record is not in the table yet, but the recordset already reads its values
        // and counts it: two stored records and one pending make 3.
        QVERIFY(rs->readText(QStringLiteral("品名"), v));
        QCOMPARE(v, QStringLiteral("丙"));
        QCOMPARE(rs->recordCount(), 3);

        // Position 2 is the appended record itself, so in the "deleteCurrent" case moveTo(2)
        // stores it and returns to it, and the delete comes later. moveNext returns false because
        // no record follows, yet it still stores.
        if (how == QLatin1String("moveFirst"))
            QVERIFY(rs->moveFirst());
        else if (how == QLatin1String("moveLast"))
            QVERIFY(rs->moveLast());
        else if (how == QLatin1String("moveNext"))
            QVERIFY(!rs->moveNext());
        else if (how == QLatin1String("moveTo"))
            QVERIFY(rs->moveTo(1));
        else if (how == QLatin1String("addNew"))
            QVERIFY(rs->addNew());
        else if (how == QLatin1String("deleteCurrent"))
            QVERIFY(rs->moveTo(2));
        else if (how == QLatin1String("close"))
            rs->close();
        else if (how == QLatin1String("attach"))
            rs->attach(&c);
        else if (how == QLatin1String("open"))
            QVERIFY(rs->open(QStringLiteral("出入库"), 2));
        else if (how == QLatin1String("destroyed"))
            rs.reset();
        else if (how == QLatin1String("execute"))
            QVERIFY(c.execute(QStringLiteral("DELETE FROM 出入库")));
        else if (how == QLatin1String("begin")) {
            // Beginning the transaction stores the pending record first. Stored inside it, the
            // record would be lost when tx goes out of scope without a commit.
            hc::db::Transaction tx(c);  // rolled back: what came before it stays
            QVERIFY(tx.active());
        } else if (how == QLatin1String("connection closed")) {
            // Closing the connection stores the record before the database goes away; after that a
            // write is refused. The reopening is for the names() call at the end.
            c.close();
            QVERIFY(!rs->writeText(QStringLiteral("品名"), QStringLiteral("丁")));
            QVERIFY(c.open(db->path(), db->password()));
        }
        QStringList expected = texts({"甲", "B", "丙"});
        if (how == QLatin1String("other recordset")) {
            QCOMPARE(names(c), expected);  // another recordset of the connection sees them
        } else if (how == QLatin1String("deleteCurrent")) {
            QVERIFY(rs->deleteCurrent());
            expected.removeLast();
        } else if (how == QLatin1String("addNew")) {
            // The record added by the action is empty, and the close stores it as a row without a
            // name, which names() lists as "<null>".
            rs->close();
            expected.append(QStringLiteral("<null>"));
        }
        // Quantities in row order: 2.5 for 甲, none for B, 1.5 for 丙. Deleting 丙 drops the last,
        // and the empty added record appends a dash.
        QString quantities = QStringLiteral("2.5/-/1.5");
        if (how == QLatin1String("deleteCurrent")) quantities = QStringLiteral("2.5/-");
        if (how == QLatin1String("addNew")) quantities += QStringLiteral("/-");
        // group_concat skips nulls, so coalesce puts a dash in their place to keep the rows
        // countable. The file is checked while the recordset normally still exists, so its
        // destruction cannot be what stored the values.
        QCOMPARE(
            stored(*db, QStringLiteral("SELECT 'rows' AS t, group_concat(coalesce(换算数量, '-'), "
                                       "'/') AS v FROM (SELECT 换算数量 FROM 材料型号管理模块 "
                                       "ORDER BY rowid)")),
            QStringLiteral("rows:") + quantities);
        rs.reset();
        QCOMPARE(names(c), expected);
    }

    void positionalSaveWritesRowNOverRecordN()
    {
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        for (const char* n : {"A", "B", "C"})
            QVERIFY(append(*rs, QString::fromLatin1(n)));
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        const QStringList grid = texts({"C", "A", "B"});  // rows moved in the window, then saved
        int n = 0;
        // Each write replaces the name at its position, and moveNext stores it before going on.
        // Table order A, B, C and list C, A, B advance together, so row n receives entry n and no
        // row is added or moved.
        for (rs->moveFirst(); !rs->atEnd(); rs->moveNext())
            QVERIFY(rs->writeText(QStringLiteral("品名"), grid.at(n++)));
        rs->close();
        QCOMPARE(names(db->connection()), grid);
    }

    // A store the database refuses is reported by the move (or addNew, delete) that leaves the
    // record: it returns false with the reason, no record is current, and the record keeps the
    // values it had in the table.
    void refusedStoresAreReported()
    {
        Connection& c = db->connection();
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("钢管")));
        // This trigger fires for updates that set 规格. A store names just the columns that were
        // written, so the later one, with 备注 alone, gets through. Running the statement also
        // stores the pending 钢管 before the trigger exists.
        QVERIFY(c.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE OF 规格 ON 材料型号管理模块 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        QVERIFY(rs->moveFirst());
        QVERIFY(rs->writeText(QStringLiteral("规格"), QStringLiteral("6米")));
        QVERIFY(rs->writeText(QStringLiteral("备注"), QStringLiteral("first")));
        QVERIFY(rs->writeText(QStringLiteral("备注"), QStringLiteral("lost with it")));
        QVERIFY(!rs->moveFirst());
        QVERIFY(rs->lastError().contains(QStringLiteral("refused")));
        QVERIFY(rs->atEnd());
        // The refused values have been dropped, so this second move has nothing to store and
        // succeeds. 备注 is null again too, because the fields of a record are stored together or
        // not at all.
        QVERIFY(rs->moveFirst());
        QVERIFY(rs->isNull(QStringLiteral("规格")));
        QVERIFY(rs->isNull(QStringLiteral("备注")));
        QString name;
        QVERIFY(rs->readText(QStringLiteral("品名"), name));  // not written: as it was
        QCOMPARE(name, QStringLiteral("钢管"));
        // The next store of the same record still goes through.
        QVERIFY(rs->writeText(QStringLiteral("备注"), QStringLiteral("ok")));
        QVERIFY(!rs->moveNext());
        QCOMPARE(stored(*db, QStringLiteral("SELECT typeof(规格) AS t, 备注 AS v FROM 材料型号管理模块")),
                 QStringLiteral("null:ok"));

        QVERIFY(c.execute(QStringLiteral(
            "CREATE TRIGGER refuseNew BEFORE INSERT ON 材料型号管理模块 "
            "BEGIN SELECT RAISE(ABORT, 'no rows'); END")));
        // Adding a record does not touch the table, so the insert trigger is not met until the
        // record is left. The count is 2 up to then and falls back to 1 once the insert is
        // refused.
        QVERIFY(rs->addNew());
        QVERIFY(rs->writeText(QStringLiteral("品名"), QStringLiteral("扣件")));
        QCOMPARE(rs->recordCount(), 2);
        QVERIFY(!rs->addNew());  // leaving the appended record stores it, which is refused
        QVERIFY(rs->lastError().contains(QStringLiteral("no rows")));
        QCOMPARE(rs->recordCount(), 1);
        QVERIFY(rs->atEnd());
        // A commit with a refused store in it fails, so a save is never stored in part.
        {
            hc::db::Transaction tx(c);
            QVERIFY(tx.active());
            QVERIFY(rs->addNew());
            QVERIFY(rs->writeText(QStringLiteral("品名"), QStringLiteral("木方")));
            // The commit first stores the pending record and reports its refusal; the transaction
            // is then rolled back when the block ends.
            QVERIFY(!tx.commit());
        }
        QCOMPARE(rs->recordCount(), 1);
        QVERIFY(c.execute(QStringLiteral(
            "CREATE TRIGGER refuseDelete BEFORE DELETE ON 材料型号管理模块 "
            "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        QVERIFY(rs->moveFirst());
        QVERIFY(!rs->deleteCurrent());
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(names(c), texts({"钢管"}));
    }

    // VACUUM numbers a table's rows anew (a deleted row leaves a gap that it closes): a table
    // held open across it still writes, appends and deletes the records it shows, however the
    // VACUUM was run; when the table no longer holds the rows that were read, it takes no write.
    void tableHeldOpenAcrossAVacuum_data()
    {
        // The second column tells whether the rows in the table can no longer be matched with
        // those read. If so, the recordset stays readable but refuses writes.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("rowsChangedMeanwhile");
        QTest::newRow("execute") << u"execute"_s << false;
        QTest::newRow("SQL text of a recordset") << u"recordset"_s << false;
        QTest::newRow("after a comment, in lower case") << u"comment"_s << false;
        QTest::newRow("rows deleted by another statement") << u"execute"_s << true;
        // The file may be another one then (a restored copy), or was vacuumed by another
        // connection meanwhile.
        QTest::newRow("connection closed and opened again") << u"reopen"_s << true;
    }
    void tableHeldOpenAcrossAVacuum()
    {
        QFETCH(QString, how);
        QFETCH(bool, rowsChangedMeanwhile);
        Connection& c = db->connection();
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        for (const char* n : {"A", "B", "C", "D"}) QVERIFY(append(*rs, QString::fromLatin1(n)));
        QVERIFY(rs->moveFirst());
        QVERIFY(rs->deleteCurrent());  // rowids 2, 3, 4 are left
        QVERIFY(rs->writeText(QStringLiteral("规格"), QStringLiteral("b")));  // stored before it
        // The recordset has read B, C and D while the table now holds B and C, so its records
        // cannot be paired with the renumbered rows by count.
        if (rowsChangedMeanwhile)
            QVERIFY(c.execute(QStringLiteral("DELETE FROM 材料型号管理模块 WHERE 品名 = 'D'")));
        if (how == u"reopen"_s) {
            c.close();
            Connection other;
            QVERIFY(other.open(db->path(), db->password()));
            QVERIFY(other.execute(QStringLiteral("VACUUM")));
            other.close();
            QVERIFY(c.open(db->path(), db->password()));
        } else if (how == u"execute"_s) {
            QVERIFY(c.execute(QStringLiteral("VACUUM")));
        } else if (how == u"recordset"_s) {
            Recordset other;
            other.attach(&c);
            QVERIFY(other.open(QStringLiteral("VACUUM"), Recordset::SqlText));
        } else {
            // A VACUUM has to be noticed behind a leading comment and in any letter case, so
            // looking at the first characters of the statement is not enough.
            QVERIFY(c.execute(QStringLiteral("/* free pages */ vacuum;")));
        }
        // Before the VACUUM, B, C and D had rowids 2, 3 and 4; afterwards they have 1, 2 and 3.
        // Writing C through its old rowid 3 would change D instead.
        QVERIFY(rs->moveNext());
        if (rowsChangedMeanwhile) {
            QString name;  // what was read is still there to read
            QVERIFY(rs->readText(QStringLiteral("品名"), name));
            QCOMPARE(name, QStringLiteral("C"));
            QVERIFY(!rs->writeText(QStringLiteral("规格"), QStringLiteral("c")));
            QVERIFY(!rs->deleteCurrent());
            QVERIFY(!rs->addNew());
            rs->close();
            QCOMPARE(names(c), texts({"B", "C"}));
            return;
        }
        QVERIFY(rs->writeText(QStringLiteral("规格"), QStringLiteral("c")));
        QVERIFY(rs->moveNext());
        QVERIFY(rs->deleteCurrent());
        QVERIFY(append(*rs, QStringLiteral("E")));
        QVERIFY(rs->writeText(QStringLiteral("规格"), QStringLiteral("e")));
        rs->close();
        // Each name is paired with its own letter in lower case, so a write or delete that hit the
        // wrong row would show as a mismatch or a missing pair.
        QCOMPARE(stored(*db, QStringLiteral("SELECT 'rows' AS t, group_concat(品名 || 规格) AS v "
                                            "FROM (SELECT * FROM 材料型号管理模块 ORDER BY rowid)")),
                 QStringLiteral("rows:Bb,Cc,Ee"));
    }

    void sqlTextWithBoundValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << "O'Neil's 钢管";
        QTest::newRow("semicolon") << "a; DELETE FROM 材料型号管理模块; --";
        QTest::newRow("quote and percent") << "\"%_'";
    }
    void sqlTextWithBoundValues()
    {
        QFETCH(QString, name);
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, name));
        QVERIFY(append(*rs, QStringLiteral("other")));
        // The name is bound to the placeholder and never becomes part of the SQL, so quotes,
        // semicolons and percent signs are compared as plain characters. The "other" row must
        // survive to show that nothing in the name was run or matched too widely.
        QVERIFY(rs->open(QStringLiteral("SELECT 品名 AS 名称 FROM 材料型号管理模块 WHERE 品名 = ?"),
                         Recordset::SqlText, {name}));
        QCOMPARE(rs->recordCount(), 1);
        QString v;
        QVERIFY(rs->readText(QStringLiteral("名称"), v));
        QCOMPARE(v, name);
        // A statement runs, and the recordset is closed after.
        QVERIFY(rs->open(QStringLiteral("DELETE FROM 材料型号管理模块 WHERE 品名 = ?"), Recordset::SqlText,
                         {name}));
        QVERIFY(!rs->isOpen());
        QCOMPARE(names(db->connection()), texts({"other"}));
    }

    void sqlTextResultsAreReadOnly()
    {
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("A")));
        // Even a plain selection of one whole table takes no writes; what decides is how the
        // recordset was opened, not whether its rows could be traced back.
        QVERIFY(rs->open(QStringLiteral("SELECT * FROM 材料型号管理模块"), Recordset::SqlText));
        QCOMPARE(rs->recordCount(), 1);
        QVERIFY(!rs->writeText(QStringLiteral("品名"), QStringLiteral("B")));
        QVERIFY(!rs->addNew());
        QVERIFY(!rs->deleteCurrent());
        QCOMPARE(names(db->connection()), texts({"A"}));
    }

    void badOpensLeaveTheRecordsetClosed_data()
    {
        QTest::addColumn<QString>("text");
        // The kind is a plain int so that the last row can pass a value that open does not accept.
        QTest::addColumn<int>("kind");
        QTest::newRow("unknown table") << "无此表" << 2;
        QTest::newRow("table name with a statement") << "材料型号管理模块; DROP TABLE 出入库" << 2;
        // Quoted, this would be valid in SQL, but a table name is taken literally. sqlite_master
        // in the next row does exist in SQLite and is refused all the same.
        QTest::newRow("quoted table name") << "\"材料型号管理模块\"" << 2;
        QTest::newRow("internal table") << "sqlite_master" << 2;
        QTest::newRow("bad SQL") << "SELEC 1" << 1;
        QTest::newRow("two statements") << "SELECT 1; DROP TABLE 出入库" << 1;
        QTest::newRow("unbound value") << "SELECT * FROM 出入库 WHERE 合同ID = ?" << 1;
        QTest::newRow("failing statement") << "DELETE FROM 无此表" << 1;
        QTest::newRow("unknown kind") << "出入库" << 3;
    }
    void badOpensLeaveTheRecordsetClosed()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        // A good open comes first, so the failing one has to close what was open; otherwise the
        // old records would still be there to read or write.
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(!rs->open(text, kind));
        QVERIFY(!rs->isOpen());
        QVERIFY(!rs->lastError().isEmpty());
        QCOMPARE(rs->recordCount(), 0);
        QVERIFY(rs->atEnd());
        // Some of the texts would drop this table if their second statement ran, so opening it
        // shows that none did.
        QVERIFY(rs->open(QStringLiteral("出入库"), Recordset::TableName));  // still there
    }

    void writesBelongToTheTransaction()
    {
        Connection& c = db->connection();
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("kept")));
        {
            // Beginning the transaction stores "kept" outside it. Inside, moveFirst stores "gone"
            // and the delete removes "kept"; leaving the block without a commit undoes both.
            hc::db::Transaction tx(c);
            QVERIFY(tx.active());
            QVERIFY(append(*rs, QStringLiteral("gone")));
            QVERIFY(rs->moveFirst());
            QVERIFY(rs->deleteCurrent());
        }
        // The rollback changes the table behind the recordset, so the outcome is read through a
        // fresh one.
        QCOMPARE(names(c), texts({"kept"}));
    }

    void unattachedOrClosedConnection()
    {
        Recordset lone;
        QVERIFY(!lone.open(kMaterials, Recordset::TableName));
        QVERIFY(rs->open(kMaterials, Recordset::TableName));
        QVERIFY(append(*rs, QStringLiteral("A")));
        // The recordset itself is not closed here, yet it must refuse to write, add and open once
        // its connection is closed.
        db->connection().close();
        QVERIFY(!rs->writeText(QStringLiteral("品名"), QStringLiteral("B")));
        QVERIFY(!rs->addNew());
        QVERIFY(!rs->open(kMaterials, Recordset::TableName));
    }

private:
    // Members are destroyed in reverse order, so the recordset goes before the database even where
    // cleanup() has not run.
    std::unique_ptr<hc::test::TestDatabase> db;
    std::unique_ptr<Recordset> rs;
};

// The tests need no windows, so the main function sets up an application without a GUI. The moc
// include below is needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestRecordset)
#include "test_recordset.moc"

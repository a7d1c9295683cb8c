#include "data/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/TestDatabase.h"

#include <QtTest>

using hc::db::Recordset;

namespace {

// The literals are converted with fromUtf8 explicitly because the table and column names are
// Chinese; reading them in another encoding would give names that match nothing in the database.
QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

}  // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    // The file format: each table with exactly these columns, in this order, of these types.
    void tablesAndColumns_data()
    {
        // Each expected column is one text, name, blank, type, such as "合同ID TEXT". The test body
        // builds the same form from the database, so both parts are compared in one step.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("materials") << "材料型号管理模块"
            << texts({"品名 TEXT", "规格 TEXT", "单位 TEXT", "换算数量 REAL", "是否在用 TEXT",
                      "计费单位 TEXT", "默认租金 TEXT", "备注 TEXT"});
        QTest::newRow("compensation types") << "赔偿类型模块"
            << texts({"赔偿材料名称 TEXT", "赔偿类型 TEXT", "默认单价 TEXT", "单位 TEXT"});
        QTest::newRow("contracts") << "合同基本信息"
            << texts({"合同ID TEXT", "建筑单位名称 TEXT", "合同开始日期 DATETIME"});
        QTest::newRow("price lines") << "租金与赔偿信息"
            << texts({"合同ID TEXT", "客户名称 TEXT", "材料名称 TEXT", "材料租金 REAL", "单位2 TEXT",
                      "赔偿材料名称 TEXT", "赔偿类型 TEXT", "赔偿价格 REAL", "单位1 TEXT"});
        QTest::newRow("order headers") << "出入库管理模块"
            << texts({"合同ID TEXT", "出入库ID TEXT", "客户名称 TEXT", "出或入 TEXT", "用户单号 TEXT",
                      "日期 DATETIME", "运费 REAL", "搬运费 REAL"});
        QTest::newRow("order lines") << "出入库"
            << texts({"合同ID TEXT", "出入库ID TEXT", "客户名称 TEXT", "日期 DATETIME", "出入库 TEXT",
                      "品名 TEXT", "规格 TEXT", "数量 REAL", "单位 TEXT", "换算数量 REAL"});
        QTest::newRow("compensation lines") << "赔偿类"
            << texts({"合同ID TEXT", "出入库ID TEXT", "客户名称 TEXT", "材料名称 TEXT", "赔偿类型 TEXT",
                      "赔偿数量 REAL", "赔偿单位 TEXT"});
        QTest::newRow("payments") << "收付款管理"
            << texts({"合同ID TEXT", "客户名称 TEXT", "收款或付款 TEXT", "收费类型 TEXT",
                      "收付款方式 TEXT", "收付款日期 DATETIME", "收付款金额 REAL", "收付款人 TEXT",
                      "备注 TEXT"});
    }
    void tablesAndColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        hc::test::TestDatabase db;
        QVERIFY(db.isValid());
        Recordset r;
        r.attach(&db.connection());
        // table_info gives one row for each column in declared order, so comparing the lists
        // checks the order as well. For a table that does not exist SQLite gives no rows instead
        // of an error; found then stays empty and the final comparison reports it.
        QVERIFY(r.open(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), Recordset::SqlText));
        QStringList found;
        for (; !r.atEnd(); r.moveNext()) {
            QString name, type;
            QVERIFY(r.readText(QStringLiteral("name"), name));
            QVERIFY(r.readText(QStringLiteral("type"), type));
            found.append(name + QLatin1Char(' ') + type);
        }
        QCOMPARE(found, columns);
    }

    void eightPlainTables()
    {
        hc::test::TestDatabase db;
        QVERIFY(db.isValid());
        Recordset r;
        r.attach(&db.connection());
        // The filter on type leaves indexes out of the count. SQLite also lists its own
        // sqlite_sequence table here as soon as a table uses AUTOINCREMENT, so a count of 8 means
        // that no such column has crept in.
        QVERIFY(r.open(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type='table'"),
                       Recordset::SqlText));
        QString n;
        QVERIFY(r.readText(QStringLiteral("n"), n));
        QCOMPARE(n, QStringLiteral("8"));
        // The count alone says nothing about names, so the function that looks for the schema's
        // tables has to agree as well.
        QVERIFY(hc::data::holdsSchemaTables(db.connection()));
        QCOMPARE(hc::data::schemaTables().size(), 8);
    }

    void holdsSchemaTablesNoticesWhatIsMissing()
    {
        hc::test::TestDatabase db;
        QVERIFY(db.isValid());
        // Puts a table of the right name but with only one of its columns in place of the real
        // one. A check that looked at table names alone would still answer yes here.
        QVERIFY(db.connection().execute(QStringLiteral(
            "ALTER TABLE 收付款管理 RENAME TO old; CREATE TABLE 收付款管理 (合同ID TEXT)")));
        QVERIFY(!hc::data::holdsSchemaTables(db.connection()));
        // Now the name is gone too. The full set of columns still exists in the table called old,
        // which must not count as 收付款管理.
        QVERIFY(db.connection().execute(QStringLiteral("DROP TABLE 收付款管理")));
        QVERIFY(!hc::data::holdsSchemaTables(db.connection()));
    }

    void applyingTwiceChangesNothing()
    {
        hc::test::TestDatabase db;
        QVERIFY(db.isValid());
        QVERIFY(db.connection().execute(
            QStringLiteral("INSERT INTO 合同基本信息 (合同ID) VALUES ('1')")));
        QString error;
        // The database already has its tables, so a second application must report failure
        // together with a reason. It must also close its transaction: if one stayed open, later
        // writes on this connection would join it and be lost with a rollback.
        QVERIFY(!hc::data::applySchema(db.connection(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!db.connection().inTransaction());
        QVERIFY(hc::data::holdsSchemaTables(db.connection()));
    }

    void deletionOrder()
    {
        // The comparison includes the order: 出入库 and 赔偿类 come before 出入库管理模块, whose 出入库ID they
        // carry, and 合同基本信息 comes last, after the tables that refer to its 合同ID.
        QCOMPARE(hc::data::contractTablesInDeletionOrder(),
                 texts({"租金与赔偿信息", "收付款管理", "出入库", "赔偿类", "出入库管理模块", "合同基本信息"}));
    }

    // The statements that filter and join on 合同ID, 出入库ID, 日期 and 材料名称 search an
    // index; none scans a table.
    void filtersAndJoinsUseIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        // The number of ? marks in the statement. The test body binds that many values, so a new
        // row must keep the two in step.
        QTest::addColumn<int>("values");
        const char* byContract[] = {"合同基本信息", "租金与赔偿信息", "出入库管理模块", "出入库", "赔偿类",
                                    "收付款管理"};
        // The table name is inserted with arg because a ? can stand for a value but not for an
        // identifier. The temporary QByteArray with the row's name lives until the end of the
        // statement, by which time newRow has copied it.
        for (const char* t : byContract)
            QTest::newRow(QByteArray(QByteArray("by contract: ") + t).constData())
                << QStringLiteral("DELETE FROM %1 WHERE 合同ID = ?").arg(QString::fromUtf8(t)) << 1;
        const char* byOrder[] = {"出入库管理模块", "出入库", "赔偿类"};
        for (const char* t : byOrder)
            QTest::newRow(QByteArray(QByteArray("by order: ") + t).constData())
                << QStringLiteral("SELECT * FROM %1 WHERE 出入库ID = ?").arg(QString::fromUtf8(t))
                << 1;
        // Three values: both ends of the period and the contract. Both tables of the join must be
        // reached through an index, the rents by contract and material name.
        QTest::newRow("period of order lines with rents")
            << QStringLiteral(
                   "SELECT 出入库.品名, sum(出入库.数量*出入库.换算数量*租金与赔偿信息.材料租金) FROM 出入库 "
                   "INNER JOIN 租金与赔偿信息 ON 出入库.合同ID=租金与赔偿信息.合同ID AND "
                   "出入库.品名=租金与赔偿信息.材料名称 WHERE 出入库.日期 BETWEEN ? AND ? AND "
                   "出入库.合同ID = ? GROUP BY 出入库.品名")
            << 3;
        QTest::newRow("compensation lines with prices")
            << QStringLiteral(
                   "SELECT sum(赔偿类.赔偿数量*租金与赔偿信息.赔偿价格) FROM 赔偿类 INNER JOIN 租金与赔偿信息 "
                   "ON 赔偿类.合同ID=租金与赔偿信息.合同ID AND 赔偿类.材料名称=租金与赔偿信息.赔偿材料名称 "
                   "AND 赔偿类.赔偿类型=租金与赔偿信息.赔偿类型 WHERE 赔偿类.合同ID = ?")
            << 1;
        QTest::newRow("fees of a period")
            << QStringLiteral("SELECT sum(运费) FROM 出入库管理模块 WHERE 合同ID = ? AND 日期 <= ?") << 2;
    }
    void filtersAndJoinsUseIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(int, values);
        hc::test::TestDatabase db;
        QVERIFY(db.isValid());
        Recordset r;
        r.attach(&db.connection());
        // EXPLAIN QUERY PLAN describes how the statement would run without running it, so the
        // DELETE rows remove nothing. What is bound does not matter, only how many: values = 3
        // gives the list x, x, x.
        QVERIFY2(r.open(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, Recordset::SqlText,
                        QVariantList(values, QStringLiteral("x"))),
                 qPrintable(r.lastError()));
        // With an empty plan the loop below would check nothing and the test would pass, so at
        // least one step is required.
        QVERIFY(!r.atEnd());
        for (; !r.atEnd(); r.moveNext()) {
            QString detail;
            QVERIFY(r.readText(QStringLiteral("detail"), detail));
            // Each plan step is a row. SQLite writes SEARCH where it looks up part of a table and
            // SCAN where it reads through all of it, so one SCAN in either half of a join fails
            // the row. Other steps, such as a temporary B-tree for GROUP BY, are accepted.
            QVERIFY2(!detail.contains(QLatin1String("SCAN")), qPrintable(detail));
        }
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"

// Every save of the program, killed at each write, truncation, sync and deletion it makes in
// turn: after each kill the database opens, passes quick_check and holds the save wholly or
// not at all. The same saves on a read-only database file tell the user so.
//
// The test runs itself as the child: with HC_CRASH_SAVE set, it builds the save's scene in a
// fresh program folder, writes what the database holds before, arms the counting VFS and
// presses the button; a child that is not killed writes what the database holds after.

#include "CrashVfs.h"
#include "data/Files.h"
#include "masterdata/CatalogueFixture.h"
#include "masterdata/CompensationTypeWindow.h"
#include "masterdata/ContractWindow.h"
#include "masterdata/MaterialWindow.h"
#include "orders/OrderFixture.h"
#include "orders/PaymentWindow.h"
#include "platform/db/Recordset.h"
#include "settlement/SettlementFixture.h"
#include "settlement/SettlementWindow.h"
#include "shell/WindowCatalog.h"
#include "support/FileModes.h"
#include "support/TestFiles.h"

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace hc;
using namespace Qt::StringLiterals;

namespace {

// The child's files in the folder it is given: the database it used, and the two dumps.
const QString kDatabaseFile = u"database.txt"_s;
const QString kBefore = u"before.txt"_s;
const QString kAfter = u"after.txt"_s;
const QString kCount = u"count.txt"_s;

// Every table, every row in rowid order, every field as an SQL literal. Identifiers that a
// save draws at random (合同ID, 出入库ID) are written as <id>, so that two runs of one save
// compare equal.
QString dump(db::Connection& c)
{
    static const QRegularExpression drawn(u"^'(DH)?[0-9]{9,}'$"_s);
    QString out;
    db::Recordset tables;
    tables.attach(&c);
    if (!tables.open(u"SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"_s,
                     db::Recordset::SqlText))
        return u"<no tables: "_s + tables.lastError() + u">"_s;
    QStringList names;
    for (tables.moveFirst(); !tables.atEnd(); tables.moveNext()) {
        QString name;
        tables.readText(u"name"_s, name);
        names << name;
    }
    tables.close();
    for (const QString& table : names) {
        db::Recordset columns;
        columns.attach(&c);
        if (!columns.open(u"SELECT * FROM \""_s + table + u"\" LIMIT 0"_s, db::Recordset::SqlText))
            return u"<unreadable "_s + table + u">"_s;
        QStringList quoted;
        for (const QString& f : columns.fieldNames()) quoted << u"quote(\""_s + f + u"\")"_s;
        columns.close();
        db::Recordset rows;
        rows.attach(&c);
        if (!rows.open(u"SELECT "_s + quoted.join(u", "_s) + u" FROM \""_s + table +
                           u"\" ORDER BY rowid"_s,
                       db::Recordset::SqlText))
            return u"<unreadable "_s + table + u">"_s;
        out += u"["_s + table + u"]\n"_s;
        const QStringList fields = rows.fieldNames();
        for (rows.moveFirst(); !rows.atEnd(); rows.moveNext()) {
            QStringList values;
            for (const QString& f : fields) {
                QString v;
                rows.readText(f, v);
                values << (drawn.match(v).hasMatch() ? u"<id>"_s : v);
            }
            out += values.join(u" | "_s) + u"\n"_s;
        }
    }
    return out;
}

QString quickCheck(db::Connection& c)
{
    db::Recordset rs;
    rs.attach(&c);
    QString verdict = u"<failed>"_s;
    if (rs.open(u"PRAGMA quick_check"_s, db::Recordset::SqlText))
        rs.readText(rs.fieldNames().value(0), verdict);
    return verdict;
}

// ---- the child: one save of the program, as a user makes it --------------------------------

// A save's scene: the scene function seeds the database, calls seeded(), opens the window,
// fills it in and hands the press of the button to save().
//
// In the child it writes the "before" dump, arms the VFS and presses. In the read-only check
// (in the test's own process) seeded() makes the database file read-only and opens it anew, as
// the program would find it at start-up, and save() records what the user is told.
struct Child {
    QString out;
    int killAt = 0;
    bool afterwards = false;
    bool readOnly = false;
    test::TestDatabase* database = nullptr;
    test::ScriptedHuman* human = nullptr;
    // The read-only check's findings.
    QStringList messages;
    QString before, after;

    template <typename Fixture>
    void seeded(Fixture& f)
    {
        database = &f.database;
        human = &f.human;
        if (!readOnly) return;
        db::Connection& c = database->connection();
        c.close();
        writable_ = QFile::permissions(database->path());
        QFile::setPermissions(database->path(),
                              writable_ & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser));
        modes_.emplace();
        c.open(database->path(), database->password());
    }

    void save(const std::function<void()>& press)
    {
        if (readOnly) {
            before = dump(database->connection());
            human->messages.clear();
            press();
            messages = human->messageTexts();
            after = dump(database->connection());
            modes_.reset();
            QFile::setPermissions(database->path(), writable_);
            return;
        }
        test::writeBytes(out + u"/"_s + kDatabaseFile, database->path().toUtf8());
        test::writeBytes(out + u"/"_s + kBefore, dump(database->connection()).toUtf8());
        test::crashvfs::arm(killAt, afterwards);
        press();
        const int counted = test::crashvfs::disarm();
        test::writeBytes(out + u"/"_s + kAfter, dump(database->connection()).toUtf8());
        test::writeBytes(out + u"/"_s + kCount, QByteArray::number(counted));
        // Leaves at once, before the fixture removes the program folder the parent looks at.
        ::_exit(0);
    }

private:
    std::optional<test::FileModesBind> modes_;
    QFileDevice::Permissions writable_;
};

void addContractSave(Child& child)
{
    test::ContractFixture f;
    f.addMaterial(u"钢管"_s, u"3米"_s, u"在用"_s, u"米/元"_s, u"0.01"_s);
    f.addMaterial(u"扣件"_s, u"直角"_s, u"在用"_s, u"个/元"_s, u"0.005"_s);
    f.addCompensationType(u"钢管"_s, u"丢失"_s, u"20"_s, u"根/元"_s);
    f.addCompensationType(u"扣件"_s, u"损坏"_s, u"3"_s, u"个/元"_s);
    f.addContract(u"42"_s, u"甲公司"_s, u"2023-01-01"_s);
    globalState().contractWindowMode = 0;
    child.seeded(f);
    masterdata::ContractWindow w;
    w.show();
    w.编辑框1客户名称->setText(u"乙建筑公司"_s);
    w.日期框1->setValue(text::oleFromDate(QDate(2024, 2, 1)));
    w.高级表格1->setCellText(1, 2, u"0.008"_s);
    child.save([&] { QTest::mouseClick(w.增加合同按钮, Qt::LeftButton); });
}

void editContractSave(Child& child)
{
    test::ContractFixture f;
    for (const QString& id : {u"42"_s, u"43"_s}) {
        f.addContract(id, u"甲公司"_s, u"2019-06-15"_s);
        f.exec(
            u"INSERT INTO 租金与赔偿信息 (合同ID, 客户名称, 材料名称, 材料租金, 单位2) "
            "VALUES (?, '甲公司', '钢管', 0.008, '米/元')"_s,
            {id});
        f.exec(
            u"INSERT INTO 租金与赔偿信息 (合同ID, 客户名称, 赔偿材料名称, 赔偿类型, 赔偿价格, "
            "单位1) VALUES (?, '甲公司', '钢管', '丢失', 25.5, '根/元')"_s,
            {id});
    }
    globalState().currentContractId = u"42"_s;
    globalState().currentCustomerName = u"甲公司"_s;
    globalState().contractWindowMode = 1;
    child.seeded(f);
    masterdata::ContractWindow w;
    w.show();
    w.编辑框1客户名称->setText(u"甲公司（新）"_s);
    w.高级表格1->setCellText(1, 2, u"0.0095"_s);
    child.save([&] { QTest::mouseClick(w.修改合同并保存按钮1, Qt::LeftButton); });
}

void materialsSave(Child& child)
{
    test::CatalogueFixture f;
    f.addMaterials({test::strings({"钢管", "3米", "根", "3", "在用", "米/元", "0.01", ""}),
                    test::strings({"扣件", "直角", "个", "1", "在用", "个/元", "0.005", ""}),
                    test::strings({"模板", "1.2米", "块", "1.2", "不在用", "块/元", "0.5", "旧"})});
    child.seeded(f);
    masterdata::MaterialWindow w;
    w.高级表格1->setCellText(1, 1, u"钢管（新）"_s);
    w.高级表格1->setCellText(2, 7, u"0.006"_s);
    w.高级表格1->setCellText(3, 8, u"改过"_s);
    child.save([&] { QTest::mouseClick(w.保存, Qt::LeftButton); });
}

void compensationTypesSave(Child& child)
{
    test::CatalogueFixture f;
    f.addCompensationTypes({test::strings({"钢管", "丢失", "20", "根/元"}),
                            test::strings({"扣件", "损坏", "3", "个/元"}),
                            test::strings({"模板", "丢失", "8", "块/元"})});
    child.seeded(f);
    masterdata::CompensationTypeWindow w;
    w.高级表格1->setCellText(1, 1, u"钢管2"_s);
    w.高级表格1->setCellText(2, 3, u"7.5"_s);
    child.save([&] { QTest::mouseClick(w.保存1, Qt::LeftButton); });
}

void orderSave(Child& child)
{
    test::OrderFixture f;
    f.addCatalogue();
    f.addCompensationTypes();
    f.storeOrder(u"DH1"_s, u"出库"_s, {u"3米"_s, u"6米"_s});
    child.seeded(f);
    orders::OrderEntryWindow& w = f.open();
    w.日期框1->setValue(test::day(2024, 3, 5));
    f.enter(u"钢管"_s, {u"3"_s, {}, u"1.5"_s});
    f.enter(u"扣件"_s, {u"100"_s});
    w.运费编辑框1->setText(u"150.3"_s);
    f.click(w.按钮1汇总6);
    child.save([&] { f.click(w.按钮保存); });
}

// A stored return-in order with compensation rows, loaded with 上一单 and saved again: its
// rows are deleted and written anew. Without lines the save deletes it.
void storedOrderSave(Child& child, bool withoutLines)
{
    test::OrderFixture f;
    f.addCatalogue();
    f.addCompensationTypes();
    f.storeOrder(u"DH1"_s, u"入库"_s, {u"3米"_s, u"6米"_s});
    f.storeOrder(u"DH2"_s, u"出库"_s, {u"3米"_s});
    f.exec(
        u"INSERT INTO 赔偿类 (合同ID, 出入库ID, 材料名称, 赔偿类型, 赔偿数量) "
        "VALUES (?, 'DH1', '钢管', '丢失', 2.0)"_s,
        {test::kContract});
    child.seeded(f);
    orders::OrderEntryWindow& w = f.open();
    f.click(w.按钮1上一单);
    f.click(w.按钮1上一单);
    if (withoutLines) {
        f.click(w.按钮1删除材料2);
    } else {
        w.搬运费编辑框1->setText(u"30"_s);
        w.高级表格赔偿单据->setCellText(2, 3, u"3"_s);
        f.click(w.按钮1汇总6);
    }
    child.save([&] { f.click(w.按钮保存); });
}
void orderResave(Child& child)
{
    storedOrderSave(child, false);
}
void orderSaveWithoutLines(Child& child)
{
    storedOrderSave(child, true);
}

void paymentsSave(Child& child)
{
    test::ContractFixture f;
    globalState().currentContractId = u"42"_s;
    globalState().currentCustomerName = u"甲公司"_s;
    const QString insert =
        u"INSERT INTO 收付款管理 (合同ID, 客户名称, 收款或付款, 收费类型, 收付款方式, 收付款日期, "
        "收付款金额, 收付款人, 备注) VALUES (?, '甲公司', ?, '租金', '现金', ?, ?, '张三', '')"_s;
    f.exec(insert, {u"42"_s, u"收款"_s, u"2024-03-01 00:00:00"_s, 1500});
    f.exec(insert, {u"7"_s, u"收款"_s, u"2024-01-01 00:00:00"_s, 999});
    f.exec(insert, {u"42"_s, u"付款"_s, u"2024-03-05 00:00:00"_s, 200});
    child.seeded(f);
    auto w = std::make_unique<orders::PaymentWindow>();
    w->show();
    w->日期框1->setValue(text::oleFromDate(QDate(2024, 7, 1)));
    w->收款->setChecked(true);
    w->编辑框2金额->setText(u"300"_s);
    QTest::mouseClick(w->按钮1, Qt::LeftButton);
    child.save([&] { w->close(); });
}

void contractDeletion(Child& child)
{
    test::SettlementFixture f;
    for (const QString& id : {u"A"_s, u"B"_s}) {
        f.addContract(id, id == u"A"_s ? u"城建三公司"_s : u"华东建设"_s);
        f.addRent(id, u"钢管"_s, 0.2);
        f.addCompensationPrice(id, u"钢管"_s, u"丢失"_s, 20);
        f.addOrder(id, u"DH1"_s + id, u"2018-02-10"_s, 30, 0);
        f.addLine(id, u"DH1"_s + id, u"2018-02-10"_s, u"出库"_s, u"钢管"_s, 4, 2);
        f.addCompensation(id, u"DH1"_s + id, u"钢管"_s, u"丢失"_s, 2);
        f.addPayment(id, u"收款"_s, u"2018-03-15"_s, 300);
    }
    child.seeded(f);
    settlement::SettlementWindow w;
    w.组合框1->setCurrentIndex(0);
    child.save([&] { QTest::mouseClick(w.删除选中的合同, Qt::LeftButton); });
}

const std::map<QString, void (*)(Child&)>& saves()
{
    static const std::map<QString, void (*)(Child&)> all{
        {u"contract add"_s, addContractSave},
        {u"contract edit"_s, editContractSave},
        {u"materials"_s, materialsSave},
        {u"compensation types"_s, compensationTypesSave},
        {u"order"_s, orderSave},
        {u"order saved again"_s, orderResave},
        {u"order without lines"_s, orderSaveWithoutLines},
        {u"payments on close"_s, paymentsSave},
        {u"contract deletion"_s, contractDeletion},
    };
    return all;
}

int runChild(int argc, char** argv)
{
    test::crashvfs::install();
    QApplication app(argc, argv);
    shell::registerProgramWindows();
    // The fixture's scripted person answers every question with OK.
    Child child;
    child.out = qEnvironmentVariable("HC_CRASH_OUT");
    child.killAt = qEnvironmentVariableIntValue("HC_CRASH_AT");
    child.afterwards = qEnvironmentVariableIntValue("HC_CRASH_AFTERWARDS") != 0;
    saves().at(qEnvironmentVariable("HC_CRASH_SAVE"))(child);
    return 1;  // the scene never reached its save
}

// ---- the parent ------------------------------------------------------------------------------

struct Run {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QString databasePath;
    QString before, after;
    int count = -1;
};

Run runSave(const QString& save, int killAt, bool afterwards, const QString& folder,
            const QString& runtimeFolder)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HC_CRASH_SAVE"_s, save);
    env.insert(u"HC_CRASH_AT"_s, QString::number(killAt));
    env.insert(u"HC_CRASH_AFTERWARDS"_s, afterwards ? u"1"_s : u"0"_s);
    env.insert(u"HC_CRASH_OUT"_s, folder);
    env.insert(u"TMPDIR"_s, folder);  // the child's program folder goes here
    env.insert(u"XDG_RUNTIME_DIR"_s, runtimeFolder);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    Run run;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    const auto read = [&](const QString& name) {
        const QString path = folder + u"/"_s + name;
        return QFileInfo::exists(path) ? QString::fromUtf8(test::readBytes(path)) : QString();
    };
    run.databasePath = read(kDatabaseFile);
    run.before = read(kBefore);
    run.after = read(kAfter);
    const QString count = read(kCount);
    run.count = count.isEmpty() ? -1 : count.toInt();
    return run;
}

}  // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shell::registerProgramWindows(); }

    void killedAtEveryWriteAndSync_data()
    {
        QTest::addColumn<QString>("save");
        for (const auto& [name, scene] : saves()) QTest::newRow(qPrintable(name)) << name;
    }
    void killedAtEveryWriteAndSync()
    {
        QFETCH(QString, save);
        QTemporaryDir work;
        QVERIFY(work.isValid());

        // Once to the end: what the save changes, and how many calls it makes.
        const QString whole = work.filePath(u"whole"_s);
        QVERIFY(QDir().mkpath(whole));
        const Run reference = runSave(save, 0, false, whole, work.path());
        QCOMPARE(reference.status, QProcess::NormalExit);
        QCOMPARE(reference.exitCode, 0);
        QVERIFY(reference.count > 0);
        QVERIFY(!reference.before.isEmpty());
        QVERIFY2(reference.after != reference.before, "the save changed nothing");
        qInfo("%s: %d writes, truncations, syncs and deletions", qPrintable(save), reference.count);

        // Killed before each call in turn, and once after the last: every state the files
        // pass through on disk.
        bool sawBefore = false, sawAfter = false;
        for (int point = 1; point <= reference.count + 1; ++point) {
            const bool afterwards = point > reference.count;
            const int at = afterwards ? reference.count : point;
            const QString folder = work.filePath(QString::number(point));
            QVERIFY(QDir().mkpath(folder));
            const Run killed = runSave(save, at, afterwards, folder, work.path());
            const QByteArray where =
                (save + (afterwards ? u" killed after call "_s : u" killed before call "_s) +
                 QString::number(at) + u" of "_s + QString::number(reference.count))
                    .toUtf8();
            QVERIFY2(killed.status == QProcess::CrashExit, where.constData());
            QVERIFY2(killed.after.isEmpty(), where.constData());
            QCOMPARE(killed.before, reference.before);

            data::InstallationSettings installation;
            QVERIFY(installation.load(QFileInfo(killed.databasePath).absolutePath() + u"/"_s +
                                      data::kInstallationFileName));
            db::Connection c;
            QVERIFY2(c.open(killed.databasePath, installation.databasePassword), where.constData());
            QVERIFY2(quickCheck(c) == u"ok"_s, where.constData());
            const QString now = dump(c);
            c.close();
            QVERIFY2(now == reference.before || now == reference.after,
                     QByteArray(where + "\n--- found:\n" + now.toUtf8()).constData());
            sawBefore = sawBefore || now == reference.before;
            sawAfter = sawAfter || now == reference.after;
            QDir(folder).removeRecursively();
        }
        // The commit point lies among the calls: killed before it nothing is stored, after
        // it everything.
        QVERIFY(sawBefore);
        QVERIFY(sawAfter);
    }

    void readOnlyDatabaseNamesTheCause_data();
    void readOnlyDatabaseNamesTheCause();
};

// The failure message of every save names the cause when the database file is read-only, and
// nothing is stored.
void TestCrashSafety::readOnlyDatabaseNamesTheCause_data()
{
    killedAtEveryWriteAndSync_data();
}
void TestCrashSafety::readOnlyDatabaseNamesTheCause()
{
    QFETCH(QString, save);
    Child child;
    child.readOnly = true;
    saves().at(save)(child);
    QVERIFY(!child.messages.isEmpty());
    QVERIFY2(child.messages.last().endsWith(u"数据库文件或它所在的文件夹是只读的，不能写入。"
                                            "请关闭软件，把它们改为可写后再保存。"_s),
             qPrintable(child.messages.last()));
    QCOMPARE(child.after, child.before);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("HC_CRASH_SAVE")) return runChild(argc, argv);
    QApplication app(argc, argv);
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_crashsafety.moc"

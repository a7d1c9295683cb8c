// The five lists of the settlement window end to end: the button, its check, the template, the
// rows that the engine reads with the bound query and the parameters, down to a PDF page and an
// Excel workbook.
#include "SettlementFixture.h"

#include "platform/report/ReportFixtures.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/Controls.h"
#include "settlement/ReportViewerWindow.h"
#include "settlement/SettlementWindow.h"
#include "support/Screenshot.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace hc;
using namespace Qt::StringLiterals;
using settlement::ReportViewerWindow;
using settlement::SettlementWindow;

namespace {

const QString kA = u"20180301101010123"_s;
const QString kB = u"20180302101010456"_s;
const QString kQuote = u"2018'0303"_s;  // an apostrophe reaches the query only as a value

double ole(const QString& day)
{
    return test::SettlementFixture::ole(day);
}

// What a list showed: one line per record as its columns print it, and its parameters.
struct Shown {
    bool opened = false;
    QString templateName;
    bool hasGrid = false;
    QStringList records;
    QHash<QString, QString> parameters;
    QString error;
};

Shown shownReport(report::ReportObject& report)
{
    Shown s;
    s.opened = true;
    s.templateName = report.reportTemplate().name;
    s.hasGrid = report.detailGrid() != nullptr;
    s.records = test::printedRecords(report);
    s.parameters = report.parameterValues();
    s.error = report.lastError();
    return s;
}

// Contracts A (城建三公司), B (华东建设) and one whose identifier holds an apostrophe, with
// order lines, fees, compensation lines and payments in and around March 2018.
void seed(test::SettlementFixture& f)
{
    f.addContract(kA, u"城建三公司"_s);
    f.addContract(kB, u"华东建设"_s);
    f.addContract(kQuote, u"O'Neil 建筑"_s);

    // Order lines of A, any date: 钢管 in two sizes, 扣件 rented out under two units, 木方
    // only returned.
    f.addLine(kA, u"DH1"_s, u"2017-06-01"_s, u"出库"_s, u"钢管"_s, 10, 6, u"6米"_s);
    f.addLine(kA, u"DH2"_s, u"2018-03-01"_s, u"出库"_s, u"钢管"_s, 5, 6, u"6米"_s);
    f.addLine(kA, u"DH2"_s, u"2018-03-01"_s, u"出库"_s, u"钢管"_s, 2, 3, u"3米"_s);
    f.addLine(kA, u"DH2"_s, u"2018-03-01"_s, u"出库"_s, u"扣件"_s, 20, 1, u"直角"_s, u"个"_s);
    f.addLine(kA, u"DH2"_s, u"2018-03-01"_s, u"出库"_s, u"扣件"_s, 2, 10, u"直角"_s, u"套"_s);
    f.addLine(kA, u"DH3"_s, u"2018-03-31"_s, u"入库"_s, u"钢管"_s, 4, 6, u"6米"_s);
    f.addLine(kA, u"DH3"_s, u"2018-03-31"_s, u"入库"_s, u"扣件"_s, 5, 1, u"直角"_s, u"个"_s);
    f.addLine(kA, u"DH3"_s, u"2018-03-31"_s, u"入库"_s, u"木方"_s, 3, 4, u"4米"_s);
    // 顶托 out and back under two units each: every unit out meets every unit back.
    f.addLine(kA, u"DH2"_s, u"2018-03-01"_s, u"出库"_s, u"顶托"_s, 10, 1, u"可调"_s, u"个"_s);
    f.addLine(kA, u"DH2"_s, u"2018-03-01"_s, u"出库"_s, u"顶托"_s, 1, 5, u"可调"_s, u"套"_s);
    f.addLine(kA, u"DH3"_s, u"2018-03-31"_s, u"入库"_s, u"顶托"_s, 1, 5, u"可调"_s, u"套"_s);
    f.addLine(kA, u"DH3"_s, u"2018-03-31"_s, u"入库"_s, u"顶托"_s, 3, 1, u"可调"_s, u"个"_s);
    f.addLine(kB, u"DH9"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 100, 6, u"6米"_s);
    f.addLine(kB, u"DH9"_s, u"2018-03-05"_s, u"出库"_s, u"木方"_s, 7, 4, u"4米"_s);

    // Orders of A: before, on the first day, without fees, on the end day, the day after, two
    // on one day stored against the order of their numbers; one of B.
    f.addOrder(kA, u"DH0"_s, u"2018-02-28"_s, 10, 0);
    f.addOrder(kA, u"DH1"_s, u"2018-03-01"_s, 30, 0);
    f.addOrder(kA, u"DH2"_s, u"2018-03-05"_s, 0, 0);
    f.addOrder(kA, u"DH6"_s, u"2018-03-15"_s, 1, 0);
    f.addOrder(kA, u"DH5"_s, u"2018-03-15"_s, 20, 5);
    f.addOrder(kA, u"DH3"_s, u"2018-03-31"_s, 0, 50, u"入库"_s);
    f.addOrder(kA, u"DH4"_s, u"2018-04-01"_s, 99, 0);
    f.addOrder(kB, u"DH9"_s, u"2018-03-10"_s, 500, 0);

    // Compensation: a price line given twice, a line of quantity 0, one without a price, one
    // after the period, one of B.
    f.addCompensationPrice(kA, u"钢管"_s, u"丢失"_s, 20);
    f.addCompensationPrice(kA, u"钢管"_s, u"丢失"_s, 20);
    f.addCompensationPrice(kA, u"钢管"_s, u"损坏"_s, 5);
    f.addCompensationPrice(kB, u"钢管"_s, u"丢失"_s, 90);
    f.addCompensation(kA, u"DH3"_s, u"钢管"_s, u"损坏"_s, 3);
    f.addCompensation(kA, u"DH1"_s, u"钢管"_s, u"丢失"_s, 2);
    f.addCompensation(kA, u"DH2"_s, u"钢管"_s, u"损坏"_s, 0);
    f.addCompensation(kA, u"DH2"_s, u"扣件"_s, u"丢失"_s, 1);
    f.addCompensation(kA, u"DH4"_s, u"钢管"_s, u"丢失"_s, 1);
    f.addCompensation(kB, u"DH9"_s, u"钢管"_s, u"丢失"_s, 4);

    // Payments of A in, before and after the period; of B; of the contract with the apostrophe.
    f.addPayment(kA, u"收款"_s, u"2018-03-01"_s, 300, u"首付"_s);
    f.addPayment(kA, u"付款"_s, u"2018-03-31"_s, 70);
    f.addPayment(kA, u"收款"_s, u"2018-03-15"_s, 100);
    f.addPayment(kA, u"收款"_s, u"2018-02-28"_s, 50);
    f.addPayment(kA, u"收款"_s, u"2018-04-01"_s, 1000);
    f.addPayment(kB, u"收款"_s, u"2018-03-15"_s, 5000);
    f.addPayment(kQuote, u"收款"_s, u"2018-03-10"_s, 8, u"it's paid"_s);
}

// Presses a button of the window; returns what the viewer showed (opened false: no viewer).
Shown press(test::SettlementFixture& f, SettlementWindow& w, const QString& button,
            const std::function<void(ReportViewerWindow&)>& inViewer = {})
{
    Shown shown;
    f.human.onModal = [&](QDialog& dialog) {
        shown = shownReport(globalState().reportEngine.object());
        if (inViewer) inViewer(static_cast<ReportViewerWindow&>(dialog));
        return int(QDialog::Rejected);
    };
    auto* b = w.findChild<QPushButton*>(button);
    if (!b) qFatal("no button %s", qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
    f.human.onModal = nullptr;
    return shown;
}

void choosePeriod(SettlementWindow& w, int entry, const QString& start, const QString& end)
{
    w.组合框1->setCurrentIndex(entry);
    w.日期框1->setValue(ole(start));
    w.日期框2->setValue(ole(end));
}

using Parameters = QHash<QString, QString>;

Parameters company(Parameters more)
{
    more.insert(u"制表人数据"_s, u"王芳"_s);
    more.insert(u"公司手机"_s, u"禾川建材租赁站13800000000"_s);
    return more;
}

}  // namespace

class TestListReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // The desktop that the Excel export writes to is a folder of our own.
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(u".config"_s)));
    }
    void lists_data();
    void lists();
    void checks_data();
    void checks();
    void executionOfAContractWithoutLines();
    void templateWithoutGrid();
    void compensationToTheCent();
    void pdfAndExcel();

private:
    QTemporaryDir home_;
};

void TestListReports::lists_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<Parameters>("parameters");

    // 品名|规格|单位|出库件数|出库数量|入库件数|入库数量|在租件数|在租数量, by 品名, then
    // 规格; the period is not looked at (end before start).
    QTest::newRow("合同执行情况")
        << u"合同执行情况"_s << 0 << u"2018-05-01"_s << u"2018-04-01"_s << u"合同执行情况明细表"_s
        << QStringList{
               u"扣件|直角|个|20|20|5|5|15|15"_s,
               u"扣件|直角|套|2|20|5|5|-3|15"_s,  // the second unit meets the same returns
               u"木方|4米|根|0|0|3|12|-3|-12"_s,   // only returned
               u"钢管|3米|根|2|6|0|0|2|6"_s,
               u"钢管|6米|根|15|90|4|24|11|66"_s,
               u"顶托|可调|个|10|10|3|3|7|7"_s,
               u"顶托|可调|个|10|10|1|5|9|5"_s,
               u"顶托|可调|套|1|5|3|3|-2|2"_s,
               u"顶托|可调|套|1|5|1|5|0|0"_s,
           }
        << company({{u"客户名称"_s, u"客户名称：城建三公司"_s}});
    QTest::newRow("所有合同执行情况, no entry chosen")
        << u"所有合同执行情况1"_s << -1 << u"2018-03-01"_s << u"2018-03-31"_s
        << u"合同执行情况明细表"_s
        << QStringList{
               u"扣件|直角|个|20|20|5|5|15|15"_s,
               u"扣件|直角|套|2|20|5|5|-3|15"_s,
               u"木方|4米|根|7|28|3|12|4|16"_s,
               u"钢管|3米|根|2|6|0|0|2|6"_s,
               u"钢管|6米|根|115|690|4|24|111|666"_s,
               u"顶托|可调|个|10|10|3|3|7|7"_s,
               u"顶托|可调|个|10|10|1|5|9|5"_s,
               u"顶托|可调|套|1|5|3|3|-2|2"_s,
               u"顶托|可调|套|1|5|1|5|0|0"_s,
           }
        << company({{u"客户名称"_s, u"所有客户合同执行情况"_s}});
    QTest::newRow("合同执行情况 of a contract with no line")
        << u"合同执行情况"_s << 2 << u"2018-03-01"_s << u"2018-03-31"_s << u"合同执行情况明细表"_s
        << QStringList{} << company({{u"客户名称"_s, u"客户名称：O'Neil 建筑"_s}});

    // 合同编号|单号|日期|材料名称|赔偿类型|赔偿价格|赔偿数量|金额|单位, by order number.
    QTest::newRow("赔偿类清单")
        << u"赔偿类清单"_s << 0 << u"2018-03-01"_s << u"2018-03-31"_s << u"赔偿明细表"_s
        << QStringList{
               kA + u"|DH1|2018-03-01|钢管|丢失|20|2|40.00|根"_s,
               kA + u"|DH3|2018-03-31|钢管|损坏|5|3|15.00|根"_s,
           }
        << company({{u"起止日期"_s, u"结算日期：2018-03-01至2018-03-31"_s},
                    {u"客户名称"_s, u"客户名称：城建三公司"_s},
                    {u"名称标题"_s, u"禾川建材租赁站赔偿明细表"_s}});
    QTest::newRow("赔偿类清单, one day")
        << u"赔偿类清单"_s << 0 << u"2018-03-31"_s << u"2018-03-31"_s << u"赔偿明细表"_s
        << QStringList{kA + u"|DH3|2018-03-31|钢管|损坏|5|3|15.00|根"_s}
        << company({{u"起止日期"_s, u"结算日期：2018-03-31至2018-03-31"_s},
                    {u"客户名称"_s, u"客户名称：城建三公司"_s},
                    {u"名称标题"_s, u"禾川建材租赁站赔偿明细表"_s}});

    // 合同编号|客户名称|收款或付款|收费类型|收付款方式|收付款日期|收付款金额|收付款人|备注,
    // by 收款或付款, then as stored.
    const Parameters payments = company({{u"名称标题"_s, u"禾川建材租赁站收付款明细表"_s}});
    QTest::newRow("已付款清单")
        << u"已付款清单"_s << 0 << u"2018-03-01"_s << u"2018-03-31"_s << u"收付款明细表"_s
        << QStringList{
               kA + u"|客户|付款|租金|转账|2018-03-31|70.00|李明|"_s,
               kA + u"|客户|收款|租金|转账|2018-03-01|300.00|李明|首付"_s,
               kA + u"|客户|收款|租金|转账|2018-03-15|100.00|李明|"_s,
           }
        << payments;
    QTest::newRow("已付款清单, an apostrophe in the contract")
        << u"已付款清单"_s << 2 << u"2018-03-01"_s << u"2018-03-31"_s << u"收付款明细表"_s
        << QStringList{kQuote + u"|客户|收款|租金|转账|2018-03-10|8.00|李明|it's paid"_s}
        << payments;
    QTest::newRow("已付款清单 of B")
        << u"已付款清单"_s << 1 << u"2018-03-15"_s << u"2018-03-15"_s << u"收付款明细表"_s
        << QStringList{kB + u"|客户|收款|租金|转账|2018-03-15|5000.00|李明|"_s} << payments;

    // 合同编号|单号|客户名称|出或入|用户单号|日期|运费|搬运费, by date, then as stored.
    const Parameters freight = company({{u"名称标题"_s, u"禾川建材租赁站运费搬运费明细表"_s}});
    QTest::newRow("运费和搬运费清单")
        << u"运费和搬运费"_s << 0 << u"2018-03-01"_s << u"2018-03-31"_s << u"运费搬运费明细表"_s
        << QStringList{
               kA + u"|DH1|客户|出库|U-DH1|2018-03-01|30|0"_s,
               kA + u"|DH6|客户|出库|U-DH6|2018-03-15|1|0"_s,
               kA + u"|DH5|客户|出库|U-DH5|2018-03-15|20|5"_s,
               kA + u"|DH3|客户|入库|U-DH3|2018-03-31|0|50"_s,  // the end day
           }
        << freight;
    QTest::newRow("运费和搬运费清单, the day after")
        << u"运费和搬运费"_s << 0 << u"2018-04-01"_s << u"2018-04-30"_s << u"运费搬运费明细表"_s
        << QStringList{kA + u"|DH4|客户|出库|U-DH4|2018-04-01|99|0"_s} << freight;
}

void TestListReports::lists()
{
    QFETCH(QString, button);
    QFETCH(int, entry);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, templateName);
    QFETCH(QStringList, records);
    QFETCH(Parameters, parameters);
    test::SettlementFixture f;
    seed(f);
    SettlementWindow w;
    choosePeriod(w, entry, start, end);
    const Shown s = press(f, w, button);
    QVERIFY(f.human.messages.isEmpty());
    QCOMPARE(f.human.openedClasses, QStringList{u"hc::settlement::ReportViewerWindow"_s});
    QCOMPARE(s.templateName, templateName);
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(s.records, records);
    QCOMPARE(s.parameters, parameters);
    // The viewer released the report; the shared recordset was not used.
    QVERIFY(globalState().reportEngine.isEmpty());
    QVERIFY(!f.records.isOpen());
}

void TestListReports::checks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");  // empty: the viewer opens
    QTest::addColumn<bool>("released");    // the report left over is released
    const QString dates = u"终止结算日期必须在开始结算日期之后。"_s;
    const QString customer = u"您还没有选中一个要结算的客户，请先选择一个客户"_s;
    const QString in = u"2018-03-01"_s, out = u"2018-03-31"_s;
    QTest::newRow("合同执行情况, no entry")
        << u"合同执行情况"_s << -1 << in << out << customer << false;
    QTest::newRow("合同执行情况, no entry, end before start")
        << u"合同执行情况"_s << -1 << out << in << customer << false;
    QTest::newRow("合同执行情况, end before start")
        << u"合同执行情况"_s << 0 << out << in << QString() << true;
    QTest::newRow("所有合同执行情况, no entry, end before start")
        << u"所有合同执行情况1"_s << -1 << out << in << QString() << true;
    for (const char16_t* b : {u"赔偿类清单", u"已付款清单", u"运费和搬运费"}) {
        const QString name = QString::fromUtf16(b);
        QTest::addRow("%s, end before start", qPrintable(name))
            << name << 0 << out << in << dates << true;
        QTest::addRow("%s, end before start, no entry", qPrintable(name))
            << name << -1 << out << in << dates << true;
        QTest::addRow("%s, no entry", qPrintable(name))
            << name << -1 << in << out << customer << true;
        QTest::addRow("%s, one day", qPrintable(name))
            << name << 0 << in << in << QString() << true;
    }
}

void TestListReports::checks()
{
    QFETCH(QString, button);
    QFETCH(int, entry);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(bool, released);
    test::SettlementFixture f;
    seed(f);
    SettlementWindow w;
    choosePeriod(w, entry, start, end);
    globalState().reportEngine->loadFromText(test::sampleTemplate());  // a report left over
    const Shown s = press(f, w, button);
    QCOMPARE(s.opened, message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(f.human.messages.isEmpty());
        QVERIFY(s.templateName != u"测试清单"_s);  // the list's own template, loaded afresh
    } else {
        QCOMPARE(f.human.messages.size(), 1);
        const test::ScriptedHuman::Message& m = f.human.messages.first();
        QCOMPARE(m.text, message);
        QCOMPARE(m.buttons, ui::Buttons::Ok);
        QCOMPARE(m.icon, ui::Icon::Information);
        QVERIFY(m.title.isEmpty());
        QVERIFY(f.human.openedClasses.isEmpty());
    }
    // A refused 合同执行情况 leaves the report object as it was.
    QCOMPARE(globalState().reportEngine.isEmpty(), released);
    if (!released) QCOMPARE(globalState().reportEngine->reportTemplate().name, u"测试清单"_s);
}

void TestListReports::executionOfAContractWithoutLines()
{
    // Every other contract's lines stay out, also when the chosen one has none at all.
    test::SettlementFixture f;
    f.addContract(kA, u"城建三公司"_s);
    f.addContract(kB, u"华东建设"_s);
    f.addLine(kB, u"DH9"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 100, 6, u"6米"_s);
    f.addLine(kB, u"DH9"_s, u"2018-03-05"_s, u"入库"_s, u"木方"_s, 1, 4, u"4米"_s);
    SettlementWindow w;
    w.组合框1->setCurrentIndex(0);
    const Shown s = press(f, w, u"合同执行情况"_s);
    QVERIFY(s.opened);
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QVERIFY(s.records.isEmpty());
}

void TestListReports::templateWithoutGrid()
{
    test::SettlementFixture f;
    seed(f);
    test::writeBytes(f.database.folder() + u"/收付款明细表.grf"_s,
                     "[report]\nformat = 1\nname = 收付款明细表\n[parameters]\n名称标题\n"
                     "制表人数据\n公司手机\n[title]\ncenter = {名称标题}\n");
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    const Shown s = press(f, w, u"已付款清单"_s);
    QVERIFY(s.opened);
    QVERIFY(!s.hasGrid);
    QVERIFY(s.records.isEmpty());
    QCOMPARE(s.parameters, company({{u"名称标题"_s, u"禾川建材租赁站收付款明细表"_s}}));
    QVERIFY(f.human.messages.isEmpty());
}

void TestListReports::compensationToTheCent()
{
    // 1.5 lost at 0.35 is 0.525: the list shows the cent the statement bills, 0.53.
    test::SettlementFixture f;
    f.addContract(kA, u"城建三公司"_s);
    f.addCompensationPrice(kA, u"钢管"_s, u"丢失"_s, 0.35);
    f.addOrder(kA, u"DH1"_s, u"2018-03-10"_s, 0, 0, u"入库"_s);
    f.addCompensation(kA, u"DH1"_s, u"钢管"_s, u"丢失"_s, 1.5);
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    QCOMPARE(press(f, w, u"赔偿类清单"_s).records,
             QStringList{kA + u"|DH1|2018-03-10|钢管|丢失|0.35|1.5|0.53|根"_s});
    w.是否包含赔偿类->setChecked(true);
    QCOMPARE(press(f, w, u"按钮1结算"_s).parameters.value(u"运费赔偿类"_s),
             u"本次租金：0 + 维修费：0.53 = 0.53元"_s);
}

void TestListReports::pdfAndExcel()
{
    test::SettlementFixture f;
    seed(f);
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"freight.pdf"_s);
    QString workbook;
    const Shown s = press(f, w, u"运费和搬运费"_s, [&](ReportViewerWindow& viewer) {
        QVERIFY(globalState().reportEngine->exportToPdf(pdf));
        QTest::mouseClick(viewer.findChild<QPushButton*>(u"按钮1生成Excel"_s), Qt::LeftButton);
        workbook = viewer.lastExportPath();
        test::saveScreenshot(viewer, u"freight-list"_s);
    });
    QCOMPARE(s.records.size(), 4);
    QVERIFY(f.human.messages.isEmpty());
    if (const QString dir = qEnvironmentVariable("HC_SCREENSHOT_DIR"); !dir.isEmpty())
        QFile::copy(pdf, dir + u"/freight-list.pdf"_s);

    // The printed page, read back: the four orders of the period, none of the others (on
    // 2018-02-28, 2018-03-05 without fees, 2018-04-01 with 99, B's with 500).
    const QString page = test::pdfText(pdf, 1);
    for (const QString& text :
         {u"禾川建材租赁站运费搬运费明细表"_s, u"2018-03-01"_s, u"2018-03-15"_s, u"2018-03-31"_s,
          u"入库"_s, u"制表人：王芳"_s, u"禾川建材租赁站13800000000"_s, u"第 1 页，共 1 页"_s})
        QVERIFY2(test::shows(page, text), qPrintable(text + u" not in:\n"_s + page));
    QCOMPARE(test::timesShown(page, u"2018-03-15"_s), 2);
    for (const QString& text :
         {u"2018-02-28"_s, u"2018-03-05"_s, u"2018-04-01"_s, u"99"_s, u"500"_s})
        QVERIFY2(!test::shows(page, text), qPrintable(text));

    QVERIFY(!workbook.isEmpty());
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, workbook, u"xl/sharedStrings.xml"_s});
    QVERIFY(unzip.waitForFinished());
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    for (const QString& text :
         {u"禾川建材租赁站运费搬运费明细表"_s, u"U-DH1"_s, u"U-DH5"_s, u"U-DH3"_s})
        QVERIFY2(strings.contains(text), qPrintable(text));
    QVERIFY(!strings.contains(u"U-DH4"_s));
}

QTEST_MAIN(TestListReports)
#include "test_listreports.moc"

// The settlement window end to end: its list, the choice of a contract, the checks, the rent
// statement through the viewer (down to the PDF page) and the deletion of a contract.
#include "SettlementFixture.h"

#include "platform/report/ReportFixtures.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowRegistry.h"
#include "settlement/SettlementWindow.h"
#include "shell/WindowCatalog.h"
#include "state/WindowNames.h"
#include "support/Screenshot.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace hc;
using namespace Qt::StringLiterals;
using settlement::SettlementWindow;

namespace {

// Contract A is seeded first and the list keeps table order, so entry 0 is A and entry 1 is B.
const QString kA = u"20180301101010123"_s;
const QString kB = u"20180302101010456"_s;

// Turns an ISO day into the day number the date boxes hold, counted from 1899-12-30: 2018-03-01
// becomes 43160.
double ole(const QString& day)
{
    return test::SettlementFixture::ole(day);
}

// What the statement shows, one line per record as the columns print it, and its parameters.
struct Shown {
    QStringList records;
    QHash<QString, QString> parameters;
    int requests = 0;
};

// Copies everything out of the report, so the result stays usable after the viewer has released
// it. Call it while the viewer is still open.
Shown shownStatement(report::ReportObject& report)
{
    Shown s;
    s.records = test::printedRecords(report);
    s.parameters = report.parameterValues();
    return s;
}

// The statement seeded for contract A in March 2018: 钢管 on rent before the period and
// returned inside it, 扣件 out and back inside it, a product without a rent line, a
// compensation, fees and receipts, and rows of another contract and outside the period.
void seedStatement(test::SettlementFixture& f)
{
    f.addContract(kA, u"城建三公司"_s);
    f.addContract(kB, u"华东建设"_s);
    f.addRent(kA, u"钢管"_s, 0.2);
    f.addRent(kA, u"扣件"_s, 0.5);
    // The same product at a rent of 9 for contract B: if a query forgot the contract, the 钢管
    // amounts of A would change visibly.
    f.addRent(kB, u"钢管"_s, 9);
    f.addCompensationPrice(kA, u"钢管"_s, u"丢失"_s, 20);
    f.addOrder(kA, u"DH1"_s, u"2018-02-10"_s, 30, 0);
    // 4 × 2 makes the 8 that the statement shows as opening balance. The order's freight of 30
    // falls in February and must stay out of the March total.
    f.addLine(kA, u"DH1"_s, u"2018-02-10"_s, u"出库"_s, u"钢管"_s, 4, 2);
    // The one order in March with charges: freight 150 and handling 50, printed together as 200.
    f.addOrder(kA, u"DH2"_s, u"2018-03-05"_s, 150, 50);
    f.addLine(kA, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"扣件"_s, 10);
    f.addLine(kA, u"DH2"_s, u"2018-03-05"_s, u"出库"_s, u"木方"_s, 99);  // no rent line
    f.addOrder(kA, u"DH3"_s, u"2018-03-11"_s, 0, 0, u"入库"_s);
    f.addLine(kA, u"DH3"_s, u"2018-03-11"_s, u"入库"_s, u"钢管"_s, 8);
    // Two lost pieces at the price of 20 set above give the 40 of the compensation total.
    f.addCompensation(kA, u"DH3"_s, u"钢管"_s, u"丢失"_s, 2);
    f.addOrder(kA, u"DH4"_s, u"2018-03-20"_s, 0, 0, u"入库"_s);
    f.addLine(kA, u"DH4"_s, u"2018-03-20"_s, u"入库"_s, u"扣件"_s, 10);
    f.addOrder(kA, u"DH5"_s, u"2018-04-02"_s, 1000, 1000);
    f.addLine(kA, u"DH5"_s, u"2018-04-02"_s, u"出库"_s, u"扣件"_s, 6);
    f.addPayment(kA, u"收款"_s, u"2018-03-15"_s, 300);
    // Money paid out shares the table and the date with the receipt above. Received money must
    // come to 300, neither 370 nor 230.
    f.addPayment(kA, u"付款"_s, u"2018-03-15"_s, 70);
    f.addPayment(kA, u"收款"_s, u"2018-04-15"_s, 1000);
    f.addLine(kB, u"DH9"_s, u"2018-03-05"_s, u"出库"_s, u"钢管"_s, 100);
    f.addPayment(kB, u"收款"_s, u"2018-03-15"_s, 5000);
}

void choosePeriod(SettlementWindow& w, int entry, const QString& start, const QString& end)
{
    // The entry has to come first: choosing a contract sets the start date to its earliest line
    // and would overwrite a date set before it. An entry of -1 leaves no contract chosen.
    w.组合框1->setCurrentIndex(entry);
    w.日期框1->setValue(ole(start));
    w.日期框2->setValue(ole(end));
}

void tickAll(SettlementWindow& w, bool on = true)
{
    w.是否包含赔偿类->setChecked(on);
    w.是否包含运费搬运费->setChecked(on);
    w.是否包含已付款->setChecked(on);
}

// Presses 结算 and returns what the viewer showed.
Shown pressStatement(test::SettlementFixture& f, SettlementWindow& w, const QString& pdf = {})
{
    Shown shown;
    // The hook runs while the viewer is open, the one moment when the report is filled and not yet
    // released. If the press is refused, no dialog opens and the returned value stays empty.
    f.human.onModal = [&](QDialog&) {
        report::ReportObject& report = globalState().reportEngine.object();
        shown = shownStatement(report);
        // The export needs the live report too, so it happens inside the hook.
        if (!pdf.isEmpty()) report.exportToPdf(pdf);
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(w.按钮1结算, Qt::LeftButton);
    // The hook refers to local variables of this function, so it must be gone before they are.
    f.human.onModal = nullptr;
    return shown;
}

// A message box as the user saw it: its text, buttons, icon and title.
QString box(const test::ScriptedHuman::Message& m)
{
    // Indexed by the numeric value of ui::Icon, so the order here has to match that enumeration. A
    // new icon needs an entry in both.
    const char* icons[] = {"none", "question", "exclamation", "information"};
    // All texts go into one arg call, so a percent sign inside a message is not taken for another
    // placeholder. A box without a title leaves a space before the closing bracket, which the
    // expected strings repeat.
    return u"%1 [%2 %3 %4]"_s.arg(m.text, m.buttons == ui::Buttons::Ok ? u"ok"_s : u"ok-cancel"_s,
                                  QLatin1String(icons[int(m.icon)]), m.title);
}

const QString kNoCustomerBox =
    u"您还没有选中一个要结算的客户，请先选择一个客户 [ok information ]"_s;

}  // namespace

// Each test creates its SettlementFixture before the window. Locals are destroyed in reverse
// order, so the window goes first and still finds the database and the scripted user while it
// closes.
class TestSettlementWindow : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void listsContractsInTableOrder();
    void choosingAnEntry();
    void contractWithoutLines();
    void emptyTable();
    void checks_data();
    void checks();
    void statementEndToEnd();
    void noBoxTicked();
    void longNamesAndLargeAmountsPrintInFull();
    void twoPressesForTwoPeriods();
    void missingTemplate();
    void templateWithoutGrid();
    void deletionCancelled_data();
    void deletionCancelled();
    void deletion();
    void failedDeletionChangesNothing();
    void closingReleasesTheReport();
    void openedFromTheCatalogue();
};

void TestSettlementWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    // The control's name doubles as the row's tag, in UTF-8; Qt copies the tag, so the temporary
    // may go. The combo box and the date boxes have an empty caption, which controls() does not
    // compare.
    auto row = [](const char16_t* name, const char* kind, const QString& caption, QRect place) {
        QTest::newRow(QString::fromUtf16(name).toUtf8().constData())
            << QString::fromUtf16(name) << QString::fromLatin1(kind) << caption << place;
    };
    row(u"标签3", "QLabel", u"选择结算客户"_s, {11, 24, 80, 32});
    row(u"组合框1", "QComboBox", {}, {112, 24, 171, 28});
    row(u"标签1", "QLabel", u"开始结算日期"_s, {16, 64, 88, 32});
    row(u"日期框1", "hc::ui::DateBox", {}, {112, 66, 163, 24});
    row(u"标签2", "QLabel", u"终止结算日期"_s, {16, 104, 88, 32});
    row(u"日期框2", "hc::ui::DateBox", {}, {112, 106, 163, 24});
    row(u"是否包含已付款", "QCheckBox", u"是否包含已付款"_s, {115, 136, 152, 32});
    row(u"是否包含运费搬运费", "QCheckBox", u"是否包含运费搬运费"_s, {114, 176, 163, 32});
    row(u"是否包含赔偿类", "QCheckBox", u"是否包含赔偿类"_s, {114, 216, 163, 24});
    row(u"按钮1结算", "QPushButton", u"结算"_s, {11, 256, 288, 48});
    row(u"已付款清单", "QPushButton", u"已付款清单"_s, {11, 320, 96, 48});
    row(u"运费和搬运费", "QPushButton", u"运费和搬运费\n清单"_s, {107, 320, 96, 48});
    row(u"赔偿类清单", "QPushButton", u"赔偿类清单"_s, {203, 320, 96, 48});
    row(u"合同执行情况", "QPushButton", u"合同执行情况"_s, {11, 368, 96, 48});
    row(u"所有合同执行情况1", "QPushButton", u"所有合同执行情况"_s, {107, 368, 96, 48});
    row(u"删除选中的合同", "QPushButton", u"删除选中的合同"_s, {203, 368, 96, 48});
}

void TestSettlementWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    test::SettlementFixture f;
    SettlementWindow w;
    QCOMPARE(w.windowTitle(), u"结算管理"_s);
    QCOMPARE(w.size(), QSize(329, 592));
    // Equal limits make the window fixed in size, which is why the places can be compared as plain
    // pixels.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.分组框1->geometry(), QRect(5, 0, 312, 560));
    QVERIFY(w.分组框1->title().isEmpty());
    // The search starts at the group box, so a control placed directly on the window would not be
    // found. The places are relative to the box as well.
    auto* control = w.分组框1->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->geometry(), place);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        // Labels must stay out of the tab order, and every other control in the table must be
        // reachable by Tab.
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* box = qobject_cast<QCheckBox*>(control)) QVERIFY(!box->isChecked());
    if (auto* combo = qobject_cast<QComboBox*>(control)) QVERIFY(!combo->isEditable());
    // Both dates start as today, so an untouched window describes a period of one day.
    if (auto* date = qobject_cast<ui::DateBox*>(control)) QCOMPARE(date->value(), text::oleToday());
}

void TestSettlementWindow::listsContractsInTableOrder()
{
    test::SettlementFixture f;
    f.addContract(u"9"_s, u"华东建设"_s);
    f.addContract(u"1"_s, u"O'Neil 建筑"_s);
    f.addContract(u"5"_s, u"华东建设"_s);
    // A row with no customer name still takes a place in the list, as an empty text. Skipping it
    // would shift later entries against contractIds.
    f.exec(u"INSERT INTO 合同基本信息 (合同ID) VALUES ('7')"_s);
    SettlementWindow w;
    QStringList items;
    for (int i = 0; i < w.组合框1->count(); ++i) items << w.组合框1->itemText(i);
    QCOMPARE(items, QStringList({u"华东建设"_s, u"O'Neil 建筑"_s, u"华东建设"_s, QString()}));
    // Ids and names are parallel to the combo box entries. 华东建设 occurs twice, so the index is what
    // tells contract 9 from contract 5.
    QCOMPARE(globalState().contractIds, QStringList({u"9"_s, u"1"_s, u"5"_s, u"7"_s}));
    QCOMPARE(globalState().contractCustomerNames, items);
    // Opening the window chooses nothing, and so no contract is current until the user picks one.
    QCOMPARE(w.组合框1->currentIndex(), -1);
    QVERIFY(globalState().currentContractId.isEmpty());
    QVERIFY(!f.records.isOpen());
    // The global state points at members of the window, so these pointers hold just as long as the
    // window does.
    QCOMPARE(globalState().periodRecordset, &w.记录集1);
    QCOMPARE(globalState().openingRecordset, &w.记录集2);
    QCOMPARE(globalState().reportEventReceiver, w.报表事件1);
    test::saveScreenshot(w, u"settlement-window"_s);
}

void TestSettlementWindow::choosingAnEntry()
{
    test::SettlementFixture f;
    f.addContract(u"11"_s, u"甲公司"_s);
    f.addContract(u"22"_s, u"甲公司"_s);
    f.addLine(u"11"_s, u"DH1"_s, u"2018-01-01"_s, u"出库"_s, u"钢管"_s, 1);
    f.addLine(u"22"_s, u"DH2"_s, u"2018-03-09"_s, u"出库"_s, u"钢管"_s, 1);
    // Neither the first row inserted nor an outgoing one: the start date must be the minimum over
    // all lines of the contract, in both directions. Contract 11 has an earlier line, which must
    // not count.
    f.addLine(u"22"_s, u"DH3"_s, u"2018-03-01"_s, u"入库"_s, u"钢管"_s, 1);  // earliest
    f.addLine(u"22"_s, u"DH4"_s, u"2018-05-01"_s, u"出库"_s, u"钢管"_s, 1);
    SettlementWindow w;
    const double end = w.日期框2->value();
    // Both entries read the same, so looking the contract up by name would find 11 instead of 22.
    w.组合框1->setCurrentIndex(1);  // the second 甲公司
    QCOMPARE(globalState().currentContractId, u"22"_s);
    QCOMPARE(globalState().currentCustomerName, u"甲公司"_s);
    QCOMPARE(w.日期框1->value(), ole(u"2018-03-01"_s));
    QCOMPARE(globalState().settlementStart, ole(u"2018-03-01"_s));
    QCOMPARE(w.windowTitle(), u"结算管理   甲公司"_s);
    QCOMPARE(w.日期框2->value(), end);  // untouched
    QVERIFY(!f.records.isOpen());
    QVERIFY(f.human.messages.isEmpty());
}

void TestSettlementWindow::contractWithoutLines()
{
    test::SettlementFixture f;
    f.addContract(u"11"_s, u"甲公司"_s);
    SettlementWindow w;
    w.组合框1->setCurrentIndex(0);
    // With no lines there is no earliest date, and the start falls back to day 0 instead of
    // keeping today's date.
    QCOMPARE(w.日期框1->value(), 0.0);  // 30 December 1899
    QCOMPARE(globalState().settlementStart, 0.0);
    QCOMPARE(w.日期框1->text(), u"1899-12-30"_s);
}

void TestSettlementWindow::emptyTable()
{
    test::SettlementFixture f;
    SettlementWindow w;
    QCOMPARE(w.组合框1->count(), 0);
    QVERIFY(globalState().contractIds.isEmpty());
    // With no contract chosen the deletion is refused before its first warning, so one message is
    // all that appears.
    QTest::mouseClick(w.删除选中的合同, Qt::LeftButton);
    QCOMPARE(f.human.messages.size(), 1);
    QCOMPARE(box(f.human.messages.first()), kNoCustomerBox);
}

void TestSettlementWindow::checks_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");  // empty: accepted
    const QString dates = u"终止结算日期必须在开始结算日期之后。"_s;
    const QString customer = u"您还没有选中一个要结算的客户，请先选择一个客户"_s;
    QTest::newRow("end a day before the start") << 0 << u"2018-03-02"_s << u"2018-03-01"_s << dates;
    // Both conditions fail in this row and the date message wins, which fixes the order of the two
    // checks.
    QTest::newRow("end before the start, no customer")
        << -1 << u"2018-03-02"_s << u"2018-03-01"_s << dates;
    QTest::newRow("in order, no customer") << -1 << u"2018-03-01"_s << u"2018-03-31"_s << customer;
    // Equal dates are accepted: a period of one day is valid.
    QTest::newRow("one day") << 0 << u"2018-03-01"_s << u"2018-03-01"_s << QString();
    // Days before 1899-12-30 have negative numbers, here -29 and -1. They must compare like
    // others, and a negative start must not be taken for a missing date.
    QTest::newRow("before 1899") << 0 << u"1899-12-01"_s << u"1899-12-29"_s << QString();
}

void TestSettlementWindow::checks()
{
    QFETCH(int, entry);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    test::SettlementFixture f;
    f.addContract(kA, u"城建三公司"_s);
    SettlementWindow w;
    choosePeriod(w, entry, start, end);
    globalState().reportEngine->loadFromText(test::sampleTemplate());  // a report left over
    bool viewerOpened = false;
    QString shownTemplate;
    f.human.onModal = [&](QDialog&) {
        viewerOpened = true;
        shownTemplate = globalState().reportEngine.object().reportTemplate().name;
        return int(QDialog::Rejected);
    };
    // The check returns 0 when the input is accepted and 1 when it is refused.
    QCOMPARE(w.checkSettlementInput(), message.isEmpty() ? 0 : 1);
    // The period is stored and the old report dropped even when the input is refused.
    QCOMPARE(globalState().settlementStart, ole(start));
    QCOMPARE(globalState().settlementEnd, ole(end));
    QVERIFY(globalState().reportEngine.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(f.human.messages.isEmpty());
    } else {
        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(box(f.human.messages.first()), message + u" [ok information ]"_s);
    }
    // The button runs the same check, and opens the viewer only when it passes.
    f.human.messages.clear();
    // Loaded once more because the direct call above has already emptied the engine.
    globalState().reportEngine->loadFromText(test::sampleTemplate());
    QTest::mouseClick(w.按钮1结算, Qt::LeftButton);
    QCOMPARE(viewerOpened, message.isEmpty());
    // An accepted press starts from the statement's own template, not the one left over.
    if (viewerOpened) QCOMPARE(shownTemplate, u"租金计算清单"_s);
    // The messages were cleared before the press, so a refused press must show its one box again
    // and an accepted one none.
    QCOMPARE(f.human.messages.size(), message.isEmpty() ? 0 : 1);
    QVERIFY(globalState().reportEngine.isEmpty());
}

void TestSettlementWindow::statementEndToEnd()
{
    test::SettlementFixture f;
    seedStatement(f);
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    tickAll(w);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"statement.pdf"_s);
    // The PDF is written during the press and read back further down. The temporary folder has to
    // last until then.
    const Shown s = pressStatement(f, w, pdf);
    QCOMPARE(f.human.openedClasses, QStringList{u"hc::settlement::ReportViewerWindow"_s});
    QVERIFY(f.human.messages.isEmpty());
    // 品名|出库日期|出库数量|入库日期|入库数量|单位租金|天数|金额|累计在租量
    QCOMPARE(s.records, QStringList({
                            u"钢管|之前结余|8|||0.2|31|49.60|8"_s,
                            u"钢管|||2018-03-11|-8|0.2|21|-33.60|0"_s,
                            u"扣件|2018-03-05|10|||0.5|27|135.00|10"_s,
                            u"扣件|||2018-03-20|-10|0.5|12|-60.00|0"_s,
                        }));
    QCOMPARE(s.parameters.value(u"客户名称"_s), u"客户名称：城建三公司"_s);
    QCOMPARE(s.parameters.value(u"起止日期"_s), u"结算日期：2018-03-01至2018-03-31"_s);
    // 91 + 40 + 200 - 300 = 31, where 91 is the sum of the four amounts above and 200 is freight
    // 150 plus handling 50.
    QCOMPARE(s.parameters.value(u"运费赔偿类"_s),
             u"本次租金：91 + 维修费：40 + 运费和搬运费：200 - 已收款：300 = 31元"_s);
    QCOMPARE(s.parameters.value(u"金额大写"_s), u"金额大写:叁拾壹元整"_s);
    QCOMPARE(s.parameters.value(u"名称标题"_s), u"禾川建材租赁站租金计算清单"_s);
    QCOMPARE(s.parameters.value(u"制表人数据"_s), u"王芳"_s);
    QCOMPARE(s.parameters.value(u"公司手机"_s), u"禾川建材租赁站13800000000"_s);
    const GlobalState& g = globalState();
    // The totals live in the global state and outlast the report, so they can still be read after
    // the viewer has closed.
    QCOMPARE(g.rentTotal, 91.0);
    QCOMPARE(g.compensationTotal, 40.0);
    QCOMPARE(g.freightTotal, 150.0);
    QCOMPARE(g.handlingTotal, 50.0);
    QCOMPARE(g.receivedTotal, 300.0);
    // The viewer released the report; the window's recordsets are closed again.
    QVERIFY(g.reportEngine.isEmpty());
    QVERIFY(!w.记录集1.isOpen());
    QVERIFY(!w.记录集2.isOpen());
    QVERIFY(!f.records.isOpen());

    // The printed page, read back.
    const QString page = test::pdfText(pdf, 1);
    for (const QString& text :
         {u"禾川建材租赁站租金计算清单"_s, u"客户名称：城建三公司"_s,
          u"结算日期：2018-03-01至2018-03-31"_s, u"之前结余"_s, u"49.60"_s, u"-33.60"_s,
          u"135.00"_s, u"-60.00"_s, u"2018-03-11"_s, u"2018-03-20"_s,
          u"本次租金：91 + 维修费：40 + 运费和搬运费：200 - 已收款：300 = 31元"_s,
          u"金额大写:叁拾壹元整"_s, u"制表人：王芳"_s, u"禾川建材租赁站13800000000"_s})
        QVERIFY2(test::shows(page, text), qPrintable(text + u" not in:\n"_s + page));
    // 木方 went out in March but has no rent line in the contract, so the statement leaves it out.
    QVERIFY(!test::shows(page, u"木方"_s));
    // When the variable names a folder, the page is kept there for a look by eye; the temporary
    // folder would take it away.
    if (const QString dir = qEnvironmentVariable("HC_SCREENSHOT_DIR"); !dir.isEmpty())
        QFile::copy(pdf, dir + u"/statement.pdf"_s);
}

void TestSettlementWindow::noBoxTicked()
{
    test::SettlementFixture f;
    seedStatement(f);
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    const Shown s = pressStatement(f, w);
    // With no box ticked the sum has the rent as its single term, although the seeded month has
    // fees, a receipt and a compensation.
    QCOMPARE(s.parameters.value(u"运费赔偿类"_s), u"本次租金：91 = 91元"_s);
    QCOMPARE(s.parameters.value(u"金额大写"_s), u"金额大写:玖拾壹元整"_s);
    QCOMPARE(globalState().receivedTotal, 0.0);
    QCOMPARE(globalState().freightTotal, 0.0);
}

void TestSettlementWindow::longNamesAndLargeAmountsPrintInFull()
{
    // A product name of ten characters and an amount of seven digits fit their columns.
    test::SettlementFixture f;
    f.addContract(kA, u"城建三公司"_s);
    const QString name = u"钢模板（大型组合式）"_s;
    f.addRent(kA, name, 1.2345);
    // A return with nothing on rent before it, so quantity, amount and running quantity all go
    // negative: 100000 × 1.2345 × 10 days = 1234500. There is no earlier line, hence no opening
    // row.
    f.addLine(kA, u"DH1"_s, u"2018-03-22"_s, u"入库"_s, name, 100000);
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"statement.pdf"_s);
    QCOMPARE(pressStatement(f, w, pdf).records,
             QStringList{name + u"|||2018-03-22|-100000|1.2345|10|-1234500.00|-100000"_s});
    const QString page = test::pdfText(pdf, 1);
    for (const QString& text : {name, u"2018-03-22"_s, u"-1234500.00"_s, u"-100000"_s})
        QVERIFY2(test::shows(page, text), qPrintable(text + u" not in:\n"_s + page));
}

void TestSettlementWindow::twoPressesForTwoPeriods()
{
    test::SettlementFixture f;
    seedStatement(f);
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    tickAll(w);
    // This first press leaves totals and records behind, among them a compensation of 40. The
    // second one must not carry them over.
    QCOMPARE(pressStatement(f, w).records.size(), 4);

    // April: 扣件 out again on the 2nd (6 × 0.5 × 29 = 87); nothing on rent before it.
    w.日期框1->setValue(ole(u"2018-04-01"_s));
    w.日期框2->setValue(ole(u"2018-04-30"_s));
    w.是否包含赔偿类->setChecked(false);
    const Shown s = pressStatement(f, w);
    // Both products came back in full during March. Their opening balance is 0, yet each still
    // gets a row, with 30 days and an amount of 0.00.
    QCOMPARE(s.records, QStringList({
                            u"扣件|之前结余|0|||0.5|30|0.00|0"_s,
                            u"扣件|2018-04-02|6|||0.5|29|87.00|6"_s,
                            u"钢管|之前结余|0|||0.2|30|0.00|0"_s,
                        }));
    // 87 + 2000 - 1000 = 1087: the April order brings freight 1000 and handling 1000, and the
    // April receipt is 1000. March's 200 and 300 are not carried along.
    QCOMPARE(s.parameters.value(u"运费赔偿类"_s),
             u"本次租金：87 + 运费和搬运费：2000 - 已收款：1000 = 1087元"_s);
    QCOMPARE(s.parameters.value(u"起止日期"_s), u"结算日期：2018-04-01至2018-04-30"_s);
    QCOMPARE(globalState().compensationTotal, 0.0);  // zeroed by the press, its box unticked
}

void TestSettlementWindow::missingTemplate()
{
    test::SettlementFixture f;
    seedStatement(f);
    // The fixture keeps the template in its database folder. Without the file the viewer still
    // opens, with no records and no message.
    QVERIFY(QFile::remove(f.database.folder() + u"/hechuan.grf"_s));
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    tickAll(w);
    const Shown s = pressStatement(f, w);
    QCOMPARE(f.human.openedClasses, QStringList{u"hc::settlement::ReportViewerWindow"_s});
    QVERIFY(s.records.isEmpty());
    QVERIFY(f.human.messages.isEmpty());
    // The totals are built all the same.
    QCOMPARE(globalState().rentTotal, 91.0);
    QCOMPARE(globalState().compensationTotal, 40.0);
    QCOMPARE(globalState().receivedTotal, 300.0);
}

void TestSettlementWindow::templateWithoutGrid()
{
    test::SettlementFixture f;
    seedStatement(f);
    // This template has two parameters and a title but no detail grid, so there is nowhere to
    // write records. The sum must come out at 91 all the same, so it cannot depend on the grid.
    test::writeBytes(
        f.database.folder() + u"/hechuan.grf"_s,
        "[report]\nformat = 1\nname = 租金计算清单\n[parameters]\n运费赔偿类\n金额大写\n"
        "[title]\nleft = {运费赔偿类}\n");
    SettlementWindow w;
    choosePeriod(w, 0, u"2018-03-01"_s, u"2018-03-31"_s);
    const Shown s = pressStatement(f, w);
    QVERIFY(s.records.isEmpty());
    QCOMPARE(s.parameters.value(u"运费赔偿类"_s), u"本次租金：91 = 91元"_s);
    QCOMPARE(s.parameters.value(u"金额大写"_s), u"金额大写:玖拾壹元整"_s);
}

void TestSettlementWindow::deletionCancelled_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("警告1") << 1;
    QTest::newRow("警告2") << 2;
    QTest::newRow("警告3") << 3;
}

void TestSettlementWindow::deletionCancelled()
{
    QFETCH(int, cancelAt);
    test::SettlementFixture f;
    seedStatement(f);
    SettlementWindow w;
    w.组合框1->setCurrentIndex(0);
    // Answers are used up in order. For a cancelAt of 3, two are Ok and the third is Cancel, so
    // three warnings appear, titled 警告1 to 警告3.
    for (int i = 1; i < cancelAt; ++i) f.human.answerNext(ui::Answer::Ok);
    f.human.answerNext(ui::Answer::Cancel);
    QTest::mouseClick(w.删除选中的合同, Qt::LeftButton);
    QCOMPARE(f.human.messages.size(), cancelAt);
    for (int i = 0; i < cancelAt; ++i)
        QCOMPARE(
            box(f.human.messages.at(i)),
            u"确认是否要删除城建三公司数据，删除后无法恢复 [ok-cancel exclamation 警告%1]"_s.arg(
                i + 1));
    // All six seeded lines of contract A are still there: no warning deletes anything by itself.
    QCOMPARE(f.count(u"出入库"_s, kA), 6);
    QCOMPARE(f.count(u"合同基本信息"_s, kA), 1);
    QCOMPARE(w.组合框1->currentIndex(), 0);
    QCOMPARE(globalState().currentContractId, kA);
}

void TestSettlementWindow::deletion()
{
    test::SettlementFixture f;
    seedStatement(f);
    // Materials and compensation types belong to no contract. These rows use the same product name
    // as contract A, so a deletion by name would remove them.
    f.addMaterial(u"钢管"_s, u"标准"_s, u"在用"_s, u"米"_s, u"0.2"_s);
    f.addCompensationType(u"钢管"_s, u"丢失"_s, u"20"_s, u"根"_s);
    SettlementWindow w;
    w.组合框1->setCurrentIndex(0);
    QTest::mouseClick(w.删除选中的合同, Qt::LeftButton);
    // Three warnings and the closing message. No answers are queued here, and the scripted user
    // then accepts.
    QCOMPARE(f.human.messages.size(), 4);
    QCOMPARE(box(f.human.messages.last()), u"删除完成 [ok none ]"_s);
    for (const char16_t* table : {u"租金与赔偿信息", u"收付款管理", u"出入库", u"赔偿类",
                                  u"出入库管理模块", u"合同基本信息"}) {
        QCOMPARE(f.count(QString::fromUtf16(table), kA), 0);
    }
    // The other contract and the catalogue stay.
    QCOMPARE(f.count(u"出入库"_s, kB), 1);
    QCOMPARE(f.count(u"收付款管理"_s, kB), 1);
    QCOMPARE(f.rows(u"SELECT count(*) FROM 材料型号管理模块"_s), QList<QStringList>{{u"1"_s}});
    QCOMPARE(f.rows(u"SELECT count(*) FROM 赔偿类型模块"_s), QList<QStringList>{{u"1"_s}});
    // Listed anew, nothing chosen; the title keeps the name; the contract is no longer current.
    QCOMPARE(w.组合框1->count(), 1);
    QCOMPARE(w.组合框1->itemText(0), u"华东建设"_s);
    QCOMPARE(w.组合框1->currentIndex(), -1);
    // The id list must be rebuilt together with the combo box, or entry 0 would still stand for
    // the deleted contract.
    QCOMPARE(globalState().contractIds, QStringList{kB});
    QCOMPARE(w.windowTitle(), u"结算管理   城建三公司"_s);
    QVERIFY(globalState().currentContractId.isEmpty());
    // Every contract-bound command refuses until an entry is picked again.
    f.human.messages.clear();
    // The dates still hold a valid order, so the press gets past the date check and is stopped by
    // the missing contract.
    QTest::mouseClick(w.按钮1结算, Qt::LeftButton);
    QCOMPARE(f.human.messages.size(), 1);
    QCOMPARE(box(f.human.messages.first()), kNoCustomerBox);
}

void TestSettlementWindow::failedDeletionChangesNothing()
{
    test::SettlementFixture f;
    seedStatement(f);
    // The third of the six deletions fails, after two have run.
    QVERIFY(
        f.exec(u"CREATE TRIGGER refuse BEFORE DELETE ON 出入库 "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    SettlementWindow w;
    w.组合框1->setCurrentIndex(0);
    QTest::mouseClick(w.删除选中的合同, Qt::LeftButton);
    // The three warnings still come first; the fourth box reports the failure in place of 删除完成.
    QCOMPARE(f.human.messages.size(), 4);
    QCOMPARE(box(f.human.messages.last()),
             u"删除失败，这个合同的数据没有改变。请稍后再试。 [ok exclamation ]"_s);
    QVERIFY(!f.human.messageTexts().contains(u"删除完成"_s));
    // These two tables are emptied before the refused one, so their full counts prove that the
    // deletions were rolled back together.
    QCOMPARE(f.count(u"租金与赔偿信息"_s, kA), 3);
    QCOMPARE(f.count(u"收付款管理"_s, kA), 3);
    QCOMPARE(f.count(u"出入库"_s, kA), 6);
    QCOMPARE(f.count(u"合同基本信息"_s, kA), 1);
    // The list and the current contract stay as they were, so the user can press the button again
    // without choosing anew.
    QCOMPARE(w.组合框1->count(), 2);
    QCOMPARE(globalState().currentContractId, kA);
}

void TestSettlementWindow::closingReleasesTheReport()
{
    test::SettlementFixture f;
    seedStatement(f);
    {
        // Closed right after opening: nothing to release, nothing open.
        SettlementWindow w;
        w.show();
        w.close();
        QVERIFY(globalState().reportEngine.isEmpty());
    }
    SettlementWindow w;
    w.show();
    globalState().reportEngine->loadFromText(test::sampleTemplate());
    // Opens both recordsets by hand, as if a statement were still being built, so that closing the
    // window has something to release.
    w.记录集1.attach(&f.database.connection());
    w.记录集2.attach(&f.database.connection());
    QVERIFY(w.记录集1.open(u"SELECT 1"_s, db::Recordset::SqlText));
    QVERIFY(w.记录集2.open(u"SELECT 2"_s, db::Recordset::SqlText));
    w.close();
    // Checked while the window object still exists: close() itself has to do the work, not the
    // destructor.
    QVERIFY(globalState().reportEngine.isEmpty());
    QVERIFY(!w.记录集1.isOpen());
    QVERIFY(!w.记录集2.isOpen());
}

void TestSettlementWindow::openedFromTheCatalogue()
{
    test::SettlementFixture f;
    // The catalogue has to be registered first, since the window is opened by name and not
    // constructed here.
    shell::registerProgramWindows();
    QVERIFY(ui::openRegisteredWindow(state::kSettlementWindow));
    QCOMPARE(f.human.openedClasses, QStringList{u"hc::settlement::SettlementWindow"_s});
    QCOMPARE(f.human.openedTitles, QStringList{u"结算管理"_s});
    // The closed window leaves no reference to its units behind.
    QVERIFY(!globalState().periodRecordset);
    // Both pointers led to members of the window. Left set, they would point into freed memory as
    // soon as it was destroyed.
    QVERIFY(!globalState().openingRecordset);
}

QTEST_MAIN(TestSettlementWindow)
#include "test_settlementwindow.moc"

/*
 * Lets the user pick a contract and a period, then produces the rent statement or deletes the
 * contract. Choosing an entry copies its contract id and customer name to GlobalState, where the
 * commands read them. A statement runs in two stages: runSettlement() checks the input, loads the
 * template and opens the viewer; the engine's recordsRequested signal then makes
 * fetchRentRecords() query, compute and fill the report. The window also publishes pointers to its
 * recordsets and event receiver in GlobalState, and the destructor withdraws them.
 */
#include "SettlementWindow.h"

#include "ContractDeletion.h"
#include "DateFormats.h"
#include "RentComputation.h"
#include "ReportViewerWindow.h"
#include "StatementQueries.h"
#include "StatementTotals.h"
#include "data/Files.h"
#include "data/SaveFailure.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Human.h"
#include "platform/ui/Placement.h"
#include "state/GlobalState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>

namespace hc::settlement {

namespace {

const QString kTitle = QStringLiteral("结算管理");
const QString kNoCustomer = QStringLiteral("您还没有选中一个要结算的客户，请先选择一个客户");

}  // namespace

QString templatePath(const QString& name)
{
    return data::programFolder() + QLatin1Char('/') + name;
}

// kNoCustomer is local to this source file; this accessor lets the list commands refuse with the
// same words.
QString noCustomerText()
{
    return kNoCustomer;
}

SettlementWindow::SettlementWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kTitle);
    setFixedSize(329, 592);
    // A fixed window without a maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    分组框1 = ui::place(new QGroupBox(this), "分组框1", QRect(5, 0, 312, 560));
    // The controls are children of the group box, so their rectangles count from its corner: 组合框1
    // at (112, 24) stands at (117, 24) in the window.
    QWidget* g = 分组框1;
    标签3 = ui::placeLabel(g, "标签3", QStringLiteral("选择结算客户"), QRect(11, 24, 80, 32));
    组合框1 = ui::place(new QComboBox(g), "组合框1", QRect(112, 24, 171, 28));
    标签1 = ui::placeLabel(g, "标签1", QStringLiteral("开始结算日期"), QRect(16, 64, 88, 32));
    日期框1 = ui::place(new ui::DateBox(g), "日期框1", QRect(112, 66, 163, 24));
    标签2 = ui::placeLabel(g, "标签2", QStringLiteral("终止结算日期"), QRect(16, 104, 88, 32));
    日期框2 = ui::place(new ui::DateBox(g), "日期框2", QRect(112, 106, 163, 24));
    是否包含已付款 = ui::place(new QCheckBox(QStringLiteral("是否包含已付款"), g), "是否包含已付款",
                               QRect(115, 136, 152, 32));
    是否包含运费搬运费 = ui::place(new QCheckBox(QStringLiteral("是否包含运费搬运费"), g),
                                   "是否包含运费搬运费", QRect(114, 176, 163, 32));
    是否包含赔偿类 = ui::place(new QCheckBox(QStringLiteral("是否包含赔偿类"), g), "是否包含赔偿类",
                               QRect(114, 216, 163, 24));
    按钮1结算 = ui::placeButton(g, "按钮1结算", QStringLiteral("结算"), QRect(11, 256, 288, 48));
    已付款清单 =
        ui::placeButton(g, "已付款清单", QStringLiteral("已付款清单"), QRect(11, 320, 96, 48));
    运费和搬运费 = ui::placeButton(g, "运费和搬运费", QStringLiteral("运费和搬运费\n清单"),
                                   QRect(107, 320, 96, 48));
    赔偿类清单 =
        ui::placeButton(g, "赔偿类清单", QStringLiteral("赔偿类清单"), QRect(203, 320, 96, 48));
    合同执行情况 =
        ui::placeButton(g, "合同执行情况", QStringLiteral("合同执行情况"), QRect(11, 368, 96, 48));
    所有合同执行情况1 = ui::placeButton(g, "所有合同执行情况1", QStringLiteral("所有合同执行情况"),
                                        QRect(107, 368, 96, 48));
    删除选中的合同 = ui::placeButton(g, "删除选中的合同", QStringLiteral("删除选中的合同"),
                                     QRect(203, 368, 96, 48));
    // The labels and the group box take no focus; every other control is a tab stop.
    for (QLabel* label : {标签3, 标签1, 标签2}) label->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* b : {按钮1结算, 已付款清单, 运费和搬运费, 赔偿类清单, 合同执行情况,
                           所有合同执行情况1, 删除选中的合同})
        b->setFocusPolicy(Qt::StrongFocus);

    // As a child of the window the receiver is deleted after the destructor body, which still
    // compares its address.
    报表事件1 = new report::ReportEventReceiver(this);
    报表事件1->setObjectName(QStringLiteral("报表事件1"));

    // The first filling runs before the signals are connected. After a deletion the same method
    // runs with them in place, which is why it blocks the combo box itself.
    initSettlementWindow();

    connect(组合框1, &QComboBox::currentIndexChanged, this,
            &SettlementWindow::chooseSettlementContract);
    connect(删除选中的合同, &QPushButton::clicked, this, &SettlementWindow::deleteSelectedContract);
    connect(按钮1结算, &QPushButton::clicked, this, &SettlementWindow::runSettlement);
    connect(已付款清单, &QPushButton::clicked, this, &SettlementWindow::showPaymentList);
    connect(运费和搬运费, &QPushButton::clicked, this, &SettlementWindow::showFreightList);
    connect(赔偿类清单, &QPushButton::clicked, this, &SettlementWindow::showCompensationList);
    connect(合同执行情况, &QPushButton::clicked, this, &SettlementWindow::showContractExecution);
    connect(所有合同执行情况1, &QPushButton::clicked, this,
            &SettlementWindow::showAllContractsExecution);
    connect(报表事件1, &report::ReportEventReceiver::recordsRequested, this,
            &SettlementWindow::fetchRentRecords);
}

SettlementWindow::~SettlementWindow()
{
    // Repeats the clean-up for a window destroyed without done(). After a normal close it runs a
    // second time, so closeSettlementWindow() must stay repeatable.
    closeSettlementWindow();
    // The units of a closed window are never used again; leave no reference to them behind.
    GlobalState& s = globalState();
    // Each pointer is cleared only if it is still this window's own; another window may have
    // published its units in the meantime.
    if (s.periodRecordset == &记录集1) s.periodRecordset = nullptr;
    if (s.openingRecordset == &记录集2) s.openingRecordset = nullptr;
    if (s.reportEventReceiver == 报表事件1) s.reportEventReceiver = nullptr;
}

void SettlementWindow::done(int result)
{
    closeSettlementWindow();
    QDialog::done(result);
}

// Keeps one index for three lists: combo box entry k, contractCustomerNames[k] and contractIds[k]
// come from the same record. Each early return leaves all three empty, so an index can't point at
// a contract of an earlier filling.
void SettlementWindow::initSettlementWindow()
{
    GlobalState& s = globalState();
    const QSignalBlocker blocker(组合框1);  // filling the list chooses nothing
    组合框1->clear();
    s.periodRecordset = &记录集1;
    s.openingRecordset = &记录集2;
    s.reportEventReceiver = 报表事件1;

    db::Recordset* rs = s.sharedRecordset;
    if (!rs || !rs->open(QStringLiteral("合同基本信息"), db::Recordset::TableName)) {
        s.contractCustomerNames.clear();
        s.contractIds.clear();
        return;
    }
    const int n = rs->recordCount();
    if (n <= 0) {
        s.contractCustomerNames.clear();
        s.contractIds.clear();
        rs->close();
        return;
    }
    rs->moveFirst();
    // Sized in advance because readText() writes into an existing element.
    s.contractCustomerNames = QStringList(n, QString());
    s.contractIds = QStringList(n, QString());
    for (int k = 0; k < n; ++k) {
        rs->readText(QStringLiteral("建筑单位名称"), s.contractCustomerNames[k]);
        组合框1->addItem(s.contractCustomerNames[k]);
        rs->readText(QStringLiteral("合同ID"), s.contractIds[k]);
        rs->moveNext();
    }
    rs->close();
    // QComboBox makes the first entry added to an empty box current. Without this reset
    // entryChosen() would be true before the user had picked anything, while currentContractId
    // might name another contract.
    组合框1->setCurrentIndex(-1);
}

bool SettlementWindow::entryChosen() const
{
    // Asks the box and not currentContractId, since the global id may date from before this window
    // was opened.
    return 组合框1->currentIndex() != -1;
}

void SettlementWindow::chooseSettlementContract()
{
    const int i = 组合框1->currentIndex();
    GlobalState& s = globalState();
    // The index is -1 when the selection is cleared; the previous contract then stays the current
    // one.
    if (i < 0 || i >= s.contractIds.size()) return;
    s.currentContractId = s.contractIds.at(i);
    s.currentCustomerName = s.contractCustomerNames.at(i);

    double first = 0.0;  // 30 December 1899 when the contract has no order line
    db::Recordset* rs = s.sharedRecordset;
    // Proposes the contract's earliest movement as the start: with rows on 5 March and 2 April the
    // box gets 5 March. The end date is left as it is.
    if (rs &&
        rs->open(QStringLiteral("SELECT 日期 FROM 出入库 WHERE 合同ID=? ORDER BY 日期 LIMIT 1"),
                 db::Recordset::SqlText, {s.currentContractId})) {
        rs->moveFirst();
        rs->readDateTime(QStringLiteral("日期"), first);
    }
    日期框1->setValue(first);
    // Read back from the box, so the stored start equals what the box holds even if it adjusts the
    // value.
    s.settlementStart = 日期框1->value();
    // This recordset is shared with the filling of the list and the statement sums, so it is
    // closed after each use.
    if (rs) rs->close();
    setWindowTitle(kTitle + QStringLiteral("   ") + s.currentCustomerName);
}

void SettlementWindow::deleteSelectedContract()
{
    if (!entryChosen()) {
        ui::message(kNoCustomer, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    GlobalState& s = globalState();
    const QString question = QStringLiteral("确认是否要删除") + s.currentCustomerName +
                             QStringLiteral("数据，删除后无法恢复");
    // Three separate confirmations, told apart by their titles. Anything but Ok in one of them
    // ends the command before a row is touched.
    for (const QString& title :
         {QStringLiteral("警告1"), QStringLiteral("警告2"), QStringLiteral("警告3")}) {
        if (ui::message(question, ui::Buttons::OkCancel, ui::Icon::Exclamation, title) !=
            ui::Answer::Ok)
            return;
    }
    QString error;
    // A missing connection takes the same path as a failed deletion; the current contract and the
    // list then stay as they were.
    if (!s.sharedConnection ||
        !deleteContractRows(*s.sharedConnection, s.currentContractId, &error)) {
        ui::message(QStringLiteral("删除失败，这个合同的数据没有改变。") +
                        data::saveFailureAdvice(s.sharedConnection),
                    ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // A deleted contract is no longer current: the contract chooser must not open the order
    // or payment window for it, which would write rows that belong to nothing.
    s.currentContractId.clear();
    s.currentCustomerName.clear();
    // Rebuilds the list so that the indexes match the remaining contracts, and leaves nothing
    // selected. Signals are blocked there, so chooseSettlementContract() doesn't run and the
    // cleared id stays empty.
    initSettlementWindow();
    ui::message(QStringLiteral("删除完成"));
}

void SettlementWindow::closeSettlementWindow()
{
    globalState().reportEngine.release();
    记录集2.close();
    记录集1.close();
}

// --- the rent statement ---------------------------------------------------------------------

int SettlementWindow::checkSettlementInput()
{
    GlobalState& s = globalState();
    // The dates are stored before they are checked, so a refused period also replaces the previous
    // one in GlobalState.
    s.settlementEnd = 日期框2->value();
    s.settlementStart = 日期框1->value();
    s.reportEngine.release();
    // Raw OLE dates do not sort by time before 30 December 1899: -1.25 is 06:00 and -1.75 is 18:00
    // of the same day, hence the linear values. Equal dates pass, and since the query bound is the
    // day after the end, 5 March to 5 March is a period of one day.
    if (linearDateValue(clampDateValue(日期框2->value())) <
        linearDateValue(clampDateValue(日期框1->value()))) {
        ui::message(QStringLiteral("终止结算日期必须在开始结算日期之后。"), ui::Buttons::Ok,
                    ui::Icon::Information);
        return 1;
    }
    if (!entryChosen()) {
        ui::message(kNoCustomer, ui::Buttons::Ok, ui::Icon::Information);
        return 1;
    }
    return 0;
}

// buildStatementTotals() stores the fee, receipt and compensation totals only for ticked boxes.
// Without this reset an unticked one would keep the amount of the previous statement.
void SettlementWindow::resetStatementTotals()
{
    GlobalState& s = globalState();
    s.rentTotal = 0.0;
    s.freightTotal = 0.0;
    s.handlingTotal = 0.0;
    s.receivedTotal = 0.0;
    s.compensationTotal = 0.0;
}

void SettlementWindow::runSettlement()
{
    if (checkSettlementInput() == 1) return;
    GlobalState& s = globalState();
    const QString path = templatePath(QStringLiteral("hechuan.grf"));
    resetStatementTotals();
    report::ReportObject& report = s.reportEngine.object();
    report.loadFromFile(path);  // a template that cannot be read still opens the viewer
    // The recordsets need their connection before the viewer opens, because fetchRentRecords()
    // opens them while this method is still waiting in it.
    记录集1.attach(s.sharedConnection);
    记录集2.attach(s.sharedConnection);
    // The grid can be null, for instance for a template without a detail grid; the statement then
    // goes on without it.
    if (report::DetailGrid* grid = report.detailGrid())
        grid->recordset().setConnectionText(s.reportConnectionString);
    // Has to precede the viewer: its constructor starts the report, and a request for records
    // raised before this connection would go unanswered.
    report.connectEvents(报表事件1);
    ReportViewerWindow viewer;
    ui::openModal(viewer);
}

void SettlementWindow::fetchRentRecords()
{
    GlobalState& s = globalState();
    // The days of the period as the boxes show them now (the window waits under the viewer,
    // so they are the ones the check stored).
    const double start = 日期框1->value();
    const double end = 日期框2->value();
    // The two queries meet without overlap. For 1 to 31 March this one takes movements from 1
    // March up to, but not including, 1 April, and the opening query takes everything before 1
    // March. The results aren't tested here because the row readers return an empty list for a
    // recordset that isn't open.
    openPeriodQuery(记录集1, s.currentContractId, start, end);
    openOpeningQuery(记录集2, s.currentContractId, start);
    fillRentRecords(s.reportEngine.object(), 记录集1, 记录集2);
    // The rows have been copied into vectors by now, so nothing reads the cursors any more.
    记录集1.close();
    记录集2.close();
}

void SettlementWindow::fillRentRecords(report::ReportObject& report, db::Recordset& period,
                                       db::Recordset& opening)
{
    GlobalState& s = globalState();
    s.rentTotal = 0.0;
    // C++ doesn't fix the order in which the two readers run. That is harmless as long as they
    // work on separate recordsets.
    RentStatement statement = computeRentStatement(readOpeningRows(opening), readPeriodRows(period),
                                                   s.settlementStart, s.settlementEnd);
    // Stored before buildStatementTotals() is called, which takes the rent from GlobalState and
    // not from the statement.
    s.rentTotal = statement.rentTotal;
    s.quantityOnRent = statement.quantityOnRent;
    s.productNameBuffer = statement.productNameBuffer;
    // A template without a detail grid takes no records; the totals are built all the same.
    if (report::DetailGrid* grid = report.detailGrid())
        writeRentRecords(grid->recordset(), statement.records);
    // Runs last and also without a grid, so the customer, period and amount texts are written in
    // either case.
    buildStatementTotals();
}

// Writes the texts around the records. The report is fetched from the engine again, so this has to
// be the object that fillRentRecords() was given.
void SettlementWindow::buildStatementTotals()
{
    GlobalState& s = globalState();
    report::ReportObject& report = s.reportEngine.object();
    report.parameter(QStringLiteral("客户名称"))
        .setText(QStringLiteral("客户名称：") + s.currentCustomerName);
    report.parameter(QStringLiteral("起止日期"))
        .setText(periodText(s.settlementStart, s.settlementEnd));

    StatementTerms terms;
    terms.rentTotal = s.rentTotal;
    const double start = 日期框1->value();
    const double end = 日期框2->value();
    db::Recordset* rs = s.sharedRecordset;
    // A ticked box sets its flag even when there is no recordset; the amount then keeps its
    // initial value. The flag, not the amount, records that the user asked for the item.
    if (是否包含赔偿类->isChecked()) {
        terms.withCompensation = true;
        if (rs) terms.compensation = sumCompensation(*rs, s.currentContractId, start, end);
        // The double is a copy for GlobalState. The statement line is built from the Decimal,
        // which avoids binary rounding such as 0.1 + 0.2 giving 0.30000000000000004.
        s.compensationTotal = terms.compensation.toDouble();
    }
    if (是否包含运费搬运费->isChecked()) {
        terms.withFees = true;
        if (rs) {
            // One query serves both sums. It selects orders with either fee above 0, so an order
            // with freight 120 and no handling fee still counts towards the freight.
            const FeeSums fees = sumFreightAndHandling(*rs, s.currentContractId, start, end);
            terms.freight = fees.freight;
            terms.handling = fees.handling;
        }
        s.freightTotal = terms.freight.toDouble();
        s.handlingTotal = terms.handling.toDouble();
    }
    if (是否包含已付款->isChecked()) {
        terms.withReceipts = true;
        // Only rows marked 收款 are added; other entries of the payment table don't enter this sum.
        if (rs) terms.received = sumReceipts(*rs, s.currentContractId, start, end);
        s.receivedTotal = terms.received.toDouble();
    }
    // Takes the terms as a whole, so it must follow all three check boxes. It yields both the
    // itemised line and the text for 金额大写.
    const StatementLine line = buildStatementLine(terms);
    report.parameter(QStringLiteral("运费赔偿类")).setText(line.line);
    report.parameter(QStringLiteral("金额大写"))
        .setText(QStringLiteral("金额大写:") + line.capital);
    report.parameter(QStringLiteral("名称标题"))
        .setText(s.companyName + QStringLiteral("租金计算清单"));
    setCompanyParameters();
}

// Shared by the statement and the lists. It writes to whatever report the engine holds at that
// moment, so call it after the template has been loaded.
void SettlementWindow::setCompanyParameters()
{
    GlobalState& s = globalState();
    report::ReportObject& report = s.reportEngine.object();
    report.parameter(QStringLiteral("制表人数据")).setText(s.preparerName);
    // Name and phone share one parameter with no separator: a name "A" and a phone "123" print as
    // "A123".
    report.parameter(QStringLiteral("公司手机")).setText(s.companyName + s.companyPhone);
}

}  // namespace hc::settlement

// The five lists of the settlement window: the execution report of the chosen contract and of
// all contracts, and the compensation, payment and freight lists of the chosen period. The
// engine reads their rows itself with the bound queries of ListReports.
#include "ListReports.h"
#include "ReportViewerWindow.h"
#include "SettlementWindow.h"
#include "StatementTotals.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#include <QComboBox>

namespace hc::settlement {

// The common path of the lists. The callback is called before this method returns, so the callers'
// lambdas may capture their locals by reference.
void SettlementWindow::showListReport(const QString& templateName, const ListQuery& query,
                                      const std::function<void()>& writeParameters)
{
    GlobalState& s = globalState();
    // The period check has released the report object already; the execution reports, which
    // run no check, start from a fresh one too.
    s.reportEngine.release();
    prepareListReport(s.reportEngine.object(), templatePath(templateName), s.reportConnectionString,
                      query);
    // Parameters belong to the loaded template, so they are written after prepareListReport() and
    // before the viewer exists, whose constructor already starts the report.
    writeParameters();
    ReportViewerWindow viewer;
    // Closing the viewer releases the report object; references obtained from it by the callback
    // must not be used after this call.
    ui::openModal(viewer);
}

// Needs a chosen contract but no valid period, so it skips checkSettlementInput() and leaves the
// stored settlement dates alone.
void SettlementWindow::showContractExecution()
{
    if (!entryChosen()) {  // the period is not looked at
        ui::message(noCustomerText(), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    GlobalState& s = globalState();
    showListReport(QStringLiteral("合同执行情况明细表模板.grf"),
                   contractExecutionQuery(s.currentContractId), [&] {
                       setCompanyParameters();
                       s.reportEngine.object()
                           .parameter(QStringLiteral("客户名称"))
                           .setText(QStringLiteral("客户名称：") + s.currentCustomerName);
                   });
}

void SettlementWindow::showAllContractsExecution()
{
    // Uses the template of the single-contract report; the query and the 客户名称 text make the
    // difference. No choice in 组合框1 is needed.
    showListReport(QStringLiteral("合同执行情况明细表模板.grf"), allContractsExecutionQuery(), [&] {
        setCompanyParameters();
        globalState()
            .reportEngine.object()
            .parameter(QStringLiteral("客户名称"))
            .setText(QStringLiteral("所有客户合同执行情况"));
    });
}

void SettlementWindow::showCompensationList()
{
    // On 1 the user has already been told the reason, so the command just ends.
    if (checkSettlementInput() == 1) return;
    GlobalState& s = globalState();
    const double end = 日期框2->value();
    // The check has just copied 日期框1 to settlementStart, so the query and the 起止日期 text describe
    // the same period although they read the start from different places.
    showListReport(QStringLiteral("赔偿明细表.grf"),
                   compensationListQuery(s.currentContractId, 日期框1->value(), end), [&] {
                       report::ReportObject& report = s.reportEngine.object();
                       report.parameter(QStringLiteral("起止日期"))
                           .setText(periodText(s.settlementStart, end));
                       report.parameter(QStringLiteral("客户名称"))
                           .setText(QStringLiteral("客户名称：") + s.currentCustomerName);
                       report.parameter(QStringLiteral("名称标题"))
                           .setText(s.companyName + QStringLiteral("赔偿明细表"));
                       setCompanyParameters();
                   });
}

void SettlementWindow::showPaymentList()
{
    if (checkSettlementInput() == 1) return;
    GlobalState& s = globalState();
    // The contract comes from currentContractId, which chooseSettlementContract() sets, and not
    // from the combo box; the check only proves that an entry is selected.
    showListReport(QStringLiteral("收付款明细表.grf"),
                   paymentListQuery(s.currentContractId, 日期框1->value(), 日期框2->value()), [&] {
                       s.reportEngine.object()
                           .parameter(QStringLiteral("名称标题"))
                           .setText(s.companyName + QStringLiteral("收付款明细表"));
                       setCompanyParameters();
                   });
}

void SettlementWindow::showFreightList()
{
    if (checkSettlementInput() == 1) return;
    GlobalState& s = globalState();
    // The template's file name speaks of compensation, but the query and the title written here
    // are those of the freight and handling list.
    showListReport(QStringLiteral("运费赔偿模板.grf"),
                   freightListQuery(s.currentContractId, 日期框1->value(), 日期框2->value()), [&] {
                       s.reportEngine.object()
                           .parameter(QStringLiteral("名称标题"))
                           .setText(s.companyName + QStringLiteral("运费搬运费明细表"));
                       // Adds the preparer and company texts to the same report object, so it has
                       // to run inside the callback as well.
                       setCompanyParameters();
                   });
}

}  // namespace hc::settlement

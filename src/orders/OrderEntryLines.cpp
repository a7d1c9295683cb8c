// The line commands and the summary of the order entry window.

#include "OrderEntryGrids.h"
#include "OrderEntrySummary.h"
#include "OrderEntryWindow.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

namespace hc::orders {

namespace {

const QString kOut = QStringLiteral("出库");
const QString kIn = QStringLiteral("入库");

bool confirm(const QString& question)
{
    return ui::message(question, ui::Buttons::OkCancel, ui::Icon::Question) == ui::Answer::Ok;
}

bool confirmDeletion(const QString& question)
{
    return ui::message(question, ui::Buttons::OkCancel, ui::Icon::Exclamation,
                       QStringLiteral("确认删除")) == ui::Answer::Ok;
}

}  // namespace

// Turns the quantities typed in the spec grid into order lines, each added to the line grid and to
// orderLines. The two have to grow together: grid row n stands for orderLines[n - 1], and the
// commands below rely on that.
void OrderEntryWindow::addMaterialLines()
{
    GlobalState& g = globalState();
    选择夹1->setCurrentIndex(0);
    ui::Grid* specs = 高级表格规格单据;
    // Grid row r belongs to materialSpecs[r - 1], and the smaller count bounds the loop: with 4
    // grid rows, header included, and 5 specs, rows 1 to 3 are read.
    const int rows = qMin(specs->rowCount() - 1, int(g.materialSpecs.size()));
    for (int r = 1; r <= rows; ++r) {
        const QString typed = specs->cellText(r, 1);
        const double quantity = text::textToNumber(typed);
        // Empty, zero and no number make no line; a negative quantity does.
        if (typed.isEmpty() || !(std::fabs(quantity) > 1e-7)) continue;
        // A reference: date, type and quantity are written into the shared spec itself. The append
        // below stores a copy, so a later change to the spec leaves the line alone.
        OrderLine& spec = g.materialSpecs[r - 1];
        spec.日期 = 日期框1->value();
        spec.出入库 = 出库单->isChecked() ? kOut : kIn;
        spec.数量 = float(quantity);
        appendLineRow(*高级表格原始单据, spec, typed);
        g.orderLines.append(spec);
    }
    // Without this, running the command again would add the same lines a second time.
    specs->clearRange(1, 1, specs->rowCount() - 1, 1);
}

void OrderEntryWindow::setAllLinesTo(const QString& type, const QString& question)
{
    QList<OrderLine>& lines = globalState().orderLines;
    // Only the first line is asked about: lines of the other type further down stay as they are.
    if (lines.isEmpty() || lines.first().出入库 == type) return;
    if (!confirm(question)) return;
    for (int i = 0; i < lines.size(); ++i) {
        lines[i].出入库 = type;
        高级表格原始单据->setCellText(i + 1, 2, type);
    }
    rebuildOrderSummary();
}

void OrderEntryWindow::setAllLinesOut()
{
    setAllLinesTo(kOut, QStringLiteral("当前已录入了数据，是否将表格中的类型全部更改为出库！"));
}

void OrderEntryWindow::setAllLinesIn()
{
    setAllLinesTo(kIn, QStringLiteral("当前已录入了数据，是否将表格中的类型全部更改为入库！"));
}

void OrderEntryWindow::changeDateClicked()
{
    applyDateToLines();
}

void OrderEntryWindow::orderDateChanged()
{
    applyDateToLines();
}

void OrderEntryWindow::applyDateToLines()
{
    // A count of 1 is the header row alone, so there is nothing to ask about.
    if (高级表格原始单据->rowCount() <= 1) return;
    if (confirm(QStringLiteral("当前已录入了数据，是否将表格中的日期全部更改为新日期！"))) {
        QList<OrderLine>& lines = globalState().orderLines;
        const double day = 日期框1->value();
        for (int i = 0; i < lines.size(); ++i) {
            lines[i].日期 = day;
            高级表格原始单据->setCellDate(i + 1, 1, day);
        }
    }
    rebuildOrderSummary();
}

void OrderEntryWindow::deleteOrderLine()
{
    const int r = 高级表格原始单据->cursorRow();
    if (r < 1) return;
    if (!confirmDeletion(QStringLiteral("确定要删除这条数据吗？"))) return;
    QList<OrderLine>& lines = globalState().orderLines;
    // The list entry goes with its grid row, row 3 with element 2. Otherwise the rows below would
    // pair with their neighbours' conversion quantities when the order is saved.
    if (r - 1 < lines.size()) lines.removeAt(r - 1);
    高级表格原始单据->deleteRow(r);
    rebuildOrderSummary();
}

void OrderEntryWindow::clearOrderLines()
{
    if (!confirmDeletion(QStringLiteral("确定要删除此单所有数据吗？"))) return;
    高级表格原始单据->setRowCount(1);
    globalState().orderLines.clear();
    rebuildOrderSummary();
}

// The summary is computed from orderLines, not from the line grid, so a command has to update the
// list before it calls this.
void OrderEntryWindow::rebuildOrderSummary()
{
    const GlobalState& g = globalState();
    fillSummaryGrid(*高级表格汇总单据, buildOrderSummary(g.orderLines, g.materialNames));
    // From now on only the quantities of the compensation grid take input.
    ui::Grid* comp = 高级表格赔偿单据;
    // Columns 0 to 2 and column 4 are locked, which leaves column 3. The row count is read on each
    // call, so rows that loadOrder appended are covered too.
    comp->setRangeReadOnly(0, 0, comp->rowCount(), 2);
    comp->setRangeReadOnly(0, 4, comp->rowCount(), 4);
}

}  // namespace hc::orders

// Saving an order, starting a new one, and loading and browsing the contract's stored orders.

#include "OrderEntryGrids.h"
#include "OrderEntryStore.h"
#include "OrderEntryWindow.h"
#include "data/SaveFailure.h"
#include "data/Stamps.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace hc::orders {

namespace {

const QString kOut = QStringLiteral("出库");
const QString kIn = QStringLiteral("入库");

// Callers return right after this without clearing the window, which keeps the message true: what
// was typed is still there.
void showSaveFailed()
{
    const QString cause = data::readOnlyCause(globalState().sharedConnection);
    ui::message(QStringLiteral("此单没有保存：写入数据库时出错，数据库中的单据没有改变。"
                               "录入的内容仍在窗口中，") +
                    (cause.isEmpty() ? QStringLiteral("请稍后再保存一次。") : cause),
                ui::Buttons::Ok, ui::Icon::Exclamation);
}

QString countText(const QString& prefix, int n)
{
    return prefix + QString::number(n) + QStringLiteral("单");
}

}  // namespace

QString OrderEntryWindow::freshOrderNumber()
{
    db::Recordset* rs = globalState().sharedRecordset;
    return rs ? newOrderNumber(*rs) : data::makeOrderNumber();
}

// Cuts the grid back to its compensationTypeCount_ type rows, dropping rows that a load appended
// below them, and empties the quantities in column 3. Names, types and units stay.
void OrderEntryWindow::resetCompensationGrid()
{
    ui::Grid* comp = 高级表格赔偿单据;
    while (comp->rowCount() - 1 > compensationTypeCount_) comp->deleteRow(comp->rowCount() - 1);
    comp->clearRange(1, 3, comp->rowCount() - 1, 3);
}

// Empties the line list together with both grids, so that rows and list elements stay paired. The
// date, the order type and the user's own order number keep what they show.
void OrderEntryWindow::clearForNextOrder()
{
    resetCompensationGrid();
    globalState().orderLines.clear();
    高级表格原始单据->setRowCount(1);
    高级表格汇总单据->setRowCount(1);
    编辑框1单号->setText(freshOrderNumber());
    运费编辑框1->clear();
    搬运费编辑框1->clear();
}

// Gathers the whole order from the window first and then hands it to storeOrder in one call. The
// window is cleared only after that has succeeded.
void OrderEntryWindow::saveOrder()
{
    GlobalState& g = globalState();
    db::Recordset* rs = g.sharedRecordset;
    db::Connection* connection = rs ? rs->connection() : nullptr;
    const QString number = 编辑框1单号->text();
    ui::Grid* grid = 高级表格原始单据;

    // An order without lines is deleted; its compensation rows and the window's other input stay.
    if (grid->rowCount() <= 1) {
        if (!connection || !deleteOrder(*connection, number)) {
            showSaveFailed();
            return;
        }
        编辑框1单号->setText(freshOrderNumber());
        return;
    }

    // The lines as the grid shows them; the conversion quantities are kept beside the grid.
    QList<OrderLine> lines;
    for (int r = 1; r < grid->rowCount(); ++r) {
        OrderLine line;
        // A date that cannot be read ends the save here, before the database is touched.
        if (!grid->cellDate(r, 1, &line.日期)) {
            showSaveFailed();
            return;
        }
        line.出入库 = grid->cellText(r, 2);
        line.品名 = grid->cellText(r, 3);
        line.规格 = grid->cellText(r, 4);
        line.数量 = orderAmount(grid->cellText(r, 5));
        line.单位 = grid->cellText(r, 6);
        // The conversion quantity has no grid column and is taken by position: grid row 3 uses
        // orderLines[2]. A row past the end of the list keeps the default of OrderLine.
        if (r - 1 < g.orderLines.size()) line.换算数量 = g.orderLines[r - 1].换算数量;
        lines.append(line);
    }
    // The header takes the type and the day of the first line.
    const OrderLine& first = g.orderLines.isEmpty() ? lines.first() : g.orderLines.first();
    OrderHeaderRow header;
    header.合同ID = g.currentContractId;
    header.出入库ID = number;
    header.客户名称 = g.currentCustomerName;
    header.出或入 = first.出入库;
    header.用户单号 = 编辑框用户定义单号->text();
    header.日期 = first.日期;
    header.运费 = orderAmount(运费编辑框1->text());
    header.搬运费 = orderAmount(搬运费编辑框1->text());

    QList<OrderCompensationRow> compensations;
    // For an order that is not a return, storeOrder gets a null pointer and leaves stored
    // compensation rows alone. An empty list would delete them.
    const bool returnIn = 入库单->isChecked();
    if (returnIn) {
        ui::Grid* comp = 高级表格赔偿单据;
        // Rows without a quantity are passed on too; storeOrder writes them with no value in 赔偿数量.
        for (int j = 1; j < comp->rowCount(); ++j)
            compensations.append({comp->cellText(j, 1), comp->cellText(j, 2), comp->cellText(j, 3),
                                  comp->cellText(j, 4)});
    }

    if (!connection ||
        !storeOrder(*connection, header, lines, returnIn ? &compensations : nullptr)) {
        showSaveFailed();
        return;
    }
    clearForNextOrder();
    ui::message(QStringLiteral("添加完成"), ui::Buttons::Ok, ui::Icon::Information);
}

void OrderEntryWindow::newOrder()
{
    clearForNextOrder();
}

// Reads the contract's headers anew on each call, picks the one at currentOrderIndex and fills the
// window from it. The summary grid is not touched, so showNextOrder and showPreviousOrder rebuild
// it afterwards.
void OrderEntryWindow::loadOrder()
{
    GlobalState& g = globalState();
    db::Recordset* rs = g.sharedRecordset;
    if (!rs) return;
    const QList<OrderHeaderRow> headers = readOrderHeaders(*rs, g.currentContractId);
    const int count = int(headers.size());
    状态条1->setPanelText(0, countText(QStringLiteral("一共："), count));
    if (count == 0) return;
    g.contractOrderCount = count;
    // A position left from another contract, or from an order since deleted, shows the last.
    if (g.currentOrderIndex < 1 || g.currentOrderIndex > count) g.currentOrderIndex = count;
    // The position counts from 1: with 5 orders, position 5 is headers[4], the one stored last.
    const OrderHeaderRow& header = headers[g.currentOrderIndex - 1];
    状态条1->setPanelText(1, countText(QStringLiteral("第："), g.currentOrderIndex));

    // Set by the program: neither the date handler nor the radio buttons' handlers run.
    if (header.日期) 日期框1->setValue(*header.日期);
    编辑框1单号->setText(header.出入库ID);
    编辑框用户定义单号->setText(header.用户单号);
    // A header with neither type leaves both buttons as they were.
    if (header.出或入 == kOut)
        出库单->setChecked(true);
    else if (header.出或入 == kIn)
        入库单->setChecked(true);
    搬运费编辑框1->setText(text::singleText(header.搬运费));
    运费编辑框1->setText(text::singleText(header.运费));

    高级表格原始单据->setRowCount(1);
    // This opens the shared recordset on another query. The headers are already copied into their
    // own list, so `header` stays valid.
    g.orderLines = readOrderLines(*rs, header.出入库ID);
    for (const OrderLine& line : g.orderLines)
        appendLineRow(*高级表格原始单据, line, text::singleText(line.数量));

    // Quantities go back to the rows of their own compensation type; a stored row whose type
    // is no longer listed comes below the types, so that saving again keeps it.
    resetCompensationGrid();
    ui::Grid* comp = 高级表格赔偿单据;
    QList<OrderCompensationRow> types;
    // Name and type form the key for the matching, so quantity and unit can stay empty.
    for (int j = 1; j <= compensationTypeCount_; ++j)
        types.append({comp->cellText(j, 1), comp->cellText(j, 2), QString(), QString()});
    const QList<OrderCompensationRow> stored = readCompensationRows(*rs, header.出入库ID);
    const QList<int> rows = matchCompensationRows(types, stored);
    for (int i = 0; i < stored.size(); ++i) {
        const OrderCompensationRow& row = stored[i];
        // Grid rows count from 1, so 0 is free to mean that no type row is left. With 6 type rows,
        // the first such stored row is appended with the title 7.
        if (rows[i] > 0) {
            comp->setCellText(rows[i], 3, row.赔偿数量);
            continue;
        }
        const int extra = comp->appendRow(QString::number(comp->rowCount()));
        comp->setCellText(extra, 1, row.材料名称);
        comp->setCellText(extra, 2, row.赔偿类型);
        comp->setCellText(extra, 3, row.赔偿数量);
        comp->setCellText(extra, 4, row.赔偿单位);
    }
}

void OrderEntryWindow::showNextOrder()
{
    GlobalState& g = globalState();
    if (g.currentOrderIndex < g.contractOrderCount) ++g.currentOrderIndex;
    loadOrder();
    rebuildOrderSummary();
    // loadOrder can change both the position and the count, so the buttons are set from the values
    // after it. Going from order 4 to 5 of 5 turns the next button off.
    const bool atEnd = g.currentOrderIndex == g.contractOrderCount;
    按钮1下一单->setEnabled(!atEnd);
    按钮1上一单->setEnabled(true);
}

void OrderEntryWindow::showPreviousOrder()
{
    GlobalState& g = globalState();
    // At position 1 the position stays and the same order is loaded again.
    if (g.currentOrderIndex > 1) --g.currentOrderIndex;
    loadOrder();
    rebuildOrderSummary();
    const bool atStart = g.currentOrderIndex == 1;
    按钮1上一单->setEnabled(!atStart);
    按钮1下一单->setEnabled(true);
}

}  // namespace hc::orders

/*
 * Builds a fixed-size dialog around a tree view, then copies the order lines from the database
 * through the shared recordset into the global list, without adding items to the tree.
 */
#include "QuickEditWindow.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Placement.h"
#include "state/GlobalState.h"

#include <QTreeWidget>

namespace hc::orders {

QuickEditWindow::QuickEditWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("出入库快速修改"));
    setFixedSize(990, 581);
    树型框1 = ui::place(new QTreeWidget(this), "树型框1", {0, 8, 344, 528});
    树型框1->setHeaderHidden(true);
    // The slot takes no arguments; Qt then drops the two items that the signal carries.
    connect(树型框1, &QTreeWidget::currentItemChanged, this, &QuickEditWindow::quickEditTreeEvent0);
    loadQuickEditRows();
}

void QuickEditWindow::quickEditTreeEvent0() {}

void QuickEditWindow::loadQuickEditRows()
{
    GlobalState& g = globalState();
    // Each opening replaces the list of the one before.
    g.quickEditRows.clear();
    db::Recordset* rs = g.sharedRecordset;
    // The list is already cleared, so a null recordset or a failed open leaves it empty.
    if (!rs) return;
    // Every order line of every contract, in table order.
    if (rs->open(QStringLiteral("SELECT * FROM 出入库 ORDER BY rowid"), db::Recordset::SqlText)) {
        rs->moveFirst();
        const int count = rs->recordCount();
        // A negative count is taken as 0, which gives an empty list and skips the loop.
        QList<QuickEditRow> rows(qMax(count, 0));
        for (QuickEditRow& row : rows) {
            rs->readText(QStringLiteral("合同ID"), row.合同ID);
            rs->readText(QStringLiteral("出入库ID"), row.出入库ID);
            rs->readText(QStringLiteral("客户名称"), row.客户名称);
            rs->readText(QStringLiteral("出入库"), row.出入库);
            rs->readDateTime(QStringLiteral("日期"), row.日期);
            rs->readText(QStringLiteral("品名"), row.品名);
            rs->readText(QStringLiteral("规格"), row.规格);
            rs->readDouble(QStringLiteral("数量"), row.数量);
            rs->readDouble(QStringLiteral("换算数量"), row.换算数量);
            rs->readText(QStringLiteral("单位"), row.单位);
            // Keeps cursor and list in step: with three records, rows[2] is filled after two
            // moves.
            rs->moveNext();
        }
        g.quickEditRows = std::move(rows);
    }
    // Also reached when the open failed.
    rs->close();
}

}  // namespace hc::orders

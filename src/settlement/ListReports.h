#pragma once

#include <QString>
#include <QVariantList>

namespace hc::report {
class ReportObject;
}

namespace hc::settlement {

// A query that a list report's detail grid runs when the report is generated: its SQL text and
// the values bound to its placeholders.
struct ListQuery {
    QString sql;
    QVariantList values;
};

// What went out, came back and is still out, per 品名, 规格 and 单位, over every date:
// 品名1, 规格1, 单位1 (from the rented-out side when there is one), 件数1 and 数量1 out (pieces
// and converted quantity), 件数2 and 数量2 back, 件数3 and 数量3 still out; a group only ever
// returned comes with 0 out. The two sides are matched on 品名 and 规格, so a group rented
// out under two units gives one row per unit, each with every returned unit of the same 品名
// and 规格. Sorted by 品名, then 规格.
ListQuery contractExecutionQuery(const QString& contractId);  // one contract
ListQuery allContractsExecutionQuery();                       // every contract together

// The lists of one contract over a period whose first and last days both count:
// its compensation lines with a quantity above 0, priced (合同ID, 出入库ID, 日期, 赔偿材料名称,
// 赔偿类型, 赔偿价格, 赔偿数量, 结果, 赔偿单位), by order number;
ListQuery compensationListQuery(const QString& contractId, double start, double end);
// its receipts and payments (every column of 收付款管理), by 收款或付款;
ListQuery paymentListQuery(const QString& contractId, double start, double end);
// its orders that carry a freight or a handling fee above 0 (every column of 出入库管理模块),
// by date.
// Ties keep the stored order.
ListQuery freightListQuery(const QString& contractId, double start, double end);

// Loads a template and, when it has a detail grid, gives the grid's record set the connection
// text and the query; a template without one shows its parameters only. A template that
// cannot be read leaves the report empty: the viewer shows whatever the engine made of it.
void prepareListReport(report::ReportObject& report, const QString& templateFile,
                       const QString& connectionText, const ListQuery& query);

}  // namespace hc::settlement

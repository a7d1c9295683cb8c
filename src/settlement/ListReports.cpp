#include "ListReports.h"

#include "StatementQueries.h"
#include "platform/report/ReportObject.h"

namespace hc::settlement {

namespace {

// The order lines of one side summed per 品名, 规格 and 单位: 件数 the pieces, 数量 the converted
// quantity. `contract` restricts them to ?1 or is empty.
QString sideGroups(const QString& name, const QString& direction, const QString& contract)
{
    return name +
           QStringLiteral(
               " AS (SELECT 出入库.品名 AS 品名, 出入库.规格 AS 规格, 出入库.单位 AS 单位, "
               "sum(出入库.数量) AS 件数, sum(出入库.数量*出入库.换算数量) AS 数量 FROM 出入库 "
               "WHERE ") +
           contract + QStringLiteral("出入库.出入库='") + direction +
           QStringLiteral("' GROUP BY 出入库.品名, 出入库.规格, 出入库.出入库, 出入库.单位)");
}

// A full outer join of the rented-out (a) and the returned (b) groups on 品名 and 规格, written
// for an engine without FULL or RIGHT JOIN: every rented-out group with its returns, then the
// returned groups that have no rented-out side. 单位b only orders rows that tie on the rest.
QString executionQueryText(const QString& contract)
{
    const QString columns = QStringLiteral(
        "SELECT COALESCE(a.品名, b.品名) AS 品名1, COALESCE(a.规格, b.规格) AS 规格1, "
        "COALESCE(a.单位, b.单位) AS 单位1, COALESCE(a.件数, 0) AS 件数1, "
        "COALESCE(a.数量, 0) AS 数量1, COALESCE(b.件数, 0) AS 件数2, "
        "COALESCE(b.数量, 0) AS 数量2, COALESCE(a.件数, 0) - COALESCE(b.件数, 0) AS 件数3, "
        "COALESCE(a.数量, 0) - COALESCE(b.数量, 0) AS 数量3, b.单位 AS 单位b ");
    const QString on = QStringLiteral(" ON a.品名 = b.品名 AND a.规格 = b.规格");
    return QStringLiteral("WITH ") +
           sideGroups(QStringLiteral("a"), QStringLiteral("出库"), contract) +
           QStringLiteral(", ") +
           sideGroups(QStringLiteral("b"), QStringLiteral("入库"), contract) +
           QStringLiteral(
               " SELECT 品名1, 规格1, 单位1, 件数1, 数量1, 件数2, 数量2, 件数3, 数量3 FROM (") +
           columns + QStringLiteral("FROM a LEFT JOIN b") + on + QStringLiteral(" UNION ALL ") +
           columns + QStringLiteral("FROM b LEFT JOIN a") + on +
           QStringLiteral(" WHERE a.品名 IS NULL) AS m ORDER BY 品名1, 规格1, 单位1, 单位b");
}

}  // namespace

ListQuery contractExecutionQuery(const QString& contractId)
{
    return {executionQueryText(QStringLiteral("出入库.合同ID=?1 AND ")), {contractId}};
}

ListQuery allContractsExecutionQuery()
{
    return {executionQueryText(QString()), {}};
}

ListQuery compensationListQuery(const QString& contractId, double start, double end)
{
    return {compensationLinesQueryText(),
            compensationLinesValues(contractId, dayRange(start, end))};
}

ListQuery paymentListQuery(const QString& contractId, double start, double end)
{
    const DayRange days = dayRange(start, end);
    return {QStringLiteral("SELECT * FROM 收付款管理 WHERE 收付款日期>=?2 AND 收付款日期<?3 "
                           "AND 合同ID=?1 ORDER BY 收款或付款, rowid"),
            {contractId, days.from, days.until}};
}

ListQuery freightListQuery(const QString& contractId, double start, double end)
{
    const DayRange days = dayRange(start, end);
    return {feeOrdersQueryText(), {contractId, days.from, days.until}};
}

void prepareListReport(report::ReportObject& report, const QString& templateFile,
                       const QString& connectionText, const ListQuery& query)
{
    report.loadFromFile(templateFile);  // not examined: the viewer opens all the same
    report::DetailGrid* grid = report.detailGrid();
    if (!grid) return;
    grid->recordset().setConnectionText(connectionText);
    grid->recordset().setQuery(query.sql, query.values);
}

}  // namespace hc::settlement

#include "StatementQueries.h"

#include "platform/db/Recordset.h"
#include "platform/text/OleDate.h"

#include <cmath>

namespace hc::settlement {

namespace {

// One rent per contract and product, the largest of its rent lines: a duplicated rent line
// never counts a movement twice. ?1 is the contract.
const QString kRentPerProduct = QStringLiteral(
    "(SELECT 合同ID, 材料名称, MAX(材料租金) AS 材料租金 FROM 租金与赔偿信息 "
    "WHERE 合同ID=?1 GROUP BY 合同ID, 材料名称) AS 租金");

// One compensation price per contract, material and kind, likewise.
const QString kCompensationPrice = QStringLiteral(
    "(SELECT 合同ID, 赔偿材料名称, 赔偿类型, MAX(赔偿价格) AS 赔偿价格 FROM 租金与赔偿信息 "
    "WHERE 合同ID=?1 GROUP BY 合同ID, 赔偿材料名称, 赔偿类型) AS 价格");

// The compensation lines of the contract's orders in the period (?2 to ?3, the last day
// excluded) with a quantity above 0, each joined to its one price.
const QString kCompensationLines =
    QStringLiteral("FROM 赔偿类 INNER JOIN ") + kCompensationPrice +
    QStringLiteral(
        " ON 价格.赔偿材料名称=赔偿类.材料名称 AND 价格.赔偿类型=赔偿类.赔偿类型 "
        "AND 价格.合同ID=赔偿类.合同ID "
        "INNER JOIN 出入库管理模块 ON 出入库管理模块.出入库ID=赔偿类.出入库ID "
        "WHERE 出入库管理模块.日期>=?2 AND 出入库管理模块.日期<?3 "
        "AND 出入库管理模块.合同ID=?1 AND 赔偿类.赔偿数量>0");

// The contract's orders in the period that carry a fee above 0.
const QString kFeeOrders = QStringLiteral(
    "FROM 出入库管理模块 WHERE 日期>=?2 AND 日期<?3 AND 合同ID=?1 AND (运费 > 0 OR 搬运费 > 0)");

double readNumber(const db::Recordset& records, int field)
{
    double value = 0.0;  // an empty field counts 0 for its own row
    records.readDouble(field, value);
    return value;
}

// Runs a query of a period and adds up, exactly, the decimals that `term` reads from each row;
// `term` is given the row and the columns of the query's fields, in their order.
template <typename Term>
void sumRows(db::Recordset& records, const QString& sql, const QVariantList& values,
             const QStringList& fields, Term term)
{
    if (!records.open(sql, db::Recordset::SqlText, values)) return;
    std::vector<int> columns;
    for (const QString& field : fields) columns.push_back(records.fieldIndex(field));
    for (records.moveFirst(); !records.atEnd(); records.moveNext()) term(records, columns);
    records.close();
}

bool storedDecimal(const db::Recordset& records, int field, Decimal* value)
{
    double v = 0.0;
    if (!records.readDouble(field, v)) return false;  // no value: left out of the sum
    *value = Decimal::fromDouble(v);
    return true;
}

}  // namespace

QString dayBound(double day)
{
    return text::dateCellText(std::floor(day));
}

DayRange dayRange(double start, double end)
{
    // After 31 December 9999, the last day a date box offers, the bound is a text above every
    // time of that day: a year of five digits would sort before every stored date.
    constexpr double kLastDay = 2958465.0;
    const double last = std::floor(end);
    return {dayBound(start), last >= kLastDay ? dayBound(kLastDay) + QStringLiteral("~")
                                              : text::dateCellText(last + 1.0)};
}

QString periodQueryText()
{
    return QStringLiteral(
               "SELECT 出入库.品名, 出入库.日期, 出入库.出入库ID, 出入库.出入库, "
               "sum(出入库.数量*出入库.换算数量) AS 数量, MAX(租金.材料租金) AS 租金, "
               "sum(出入库.数量*出入库.换算数量*租金.材料租金) AS he "
               "FROM 出入库 INNER JOIN ") +
           kRentPerProduct +
           QStringLiteral(
               " ON 出入库.合同ID=租金.合同ID AND 出入库.品名=租金.材料名称 "
               "WHERE 出入库.合同ID=?1 AND 出入库.日期>=?2 AND 出入库.日期<?3 "
               "GROUP BY 出入库.品名, 出入库.日期, 出入库.出入库ID, 出入库.出入库 "
               "ORDER BY 出入库.品名, 出入库.日期, 出入库.出入库ID, 出入库.出入库");
}

QString openingQueryText()
{
    return QStringLiteral(
               "SELECT a.品名 AS 品名, sum(a.heji2) AS 结余, max(a.租金1) AS 租金 FROM ("
               "SELECT 出入库.品名 AS 品名, MAX(租金.材料租金) AS 租金1, "
               "sum(出入库.数量*出入库.换算数量) AS heji, "
               "CASE WHEN 出入库.出入库='出库' THEN 1 WHEN 出入库.出入库='入库' THEN -1 END "
               "* sum(出入库.数量*出入库.换算数量) AS heji2 "
               "FROM 出入库 INNER JOIN ") +
           kRentPerProduct +
           QStringLiteral(
               " ON 出入库.合同ID=租金.合同ID AND 出入库.品名=租金.材料名称 "
               "WHERE 出入库.合同ID=?1 AND 出入库.日期<?2 "
               "GROUP BY 出入库.品名, 出入库.出入库) AS a "
               "GROUP BY a.品名 ORDER BY a.品名");
}

bool openPeriodQuery(db::Recordset& records, const QString& contractId, double start, double end)
{
    const DayRange days = dayRange(start, end);
    return records.open(periodQueryText(), db::Recordset::SqlText,
                        {contractId, days.from, days.until});
}

bool openOpeningQuery(db::Recordset& records, const QString& contractId, double start)
{
    return records.open(openingQueryText(), db::Recordset::SqlText, {contractId, dayBound(start)});
}

std::vector<PeriodRow> readPeriodRows(db::Recordset& records)
{
    std::vector<PeriodRow> rows;
    if (!records.isOpen()) return rows;
    rows.reserve(std::size_t(records.recordCount()));
    const int name = records.fieldIndex(QStringLiteral("品名"));
    const int day = records.fieldIndex(QStringLiteral("日期"));
    const int direction = records.fieldIndex(QStringLiteral("出入库"));
    const int quantity = records.fieldIndex(QStringLiteral("数量"));
    const int rent = records.fieldIndex(QStringLiteral("租金"));
    for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
        PeriodRow row;
        records.readText(name, row.品名);
        records.readDateTime(day, row.日期);
        records.readText(direction, row.出入库);
        row.数量 = readNumber(records, quantity);
        row.租金 = readNumber(records, rent);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<OpeningRow> readOpeningRows(db::Recordset& records)
{
    std::vector<OpeningRow> rows;
    if (!records.isOpen()) return rows;
    rows.reserve(std::size_t(records.recordCount()));
    const int name = records.fieldIndex(QStringLiteral("品名"));
    const int balance = records.fieldIndex(QStringLiteral("结余"));
    const int rent = records.fieldIndex(QStringLiteral("租金"));
    for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
        OpeningRow row;
        records.readText(name, row.品名);
        row.结余 = readNumber(records, balance);
        row.租金 = readNumber(records, rent);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString compensationLinesQueryText()
{
    return QStringLiteral(
               "SELECT 出入库管理模块.合同ID AS 合同ID, 出入库管理模块.出入库ID AS 出入库ID, "
               "出入库管理模块.日期 AS 日期, 价格.赔偿材料名称 AS 赔偿材料名称, "
               "价格.赔偿类型 AS 赔偿类型, 价格.赔偿价格 AS 赔偿价格, 赔偿类.赔偿数量 AS 赔偿数量, "
               "价格.赔偿价格 * 赔偿类.赔偿数量 AS 结果, 赔偿类.赔偿单位 AS 赔偿单位 ") +
           kCompensationLines + QStringLiteral(" ORDER BY 出入库管理模块.出入库ID, 赔偿类.rowid");
}

QVariantList compensationLinesValues(const QString& contractId, const DayRange& days)
{
    return {contractId, days.from, days.until};
}

QString feeOrdersQueryText()
{
    return QStringLiteral("SELECT * ") + kFeeOrders + QStringLiteral(" ORDER BY 日期, rowid");
}

Decimal sumCompensation(db::Recordset& records, const QString& contractId, double start, double end)
{
    Decimal total;
    // Only the two factors: a sum over years of orders reads no more than it adds up.
    sumRows(
        records,
        QStringLiteral("SELECT 价格.赔偿价格 AS 赔偿价格, 赔偿类.赔偿数量 AS 赔偿数量 ") +
            kCompensationLines,
        compensationLinesValues(contractId, dayRange(start, end)),
        {QStringLiteral("赔偿价格"), QStringLiteral("赔偿数量")},
        [&](const db::Recordset& row, const std::vector<int>& column) {
            Decimal price, quantity;
            if (storedDecimal(row, column[0], &price) && storedDecimal(row, column[1], &quantity))
                total += price * quantity;
        });
    return total;
}

FeeSums sumFreightAndHandling(db::Recordset& records, const QString& contractId, double start,
                              double end)
{
    FeeSums sums;
    const DayRange days = dayRange(start, end);
    sumRows(records, QStringLiteral("SELECT 运费, 搬运费 ") + kFeeOrders,
            {contractId, days.from, days.until}, {QStringLiteral("运费"), QStringLiteral("搬运费")},
            [&](const db::Recordset& row, const std::vector<int>& column) {
                Decimal fee;
                if (storedDecimal(row, column[0], &fee)) sums.freight += fee;
                if (storedDecimal(row, column[1], &fee)) sums.handling += fee;
            });
    return sums;
}

Decimal sumReceipts(db::Recordset& records, const QString& contractId, double start, double end)
{
    Decimal total;
    const DayRange days = dayRange(start, end);
    sumRows(records,
            QStringLiteral("SELECT 收付款金额 FROM 收付款管理 WHERE 收付款日期>=?2 AND "
                           "收付款日期<?3 AND 合同ID=?1 AND 收款或付款 = '收款'"),
            {contractId, days.from, days.until}, {QStringLiteral("收付款金额")},
            [&](const db::Recordset& row, const std::vector<int>& column) {
                Decimal amount;
                if (storedDecimal(row, column[0], &amount)) total += amount;
            });
    return total;
}

}  // namespace hc::settlement

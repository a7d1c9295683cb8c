#pragma once

#include "RentComputation.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace hc::db {
class Recordset;
}

namespace hc::settlement {

using text::Decimal;

// The first and the last day of a period, as the bounds that the queries bind: a stored date
// on either day, with or without a time of day, lies in the period.
struct DayRange {
    QString from;   // the first day, "yyyy-MM-dd"
    QString until;  // the day after the last, "yyyy-MM-dd" (excluded); above 9999-12-31 itself
};
DayRange dayRange(double start, double end);
// The first day alone, for what lies before it.
QString dayBound(double day);

// The movements of a contract in a period, one row per 品名, 日期, 出入库ID and 出入库, ordered
// by them: 数量 (sum of 数量 × 换算数量), 租金 (the contract's rent for the product; the largest
// when it has several rent lines) and he. Only products with a rent line take part.
// Values: the contract, DayRange::from, DayRange::until.
QString periodQueryText();
// What was on rent of each product before the start day, by 品名: 结余 (rented out minus
// returned, in billing units) and 租金. Values: the contract, the start day's bound.
QString openingQueryText();

bool openPeriodQuery(db::Recordset& records, const QString& contractId, double start, double end);
bool openOpeningQuery(db::Recordset& records, const QString& contractId, double start);

// The rows of an open query, from the first to the last; an empty field reads as 0 (or an
// empty text) for that row. A closed recordset gives no rows.
std::vector<PeriodRow> readPeriodRows(db::Recordset& records);
std::vector<OpeningRow> readOpeningRows(db::Recordset& records);

// The compensation lines of a contract's orders dated in a period, with a quantity above 0,
// each priced at the contract's one compensation price for its material and kind (the largest
// when there are several): 合同ID, 出入库ID, 日期, 赔偿材料名称, 赔偿类型, 赔偿价格, 赔偿数量,
// 结果 (price × quantity) and 赔偿单位, by order number and then in stored order.
// Values: the contract (twice), DayRange::from, DayRange::until.
QString compensationLinesQueryText();
QVariantList compensationLinesValues(const QString& contractId, const DayRange& days);

// The sums of a period, taken exactly on the stored decimals. A query that cannot run, or
// finds no rows, gives 0.
Decimal sumCompensation(db::Recordset& records, const QString& contractId, double start,
                        double end);
struct FeeSums {
    Decimal freight;   // 运费
    Decimal handling;  // 搬运费
};
// Over the contract's orders dated in the period that carry a freight or a handling fee
// above 0.
FeeSums sumFreightAndHandling(db::Recordset& records, const QString& contractId, double start,
                              double end);
// Over the contract's receipts (收款) dated in the period.
Decimal sumReceipts(db::Recordset& records, const QString& contractId, double start, double end);

// The orders of a contract dated in a period that carry a fee above 0 (every column of
// 出入库管理模块), by date and then in stored order. Values: the contract, DayRange::from,
// DayRange::until.
QString feeOrdersQueryText();

}  // namespace hc::settlement

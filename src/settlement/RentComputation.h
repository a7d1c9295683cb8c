#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace hc::report {
class ReportRecordset;
}

namespace hc::settlement {

// A row of the opening query: what was on rent of a product before the period.
struct OpeningRow {
    QString 品名;
    double 结余 = 0.0;  // billing units
    double 租金 = 0.0;  // per billing unit and day
};

// A row of the period query: one movement (a product on one day in one order, one direction).
struct PeriodRow {
    QString 品名;
    double 日期 = 0.0;  // OLE automation date, a day at midnight
    QString 出入库;     // "出库" rents out; any other word returns
    double 数量 = 0.0;  // billing units
    double 租金 = 0.0;
};

// One detail record of the rent statement, its values rounded as the statement shows them
// (quantities and amounts to 2 places, the rent to 5).
struct RentRecord {
    enum class Kind { Opening, Out, Return };
    Kind kind = Kind::Opening;
    QString 品名;
    double 日期 = 0.0;  // the movement's day (日期 for Out, 日期2 for Return); unused for Opening
    double 数量 = 0.0;  // 数量 for Opening and Out, 数量2 (negative) for Return
    double 金额 = 0.0;
    double 单位租金 = 0.0;
    std::int64_t 天数 = 0;
    double 累计在租量 = 0.0;
};

struct RentStatement {
    std::vector<RentRecord> records;
    // The unrounded, signed amounts of every record added up, exactly as the decimals they
    // stand for (Decimal::fromComputed), as the nearest double.
    double rentTotal = 0.0;
    double quantityOnRent = 0.0;  // the running quantity of the last product written
    QString productNameBuffer;    // the last product that had no opening row
};

// The days charged for a movement on `day` when the period ends on `end`: the rental day
// counts, so a movement on the end day is charged 1 day; whole days at both ends.
std::int64_t chargedDays(double day, double end);

// The rent statement of a period from the two query results. Each product forms one block:
// its opening record (when it was on rent before the period) followed by its movements in the
// order of the period rows, the running quantity continuing from the opening balance (from 0
// for a product without one). The products with an opening row come first, in the order of
// the opening rows; those that only moved inside the period follow, in the order of the period
// rows. Every record is charged from its day to the end of the period at its rent; the
// rental-out adds, the return subtracts. One pass over the rows, whatever their number.
RentStatement computeRentStatement(const std::vector<OpeningRow>& opening,
                                   const std::vector<PeriodRow>& period, double start, double end);

// Appends the records to the statement's detail record set: 品名, 日期 ("之前结余" for an
// opening record, else the day), 数量, 日期2, 数量2, 金额, 单位租金, 天数 and 累计在租量, the
// fields a record kind leaves out staying empty.
void writeRentRecords(report::ReportRecordset& records, const std::vector<RentRecord>& rows);

}  // namespace hc::settlement

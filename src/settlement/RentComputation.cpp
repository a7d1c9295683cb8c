#include "RentComputation.h"

#include "platform/report/ReportObject.h"
#include "platform/text/Decimal.h"

#include <QHash>
#include <cmath>

namespace hc::settlement {

namespace {

const QString kOut = QStringLiteral("出库");

// Quantities and amounts are shown to 2 places, rents to 5; each is rounded half away from
// zero on its decimal value. Sums and products are always taken on the unrounded values.
double shown2(double value)
{
    return text::roundedHalfAway(value, 2);
}
double shown5(double value)
{
    return text::roundedHalfAway(value, 5);
}

}  // namespace

std::int64_t chargedDays(double day, double end)
{
    return static_cast<std::int64_t>(std::trunc((end - day) + 1.0));
}

RentStatement computeRentStatement(const std::vector<OpeningRow>& opening,
                                   const std::vector<PeriodRow>& period, double start, double end)
{
    RentStatement out;
    out.records.reserve(opening.size() + period.size());
    // The unrounded amounts are added as the decimals they stand for: a thousand doubles added
    // one by one gather enough binary error to move a total that lies on a half cent.
    text::Decimal rent;

    // The movements of each product with an opening row, in period order; the rest apart.
    QHash<QString, qsizetype> openingIndex;
    openingIndex.reserve(qsizetype(opening.size()));
    for (std::size_t i = 0; i < opening.size(); ++i)  // one row per name (GROUP BY 品名)
        openingIndex.insert(opening[i].品名, qsizetype(i));
    std::vector<std::vector<std::size_t>> blocks(opening.size());
    std::vector<std::size_t> rest;
    // Period rows come by 品名, so a name is looked up once for its run of rows.
    std::vector<std::size_t>* block = nullptr;
    for (std::size_t k = 0; k < period.size(); ++k) {
        if (k == 0 || period[k].品名 != period[k - 1].品名) {
            const auto found = openingIndex.constFind(period[k].品名);
            block = found != openingIndex.cend() ? &blocks[std::size_t(*found)] : &rest;
        }
        block->push_back(k);
    }

    auto writeMovement = [&](const PeriodRow& row) {
        RentRecord r;
        r.品名 = row.品名;
        r.日期 = row.日期;
        r.天数 = chargedDays(row.日期, end);
        double q = row.数量;
        double amount = (double(r.天数) * q) * row.租金;
        if (row.出入库 == kOut) {
            r.kind = RentRecord::Kind::Out;
        } else {
            r.kind = RentRecord::Kind::Return;
            q = -q;
            amount = -amount;
        }
        r.数量 = shown2(q);
        r.金额 = shown2(amount);
        r.单位租金 = shown5(row.租金);
        out.quantityOnRent += q;
        r.累计在租量 = shown2(out.quantityOnRent);
        rent += text::Decimal::fromComputed(amount);
        out.records.push_back(std::move(r));
    };

    const std::int64_t openingDays = chargedDays(start, end);
    for (std::size_t i = 0; i < opening.size(); ++i) {
        const OpeningRow& row = opening[i];
        const double b = row.结余;
        const double amount = (b * row.租金) * double(openingDays);
        RentRecord r;
        r.kind = RentRecord::Kind::Opening;
        r.品名 = row.品名;
        r.数量 = shown2(b);
        r.金额 = shown2(amount);
        r.单位租金 = shown5(row.租金);
        r.天数 = openingDays;
        r.累计在租量 = shown2(b);
        out.quantityOnRent = b;
        rent += text::Decimal::fromComputed(amount);
        out.records.push_back(std::move(r));
        for (const std::size_t k : blocks[i]) writeMovement(period[k]);
    }

    bool first = true;
    for (const std::size_t k : rest) {
        const PeriodRow& row = period[k];
        if (first || row.品名 != out.productNameBuffer) {
            out.quantityOnRent = 0.0;
            out.productNameBuffer = row.品名;
            first = false;
        }
        writeMovement(row);
    }
    out.rentTotal = rent.toDouble();
    return out;
}

void writeRentRecords(report::ReportRecordset& records, const std::vector<RentRecord>& rows)
{
    // The fields are found once: the names do not change from one record to the next.
    const int name = records.fieldIndex(QStringLiteral("品名"));
    const int day = records.fieldIndex(QStringLiteral("日期"));
    const int quantity = records.fieldIndex(QStringLiteral("数量"));
    const int returnDay = records.fieldIndex(QStringLiteral("日期2"));
    const int returned = records.fieldIndex(QStringLiteral("数量2"));
    const int amount = records.fieldIndex(QStringLiteral("金额"));
    const int rent = records.fieldIndex(QStringLiteral("单位租金"));
    const int days = records.fieldIndex(QStringLiteral("天数"));
    const int onRent = records.fieldIndex(QStringLiteral("累计在租量"));
    const QString opening = QStringLiteral("之前结余");
    for (const RentRecord& r : rows) {
        records.append();
        records.field(name).setText(r.品名);
        switch (r.kind) {
            case RentRecord::Kind::Opening:
                records.field(day).setText(opening);
                records.field(quantity).setDouble(r.数量);
                break;
            case RentRecord::Kind::Out:
                records.field(day).setDateTime(r.日期);
                records.field(quantity).setDouble(r.数量);
                break;
            case RentRecord::Kind::Return:
                records.field(returnDay).setDateTime(r.日期);
                records.field(returned).setDouble(r.数量);
                break;
        }
        records.field(amount).setDouble(r.金额);
        records.field(rent).setDouble(r.单位租金);
        records.field(days).setInteger(r.天数);
        records.field(onRent).setDouble(r.累计在租量);
        records.post();
    }
}

}  // namespace hc::settlement

#include "RentComputation.h"

#include "Decimal.h"
#include "platform/report/ReportObject.h"

#include <QHash>
#include <cmath>

namespace hc::settlement {

namespace {

const QString kOut = QStringLiteral("出库");

// Quantities and amounts are shown to 2 places, rents to 5; each is rounded half away from
// zero on its decimal value. Sums and products are always taken on the unrounded values.
double shown2(double value)
{
    return roundedHalfAway(value, 2);
}
double shown5(double value)
{
    return roundedHalfAway(value, 5);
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

    // The movements of each product with an opening row, in period order; the rest apart.
    QHash<QString, qsizetype> openingIndex;
    openingIndex.reserve(qsizetype(opening.size()));
    for (std::size_t i = 0; i < opening.size(); ++i)  // one row per name (GROUP BY 品名)
        openingIndex.insert(opening[i].品名, qsizetype(i));
    std::vector<std::vector<std::size_t>> blocks(opening.size());
    std::vector<std::size_t> rest;
    for (std::size_t k = 0; k < period.size(); ++k) {
        const auto found = openingIndex.constFind(period[k].品名);
        if (found != openingIndex.cend())
            blocks[std::size_t(*found)].push_back(k);
        else
            rest.push_back(k);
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
        out.rentTotal += amount;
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
        out.rentTotal += amount;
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
    return out;
}

void writeRentRecords(report::ReportRecordset& records, const std::vector<RentRecord>& rows)
{
    for (const RentRecord& r : rows) {
        records.append();
        records.field(QStringLiteral("品名")).setText(r.品名);
        switch (r.kind) {
            case RentRecord::Kind::Opening:
                records.field(QStringLiteral("日期")).setText(QStringLiteral("之前结余"));
                records.field(QStringLiteral("数量")).setDouble(r.数量);
                break;
            case RentRecord::Kind::Out:
                records.field(QStringLiteral("日期")).setDateTime(r.日期);
                records.field(QStringLiteral("数量")).setDouble(r.数量);
                break;
            case RentRecord::Kind::Return:
                records.field(QStringLiteral("日期2")).setDateTime(r.日期);
                records.field(QStringLiteral("数量2")).setDouble(r.数量);
                break;
        }
        records.field(QStringLiteral("金额")).setDouble(r.金额);
        records.field(QStringLiteral("单位租金")).setDouble(r.单位租金);
        records.field(QStringLiteral("天数")).setInteger(r.天数);
        records.field(QStringLiteral("累计在租量")).setDouble(r.累计在租量);
        records.post();
    }
}

}  // namespace hc::settlement

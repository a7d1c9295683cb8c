#include "OrderEntrySummary.h"

#include <cmath>

namespace hc::orders {

QList<OrderSummaryRow> buildOrderSummary(const QList<OrderLine>& lines, const QStringList& names)
{
    QList<OrderSummaryRow> rows;
    for (const QString& name : names) {
        float sum = 0.0f;
        for (const OrderLine& line : lines) {
            if (line.品名 != name) continue;
            // Each product and each partial sum is rounded to single precision once.
            const float product = line.数量 * line.换算数量;
            sum = sum + product;
            rows.append({false, line, product});
        }
        if (std::fabs(double(sum)) > 1e-7) rows.append({true, OrderLine{}, sum});
    }
    return rows;
}

}  // namespace hc::orders

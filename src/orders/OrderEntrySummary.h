#pragma once

#include "state/GlobalState.h"

#include <QList>
#include <QStringList>

namespace hc::orders {

// One row of the order summary below its header row: a line row shows the line with its
// converted quantity, a subtotal row ("小计：") the sum of its material's converted quantities.
struct OrderSummaryRow {
    bool subtotal = false;
    OrderLine line;         // line rows only
    float quantity = 0.0f;  // 数量 × 换算数量 of the line, or the material's subtotal
};

// The summary of the lines: materials in the order of names, each material's lines in their
// own order followed by its subtotal where the subtotal's magnitude is above 1e-7. Products
// and sums are taken in single precision, as the grid shows them. Lines of a material that
// names does not hold are in no row.
QList<OrderSummaryRow> buildOrderSummary(const QList<OrderLine>& lines, const QStringList& names);

}  // namespace hc::orders

#pragma once

#include "OrderEntrySummary.h"
#include "state/GlobalState.h"

#include <QList>
#include <QString>

namespace hc::ui {
class Grid;
}

namespace hc::orders {

// The four grids of the order entry window: their columns as the window opens, and the rows
// that the window writes into them.

void setUpSpecGrid(ui::Grid& grid);          // 规格, 数量 (typed)
void setUpLineGrid(ui::Grid& grid);          // the lines; not editable
void setUpSummaryGrid(ui::Grid& grid);       // the summary; not editable
void setUpCompensationGrid(ui::Grid& grid);  // one row per compensation type; 赔偿数量 typed

// Appends a line to the line grid, titled with the grid's row count before the append (titles
// are never renumbered), the quantity shown as the given text.
void appendLineRow(ui::Grid& grid, const OrderLine& line, const QString& quantityText);

// Replaces the summary grid's rows by the summary.
void fillSummaryGrid(ui::Grid& grid, const QList<OrderSummaryRow>& rows);

// The grid's own print preview of the whole grid under the title.
void previewGrid(ui::Grid& grid, const QString& title);

}  // namespace hc::orders

/*
 * Lays out the columns of the order entry grids and writes order lines and summary rows into them.
 * Row 0 holds the headers and column 0 the row titles, so data begins at row 1 and a grid without
 * data has a row count of 1. The setup functions fix the column numbers that the fill functions,
 * and the window's save and load, then use as plain literals, so a moved column has to be changed
 * in all of them.
 */
#include "OrderEntryGrids.h"

#include "platform/text/NumberText.h"
#include "platform/ui/Grid.h"

namespace hc::orders {

namespace {

constexpr unsigned kRed = 255;

void setWidths(ui::Grid& grid, std::initializer_list<std::pair<int, int>> widths)
{
    for (const auto& [column, width] : widths) grid.setColumnWidth(column, width);
}

}  // namespace

void setUpSpecGrid(ui::Grid& grid)
{
    grid.setHeaderTexts({QStringLiteral("规格"), QStringLiteral("数量")});
    grid.setColumnKind(1, ui::CellKind::Number);
}

void setUpLineGrid(ui::Grid& grid)
{
    grid.setHeaderTexts({QStringLiteral("序号"), QStringLiteral("日期"), QStringLiteral("出入库"),
                         QStringLiteral("品名"), QStringLiteral("规格"), QStringLiteral("数量"),
                         QStringLiteral("单位")});
    setWidths(grid, {{0, 50}, {1, 100}, {2, 60}, {4, 70}});
    // Rows are filled with setCellDate to match this kind, and saveOrder reads the column back
    // with cellDate.
    grid.setColumnKind(1, ui::CellKind::Date);
    grid.setEditable(false);
}

void setUpSummaryGrid(ui::Grid& grid)
{
    grid.setHeaderTexts({QStringLiteral("序号"), QStringLiteral("日期"), QStringLiteral("出入库"),
                         QStringLiteral("品名"), QStringLiteral("规格"), QStringLiteral("件数"),
                         QStringLiteral("数量"), QStringLiteral("单位")});
    setWidths(grid, {{0, 50}, {1, 100}, {2, 60}, {4, 70}});
    grid.setColumnKind(1, ui::CellKind::Date);
    grid.setEditable(false);
}

void setUpCompensationGrid(ui::Grid& grid)
{
    grid.setHeaderTexts({QStringLiteral("序号"), QStringLiteral("材料名称"),
                         QStringLiteral("赔偿类型"), QStringLiteral("赔偿数量"),
                         QStringLiteral("赔偿单位")});
    setWidths(grid, {{1, 70}, {2, 100}});
    grid.setColumnKind(3, ui::CellKind::Number);
}

void appendLineRow(ui::Grid& grid, const OrderLine& line, const QString& quantityText)
{
    const int k = grid.appendRow(QString::number(grid.rowCount()));
    grid.setCellDate(k, 1, line.日期);
    grid.setCellText(k, 2, line.出入库);
    grid.setCellText(k, 3, line.品名);
    grid.setCellText(k, 4, line.规格);
    // saveOrder parses this cell again, so the text given here decides the quantity that is
    // stored.
    grid.setCellText(k, 5, quantityText);
    grid.setCellText(k, 6, line.单位);
}

void fillSummaryGrid(ui::Grid& grid, const QList<OrderSummaryRow>& rows)
{
    // Only the header row stays, so a rebuild does not add to the earlier summary.
    grid.setRowCount(1);
    for (const OrderSummaryRow& row : rows) {
        const int k = grid.appendRow(QString::number(grid.rowCount()));
        if (row.subtotal) {
            // A subtotal has no date, type or name, so columns 1 to 3 become one cell. Its label
            // stands in column 5 and the sum in column 6, under 数量.
            grid.mergeRange(k, 1, k, 3);
            grid.setCellText(k, 5, QStringLiteral("小计："));
            grid.setCellText(k, 6, text::singleDigitsText(row.quantity));
            grid.setRangeTextColor(k, 5, k, 6, ui::Grid::colorFromValue(kRed));
            continue;
        }
        grid.setCellDate(k, 1, row.line.日期);
        grid.setCellText(k, 2, row.line.出入库);
        grid.setCellText(k, 3, row.line.品名);
        grid.setCellText(k, 4, row.line.规格);
        // 件数 is the line's own quantity, shown as the line grid and the database hold it;
        // only the computed product is rounded to the digits a single holds.
        grid.setCellText(k, 5, text::singleText(row.line.数量));
        grid.setCellText(k, 6, text::singleDigitsText(row.quantity));
        grid.setCellText(k, 7, row.line.单位);
    }
}

void previewGrid(ui::Grid& grid, const QString& title)
{
    grid.setPrintTitle(title, QStringLiteral("微软雅黑"), 20);
    grid.printPreview();
}

}  // namespace hc::orders

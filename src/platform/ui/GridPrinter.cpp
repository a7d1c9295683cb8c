/*
 * Paints the whole grid in one pass from top to bottom. Column positions, font and row height are
 * worked out once, scaled to the page width, and then serve every page. The running position y is
 * shared by the title, the header row and the data rows, and a new page starts when the next row
 * no longer fits. A merged block is drawn from its top left cell, which marks the cells it covers
 * so that later steps skip them.
 */
#include "GridPrinter.h"

#include "Grid.h"

#include <QFontMetricsF>
#include <QList>
#include <QPagedPaintDevice>
#include <QPainter>

namespace hc::ui {

namespace {

const QColor kHeaderFill(0xE4, 0xE4, 0xE4);
const QColor kTitleFill(0xF0, 0xF0, 0xF0);

struct Layout {
    QList<double> left;  // per grid column, in device units
    QList<double> width;
    double rowHeight = 0;
    double padding = 0;
    QFont font;
};

// Fills before drawing the border so the fill does not hide the lines. The text is shortened by
// the painter's current font, so the table font must be set before the call. The border pen is put
// back because the next cell's frame is drawn with it.
void drawCell(QPainter& p, const QRectF& rect, const QString& text, Qt::Alignment align,
              const QColor& color, const QColor& fill, const Layout& layout)
{
    if (fill.isValid()) p.fillRect(rect, fill);
    p.drawRect(rect);
    const QRectF inner = rect.adjusted(layout.padding, 0, -layout.padding, 0);
    const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, int(inner.width()));
    const QPen border = p.pen();
    p.setPen(color.isValid() ? color : QColor(Qt::black));
    p.drawText(inner, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    p.setPen(border);
}

}  // namespace

int GridPrinter::paint(QPagedPaintDevice& device) const
{
    QPainter p(&device);
    if (!p.isActive()) return 0;
    const double pageWidth = device.width();
    const double pageHeight = device.height();
    // At 600 dots per inch this is 6.25, so a 60 pixel column takes 375 units.
    const double px = device.logicalDpiX() / 96.0;  // one screen pixel on the page
    const int rows = grid_.rowCount();
    const int cols = grid_.columnCount();

    Layout layout;
    double total = 0;
    for (int c = 0; c < cols; ++c) {
        layout.width << grid_.columnWidth(c) * px;
        total += layout.width.last();
    }
    // The table only ever shrinks. On a page 6000 units wide, a total of 8000 gives 0.75, while a
    // total of 3000 keeps its size and starts at 1500.
    const double scale = total > pageWidth && total > 0 ? pageWidth / total : 1.0;
    double x = (pageWidth - total * scale) / 2;
    for (int c = 0; c < cols; ++c) {
        layout.width[c] *= scale;
        layout.left << x;
        x += layout.width[c];
    }
    layout.font = grid_.font();
    if (scale < 1.0) layout.font.setPointSizeF(qMax(5.0, layout.font.pointSizeF() * scale));
    p.setFont(layout.font);
    // The font stops shrinking at 5 points, so the row height must also follow the font or the
    // text would no longer fit.
    layout.rowHeight = qMax(grid_.rowHeight() * px * scale, QFontMetricsF(p.font()).height() * 1.3);
    layout.padding = 3 * px * scale;
    QPen border(Qt::black);
    border.setWidthF(device.logicalDpiX() / 150.0);
    p.setPen(border);

    double y = 0;
    int pages = 1;
    if (!grid_.printTitle().isEmpty()) {
        p.setFont(grid_.printTitleFont());
        const double h = QFontMetricsF(p.font()).height() * 1.8;
        p.drawText(QRectF(0, 0, pageWidth, h), Qt::AlignCenter | Qt::TextSingleLine,
                   grid_.printTitle());
        // The cells measure and draw with the painter's font, so the title font must not stay set.
        p.setFont(layout.font);
        y = h;
    }

    // Captures y by reference, so each call leaves y just below the header row it drew.
    auto headerRow = [&] {
        for (int c = 0; c < cols; ++c)
            drawCell(p, QRectF(layout.left[c], y, layout.width[c], layout.rowHeight),
                     grid_.cellText(0, c), Qt::AlignHCenter, QColor(), kHeaderFill, layout);
        y += layout.rowHeight;
    };
    headerRow();

    // Cells covered by a merged block, found as the block's top left cell is reached.
    QList<QList<bool>> covered(rows, QList<bool>(cols, false));
    for (int r = 1; r < rows; ++r) {
        // The half unit absorbs rounding, so a row that exactly fills the page stays on it.
        if (y + layout.rowHeight > pageHeight + 0.5) {
            device.newPage();
            ++pages;
            y = 0;
            headerRow();
        }
        // Limits the height of a merged block: five rows with room for 3.4 are drawn three rows
        // high.
        const int rowsLeftOnPage = qMax(1, int((pageHeight - y) / layout.rowHeight));
        drawCell(p, QRectF(layout.left[0], y, layout.width[0], layout.rowHeight),
                 grid_.cellText(r, 0), Qt::AlignHCenter, QColor(), kTitleFill, layout);
        for (int c = 1; c < cols; ++c) {
            if (covered[r][c]) continue;
            const int rs = grid_.rowSpan(r, c);
            const int cs = grid_.columnSpan(r, c);
            double w = 0;
            for (int k = c; k < c + cs && k < cols; ++k) w += layout.width[k];
            // A block over rows 2 to 3 and columns 1 to 2 marks four cells, and the three after
            // the first are then skipped.
            for (int i = r; i < r + rs && i < rows; ++i)
                for (int k = c; k < c + cs && k < cols; ++k) covered[i][k] = true;
            const CellKind kind = grid_.columnKind(c);
            const Qt::Alignment align = kind == CellKind::Number || kind == CellKind::Decimal
                                            ? Qt::AlignRight
                                            : Qt::AlignLeft;
            drawCell(p, QRectF(layout.left[c], y, w, layout.rowHeight * qMin(rs, rowsLeftOnPage)),
                     grid_.cellText(r, c), align, grid_.cellTextColor(r, c), QColor(), layout);
        }
        // Moves down one row even beside a taller merged block, because the other columns still
        // have cells in the next row.
        y += layout.rowHeight;
    }
    return pages;
}

}  // namespace hc::ui

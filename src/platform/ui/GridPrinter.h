#pragma once

class QPagedPaintDevice;

namespace hc::ui {

class Grid;

// Prints a grid as it stands: the print title centred above a table of every row and column,
// the header row repeated at the top of each page, merged cells and text colours as on
// screen. The columns keep their screen proportions and shrink together when the table is
// wider than the page. Paints onto any paged device: a printer for the preview, a PDF writer.
class GridPrinter {
public:
    explicit GridPrinter(const Grid& grid) : grid_(grid) {}

    // The device's page layout gives the page size and margins. Returns the number of pages.
    int paint(QPagedPaintDevice& device) const;

private:
    const Grid& grid_;
};

}  // namespace hc::ui

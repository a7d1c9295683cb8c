#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;
class QAbstractButton;
class QKeyEvent;

namespace hc::ui {

class GridView;
class GridDelegate;

// The kinds of cell a column can hold.
enum class CellKind {
    Text,           // free text
    Check,          // a check box; the column's two item texts name the checked and unchecked state
    DropDown,       // a drop-down list of the column's items, choose only
    DropDownTyped,  // a drop-down list of the column's items that also takes typed text
    Number,         // a number, kept in its shortest decimal form
    Decimal,        // a decimal number, kept as typed
    Date,           // a day, kept in the shared date text form
};

// The grid control of every window. Its coordinates count the fixed header row as row 0 and
// the fixed title column as column 0: data rows start at 1, and a row appended with a title
// shows that title in column 0. Neither row 0 nor column 0 ever takes the cursor.
//
// Writes from the program are taken as they are; the cell kinds govern what the user can type.
// Row and column numbers outside the grid are ignored by writes and read as empty.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // --- Columns, rows and sizes
    int columnCount() const;
    void setColumnCount(int count);  // including the title column
    // Row 0 of columns 0 … n − 1; also sets the column count to n.
    void setHeaderTexts(const QStringList& texts);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    void setDefaultColumnWidth(int width);  // columns whose width no window set
    void setRowHeight(int height);          // every row, the header row included
    int rowHeight() const;

    // --- Cell kinds
    void setColumnKind(int column, CellKind kind);
    CellKind columnKind(int column) const;
    // The items of a drop-down column, or the checked and unchecked texts of a check column.
    void setColumnItems(int column, const QStringList& items);
    QStringList columnItems(int column) const;
    // Places after the decimal point that the user may type into a number or decimal column;
    // 0 allows whole numbers only, a negative count any number of places (the default).
    void setColumnDecimals(int column, int places);
    int columnDecimals(int column) const;

    // --- Cell values
    // Row 0 holds the header texts and column 0 the row titles. A check cell reads as the
    // column's item text for its state; writing a check cell checks it when the text is the
    // column's first item.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    // The cell's text read as a number: 0 when it is empty or not a number.
    double cellNumber(int row, int column) const;
    void setCellNumber(int row, int column, double value);  // shortest decimal form
    void setCellSingle(int row, int column, float value);   // shortest form of the single
    bool isChecked(int row, int column) const;
    void setChecked(int row, int column, bool checked);
    // A date cell's day as an OLE automation date at midnight; false when the text is no date.
    bool cellDate(int row, int column, double* oleDate) const;
    void setCellDate(int row, int column, double oleDate);

    // The one date text form that every window shares for dates in grid cells: "yyyy-MM-dd".
    static QString dateText(double oleDate);
    static bool parseDateText(const QString& text, double* oleDate);
    // A colour value as the windows give it: 0x00BBGGRR, so 255 is red.
    static QColor colorFromValue(unsigned value);

    // --- Rows
    int rowCount() const;  // the header row included
    // Keeps the header row: 1 (or less) leaves only the header row. New rows have empty titles.
    void setRowCount(int count);
    int appendRow(const QString& title = QString());  // the new row's number
    // The rows from `row` down move one row down and keep their titles; `row` may be the row
    // count, which appends.
    void insertRow(int row, const QString& title = QString());
    // The rows below move one row up and keep their titles.
    void deleteRow(int row);

    // --- Cursor and selection
    int cursorRow() const;  // -1 when no cell has the cursor
    int cursorColumn() const;
    void setCursorCell(int row, int column);
    void selectRange(int row1, int column1, int row2, int column2);  // replaces the selection
    // Copies the selected block (or the cursor's cell) to the system clipboard as tab-separated
    // text, and with every cell's exact text for the grid's own paste; cut then empties the
    // copied cells that are not read-only.
    void copySelection();
    void cutSelection();
    // Pastes the clipboard's block with its top left cell at the cursor; cells that fall past
    // the last row or column are dropped, read-only cells keep their contents, and so does a
    // number or decimal cell that the pasted text is no number for (as the user could type it).
    // A cell of the grid's own copy that lands in a column of its own kind and places keeps its
    // exact text, as a row moved through the clipboard must.
    void paste();

    // --- Ranges (inclusive; clipped to the data cells, so 0 … rowCount() covers the grid)
    void mergeRange(int row1, int column1, int row2, int column2);
    void setRangeTextColor(int row1, int column1, int row2, int column2, const QColor& color);
    void clearRange(int row1, int column1, int row2, int column2);  // texts and checks
    void setRangeReadOnly(int row1, int column1, int row2, int column2, bool readOnly = true);
    bool isReadOnly(int row, int column) const;
    // The user may edit no cell at all while the grid is not editable; Tab then leaves the
    // grid for the next control instead of walking its cells.
    void setEditable(bool editable);
    bool isEditable() const;
    // The look a window applies after each fill: alternating row shading and grid lines over
    // the whole grid. Column widths stay as the window set them.
    void applyRangeFormatting();

    // What the printer and tests read of a cell's appearance.
    QColor cellTextColor(int row, int column) const;  // invalid when the grid's own colour
    int rowSpan(int row, int column) const;           // of the merged block holding the cell
    int columnSpan(int row, int column) const;

    // --- Printing
    void setPrintTitle(const QString& text, const QString& fontName, int pointSize);
    QString printTitle() const { return printTitle_; }
    QFont printTitleFont() const;
    // Shows the grid's own print preview of the whole grid under its title; the user prints
    // from there. Opens through the human seam.
    int printPreview();

    // The table underneath, for tests that click and type into it.
    QTableWidget* view() const;

signals:
    void currentCellChanged(int row, int column);  // only when a data cell takes the cursor
    void rightButtonReleased(const QPoint& globalPos);
    // Every character typed into the grid or one of its cell editors, before the cell gets it.
    void characterTyped(QChar character);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridView;
    friend class GridDelegate;
    friend class TitleHeader;

    struct Column {
        CellKind kind = CellKind::Text;
        QStringList items;
        int decimals = -1;
    };

    bool isDataCell(int row, int column) const;
    QTableWidgetItem* item(int row, int column) const;  // data cells only
    void initRowItems(int tableRow);
    void setRowTitle(int row, const QString& title);
    void refreshFlags(QTableWidgetItem* it, int column) const;
    const Column& columnSpec(int c) const;
    bool clipRange(int* row1, int* column1, int* row2, int* column2) const;
    bool selectedBlock(int* row1, int* column1, int* row2, int* column2) const;
    // May put the text in the cell's form; `source` is the column a cell of the grid's own copy
    // came from, null for text from elsewhere.
    bool pastable(int column, QString* text, const Column* source) const;
    // The block a paste writes, row by row; with the grid's own copy also the kind and places
    // of each of its columns.
    static QList<QStringList> clipboardBlock(QList<Column>* sources);
    void reportTyped(const QKeyEvent& key);
    void watchEditor(QWidget* editor);
    void updateTitleWidth();

    GridView* view_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    QAbstractButton* corner_ = nullptr;
    QList<Column> columns_;  // indexed by grid column; entry 0 (titles) unused
    QStringList titles_;     // column 0 of rows 1 …, kept beside the table
    QString cornerText_;
    int titleWidth_ = -1;  // -1: the default column width
    int defaultColumnWidth_ = 60;
    bool editable_ = true;
    bool forwardingKey_ = false;
    QString printTitle_;
    QString printFontName_;
    int printFontSize_ = 0;
};

}  // namespace hc::ui

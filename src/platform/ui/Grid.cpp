#include "Grid.h"

#include "GridDelegate.h"
#include "GridPrinter.h"
#include "Human.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QVBoxLayout>
#include <climits>
#include <utility>

namespace hc::ui {

namespace {

// The cell's own read-only mark is kept apart from the Qt item flags, because refreshFlags
// recomputes those whenever the grid is switched between editable and not.
constexpr int kReadOnlyRole = Qt::UserRole + 1;

// Fills of read-only cells, so that the user sees which cells take no input.
const QColor kReadOnlyFill(0xEE, 0xEE, 0xEE);
const QColor kAlternateFill(0xF0, 0xF5, 0xFB);

// The clipboard format in which the grid keeps copied cells exactly as they are.
const QString kCellsFormat = QStringLiteral("application/x-hechuan-grid-cells");

constexpr int kGridItemType = QTableWidgetItem::UserType + 1;

// A data cell. It keeps its display text and check state beside the item's own values, so
// that the program reads a cell without a search through its roles and a QVariant made and
// converted on each read; a save reads every cell of the grid. Every change of the two
// reaches setData, which keeps both copies equal.
class GridItem final : public QTableWidgetItem {
public:
    GridItem() : QTableWidgetItem(kGridItemType) {}

    QTableWidgetItem* clone() const override { return new GridItem(*this); }

    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            text_ = value.toString();
        else if (role == Qt::CheckStateRole)
            checkState_ = Qt::CheckState(value.toInt());
        QTableWidgetItem::setData(role, value);
    }

    void read(QDataStream& in) override
    {
        QTableWidgetItem::read(in);
        text_ = QTableWidgetItem::text();
        checkState_ = QTableWidgetItem::checkState();
    }

    // As text() and checkState() read them from the item's values.
    const QString& cellText() const { return text_; }
    Qt::CheckState cellCheckState() const { return checkState_; }

private:
    QString text_;
    Qt::CheckState checkState_ = Qt::Unchecked;
};

QString itemText(const QTableWidgetItem* it)
{
    return it->type() == kGridItemType ? static_cast<const GridItem*>(it)->cellText() : it->text();
}

Qt::CheckState itemCheckState(const QTableWidgetItem* it)
{
    return it->type() == kGridItemType ? static_cast<const GridItem*>(it)->cellCheckState()
                                       : it->checkState();
}

}  // namespace

// The table underneath: the horizontal header is row 0, the vertical header column 0.
class GridView final : public QTableWidget {
public:
    explicit GridView(Grid* grid) : QTableWidget(grid), grid_(grid) {}

    bool suppressCursor = false;
    QPointer<QWidget> editor;  // the cell editor open now; null once it closed

    // Stores what the user has typed so far into an open cell editor and closes it: a command
    // reached by its shortcut key must see that text and not have it written back later.
    // Every read of the grid comes here, so without an open editor it costs one test.
    void finishEditing()
    {
        if (editor && state() == EditingState) {
            QWidget* open = editor;
            commitData(open);
            closeEditor(open, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void closeEditor(QWidget* closing, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (closing == editor) editor = nullptr;
        QTableWidget::closeEditor(closing, hint);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // Qt gives a view without a current cell the first cell on focus; the grid's cursor
        // moves only when the user or the program puts it on a cell.
        const bool hadCursor = currentIndex().isValid();
        suppressCursor = true;
        QTableWidget::focusInEvent(event);
        // Runs while suppressCursor is still set, so neither Qt's jump to the first cell nor its
        // undoing is reported. NoUpdate leaves the selection alone.
        if (!hadCursor && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        suppressCursor = false;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // While an editor is open, keys reach the view only after the editor passed them on;
        // the editor's watcher has reported them already.
        if (state() != EditingState) {
            // Reported before the shortcuts are tested; reportTyped itself drops keys held with
            // Ctrl or Alt.
            grid_->reportTyped(*event);
            if (event->matches(QKeySequence::Copy)) {
                grid_->copySelection();
                event->accept();
                return;
            }
            // In a grid that is not editable the keys are still accepted, so they do nothing here
            // and do not travel on to a parent widget. Copying, handled above, works in either
            // state.
            if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
                if (grid_->editable_) {
                    if (event->matches(QKeySequence::Cut))
                        grid_->cutSelection();
                    else
                        grid_->paste();
                }
                event->accept();
                return;
            }
        }
        // The key that opens an editor is handed on to it; it must not be reported twice.
        grid_->forwardingKey_ = true;
        // This call may open an editor and send it the same key. The editor's event filter sees
        // that key while forwardingKey_ is set and stays silent.
        QTableWidget::keyPressEvent(event);
        grid_->forwardingKey_ = false;
    }

private:
    Grid* grid_;
};

// The title column: the grid keeps the row titles in a list beside the table and this header
// paints them. A header item per row would make every append cost a search through all
// items and a new layout of every row position, so a fill of N rows would grow as N².
class TitleHeader final : public QHeaderView {
public:
    explicit TitleHeader(Grid* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid)
    {
        // As the table's own vertical header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->text = grid_->titles_.value(logicalIndex);
    }

private:
    Grid* grid_;
};

Grid::Grid(QWidget* parent) : QWidget(parent), view_(new GridView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    delegate_ = new GridDelegate(this);
    view_->setItemDelegate(delegate_);
    // A cell the table makes by itself reads as cheaply as those the grid makes.
    view_->setItemPrototype(new GridItem);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setCornerButtonEnabled(false);
    view_->setWordWrap(false);
    view_->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth_);
    view_->horizontalHeader()->setMinimumSectionSize(1);
    // A click on the header row would select the column and give row 1 the cursor.
    view_->horizontalHeader()->setSectionsClickable(false);
    view_->setVerticalHeader(new TitleHeader(this));
    // The titles follow the rows however rows come and go; new rows have empty titles.
    connect(view_->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                titles_.insert(first, last - first + 1, QString());
            });
    connect(view_->model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                titles_.remove(first, last - first + 1);
            });
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The header row and the title column belong to the grid as much as its cells: a right
    // button released over them is the grid's event too.
    view_->viewport()->installEventFilter(this);
    view_->horizontalHeader()->viewport()->installEventFilter(this);
    view_->verticalHeader()->viewport()->installEventFilter(this);

    // The corner above the title column shows the title column's header text.
    corner_ = view_->findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);

    connect(view_, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (!view_->suppressCursor && row >= 0 && col >= 0)
            emit currentCellChanged(row + 1, col + 1);
    });

    columns_.resize(1);
    setRowHeight(24);
    updateTitleWidth();
}

Grid::~Grid() = default;

QTableWidget* Grid::view() const
{
    return view_;
}

// --- Columns, rows and sizes

int Grid::columnCount() const
{
    return view_->columnCount() + 1;
}

void Grid::setColumnCount(int count)
{
    count = qMax(count, 1);
    const int before = view_->columnCount();
    view_->setColumnCount(count - 1);
    columns_.resize(count);
    for (int c = before; c < count - 1; ++c) {
        // Without an item of its own a header shows the column number.
        view_->setHorizontalHeaderItem(c, new QTableWidgetItem);
        for (int r = 0; r < view_->rowCount(); ++r) {
            auto* it = new GridItem;
            view_->setItem(r, c, it);
            refreshFlags(it, c + 1);
        }
    }
}

void Grid::setHeaderTexts(const QStringList& texts)
{
    // The number of texts sets the number of columns, and the first text goes to the corner.
    setColumnCount(int(texts.size()));
    for (int c = 0; c < texts.size(); ++c) setCellText(0, c, texts[c]);
}

int Grid::columnWidth(int column) const
{
    // A negative titleWidth_ means that the title column follows the default width.
    if (column == 0) return titleWidth_ >= 0 ? titleWidth_ : defaultColumnWidth_;
    return column > 0 && column < columnCount() ? view_->columnWidth(column - 1) : 0;
}

void Grid::setColumnWidth(int column, int width)
{
    if (column == 0) {
        titleWidth_ = width;
        updateTitleWidth();
    } else if (column > 0 && column < columnCount()) {
        view_->setColumnWidth(column - 1, width);
    }
}

void Grid::setDefaultColumnWidth(int width)
{
    // The header resizes every column to a new default; widths a window set stay.
    QList<int> widths;
    for (int c = 0; c < view_->columnCount(); ++c) widths << view_->columnWidth(c);
    view_->horizontalHeader()->setDefaultSectionSize(width);
    // A width equal to the old default counts as not set by a window. With the default going from
    // 60 to 80, columns of 60 and 100 become 80 and 100. The old default is needed for this test,
    // so it is replaced only after the loop.
    for (int c = 0; c < view_->columnCount(); ++c)
        view_->setColumnWidth(c, widths[c] == defaultColumnWidth_ ? width : widths[c]);
    defaultColumnWidth_ = width;
    // The title column may be following the default, so its width is applied again.
    updateTitleWidth();
}

void Grid::setRowHeight(int height)
{
    // The horizontal header is row 0 of the grid and therefore gets the same height as the others.
    view_->verticalHeader()->setDefaultSectionSize(height);
    view_->horizontalHeader()->setFixedHeight(height);
}

int Grid::rowHeight() const
{
    return view_->verticalHeader()->defaultSectionSize();
}

void Grid::updateTitleWidth()
{
    view_->verticalHeader()->setFixedWidth(columnWidth(0));
}

// --- Cell kinds

const Grid::Column& Grid::columnSpec(int c) const
{
    // Stands in for the title column and for indexes out of range. It is static because the method
    // returns a reference.
    static const Column plain;
    return c > 0 && c < columns_.size() ? columns_[c] : plain;
}

void Grid::setColumnKind(int column, CellKind kind)
{
    if (column <= 0 || column >= columnCount() || columns_[column].kind == kind) return;
    // Carry each cell's value across: a text becomes a check state and back.
    QStringList texts;
    // All texts are read before the kind changes, as cellText interprets a cell by its column's
    // current kind.
    for (int r = 1; r < rowCount(); ++r) texts << cellText(r, column);
    columns_[column].kind = kind;
    for (int r = 1; r < rowCount(); ++r) {
        QTableWidgetItem* it = item(r, column);
        // The old text is removed and refreshFlags adds or drops the check state before the value
        // is written in its new form. For a change to Check, the column's items must be set
        // beforehand: with items "Y" and "N" a cell reading "Y" becomes checked, while with no
        // items every cell ends up unchecked.
        it->setText(QString());
        refreshFlags(it, column);
        setCellText(r, column, texts[r - 1]);
    }
}

CellKind Grid::columnKind(int column) const
{
    return columnSpec(column).kind;
}

void Grid::setColumnItems(int column, const QStringList& items)
{
    if (column > 0 && column < columnCount()) {
        // A Check cell stores only its state, so new items change what cellText returns for it
        // without touching the cell.
        columns_[column].items = items;
        view_->viewport()->update();
    }
}

QStringList Grid::columnItems(int column) const
{
    return columnSpec(column).items;
}

void Grid::setColumnDecimals(int column, int places)
{
    if (column > 0 && column < columnCount()) columns_[column].decimals = places;
}

int Grid::columnDecimals(int column) const
{
    return columnSpec(column).decimals;
}

// --- Cell values

bool Grid::isDataCell(int row, int column) const
{
    return row >= 1 && row < rowCount() && column >= 1 && column < columnCount();
}

QTableWidgetItem* Grid::item(int row, int column) const
{
    // Null for header cells and positions outside the grid; callers with unclipped indexes have to
    // test for it.
    return isDataCell(row, column) ? view_->item(row - 1, column - 1) : nullptr;
}

QString Grid::cellText(int row, int column) const
{
    view_->finishEditing();
    if (row == 0 && column == 0) return cornerText_;
    if (row == 0) {
        const QTableWidgetItem* h =
            column < columnCount() ? view_->horizontalHeaderItem(column - 1) : nullptr;
        return h ? h->text() : QString();
    }
    if (column == 0) return row < rowCount() ? titles_.value(row - 1) : QString();
    const QTableWidgetItem* it = item(row, column);
    if (!it) return {};
    const Column& col = columnSpec(column);
    if (col.kind == CellKind::Check) {
        const int at = itemCheckState(it) == Qt::Checked ? 0 : 1;
        return at < col.items.size() ? col.items[at] : QString();
    }
    return itemText(it);
}

void Grid::setCellText(int row, int column, const QString& text)
{
    view_->finishEditing();
    if (row == 0 && column == 0) {
        // The corner has no table item, so its text is kept here and drawn by eventFilter, which
        // needs the repaint.
        cornerText_ = text;
        if (corner_) corner_->update();
    } else if (row == 0) {
        if (column > 0 && column < columnCount())
            view_->horizontalHeaderItem(column - 1)->setText(text);
    } else if (column == 0) {
        setRowTitle(row, text);
    } else if (QTableWidgetItem* it = item(row, column)) {
        const Column& col = columnSpec(column);
        // Only an exact match with item 0 checks the box; any other text, including an empty one,
        // clears it.
        if (col.kind == CellKind::Check)
            it->setCheckState(!col.items.isEmpty() && text == col.items[0] ? Qt::Checked
                                                                           : Qt::Unchecked);
        else
            it->setText(text);
    }
}

double Grid::cellNumber(int row, int column) const
{
    // Empty cells and texts that are not numbers both give 0, so the caller cannot tell them from
    // a real zero.
    return text::textToNumber(cellText(row, column));
}

void Grid::setCellNumber(int row, int column, double value)
{
    setCellText(row, column, text::numberText(value));
}

void Grid::setCellSingle(int row, int column, float value)
{
    setCellText(row, column, text::singleText(value));
}

bool Grid::isChecked(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it && columnSpec(column).kind == CellKind::Check && itemCheckState(it) == Qt::Checked;
}

void Grid::setChecked(int row, int column, bool checked)
{
    QTableWidgetItem* it = item(row, column);
    // The read-only mark and the editable state bind the user, not the program: neither is looked
    // at here.
    if (it && columnSpec(column).kind == CellKind::Check)
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool Grid::cellDate(int row, int column, double* oleDate) const
{
    // When the text is not a date the result is false and *oleDate keeps its value.
    return parseDateText(cellText(row, column), oleDate);
}

void Grid::setCellDate(int row, int column, double oleDate)
{
    setCellText(row, column, dateText(oleDate));
}

QString Grid::dateText(double oleDate)
{
    return text::dateCellText(oleDate);
}

bool Grid::parseDateText(const QString& text, double* oleDate)
{
    return text::parseDateCellText(text, oleDate);
}

QColor Grid::colorFromValue(unsigned value)
{
    // The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
    // Bits above the low 24 are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// --- Rows

int Grid::rowCount() const
{
    return view_->rowCount() + 1;
}

void Grid::initRowItems(int tableRow)
{
    for (int c = 0; c < view_->columnCount(); ++c) {
        // Made whole before it joins the table, so that the table is told once.
        auto* it = new GridItem;
        refreshFlags(it, c + 1);
        view_->setItem(tableRow, c, it);
    }
}

void Grid::setRowTitle(int row, const QString& title)
{
    if (row < 1 || row >= rowCount()) return;
    titles_[row - 1] = title;
    view_->verticalHeader()->viewport()->update();
}

void Grid::setRowCount(int count)
{
    view_->finishEditing();
    count = qMax(count, 1);
    const int before = view_->rowCount();
    // With only the header row left, merged ranges are dropped too, so rows added later start
    // unmerged.
    if (count == 1) view_->clearSpans();
    view_->setRowCount(count - 1);
    for (int r = before; r < count - 1; ++r) initRowItems(r);
}

int Grid::appendRow(const QString& title)
{
    // As the count includes the header row, it is also the index of the next row: with 3 data rows
    // rowCount() is 4 and the new row is row 4.
    const int row = rowCount();
    insertRow(row, title);
    return row;
}

void Grid::insertRow(int row, const QString& title)
{
    view_->finishEditing();
    row = qBound(1, row, rowCount());
    view_->insertRow(row - 1);
    initRowItems(row - 1);
    titles_[row - 1] = title;
}

void Grid::deleteRow(int row)
{
    view_->finishEditing();
    if (row >= 1 && row < rowCount()) view_->removeRow(row - 1);
}

// --- Cursor and selection

int Grid::cursorRow() const
{
    // Gives -1 when no cell is current, which callers test as a row below 1.
    const QModelIndex at = view_->currentIndex();
    return at.isValid() ? at.row() + 1 : -1;
}

int Grid::cursorColumn() const
{
    const QModelIndex at = view_->currentIndex();
    return at.isValid() ? at.column() + 1 : -1;
}

void Grid::setCursorCell(int row, int column)
{
    if (isDataCell(row, column)) view_->setCurrentCell(row - 1, column - 1);
}

void Grid::selectRange(int row1, int column1, int row2, int column2)
{
    // The old selection goes even if nothing of the new range lies inside the grid. The cursor is
    // not moved.
    view_->finishEditing();
    view_->clearSelection();
    if (clipRange(&row1, &column1, &row2, &column2))
        view_->setRangeSelected(
            QTableWidgetSelectionRange(row1 - 1, column1 - 1, row2 - 1, column2 - 1), true);
}

bool Grid::selectedBlock(int* row1, int* column1, int* row2, int* column2) const
{
    const QList<QTableWidgetSelectionRange> ranges = view_->selectedRanges();
    // With nothing selected the cursor's cell is the block; without a cursor the result is false
    // and the outputs are not written.
    if (ranges.isEmpty()) {
        if (cursorRow() < 1) return false;
        *row1 = *row2 = cursorRow();
        *column1 = *column2 = cursorColumn();
        return true;
    }
    *row1 = *column1 = INT_MAX;
    *row2 = *column2 = -1;
    // Grows the block to the smallest rectangle that holds all selected ranges, starting from
    // limits that the first range replaces.
    for (const QTableWidgetSelectionRange& r : ranges) {
        *row1 = qMin(*row1, r.topRow() + 1);
        *column1 = qMin(*column1, r.leftColumn() + 1);
        *row2 = qMax(*row2, r.bottomRow() + 1);
        *column2 = qMax(*column2, r.rightColumn() + 1);
    }
    return true;
}

void Grid::copySelection()
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!selectedBlock(&r1, &c1, &r2, &c2)) return;
    // Other programs get tab-separated text, where a tab or line break inside a cell would
    // split it and so becomes a blank; the grid itself pastes the cells' exact texts.
    QList<QStringList> block;
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList exact;
        QStringList cells;
        for (int c = c1; c <= c2; ++c) {
            exact << cellText(r, c);
            QString t = exact.last();
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            t.remove(QLatin1Char('\r'));
            cells << t;
        }
        block << exact;
        lines << cells.join(QLatin1Char('\t'));
    }
    auto* mime = new QMimeData;
    mime->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The kind and places of each copied column: a cell that the grid held in a number column
    // may have more places than typing allows (a number read from the database), and a paste
    // into a column of the same form takes it as it is.
    QList<int> kinds;
    QList<int> places;
    for (int c = c1; c <= c2; ++c) {
        kinds << int(columnSpec(c).kind);
        places << columnSpec(c).decimals;
    }
    QByteArray exactCells;
    QDataStream out(&exactCells, QIODevice::WriteOnly);
    out << block << kinds << places;
    mime->setData(kCellsFormat, exactCells);
    QApplication::clipboard()->setMimeData(mime);
}

QList<QStringList> Grid::clipboardBlock(QList<Column>* sources)
{
    sources->clear();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) return {};
    QList<QStringList> block;
    if (mime->hasFormat(kCellsFormat)) {
        QDataStream in(mime->data(kCellsFormat));
        QList<int> kinds;
        QList<int> places;
        in >> block >> kinds >> places;
        if (in.status() == QDataStream::Ok && kinds.size() == places.size()) {
            for (int j = 0; j < kinds.size(); ++j) {
                Column source;
                source.kind = CellKind(kinds[j]);
                source.decimals = places[j];
                sources->append(source);
            }
            return block;
        }
        block.clear();
    }
    QString text = mime->text();
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.isEmpty()) return {};
    for (const QString& line : text.split(QLatin1Char('\n')))
        block << line.split(QLatin1Char('\t'));
    return block;
}

void Grid::cutSelection()
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!selectedBlock(&r1, &c1, &r2, &c2)) return;
    // The copy comes first, while the cells still hold their values.
    copySelection();
    // Cells are cleared one at a time so that read-only ones keep their content, although they
    // were copied.
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (!isReadOnly(r, c)) clearRange(r, c, r, c);
}

bool Grid::pastable(int column, QString* text, const Column* source) const
{
    const Column& col = columnSpec(column);
    if (col.kind != CellKind::Number && col.kind != CellKind::Decimal) return true;
    // A cell of a column of the same form was a valid value there, and is one here.
    if (source && source->kind == col.kind && source->decimals == col.decimals) return true;
    // A number cell takes what the user could type into it, in the form typing leaves (an
    // empty text empties it); any other text leaves the cell as it was.
    const QString typed = text->trimmed();
    if (typed.isEmpty()) {
        text->clear();
        return true;
    }
    bool ok = false;
    const double value = text::textToNumber(typed, &ok);
    const QRegularExpression typable(
        QRegularExpression::anchoredPattern(GridDelegate::numberPattern(col.decimals)));
    const bool loneSign = typed == u"-" || typed == u"." || typed == u"-.";
    if (!ok || loneSign || !typable.match(typed).hasMatch()) return false;
    *text = col.kind == CellKind::Number ? text::numberText(value) : typed;
    return true;
}

void Grid::paste()
{
    view_->finishEditing();
    const int top = cursorRow();
    const int left = cursorColumn();
    if (top < 1 || left < 1) return;
    QList<Column> sources;
    const QList<QStringList> lines = clipboardBlock(&sources);
    for (int i = 0; i < lines.size() && top + i < rowCount(); ++i) {
        const QStringList& cells = lines[i];
        for (int j = 0; j < cells.size() && left + j < columnCount(); ++j) {
            QString cell = cells[j];
            const Column* source = j < sources.size() ? &sources[j] : nullptr;
            if (!isReadOnly(top + i, left + j) && pastable(left + j, &cell, source))
                setCellText(top + i, left + j, cell);
        }
    }
}

// --- Ranges

bool Grid::clipRange(int* row1, int* column1, int* row2, int* column2) const
{
    // Corners may come in any order. They are sorted before clipping: in a grid with 4 data rows,
    // rows 9 to 0 become 0 to 9 and then 1 to 4.
    if (*row1 > *row2) std::swap(*row1, *row2);
    if (*column1 > *column2) std::swap(*column1, *column2);
    *row1 = qMax(*row1, 1);
    *column1 = qMax(*column1, 1);
    *row2 = qMin(*row2, rowCount() - 1);
    *column2 = qMin(*column2, columnCount() - 1);
    // False means that no data cell is left. When true, item() finds a cell for each position in
    // the range, so the callers below use it without a test.
    return *row1 <= *row2 && *column1 <= *column2;
}

void Grid::mergeRange(int row1, int column1, int row2, int column2)
{
    view_->finishEditing();
    if (!clipRange(&row1, &column1, &row2, &column2)) return;
    if (row1 == row2 && column1 == column2) return;
    view_->setSpan(row1 - 1, column1 - 1, row2 - row1 + 1, column2 - column1 + 1);
}

void Grid::setRangeTextColor(int row1, int column1, int row2, int column2, const QColor& color)
{
    view_->finishEditing();
    if (!clipRange(&row1, &column1, &row2, &column2)) return;
    for (int r = row1; r <= row2; ++r)
        for (int c = column1; c <= column2; ++c) item(r, c)->setForeground(color);
}

void Grid::clearRange(int row1, int column1, int row2, int column2)
{
    // An editor left open could write its text back into a cell after it was cleared.
    view_->finishEditing();
    if (!clipRange(&row1, &column1, &row2, &column2)) return;
    // Read-only cells are cleared too; cutSelection filters them out before it calls this.
    for (int r = row1; r <= row2; ++r) {
        for (int c = column1; c <= column2; ++c) {
            QTableWidgetItem* it = item(r, c);
            if (columnSpec(c).kind == CellKind::Check)
                it->setCheckState(Qt::Unchecked);
            else
                it->setText(QString());
        }
    }
}

void Grid::setRangeReadOnly(int row1, int column1, int row2, int column2, bool readOnly)
{
    // A change of a cell's look or flags reloads an editor open on it from the cell, which
    // would drop what was typed and leave the editor writing into a cell made read-only.
    view_->finishEditing();
    if (!clipRange(&row1, &column1, &row2, &column2)) return;
    for (int r = row1; r <= row2; ++r) {
        for (int c = column1; c <= column2; ++c) {
            QTableWidgetItem* it = item(r, c);
            it->setData(kReadOnlyRole, readOnly);
            refreshFlags(it, c);
        }
    }
}

bool Grid::isReadOnly(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    // Headers and positions outside the grid count as read-only, which spares cut and paste a
    // separate check.
    return !it || it->data(kReadOnlyRole).toBool();
}

void Grid::setEditable(bool editable)
{
    view_->finishEditing();
    editable_ = editable;
    // Tab walks the cells of a grid that takes input; from a read-only grid it goes on to the
    // window's next control.
    view_->setTabKeyNavigation(editable);
    for (int r = 1; r < rowCount(); ++r)
        for (int c = 1; c < columnCount(); ++c) refreshFlags(item(r, c), c);
}

bool Grid::isEditable() const
{
    return editable_;
}

// Derives a cell's flags and fill from three things: the grid's editable state, the cell's
// read-only mark and the column's kind. It must run again whenever one of them changes. Cells stay
// enabled and selectable in each case, so they can still be copied.
void Grid::refreshFlags(QTableWidgetItem* it, int column) const
{
    const bool readOnly = it->data(kReadOnlyRole).toBool();
    const bool canEdit = editable_ && !readOnly;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (columnSpec(column).kind == CellKind::Check) {
        if (canEdit) flags |= Qt::ItemIsUserCheckable;
        // An item without a check state shows no box. An existing state is kept, so refreshing the
        // flags does not uncheck anything.
        if (!it->data(Qt::CheckStateRole).isValid()) it->setCheckState(Qt::Unchecked);
    } else {
        if (canEdit) flags |= Qt::ItemIsEditable;
        // An invalid value takes the check box away, as it must when a Check column becomes
        // another kind.
        it->setData(Qt::CheckStateRole, QVariant());
    }
    it->setFlags(flags);
    // The fill follows the cell's own mark, not the grid's editable state. An empty brush lets the
    // alternating row colour show through.
    it->setBackground(readOnly ? QBrush(kReadOnlyFill) : QBrush());
}

void Grid::applyRangeFormatting()
{
    QPalette shading = view_->palette();
    shading.setColor(QPalette::AlternateBase, kAlternateFill);
    view_->setPalette(shading);
    view_->setAlternatingRowColors(true);
    view_->setShowGrid(true);
    view_->setGridStyle(Qt::SolidLine);
}

QColor Grid::cellTextColor(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    const QVariant brush = it ? it->data(Qt::ForegroundRole) : QVariant();
    // An invalid colour means that the cell has no text colour of its own.
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

int Grid::rowSpan(int row, int column) const
{
    return isDataCell(row, column) ? view_->rowSpan(row - 1, column - 1) : 1;
}

int Grid::columnSpan(int row, int column) const
{
    return isDataCell(row, column) ? view_->columnSpan(row - 1, column - 1) : 1;
}

// --- Printing

void Grid::setPrintTitle(const QString& text, const QString& fontName, int pointSize)
{
    printTitle_ = text;
    printFontName_ = fontName;
    printFontSize_ = pointSize;
}

QFont Grid::printTitleFont() const
{
    QFont f = font();
    if (!printFontName_.isEmpty()) f.setFamily(printFontName_);
    // A size of zero or less stands for 16 points.
    f.setPointSize(printFontSize_ > 0 ? printFontSize_ : 16);
    return f;
}

int Grid::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(printTitle_);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The preview asks for its pages again whenever its settings change, so a new GridPrinter is
    // made for each request.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { GridPrinter(*this).paint(*target); });
    return openModal(dialog);
}

// --- Events

void Grid::reportTyped(const QKeyEvent& key)
{
    // With Ctrl or Alt held a key is a command, not a character typed.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return;
    const QString text = key.text();
    // Enter, Backspace and similar keys carry control characters, and arrow keys no text at all,
    // so none of them is reported.
    for (const QChar ch : text)
        if (ch.isPrint()) emit characterTyped(ch);
}

void Grid::watchEditor(QWidget* editor)
{
    // Remembered so that finishEditing can commit this editor later.
    view_->editor = editor;
    // Keys go to the widget that takes the focus: a line edit inside a date or combo box.
    QWidget* target = editor;
    while (target->focusProxy()) target = target->focusProxy();
    target->installEventFilter(this);
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() || watched == view_->horizontalHeader()->viewport() ||
        watched == view_->verticalHeader()->viewport() || watched == corner_) {
        if (event->type() == QEvent::MouseButtonPress &&
            watched == view_->verticalHeader()->viewport()) {
            // A right press on a row's title takes the row as a left one does (and as a right
            // press on a cell takes the cell), so that a pop-up command for the current row
            // acts on the row under the mouse, not on one elsewhere.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int row = view_->verticalHeader()->logicalIndexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::RightButton && row >= 0) {
                view_->finishEditing();
                view_->selectRow(row);
            }
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton)
                emit rightButtonReleased(mouse->globalPosition().toPoint());
        }
        if (watched != corner_) return false;
    }
    if (watched == corner_) {
        if (event->type() != QEvent::Paint) return false;
        QPainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.text = cornerText_;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        // The corner button is disabled (it would select all), yet its text reads as a header.
        option.state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        option.palette.setCurrentColorGroup(QPalette::Active);
        style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        return true;
    }
    // A cell editor.
    if (event->type() == QEvent::KeyPress && !forwardingKey_)
        reportTyped(*static_cast<QKeyEvent*>(event));
    return false;
}

}  // namespace hc::ui

/*
 * Shows one database table as an editable grid and writes it back by row position, because a grid
 * row carries no record key. The constructor builds the controls, then opens the shared recordset
 * and fills the grid from it; the other operations use that same open recordset until the window
 * closes it. Adding and deleting change the table directly and refill the grid, while row commands
 * change the grid alone and wait for a save. The flag rowsMatchRecords_ ties the two together: a
 * fill or a stored save sets it, a row command clears it, and deleting a material requires it.
 */
#include "MaterialWindow.h"

#include "MaterialChecks.h"
#include "PositionalSave.h"
#include "data/SaveFailure.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Human.h"
#include "platform/ui/Placement.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>

namespace hc::masterdata {

namespace {

// Used both to open the recordset and to reopen it after a rollback or an SQL statement, so the
// window returns to the same table.
const QString kTable = QStringLiteral("材料型号管理模块");
// The stored text behind the check box: fillMaterialGrid ticks a row on an exact match with it,
// and writeGridRow stores one of these two texts.
const QString kInUse = QStringLiteral("在用");
const QString kNotInUse = QStringLiteral("不在用");

// Grid columns.
enum Column { 序号, 品名, 规格, 单位, 换算数量, 是否在用, 计费单位, 默认租金, 备注, kColumns };

const QStringList kGridUnits = {QStringLiteral("套"),   QStringLiteral("米"), QStringLiteral("个"),
                                QStringLiteral("平方"), QStringLiteral("块"), QStringLiteral("台"),
                                QStringLiteral("吨"),   QStringLiteral("条"), QStringLiteral("件"),
                                QStringLiteral("根")};

// Derives the billing choices from the plain units, keeping their order: 米 becomes 米/元.
QStringList billingUnits(const QStringList& units)
{
    QStringList list;
    for (const QString& u : units) list << u + QStringLiteral("/元");
    return list;
}

// The input row offers nine units, without 台, in an order of its own.
const QStringList kInputUnits = {
    QStringLiteral("米"), QStringLiteral("根"),   QStringLiteral("套"),
    QStringLiteral("个"), QStringLiteral("平方"), QStringLiteral("块"),
    QStringLiteral("吨"), QStringLiteral("条"),   QStringLiteral("件")};

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, bool typed,
                 const QRect& at)
{
    auto* c = ui::place(new QComboBox(parent), name, at);
    c->setEditable(typed);
    c->addItems(items);
    // This has to follow addItems, since Qt selects the first item when an empty box is filled.
    // With index -1 currentText() is empty, which addMaterial reports as not selected.
    c->setCurrentIndex(-1);  // nothing chosen until the user chooses
    return c;
}

// The text fields of a record and the grid columns that show them.
struct TextField {
    Column column;
    QString name;
};
// Each entry pairs a field with its grid column, so the order here is free. 换算数量 and 是否在用 are
// absent because fillMaterialGrid reads them as a number and as a check mark.
const TextField kTextFields[] = {
    {品名, QStringLiteral("品名")},         {规格, QStringLiteral("规格")},
    {单位, QStringLiteral("单位")},         {计费单位, QStringLiteral("计费单位")},
    {默认租金, QStringLiteral("默认租金")}, {备注, QStringLiteral("备注")},
};

// Each failed write counts one.
struct WriteCounter {
    int failures = 0;
    void operator()(bool ok)
    {
        // Failures are counted instead of ending the row, so the remaining fields are still
        // attempted. A total above zero makes the surrounding transaction roll back.
        if (!ok) ++failures;
    }
};

// What the input check compares of a grid row.
MaterialGridRow checkedTexts(const ui::Grid& g, int row)
{
    return {g.cellText(row, 品名), g.cellText(row, 规格), g.cellText(row, 计费单位)};
}

// A grid row as 保存 stores it.
struct GridRowTexts {
    MaterialGridRow checked;
    QString 单位;
    QString 换算数量;
    QString 默认租金;
    QString 备注;
    bool inUse = false;
};

// Every data row of the grid, read once, so that the input check and the writes see the same
// texts without reading a cell twice.
QList<GridRowTexts> gridRowTexts(const ui::Grid& g)
{
    QList<GridRowTexts> rows;
    // rowCount() includes the header row 0, so a grid without data gives 1 - 1 = 0 elements. List
    // element i is therefore grid row i + 1.
    rows.reserve(g.rowCount() - 1);
    for (int r = 1; r < g.rowCount(); ++r)
        rows.append({checkedTexts(g, r), g.cellText(r, 单位), g.cellText(r, 换算数量),
                     g.cellText(r, 默认租金), g.cellText(r, 备注), g.isChecked(r, 是否在用)});
    return rows;
}

// The recordset's columns that 保存 writes, found once per save (-1 for a missing one, whose
// writes then fail).
struct WrittenColumns {
    // Inside this struct these names hide the enumerators of Column: they are field positions in
    // the recordset, not grid columns.
    int 品名, 规格, 单位, 换算数量, 计费单位, 备注, 默认租金, 是否在用;
    explicit WrittenColumns(const db::Recordset& rs)
        : 品名(rs.fieldIndex(QStringLiteral("品名"))),
          规格(rs.fieldIndex(QStringLiteral("规格"))),
          单位(rs.fieldIndex(QStringLiteral("单位"))),
          换算数量(rs.fieldIndex(QStringLiteral("换算数量"))),
          计费单位(rs.fieldIndex(QStringLiteral("计费单位"))),
          备注(rs.fieldIndex(QStringLiteral("备注"))),
          默认租金(rs.fieldIndex(QStringLiteral("默认租金"))),
          是否在用(rs.fieldIndex(QStringLiteral("是否在用")))
    {
    }
};

// Writes a grid row into the current record; returns the failed writes.
int writeGridRow(db::Recordset& rs, const WrittenColumns& c, const GridRowTexts& row)
{
    // Expects the target record to be current already; savePositionally moves to it or adds it
    // before calling. 序号 is not written, as it is just the row's number on screen.
    WriteCounter w;
    w(rs.writeText(c.品名, row.checked.品名));
    w(rs.writeText(c.规格, row.checked.规格));
    w(rs.writeText(c.单位, row.单位));
    // Narrowed to single precision, the same width in which fillMaterialGrid reads the field back.
    w(rs.writeNumber(c.换算数量, static_cast<float>(text::textToNumber(row.换算数量))));
    w(rs.writeText(c.计费单位, row.checked.计费单位));
    w(rs.writeText(c.备注, row.备注));
    w(rs.writeText(c.默认租金, row.默认租金));
    // Stores one of two texts whatever the record held before. A record with some other text is
    // shown unticked and becomes 不在用 at the next save.
    w(rs.writeText(c.是否在用, row.inUse ? kInUse : kNotInUse));
    return w.failures;
}

}  // namespace

MaterialWindow::MaterialWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("增加材料"));
    setFixedSize(899, 580);

    分组框1 = ui::place(new QGroupBox(this), "分组框1", {8, 0, 880, 64});
    透明标签1 = ui::placeLabel(分组框1, "透明标签1", QStringLiteral("品名"), {8, 8, 56, 24});
    编辑框品名 = ui::place(new QLineEdit(分组框1), "编辑框品名", {65, 10, 76, 22});
    透明标签3 = ui::placeLabel(分组框1, "透明标签3", QStringLiteral("规格"), {146, 11, 48, 24});
    编辑框规格 = ui::place(new QLineEdit(分组框1), "编辑框规格", {200, 12, 72, 22});
    透明标签5 = ui::placeLabel(分组框1, "透明标签5", QStringLiteral("单位"), {280, 11, 41, 24});
    组合框2单位 = combo(分组框1, "组合框2单位", kInputUnits, true, {330, 14, 72, 22});
    透明标签8 = ui::placeLabel(分组框1, "透明标签8", QStringLiteral("是否在用"), {404, 11, 60, 24});
    // Not editable, unlike the unit boxes, so the value added is one of the two texts that the
    // grid recognises.
    组合框1是否在用 =
        combo(分组框1, "组合框1是否在用", {kInUse, kNotInUse}, false, {464, 14, 72, 20});
    透明标签2 = ui::placeLabel(分组框1, "透明标签2", QStringLiteral("默认租金"), {8, 35, 56, 24});
    编辑框默认租金 = ui::place(new ui::NumberEdit(ui::NumberEdit::Kind::Decimal, 分组框1),
                               "编辑框默认租金", {65, 37, 76, 22});
    透明标签4 = ui::placeLabel(分组框1, "透明标签4", QStringLiteral("备注"), {149, 36, 40, 24});
    编辑框备注 = ui::place(new QLineEdit(分组框1), "编辑框备注", {200, 38, 72, 22});
    透明标签6 = ui::placeLabel(分组框1, "透明标签6", QStringLiteral("换算数量"), {273, 34, 55, 24});
    编辑框数量 = ui::place(new ui::NumberEdit(ui::NumberEdit::Kind::Decimal, 分组框1), "编辑框数量",
                           {331, 37, 63, 22});
    透明标签7 = ui::placeLabel(分组框1, "透明标签7", QStringLiteral("计费单位"), {404, 35, 56, 24});
    组合框2计费单位 =
        combo(分组框1, "组合框2计费单位", billingUnits(kInputUnits), true, {464, 37, 72, 22});
    增加材料 = ui::placeButton(分组框1, "增加材料", QStringLiteral("增加材料"), {544, 16, 80, 40});
    删除材料 = ui::placeButton(分组框1, "删除材料", QStringLiteral("删除材料"), {624, 16, 88, 40});
    保存 = ui::placeButton(分组框1, "保存", QStringLiteral("保存"), {712, 16, 96, 40});
    按钮1 = ui::placeButton(分组框1, "按钮1", QStringLiteral("全部设置0.008"), {808, 16, 64, 40});
    按钮1->hide();

    高级表格1 = ui::place(new ui::Grid(this), "高级表格1", {8, 64, 880, 456});

    功能 = new ui::PopupMenu(QStringLiteral("功能"), this);
    功能->setObjectName(QStringLiteral("功能"));
    // Makes one menu entry whose text and object name are the same string, and binds its shortcut
    // and handler. The caller keeps the returned action in a member.
    const auto command = [this](const char* name, const QKeySequence& keys,
                                void (MaterialWindow::*handler)()) {
        QAction* a = 功能->addAction(QString::fromUtf8(name));
        a->setObjectName(QString::fromUtf8(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    插入一行 = command("插入一行", QKeySequence(Qt::CTRL | Qt::Key_Insert),
                       &MaterialWindow::insertMaterialGridRow);
    删除一行 = command("删除一行", QKeySequence(Qt::SHIFT | Qt::Key_Insert),
                       &MaterialWindow::deleteMaterialGridRow);
    功能->addSeparator();
    向上移 =
        command("向上移", QKeySequence(Qt::CTRL | Qt::Key_F3), &MaterialWindow::moveMaterialRowUp);
    向下移 = command("向下移", QKeySequence(Qt::CTRL | Qt::Key_F4),
                     &MaterialWindow::moveMaterialRowDown);
    功能->addSeparator();
    复制 = command("复制", QKeySequence(Qt::CTRL | Qt::Key_C), &MaterialWindow::copyMaterialCells);
    剪切 = command("剪切", QKeySequence(Qt::CTRL | Qt::Key_X), &MaterialWindow::cutMaterialCells);
    粘贴 = command("粘贴", QKeySequence(Qt::CTRL | Qt::Key_V), &MaterialWindow::pasteMaterialCells);

    connect(增加材料, &QPushButton::clicked, this, &MaterialWindow::addMaterial);
    connect(删除材料, &QPushButton::clicked, this, &MaterialWindow::deleteMaterial);
    connect(保存, &QPushButton::clicked, this, &MaterialWindow::saveMaterialGrid);
    connect(按钮1, &QPushButton::clicked, this, &MaterialWindow::setAllDefaultRents);
    connect(高级表格1, &ui::Grid::currentCellChanged, this,
            &MaterialWindow::showMaterialRowInTitle);
    connect(高级表格1, &ui::Grid::rightButtonReleased, this, &MaterialWindow::showMaterialMenu);

    // Comes last because it configures and fills the grid created above.
    initMaterialWindow();
}

MaterialWindow::~MaterialWindow()
{
    closeMaterialWindow();
}

void MaterialWindow::initMaterialWindow()
{
    ui::Grid* g = 高级表格1;
    // The header texts follow the order of the enum Column, which the rest of the code uses as
    // column indexes; a new column needs its place in both.
    g->setHeaderTexts({QStringLiteral("序号"), QStringLiteral("品名"), QStringLiteral("规格"),
                       QStringLiteral("单位"), QStringLiteral("换算数量"),
                       QStringLiteral("是否在用"), QStringLiteral("计费单位"),
                       QStringLiteral("默认租金"), QStringLiteral("备注")});
    g->setColumnKind(是否在用, ui::CellKind::Check);
    g->setColumnKind(计费单位, ui::CellKind::DropDown);
    g->setColumnKind(单位, ui::CellKind::DropDown);
    g->setColumnKind(换算数量, ui::CellKind::Number);
    g->setColumnKind(默认租金, ui::CellKind::Decimal);
    g->setColumnDecimals(换算数量, 3);
    g->setColumnDecimals(默认租金, 3);
    g->setColumnItems(是否在用, {kInUse, kNotInUse});
    g->setColumnItems(计费单位, billingUnits(kGridUnits));
    g->setColumnItems(单位, kGridUnits);
    // One width per enumerator before kColumns. They add up to 855, which fits the grid's 880
    // pixels; an entry left out would give its column width 0.
    const int widths[kColumns] = {40, 120, 110, 60, 80, 70, 80, 80, 215};
    for (int c = 0; c < kColumns; ++c) g->setColumnWidth(c, widths[c]);

    // The fill reads from this recordset, so the table must be open first.
    sharedRecords().open(kTable, db::Recordset::TableName);
    fillMaterialGrid();
}

void MaterialWindow::fillMaterialGrid()
{
    ui::Grid* g = 高级表格1;
    db::Recordset& rs = sharedRecords();
    // Keeps the header row and drops the data rows, so a refill starts from nothing.
    g->setRowCount(1);
    // The fields are found once, then each record is read by column.
    int textColumns[std::size(kTextFields)];
    for (std::size_t i = 0; i < std::size(kTextFields); ++i)
        textColumns[i] = rs.fieldIndex(kTextFields[i].name);
    const int quantityColumn = rs.fieldIndex(QStringLiteral("换算数量"));
    const int inUseColumn = rs.fieldIndex(QStringLiteral("是否在用"));
    rs.moveFirst();
    int n = 0;
    while (!rs.atEnd()) {
        ++n;
        // Row 0 is the header, so the record at position 0 lands in row 1 with number 1. Saving
        // and deleting rely on this offset of one.
        const int row = g->appendRow(QString::number(n));
        for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
            QString text;
            if (rs.readText(textColumns[i], text)) g->setCellText(row, kTextFields[i].column, text);
        }
        float quantity = 0.0f;
        if (rs.readSingle(quantityColumn, quantity)) g->setCellSingle(row, 换算数量, quantity);
        // Declared anew for each record, so a failed read leaves it empty and the row unticked
        // instead of repeating the previous record's value.
        QString inUse;
        rs.readText(inUseColumn, inUse);
        g->setChecked(row, 是否在用, inUse == kInUse);
        rs.moveNext();
    }
    g->applyRangeFormatting();
    rowsMatchRecords_ = true;
}

void MaterialWindow::saveMaterialGrid()
{
    // Read before anything else, so that a cell still being edited is checked and stored with
    // what was typed into it.
    const QList<GridRowTexts> rows = gridRowTexts(*高级表格1);
    // The check takes its own list of three texts per row, built from the rows already read, so
    // what is checked is what gets written.
    QList<MaterialGridRow> checked;
    checked.reserve(rows.size());
    for (const GridRowTexts& r : rows) checked.append(r.checked);
    if (!checkMaterialRows(checked)) return;
    // The table takes exactly the rows the grid shows, in grid order: rows past the last record
    // become new records and records past the last row go, so that nothing the grid shows is
    // lost after rows were inserted, deleted or moved. All of it is stored, or none.
    db::Recordset& rs = sharedRecords();
    const WrittenColumns columns(rs);
    // With 5 rows and 3 records, three records are overwritten and two appended. With 2 rows and 5
    // records, two are overwritten and three removed; an empty grid removes them all. The
    // callback's row counts from 1, hence rows[row - 1]. The final false lets the save go on after
    // a failure, so the count covers all rows before everything is rolled back.
    const SaveOutcome outcome = savePositionally(
        rs, kTable, int(rows.size()),
        [&](int row) { return writeGridRow(rs, columns, rows[row - 1]); }, false);
    // Reached when neither the grid nor the table has a row. No message appears, and
    // lastSaveFailures_ keeps the value of the save before.
    if (outcome.nothingToDo) return;
    lastSaveFailures_ = outcome.failures;
    // The rollback has restored the records, and the grid still holds the user's rows for another
    // try. rowsMatchRecords_ stays as it was, since neither side has changed position.
    if (outcome.failures > 0) {
        ui::message(data::withReadOnlyCause(QStringLiteral("保存失败"), rs.connection()),
                    ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("错误"));
        return;
    }
    // Overwriting, appending and removing have put record n - 1 behind row n again, so deleting by
    // position is possible once more.
    rowsMatchRecords_ = true;
    ui::message(QStringLiteral("保存成功"), ui::Buttons::Ok, ui::Icon::Exclamation,
                QStringLiteral("提示"));
}

void MaterialWindow::deleteMaterial()
{
    const int row = 高级表格1->cursorRow();
    // Row 0 is the header, and a lower value means there is no cursor row; neither stands for a
    // record.
    if (row < 1) {
        ui::message(QStringLiteral("请先选中一条要删除的记录。"), ui::Buttons::Ok,
                    ui::Icon::Question);
        return;
    }
    // Once rows were inserted, deleted or moved, a row no longer shows the record at its
    // position, and deleting by position would remove another material than the one chosen.
    if (!rowsMatchRecords_) {
        ui::message(
            QStringLiteral("表格中的行已经插入、删除或移动过，请先按“保存”保存表格，再删除材料。"),
            ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (ui::message(QStringLiteral("你确定要删除这条记录吗？删除后不能恢复。"),
                    ui::Buttons::OkCancel, ui::Icon::Exclamation) != ui::Answer::Ok)
        return;
    db::Recordset& rs = sharedRecords();
    // Records count from 0 and data rows from 1, so row 3 is record 2. The deletion goes straight
    // to the table, and the refill then closes the gap in the row numbers.
    if (rs.moveTo(row - 1) && rs.deleteCurrent()) {
        fillMaterialGrid();
        ui::message(QStringLiteral("删除成功"));
    } else {
        ui::message(QStringLiteral("删除失败"));
    }
}

void MaterialWindow::addMaterial()
{
    // Checked in this order, and just the first empty field is reported. 备注 is left out because it
    // may be empty.
    const std::pair<QString, QString> required[] = {
        {编辑框品名->text(), QStringLiteral("品名没有填写")},
        {编辑框数量->text(), QStringLiteral("换算数量没有填写")},
        {编辑框规格->text(), QStringLiteral("规格没有填写")},
        {组合框2单位->currentText(), QStringLiteral("单位没有选择")},
        {组合框1是否在用->currentText(), QStringLiteral("是否在用没有选择")},
        {组合框2计费单位->currentText(), QStringLiteral("计费单位没有选择")},
        {编辑框默认租金->text(), QStringLiteral("默认租金没有填写")},
    };
    for (const auto& [text, message] : required) {
        if (text.isEmpty()) {
            ui::message(message, ui::Buttons::Ok, ui::Icon::Question);
            return;
        }
    }
    // Runs before the transaction, so a refused material leaves the table untouched.
    if (!checkMaterialInput()) return;

    db::Recordset& rs = sharedRecords();
    // A record is added whole or not at all.
    const bool added = appendRecord(rs, kTable, [&] {
        WriteCounter w;
        w(rs.writeText(QStringLiteral("品名"), 编辑框品名->text().trimmed()));
        w(rs.writeText(QStringLiteral("规格"), 编辑框规格->text().trimmed()));
        w(rs.writeText(QStringLiteral("单位"), 组合框2单位->currentText().trimmed()));
        w(rs.writeNumber(QStringLiteral("换算数量"),
                         static_cast<float>(text::textToNumber(编辑框数量->text()))));
        w(rs.writeText(QStringLiteral("是否在用"), 组合框1是否在用->currentText().trimmed()));
        w(rs.writeText(QStringLiteral("备注"), 编辑框备注->text().trimmed()));
        w(rs.writeText(QStringLiteral("计费单位"), 组合框2计费单位->currentText().trimmed()));
        w(rs.writeText(QStringLiteral("默认租金"), 编辑框默认租金->text().trimmed()));
        return w.failures;
    });
    if (!added) {
        ui::message(QStringLiteral("保存失败"));
        return;
    }
    fillMaterialGrid();
    编辑框规格->clear();  // ready for the next 规格 of the same 品名
    ui::message(QStringLiteral("增加成功！"));
}

bool MaterialWindow::checkMaterialInput()
{
    // Reads the grid as it stands, so rows edited or inserted but not yet saved count in the check
    // too.
    const ui::Grid* g = 高级表格1;
    QList<MaterialGridRow> rows;
    for (int r = 1; r < g->rowCount(); ++r) rows.append(checkedTexts(*g, r));
    return checkMaterialRows(rows);
}

bool MaterialWindow::checkMaterialRows(const QList<MaterialGridRow>& rows)
{
    // Adding and saving both pass through here, so text left in the input row also takes part in
    // the check when the grid is saved.
    const QString refusal = materialInputRefusal(编辑框品名->text(), 编辑框规格->text(),
                                                 组合框2计费单位->currentText(), rows);
    if (refusal.isEmpty()) return true;
    ui::message(refusal);
    return false;
}

void MaterialWindow::showMaterialRowInTitle()
{
    const int row = 高级表格1->cursorRow();
    // On the header or without a cursor row the previous title stays.
    if (row >= 1) setWindowTitle(QString::number(row));
}

void MaterialWindow::setAllDefaultRents()
{
    db::Recordset& rs = sharedRecords();
    // The value is bound as text, as 默认租金 is written elsewhere. The statement has no condition and
    // so covers every record.
    const bool done = rs.open(QStringLiteral("UPDATE 材料型号管理模块 SET 默认租金=?"),
                              db::Recordset::SqlText, {QStringLiteral("0.008")});
    // The statement closed the recordset; the window keeps it open on the table.
    rs.open(kTable, db::Recordset::TableName);
    if (done) ui::message(QStringLiteral("成功"));
}

void MaterialWindow::closeMaterialWindow()
{
    // The destructor calls this as well, after a possible earlier call. The recordset is shared,
    // so a second close could shut a table that other code has opened on it since.
    if (closed_) return;
    closed_ = true;
    sharedRecords().close();
}

void MaterialWindow::showMaterialMenu(const QPoint& globalPos)
{
    功能->popUpAt(globalPos);
}

// --- The commands of 功能

void MaterialWindow::insertMaterialGridRow()
{
    ui::Grid* g = 高级表格1;
    // The new row takes the cursor row's place and pushes that row down. With a header and four
    // data rows rowCount() is 5, so without a cursor the row goes in at 5, the end.
    const int row = g->cursorRow();
    // Without a cursor row the empty row goes after the last one.
    g->insertRow(row >= 1 ? row : g->rowCount());
    rowsMatchRecords_ = false;
}

void MaterialWindow::deleteMaterialGridRow()
{
    const int row = 高级表格1->cursorRow();
    if (row < 1) return;
    // The table keeps its record until the next save, where the surplus at the end is removed
    // after the remaining rows have been written over the earlier records.
    高级表格1->deleteRow(row);
    rowsMatchRecords_ = false;
}

void MaterialWindow::moveMaterialRowUp()
{
    ui::Grid* g = 高级表格1;
    const int r = g->cursorRow();
    // Row 1 has just the header above it and cannot go higher.
    if (r < 2) return;
    // Starts at 品名 because 序号 belongs to the position, not to the material.
    g->selectRange(r, 品名, r, 备注);
    g->cutSelection();
    // With r = 3, row 3 is cut and removed, and an empty row numbered 2 is inserted at 2. The old
    // row 2 slides to 3 and is renumbered below.
    g->deleteRow(r);
    g->insertRow(r - 1, QString::number(r - 1));
    // The paste goes in at the cursor cell, so the cursor must be set first. It also stays with
    // the moved material, so the command can be repeated.
    g->setCursorCell(r - 1, 品名);
    g->paste();
    g->setCellText(r, 序号, QString::number(r));
    rowsMatchRecords_ = false;
}

void MaterialWindow::moveMaterialRowDown()
{
    ui::Grid* g = 高级表格1;
    const int r = g->cursorRow();
    // The last data row is rowCount() - 1 and has nothing below it to change places with.
    if (r < 1 || r >= g->rowCount() - 1) return;
    g->selectRange(r, 品名, r, 备注);
    g->cutSelection();
    // With r = 2, the old row 3 moves up to 2 once row 2 is gone. The empty row is then inserted
    // at 3, below it, and the neighbour is renumbered 2.
    g->deleteRow(r);
    g->insertRow(r + 1, QString::number(r + 1));
    g->setCursorCell(r + 1, 品名);
    g->paste();
    g->setCellText(r, 序号, QString::number(r));
    rowsMatchRecords_ = false;
}

void MaterialWindow::copyMaterialCells()
{
    高级表格1->copySelection();
}

void MaterialWindow::cutMaterialCells()
{
    // Empties the cells but leaves the row in place, so positions still match and
    // rowsMatchRecords_ is not touched; the move commands delete the row separately for that
    // reason.
    高级表格1->cutSelection();
}

void MaterialWindow::pasteMaterialCells()
{
    高级表格1->paste();
}

}  // namespace hc::masterdata

/*
 * Runs the dialog that lists, adds, corrects and deletes the records of 赔偿类型模块. Initialization
 * borrows the shared recordset for the list of names, then opens it on the table and fills the
 * grid. From then on grid row n stands for record n - 1, and deleting finds its record by that
 * position alone. Adding and deleting therefore refill the grid, and nothing else may reopen the
 * shared recordset while the window lives. Closing the window releases it.
 */
#include "CompensationTypeWindow.h"

#include "PositionalSave.h"
#include "data/SaveFailure.h"
#include "platform/db/Recordset.h"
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

namespace hc::masterdata {

namespace {

const QString kTable = QStringLiteral("赔偿类型模块");

// Grid columns 1 … 4 and the fields they show.
const QString kFields[] = {QStringLiteral("赔偿材料名称"), QStringLiteral("赔偿类型"),
                           QStringLiteral("默认单价"), QStringLiteral("单位")};
// A grid column, not an index into kFields: column 3 shows kFields[2], because column 0 holds the
// row number.
constexpr int kPriceColumn = 3;

}  // namespace

CompensationTypeWindow::CompensationTypeWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("赔偿管理"));
    setFixedSize(631, 360);

    高级表格1 = ui::place(new ui::Grid(this), "高级表格1", {8, 8, 384, 312});
    分组框1 = ui::place(new QGroupBox(this), "分组框1", {400, 0, 224, 328});
    标签1 = ui::placeLabel(分组框1, "标签1", QStringLiteral("品名"), {24, 24, 64, 20});
    组合框1 = ui::place(new QComboBox(分组框1), "组合框1", {96, 24, 104, 22});
    标签2 = ui::placeLabel(分组框1, "标签2", QStringLiteral("赔偿类型"), {24, 72, 64, 24});
    编辑框1 = ui::place(new QLineEdit(分组框1), "编辑框1", {96, 72, 104, 24});
    标签4 = ui::placeLabel(分组框1, "标签4", QStringLiteral("默认单价"), {24, 112, 64, 24});
    编辑框默认单价 = ui::place(new ui::NumberEdit(ui::NumberEdit::Kind::Decimal, 分组框1),
                               "编辑框默认单价", {96, 112, 104, 24});
    标签3 = ui::placeLabel(分组框1, "标签3", QStringLiteral("单位"), {24, 160, 64, 20});
    组合框2 = ui::place(new QComboBox(分组框1), "组合框2", {96, 160, 104, 22});
    组合框2->addItems({QStringLiteral("块/元"), QStringLiteral("个/元"), QStringLiteral("根/元"),
                       QStringLiteral("套/元"), QStringLiteral("米/元")});
    // No unit is preselected; addCompensationType recognizes a missing choice by the index -1.
    组合框2->setCurrentIndex(-1);
    保存1 = ui::placeButton(分组框1, "保存1", QStringLiteral("保存"), {16, 216, 80, 32});
    按钮1 = ui::placeButton(分组框1, "按钮1", QStringLiteral("添加"), {104, 216, 96, 32});

    功能 = new ui::PopupMenu(QStringLiteral("功能"), this);
    功能->setObjectName(QStringLiteral("功能"));
    删除一行 = 功能->addAction(QStringLiteral("删除一行"));
    删除一行->setObjectName(QStringLiteral("删除一行"));

    connect(按钮1, &QPushButton::clicked, this, &CompensationTypeWindow::addCompensationType);
    connect(保存1, &QPushButton::clicked, this, &CompensationTypeWindow::saveCompensationTypesGrid);
    connect(高级表格1, &ui::Grid::rightButtonReleased, this,
            &CompensationTypeWindow::showCompensationTypeMenu);
    connect(删除一行, &QAction::triggered, this, &CompensationTypeWindow::deleteCompensationType);

    // Comes last because it fills 组合框1 and the grid, which must exist by then.
    initCompensationTypeWindow();
}

CompensationTypeWindow::~CompensationTypeWindow()
{
    closeCompensationTypeWindow();
}

void CompensationTypeWindow::initCompensationTypeWindow()
{
    ui::Grid* g = 高级表格1;
    g->setHeaderTexts({QStringLiteral("序号"), QStringLiteral("品名"), QStringLiteral("赔偿类型"),
                       QStringLiteral("默认单价"), QStringLiteral("单位")});
    g->setColumnKind(kPriceColumn, ui::CellKind::Decimal);
    g->setColumnDecimals(kPriceColumn, 3);
    const int widths[] = {40, 100, 92, 70, 64};
    for (int c = 0; c < 5; ++c) g->setColumnWidth(c, widths[c]);

    // Every catalogue name once, in the order of its first row; a record without a name
    // names nothing.
    db::Recordset& rs = sharedRecords();
    // The shared recordset serves this query first and is closed before it is opened on the table
    // below; the grid functions rely on that second opening.
    rs.open(QStringLiteral("SELECT 品名 FROM 材料型号管理模块 WHERE 品名 IS NOT NULL "
                           "GROUP BY 品名 ORDER BY MIN(rowid)"),
            db::Recordset::SqlText);
    rs.moveFirst();
    const int count = rs.recordCount();
    for (int i = 0; i < count; ++i) {
        QString name;
        if (rs.readText(QStringLiteral("品名"), name)) 组合框1->addItem(name);
        rs.moveNext();
    }
    rs.close();
    组合框1->setCurrentIndex(-1);  // nothing chosen until the user chooses

    // Leaves only the heading row, row 0.
    g->setRowCount(1);
    rs.open(kTable, db::Recordset::TableName);
    fillCompensationTypesGrid();
}

// Rebuilds the grid from the open recordset, reading from the first record to the end. The
// recordset must already be open on kTable; its position afterwards is past the last record, so
// whoever needs a certain record has to move to it first.
void CompensationTypeWindow::fillCompensationTypesGrid()
{
    ui::Grid* g = 高级表格1;
    db::Recordset& rs = sharedRecords();
    // Every data row goes, so cells edited but not yet saved give way to the stored texts.
    g->setRowCount(1);
    rs.moveFirst();
    int n = 0;
    while (!rs.atEnd()) {
        ++n;
        const int row = g->appendRow(QString::number(n));
        // Column c shows kFields[c - 1]: column 1 the material name, column 4 the unit. A field
        // that cannot be read leaves its cell empty.
        for (int c = 1; c <= 4; ++c) {
            QString text;
            if (rs.readText(kFields[c - 1], text)) g->setCellText(row, c, text);
        }
        rs.moveNext();
    }
    g->applyRangeFormatting();
}

// Name, unit and type are required and are checked in that order, with one message for the first
// that is missing. The price is not checked: an empty one is passed on as an empty text.
void CompensationTypeWindow::addCompensationType()
{
    if (组合框1->currentIndex() < 0) {
        ui::message(QStringLiteral("还没有选中品名"), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (组合框2->currentIndex() < 0) {
        ui::message(QStringLiteral("还没有选中单位"), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (编辑框1->text().isEmpty()) {
        ui::message(QStringLiteral("还没有填写型号类型"), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    db::Recordset& rs = sharedRecords();
    // Texts are stored as they stand; the same type may be added twice.
    const QString values[] = {组合框1->currentText(), 编辑框1->text(), 编辑框默认单价->text(),
                              组合框2->currentText()};
    // The callback tries all four fields and returns how many could not be written, 0 meaning the
    // record is complete.
    const bool added = appendRecord(rs, kTable, [&] {
        int failures = 0;
        for (int i = 0; i < 4; ++i)
            if (!rs.writeText(kFields[i], values[i])) ++failures;
        return failures;
    });
    if (!added) {
        ui::message(QStringLiteral("添加失败，这个赔偿类型没有保存。"), ui::Buttons::Ok,
                    ui::Icon::Exclamation, QStringLiteral("错误"));
        return;
    }
    // The refill shows the new record and numbers the rows again in table order.
    fillCompensationTypesGrid();
    ui::message(QStringLiteral("添加成功"), ui::Buttons::Ok, ui::Icon::Information);
}

void CompensationTypeWindow::saveCompensationTypesGrid()
{
    const ui::Grid* g = 高级表格1;
    db::Recordset& rs = sharedRecords();
    // Every record is written from its row, changed or not; one failed write stores nothing.
    const SaveOutcome outcome = savePositionally(
        rs, kTable, g->rowCount() - 1,
        [&](int row) {
            // Stops at the first field that fails and returns 1, so a row counts as one failure
            // however many of its fields are bad.
            for (int c = 1; c <= 4; ++c)
                if (!rs.writeText(kFields[c - 1], g->cellText(row, c))) return 1;
            return 0;
        },
        true);
    // With nothing to save, neither success nor failure is reported.
    if (outcome.nothingToDo) return;
    if (outcome.failures > 0)
        ui::message(data::withReadOnlyCause(QStringLiteral("保存失败"), rs.connection()),
                    ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("错误"));
    else
        ui::message(QStringLiteral("保存成功"), ui::Buttons::Ok, ui::Icon::Exclamation);
}

void CompensationTypeWindow::showCompensationTypeMenu(const QPoint& globalPos)
{
    功能->popUpAt(globalPos);
}

void CompensationTypeWindow::deleteCompensationType()
{
    const int row = 高级表格1->cursorRow();
    // Row 0 is the heading, so only rows from 1 up name a record.
    if (row < 1) {
        ui::message(QStringLiteral("请先选中一条要删除的记录。"), ui::Buttons::Ok,
                    ui::Icon::Question);
        return;
    }
    if (ui::message(QStringLiteral("你确定要删除这条记录吗？删除后不能恢复。"),
                    ui::Buttons::OkCancel, ui::Icon::Exclamation) != ui::Answer::Ok)
        return;
    db::Recordset& rs = sharedRecords();
    // Grid row 3 is record 2. The delete runs only after the move succeeded; otherwise it would
    // hit whichever record happens to be current.
    if (rs.moveTo(row - 1) && rs.deleteCurrent()) {
        // Without the refill, every row below the deleted one would point one record too far.
        fillCompensationTypesGrid();
        ui::message(QStringLiteral("删除成功"));
    } else {
        ui::message(QStringLiteral("删除失败"));
    }
}

// Runs from the destructor and can also be called earlier as a slot. closed_ lets only the first
// call through, so a later one cannot close the shared recordset after another user has opened it.
void CompensationTypeWindow::closeCompensationTypeWindow()
{
    if (closed_) return;
    closed_ = true;
    sharedRecords().close();
}

}  // namespace hc::masterdata

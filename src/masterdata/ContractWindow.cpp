/*
 * Shows one dialog for two tasks, entering a new contract or editing the current one, chosen by
 * contractWindowMode when the window is built. Initialization fills the two price grids, from the
 * catalogue tables for a new contract or from the stored lines for an existing one, and then
 * formats them. Saving goes the other way: both buttons check the input and let writeContract
 * collect the header and the grid rows for storeContract. Each fill opens the shared recordset for
 * itself and closes it again, so the fills must run one after another, never nested.
 */
#include "ContractWindow.h"

#include "ContractStore.h"
#include "data/SaveFailure.h"
#include "data/Stamps.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Human.h"
#include "platform/ui/Placement.h"
#include "state/GlobalState.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace hc::masterdata {

namespace {

// Start-up leaves the shared recordset for the whole run; without one the window shows empty
// lists and stores nothing.
db::Recordset* records()
{
    return globalState().sharedRecordset;
}

// With a recordset the identifier is checked against the stored headers; without one it rests on
// the moment and the random part alone.
QString newId()
{
    db::Recordset* rs = records();
    return rs ? newContractId(*rs) : data::makeContractId();
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    QLabel* l = ui::placeLabel(parent, name, caption, at);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A text field of the current record into a cell; a field that cannot be read leaves it empty.
void putText(const db::Recordset& rs, const QString& field, ui::Grid* grid, int row, int column)
{
    // One buffer is shared by all readers, so each call overwrites the text the previous one left
    // there.
    QString& buffer = globalState().fieldTextBuffer;
    if (rs.readText(field, buffer)) grid->setCellText(row, column, buffer);
}

const QStringList kRentHeaders = {QStringLiteral("序号"), QStringLiteral("材料品名"),
                                  QStringLiteral("材料租金"), QStringLiteral("计费单位")};
const QStringList kCompensationHeaders = {QStringLiteral("序号"), QStringLiteral("赔偿材料名称"),
                                          QStringLiteral("赔偿类型"), QStringLiteral("赔偿价格"),
                                          QStringLiteral("单位")};

}  // namespace

const QStringList& ContractWindow::priceUnits()
{
    static const QStringList units = {QStringLiteral("套/元"), QStringLiteral("米/元"),
                                      QStringLiteral("个/元"), QStringLiteral("平方/元"),
                                      QStringLiteral("块/元"), QStringLiteral("台/元"),
                                      QStringLiteral("吨/元"), QStringLiteral("条/元"),
                                      QStringLiteral("件/元"), QStringLiteral("根/元")};
    return units;
}

ContractWindow::ContractWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("合同管理"));
    setFixedSize(904, 486);
    // Read once: a later change of the global mode does not switch an open window. Must be set
    // before initContractWindow, which branches on it.
    editMode_ = globalState().contractWindowMode == 1;

    分组框1 = new QGroupBox(this);
    分组框1->setObjectName(QStringLiteral("分组框1"));
    分组框1->setGeometry(8, 0, 888, 456);

    标签1 = label(分组框1, "标签1", QStringLiteral("合同签订日期"), {16, 22, 94, 24});
    日期框1 = new ui::DateBox(分组框1);
    日期框1->setObjectName(QStringLiteral("日期框1"));
    日期框1->setGeometry(114, 22, 128, 24);
    标签2 = label(分组框1, "标签2", QStringLiteral("客户名称："), {256, 22, 78, 24});
    编辑框1客户名称 = ui::place(new QLineEdit(分组框1), "编辑框1客户名称", {338, 22, 288, 24});
    标签3 = label(分组框1, "标签3", QStringLiteral("合同号"), {650, 22, 68, 24});
    编辑框合同ID = ui::place(new QLineEdit(分组框1), "编辑框合同ID", {722, 22, 136, 24});
    编辑框合同ID->setReadOnly(true);
    // QLineEdit has no clicked signal, so the press that asks for a new identifier is caught by
    // eventFilter.
    编辑框合同ID->installEventFilter(this);

    高级表格1 = ui::place(new ui::Grid(分组框1), "高级表格1", {16, 64, 376, 328});
    高级表格2 = ui::place(new ui::Grid(分组框1), "高级表格2", {400, 64, 464, 328});

    按钮刷新品名 =
        ui::placeButton(分组框1, "按钮刷新品名", QStringLiteral("重置材料"), {16, 392, 80, 32});
    增加合同按钮 =
        ui::placeButton(分组框1, "增加合同按钮", QStringLiteral("增加合同"), {399, 397, 144, 48});
    修改合同并保存按钮1 = ui::placeButton(分组框1, "修改合同并保存按钮1",
                                          QStringLiteral("修改合同并保存"), {544, 397, 144, 48});

    connect(增加合同按钮, &QPushButton::clicked, this, &ContractWindow::addContract);
    connect(修改合同并保存按钮1, &QPushButton::clicked, this, &ContractWindow::saveEditedContract);
    connect(按钮刷新品名, &QPushButton::clicked, this, &ContractWindow::resetContractPrices);

    // Needs all the controls above, since it fills and hides them.
    initContractWindow();
}

ContractWindow::~ContractWindow()
{
    closeContractWindow();
}

bool ContractWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, because only a mouse event may be treated as a
    // QMouseEvent. The press is then handed on to the base class, so the field still reacts to it
    // as usual.
    if (watched == 编辑框合同ID && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        renewContractIdOnClick();
    return QDialog::eventFilter(watched, event);
}

void ContractWindow::initContractWindow()
{
    高级表格1->setHeaderTexts(kRentHeaders);
    高级表格2->setHeaderTexts(kCompensationHeaders);
    高级表格1->setColumnWidth(0, 40);
    高级表格1->setColumnWidth(1, 125);
    高级表格1->setColumnWidth(2, 95);
    高级表格1->setColumnWidth(3, 95);
    高级表格2->setColumnWidth(0, 40);
    高级表格2->setColumnWidth(1, 120);
    高级表格2->setColumnWidth(2, 95);
    高级表格2->setColumnWidth(3, 95);
    高级表格2->setColumnWidth(4, 90);

    // Exactly one of the two saving buttons is visible. Resetting is offered only for an existing
    // contract, as a new one already starts with the catalogue's prices.
    增加合同按钮->setVisible(!editMode_);
    修改合同并保存按钮1->setVisible(editMode_);
    按钮刷新品名->setVisible(editMode_);
    if (editMode_) {
        loadContract();
    } else {
        编辑框合同ID->setText(newId());
        fillContractCompensationPrices();
        fillContractRentPrices();
    }
    // Has to follow the fill, because the read-only ranges are laid over the rows present at that
    // moment.
    formatPriceGrids();
}

// Gives the price and unit columns their cell kinds and locks the names. Call it again whenever
// the rows have been rebuilt.
void ContractWindow::formatPriceGrids()
{
    高级表格1->setColumnKind(2, ui::CellKind::Decimal);
    高级表格2->setColumnKind(3, ui::CellKind::Decimal);
    // The unit columns also take a typed unit: a catalogue's billing unit may be outside the list.
    高级表格1->setColumnKind(3, ui::CellKind::DropDownTyped);
    高级表格1->setColumnItems(3, priceUnits());
    高级表格2->setColumnKind(4, ui::CellKind::DropDownTyped);
    高级表格2->setColumnItems(4, priceUnits());
    // Locks the material name here and, in the other grid, both name and type; prices and units
    // stay editable.
    高级表格1->setRangeReadOnly(0, 1, 高级表格1->rowCount(), 1);
    高级表格2->setRangeReadOnly(0, 1, 高级表格2->rowCount(), 2);
    // Rents show four decimals, compensation prices two.
    高级表格1->setColumnDecimals(2, 4);
    高级表格2->setColumnDecimals(3, 2);
    高级表格1->applyRangeFormatting();
    高级表格2->applyRangeFormatting();
}

// Fills the header fields and both grids from the rows stored under currentContractId. Without a
// recordset the grids keep only their headings.
void ContractWindow::loadContract()
{
    GlobalState& g = globalState();
    高级表格1->setRowCount(1);
    高级表格2->setRowCount(1);
    if (!records()) return;
    db::Recordset& rs = *records();
    const QString id = g.currentContractId;

    // Ordered by rowid: the lists show the lines in the order in which they were written.
    const bool headerOpen =
        rs.open(QStringLiteral("SELECT * FROM 合同基本信息 WHERE 合同ID=? ORDER BY rowid"),
                db::Recordset::SqlText, {id});
    // Should several headers carry the identifier, the one written last is shown. If there is none
    // to move to, the header fields stay as they were built.
    if (headerOpen && rs.moveLast()) {
        if (rs.readText(QStringLiteral("合同ID"), g.fieldTextBuffer))
            编辑框合同ID->setText(g.fieldTextBuffer);
        if (rs.readText(QStringLiteral("建筑单位名称"), g.fieldTextBuffer))
            ui::showText(编辑框1客户名称, g.fieldTextBuffer);
        if (rs.readDateTime(QStringLiteral("合同开始日期"), g.fieldDateBuffer))
            日期框1->setValue(g.fieldDateBuffer);
    }
    rs.close();

    if (rs.open(QStringLiteral("SELECT * FROM 租金与赔偿信息 WHERE 合同ID=? ORDER BY rowid"),
                db::Recordset::SqlText, {id})) {
        const int count = rs.recordCount();
        // Each grid has its own counter: a rent line, a compensation line and another rent line
        // give rows 1 and 2 in 高级表格1 and row 1 in 高级表格2.
        int n = 0;
        int m = 0;
        rs.moveFirst();
        for (int i = 0; i < count; ++i) {
            // A row with both names set shows in both lists, one with neither in none.
            if (!rs.isNull(QStringLiteral("赔偿材料名称")) &&
                rs.readText(QStringLiteral("赔偿材料名称"), g.fieldTextBuffer)) {
                const int row = 高级表格2->appendRow(QString::number(++n));
                // Must precede the putText calls below, which reuse fieldTextBuffer and would
                // replace the name.
                高级表格2->setCellText(row, 1, g.fieldTextBuffer);
                putText(rs, QStringLiteral("赔偿类型"), 高级表格2, row, 2);
                // Stored prices are read as singles, whereas the catalogue fills copy the default
                // prices as text.
                if (rs.readSingle(QStringLiteral("赔偿价格"), g.fieldRealBuffer))
                    高级表格2->setCellSingle(row, 3, g.fieldRealBuffer);
                putText(rs, QStringLiteral("单位1"), 高级表格2, row, 4);
            }
            if (!rs.isNull(QStringLiteral("材料名称"))) {
                const int row = 高级表格1->appendRow(QString::number(++m));
                putText(rs, QStringLiteral("材料名称"), 高级表格1, row, 1);
                if (rs.readSingle(QStringLiteral("材料租金"), g.fieldRealBuffer))
                    高级表格1->setCellSingle(row, 2, g.fieldRealBuffer);
                putText(rs, QStringLiteral("单位2"), 高级表格1, row, 3);
            }
            rs.moveNext();
        }
    }
    rs.close();
}

// Offers every record of the compensation catalogue as one line, in the order the recordset
// delivers them; unlike the rent list, nothing is filtered or grouped.
void ContractWindow::fillContractCompensationPrices()
{
    高级表格2->setRowCount(1);
    if (!records()) return;
    db::Recordset& rs = *records();
    const bool open = rs.open(QStringLiteral("赔偿类型模块"), db::Recordset::TableName);
    if (open) {
        int n = 0;
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
            const int row = 高级表格2->appendRow(QString::number(++n));
            putText(rs, QStringLiteral("赔偿材料名称"), 高级表格2, row, 1);
            putText(rs, QStringLiteral("赔偿类型"), 高级表格2, row, 2);
            putText(rs, QStringLiteral("默认单价"), 高级表格2, row, 3);
            putText(rs, QStringLiteral("单位"), 高级表格2, row, 4);
        }
    }
    rs.close();
}

// Gives each material name in use one line, however many catalogue records share it. Minimums of
// text compare character by character: of the rents "10" and "9" the smallest is "10". Rent and
// unit are minimized separately, so they can come from different records.
void ContractWindow::fillContractRentPrices()
{
    高级表格1->setRowCount(1);
    if (!records()) return;
    db::Recordset& rs = *records();
    // 默认租金 and 计费单位 are text columns: their minimum is the smallest text.
    const bool open = rs.open(
        QStringLiteral("SELECT 品名, MIN(默认租金) AS 默认租金1, MIN(计费单位) AS 计费单位1 "
                       "FROM 材料型号管理模块 WHERE 是否在用=? GROUP BY 品名 ORDER BY 品名"),
        db::Recordset::SqlText, {QStringLiteral("在用")});
    if (open) {
        const int count = rs.recordCount();
        rs.moveFirst();
        for (int i = 1; i <= count; ++i) {
            const int row = 高级表格1->appendRow(QString::number(i));
            putText(rs, QStringLiteral("品名"), 高级表格1, row, 1);
            putText(rs, QStringLiteral("默认租金1"), 高级表格1, row, 2);
            putText(rs, QStringLiteral("计费单位1"), 高级表格1, row, 3);
            rs.moveNext();
        }
    }
    rs.close();
}

// Replaces both lists by the catalogue's present values, dropping the contract's own prices from
// the window. The database keeps the old ones until the contract is saved.
void ContractWindow::resetContractPrices()
{
    fillContractCompensationPrices();
    fillContractRentPrices();
    // The new rows take the columns' read-only cells as the first fill gave them.
    formatPriceGrids();
}

void ContractWindow::renewContractIdOnClick()
{
    // An existing contract keeps its identifier, since writeContract stores the header under the
    // text of this field.
    if (!editMode_) 编辑框合同ID->setText(newId());
}

// Only the customer name is required; prices and units are not checked here.
bool ContractWindow::checkInput()
{
    if (编辑框1客户名称->text().isEmpty()) {
        ui::message(QStringLiteral("客户名称没有填写"), ui::Buttons::Ok, ui::Icon::Exclamation);
        // A refused new contract also gets a fresh identifier, so the number shown changes after
        // the message.
        if (!editMode_) 编辑框合同ID->setText(newId());
        return false;
    }
    return true;
}

// Common end of adding and editing. An empty replacedId means a new contract; otherwise the header
// and price lines under that identifier are replaced.
void ContractWindow::writeContract(const QString& replacedId)
{
    const ContractHeader header{编辑框合同ID->text(), 编辑框1客户名称->text(), 日期框1->value()};
    QList<ContractRentLine> rents;
    // Row 0 holds the headings, so a grid of 4 rows gives 3 lines. Cell texts are passed on
    // unconverted, in grid order.
    for (int i = 1; i < 高级表格1->rowCount(); ++i)
        rents.append(
            {高级表格1->cellText(i, 1), 高级表格1->cellText(i, 2), 高级表格1->cellText(i, 3)});
    QList<ContractCompensationLine> compensations;
    for (int j = 1; j < 高级表格2->rowCount(); ++j)
        compensations.append({高级表格2->cellText(j, 1), 高级表格2->cellText(j, 2),
                              高级表格2->cellText(j, 3), 高级表格2->cellText(j, 4)});

    // A missing recordset takes the same path as a failed store, and the null connection passed
    // below then yields the advice to try again later.
    if (!records() || !storeContract(*records(), header, rents, compensations, replacedId)) {
        ui::message((replacedId.isEmpty() ? QStringLiteral("合同保存失败，没有写入任何内容。")
                                          : QStringLiteral("合同保存失败，原来的合同没有改变。")) +
                        data::saveFailureAdvice(records() ? records()->connection() : nullptr),
                    ui::Buttons::Ok, ui::Icon::Exclamation);
        // The window stays open with everything typed, so the user can save again.
        return;
    }
    ui::message(QStringLiteral("增加完成"), ui::Buttons::Ok, ui::Icon::Information);
    // Reached only after a successful store.
    accept();
}

void ContractWindow::addContract()
{
    if (!checkInput()) return;
    writeContract(QString());
}

void ContractWindow::saveEditedContract()
{
    // A contract deleted while it stayed current has no header to replace: saving would store
    // price lines and a header under an identifier that nothing else knows.
    const QString id = globalState().currentContractId;
    // The order matters: the recordset is tested before it is dereferenced, and an empty
    // identifier is refused without a query.
    if (id.isEmpty() || !records() || !contractHeaderExists(*records(), id)) {
        ui::message(QStringLiteral(
                        "这个合同已经不存在（可能已被删除），不能保存。请关闭窗口后重新选择合同。"),
                    ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (!checkInput()) return;
    writeContract(id);
}

// Runs from the destructor and releases the shared recordset for the next window; without a
// recordset it does nothing.
void ContractWindow::closeContractWindow()
{
    if (records()) records()->close();
}

}  // namespace hc::masterdata

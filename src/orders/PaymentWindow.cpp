/*
 * Shows the receipts and payments of the current contract in a grid, lets lines be added and
 * deleted there, and writes them all back when the window closes. loadPayments fills the grid and
 * notes in keptValues_ the stored values that their cells cannot give back; paymentRow later
 * prefers those to the cell texts. Until closing, the grid is the working copy and edits do not
 * reach the database. Row 0 is the header, the last row holds the totals, and keptValues_ has one
 * entry for each line between them, so adding and deleting must change both together.
 */
#include "PaymentWindow.h"

#include "PaymentStore.h"
#include "data/SaveFailure.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Human.h"
#include "platform/ui/Placement.h"
#include "state/GlobalState.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace hc::orders {

namespace {

const QString kTitle = QStringLiteral("收付款管理");
// countPaymentLine compares with the same two words, spelled out in PaymentStore.cpp. Changing
// them here alone would leave the lines out of both totals.
const QString kReceipt = QStringLiteral("收款");
const QString kPayment = QStringLiteral("付款");

const QStringList kHeaders = {
    QStringLiteral("序号"),       QStringLiteral("客户名称"),   QStringLiteral("收付款"),
    QStringLiteral("收付款类型"), QStringLiteral("收付款方式"), QStringLiteral("日期"),
    QStringLiteral("金额"),       QStringLiteral("经手人"),     QStringLiteral("备注")};

// The stored columns behind grid columns 2 to 8.
enum Column {
    // These numbers are positions in kHeaders, so the two have to change together.
    kKind = 2,
    kCharge = 3,
    kMethod = 4,
    kDate = 5,
    kAmount = 6,
    kPerson = 7,
    kRemark = 8
};
// Columns 0 and 1 have no entry: the line number is not stored, and the customer name is shown and
// stored from currentCustomerName. A new entry here also needs its field in paymentRow, which
// lists the columns one by one.
const QHash<int, QString> kFields = {
    {kKind, QStringLiteral("收款或付款")},   {kCharge, QStringLiteral("收费类型")},
    {kMethod, QStringLiteral("收付款方式")}, {kDate, QStringLiteral("收付款日期")},
    {kAmount, QStringLiteral("收付款金额")}, {kPerson, QStringLiteral("收付款人")},
    {kRemark, QStringLiteral("备注")}};

// Start-up leaves the shared recordset for the whole run; without one the window shows no
// lines and can store none.
db::Recordset* records()
{
    return globalState().sharedRecordset;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    QLabel* l = ui::placeLabel(parent, name, caption, at);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QComboBox* typedCombo(QWidget* parent, const char* name, const QStringList& items, const QRect& at)
{
    QComboBox* box = ui::place(new QComboBox(parent), name, at);
    box->setEditable(true);
    // A typed text is what the line takes; it does not join the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

}  // namespace

PaymentWindow::PaymentWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kTitle);
    setFixedSize(761, 572);

    分组框1 = ui::place(new QGroupBox(this), "分组框1", {12, 4, 736, 128});

    // Line one: customer, receipt or payment, date, and 删除一条 at the right.
    标签1 = label(分组框1, "标签1", QStringLiteral("客户名称："), {8, 18, 80, 24});
    编辑框1客户名称 = ui::place(new QLineEdit(分组框1), "编辑框1客户名称", {90, 18, 196, 24});
    编辑框1客户名称->setReadOnly(true);
    // Qt keeps the two buttons exclusive within 分组框1, and one is checked from the start, so a new
    // line gets one of the two kinds.
    收款 = ui::place(new QRadioButton(kReceipt, 分组框1), "收款", {304, 18, 60, 24});
    付款 = ui::place(new QRadioButton(kPayment, 分组框1), "付款", {368, 18, 60, 24});
    收款->setChecked(true);
    标签2 = label(分组框1, "标签2", QStringLiteral("日期："), {436, 18, 50, 24});
    日期框1 = ui::place(new ui::DateBox(分组框1), "日期框1", {488, 18, 124, 24});
    按钮2 = ui::placeButton(分组框1, "按钮2", QStringLiteral("删除一条"), {632, 14, 92, 30});

    // Line two: kind of charge, amount, method and person, with the taller 确定添加 below
    // 删除一条.
    标签3 = label(分组框1, "标签3", QStringLiteral("收付款类型："), {8, 54, 80, 24});
    组合框1收付款类型 =
        typedCombo(分组框1, "组合框1收付款类型",
                   {QStringLiteral("租金"), QStringLiteral("押金"), QStringLiteral("人工费"),
                    QStringLiteral("材料费"), QStringLiteral("其它")},
                   {90, 54, 92, 24});
    标签4 = label(分组框1, "标签4", QStringLiteral("金额："), {186, 54, 44, 24});
    编辑框2金额 = ui::place(new ui::NumberEdit(ui::NumberEdit::Kind::Whole, 分组框1), "编辑框2金额",
                            {232, 54, 92, 24});
    标签5 = label(分组框1, "标签5", QStringLiteral("收付款方式："), {328, 54, 80, 24});
    组合框2收付款方式 =
        typedCombo(分组框1, "组合框2收付款方式",
                   {QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("银行转账"),
                    QStringLiteral("微信"), QStringLiteral("支付宝"), QStringLiteral("其它：")},
                   {410, 54, 92, 24});
    标签6 = label(分组框1, "标签6", QStringLiteral("经手人："), {506, 54, 58, 24});
    编辑框3经手人 = ui::place(new QLineEdit(分组框1), "编辑框3经手人", {566, 54, 58, 24});
    按钮1 = ui::placeButton(分组框1, "按钮1", QStringLiteral("确定添加"), {632, 48, 92, 42});

    // Line three: the remark across the strip.
    标签7 = label(分组框1, "标签7", QStringLiteral("备注："), {8, 94, 80, 24});
    编辑框4备注 = ui::place(new QLineEdit(分组框1), "编辑框4备注", {90, 94, 634, 24});

    高级表格1 = ui::place(new ui::Grid(this), "高级表格1", {12, 140, 736, 376});
    // Lines change only through 确定添加 and the delete commands: an edited cell would leave
    // the totals row stale.
    高级表格1->setEditable(false);

    删除 = new ui::PopupMenu(QStringLiteral("删除"), this);
    删除->setObjectName(QStringLiteral("删除"));
    删除本条 = 删除->addAction(QStringLiteral("删除本条"));
    删除本条->setObjectName(QStringLiteral("删除本条"));

    connect(按钮1, &QPushButton::clicked, this, &PaymentWindow::addPaymentLine);
    connect(按钮2, &QPushButton::clicked, this, &PaymentWindow::deletePaymentLine);
    connect(删除本条, &QAction::triggered, this, &PaymentWindow::deletePaymentLineMenu);
    connect(高级表格1, &ui::Grid::rightButtonReleased, this,
            &PaymentWindow::paymentGridRightClicked);
    connect(高级表格1, &ui::Grid::currentCellChanged, this, &PaymentWindow::paymentGridCursorMoved);

    initPaymentWindow();
}

PaymentWindow::~PaymentWindow()
{
    // A window destroyed without being closed stores its lines all the same.
    savePaymentsOnClose();
}

void PaymentWindow::done(int result)
{
    // Every way of closing ends here (close box, accept, reject); the save comes first, so a
    // failure is told while the window is still on screen.
    savePaymentsOnClose();
    QDialog::done(result);
}

void PaymentWindow::initPaymentWindow()
{
    高级表格1->setRowHeight(24);
    高级表格1->setDefaultColumnWidth(60);
    高级表格1->setHeaderTexts(kHeaders);
    高级表格1->setColumnWidth(3, 80);
    高级表格1->setColumnWidth(4, 80);
    高级表格1->setColumnWidth(8, 120);
    高级表格1->setColumnWidth(1, 120);
    高级表格1->setColumnWidth(5, 90);
    ui::showText(编辑框1客户名称, globalState().currentCustomerName);
    高级表格1->setColumnKind(kDate, ui::CellKind::Date);
    组合框2收付款方式->setCurrentIndex(0);
    组合框1收付款类型->setCurrentIndex(0);
    loadPayments();
    // loadPayments leaves the shared recordset open. It is closed here, also after a failed open,
    // so that other code finds it free.
    if (records()) records()->close();
}

// A stored field goes one of three ways: a missing value is kept as a null, a value the cell can
// give back is only shown, and a value the cell would change is shown as far as possible and kept
// as well. This way a save does not alter lines the user never touched.
void PaymentWindow::loadPayments()
{
    GlobalState& g = globalState();
    // Leaves just the header row. An old totals row goes too, and appendPaymentTotals adds a new
    // one at the end.
    高级表格1->setRowCount(1);
    keptValues_.clear();
    db::Recordset* rs = records();
    // Ordered by rowid: the lines show in the order in which they were stored.
    if (rs && rs->open(QStringLiteral("SELECT * FROM 收付款管理 WHERE 合同ID=? ORDER BY rowid"),
                       db::Recordset::SqlText, {g.currentContractId})) {
        const int count = rs->recordCount();
        rs->moveFirst();
        QString& buffer = g.fieldTextBuffer;
        for (int i = 0; i < count; ++i) {
            // The row count before the append is the new line's number: with only the header
            // present it is 1.
            const int row = 高级表格1->appendRow(QString::number(高级表格1->rowCount()));
            QHash<int, QVariant> kept;
            高级表格1->setCellText(row, 1, g.currentCustomerName);
            // QHash has no fixed order, which does no harm here because each value goes to the
            // cell of its own key.
            for (auto it = kFields.cbegin(); it != kFields.cend(); ++it) {
                const int column = it.key();
                if (rs->isNull(it.value())) {
                    kept.insert(column, QVariant());  // stays without value
                    continue;
                }
                if (!rs->readText(it.value(), buffer)) continue;
                const QString stored = buffer;
                QString shown = stored;
                bool shownWhole = true;  // the cell gives the stored value back
                if (column == kKind && stored != kReceipt && stored != kPayment) {
                    shown.clear();  // neither word: shown empty, counted in neither total
                    shownWhole = false;
                } else if (column == kDate) {
                    // Example: a stored day value of 45000.5 is shown as the date of day 45000.
                    // Reading the cell back gives 45000, which differs from 45000.5, so the stored
                    // text is kept and its time of day survives the save.
                    double day = 0.0;
                    double back = 0.0;
                    shown.clear();
                    if (rs->readDateTime(it.value(), day)) shown = ui::Grid::dateText(day);
                    // A time of day, or a text that is no date, is more than the cell shows.
                    shownWhole = ui::Grid::parseDateText(shown, &back) && back == day;
                } else if (column == kAmount) {
                    // Only the success flag is wanted; the cell shows the text as stored. A blank
                    // text or one that is no number is kept, because storedAmount would turn it
                    // into 0.
                    text::textToNumber(stored, &shownWhole);
                    shownWhole = shownWhole && !stored.trimmed().isEmpty();
                }
                高级表格1->setCellText(row, column, shown);
                if (!shownWhole) kept.insert(column, stored);
            }
            // Appended even when nothing was kept, so that entry i stays with grid row i + 1.
            keptValues_.append(kept);
            rs->moveNext();
        }
    }
    appendPaymentTotals();
    // The recordset stays open; initPaymentWindow closes it.
}

// Expects a grid without a totals row; callers delete the old one first. The sums come from the
// cell texts, so a line whose kind is shown empty counts in neither. Example: 收款 100, 付款 30 and 收款
// 12.7 give 112 received and 30 paid.
void PaymentWindow::appendPaymentTotals()
{
    PaymentTotals totals;
    for (int r = 1; r < 高级表格1->rowCount(); ++r)
        countPaymentLine(totals, 高级表格1->cellText(r, kKind), 高级表格1->cellText(r, kAmount));
    const int row = 高级表格1->appendRow(QStringLiteral("合计："));
    // The four merged pairs cover columns 1 to 8. The first two carry the subtotals, the other two
    // stay empty.
    高级表格1->mergeRange(row, 1, row, 2);
    高级表格1->mergeRange(row, 3, row, 4);
    高级表格1->mergeRange(row, 5, row, 6);
    高级表格1->mergeRange(row, 7, row, 8);
    高级表格1->setCellText(row, 1, QStringLiteral("收款小计：") + QString::number(totals.received));
    高级表格1->setCellText(row, 3, QStringLiteral("付款小计：") + QString::number(totals.paid));
    高级表格1->applyRangeFormatting();
}

void PaymentWindow::addPaymentLine()
{
    // Checked before the grid is touched, so a refused line leaves the totals row in place.
    if (编辑框2金额->text().isEmpty()) {
        ui::message(QStringLiteral("金额没有填写"), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // The totals row goes first, which puts the new line directly below the others and makes the
    // row count its number. With two lines the grid has 4 rows; 3 remain, and the new line is
    // numbered 3.
    高级表格1->deleteRow(高级表格1->rowCount() - 1);
    const int row = 高级表格1->appendRow(QString::number(高级表格1->rowCount()));
    高级表格1->setCellText(row, 1, globalState().currentCustomerName);
    if (收款->isChecked())
        高级表格1->setCellText(row, kKind, kReceipt);
    else if (付款->isChecked())
        高级表格1->setCellText(row, kKind, kPayment);
    高级表格1->setCellText(row, kCharge, 组合框1收付款类型->currentText());
    高级表格1->setCellText(row, kMethod, 组合框2收付款方式->currentText());
    // The day alone, without a time of day.
    const double day = text::oleFromDate(text::dateFromOle(日期框1->value()));
    高级表格1->setCellText(row, kDate, ui::Grid::dateText(day));
    高级表格1->setCellText(row, kAmount, 编辑框2金额->text());
    高级表格1->setCellText(row, kPerson, 编辑框3经手人->text());
    高级表格1->setCellText(row, kRemark, 编辑框4备注->text());
    // A typed line has no stored value to keep. The empty entry holds its place, so the indexes
    // still match the rows.
    keptValues_.append(QHash<int, QVariant>());
    appendPaymentTotals();
}

void PaymentWindow::deletePaymentLine()
{
    // With two lines the grid has four rows: 1 and 2 pass the check below, 0 and 3 do not. Without
    // lines the totals stand in row 1, so no row passes.
    const int row = 高级表格1->cursorRow();
    // Only a payment line: never the header row or the totals row.
    if (row < 1 || row >= 高级表格1->rowCount() - 1) return;
    高级表格1->deleteRow(row);
    // The entry has to go with its row; otherwise the lines below would be stored with the kept
    // values of their neighbours.
    keptValues_.removeAt(row - 1);
    高级表格1->deleteRow(高级表格1->rowCount() - 1);
    appendPaymentTotals();
}

void PaymentWindow::deletePaymentLineMenu()
{
    // The menu entry carries no position, so the line under the grid's cursor is deleted, just as
    // with 按钮2.
    deletePaymentLine();
}

void PaymentWindow::paymentGridRightClicked(const QPoint& globalPos)
{
    paymentGridCursorMoved();
    删除->popUpAt(globalPos);
}

void PaymentWindow::paymentGridCursorMoved()
{
    setWindowTitle(QString::number(高级表格1->cursorRow()));
}

PaymentRow PaymentWindow::paymentRow(int row) const
{
    // Grid row 1 has entry 0, as the header has none.
    const QHash<int, QVariant> kept = keptValues_.value(row - 1);
    auto value = [&](int column, const QVariant& fromCell) {
        // The test is for the key, not for a null value: a kept null means that the column held no
        // value, and it is stored as such again instead of as the cell's empty text.
        return kept.contains(column) ? kept.value(column) : fromCell;
    };
    auto cell = [&](int column) { return QVariant(高级表格1->cellText(row, column)); };
    double day = 0.0;
    // A date cell that does not parse gives a null QVariant, which stores no value.
    const QVariant date = ui::Grid::parseDateText(高级表格1->cellText(row, kDate), &day)
                              ? QVariant(text::oleToIso(day))
                              : QVariant();
    PaymentRow out;
    out.收款或付款 = value(kKind, cell(kKind));
    out.收费类型 = value(kCharge, cell(kCharge));
    out.收付款方式 = value(kMethod, cell(kMethod));
    out.收付款日期 = value(kDate, date);
    // "100" is stored as the integer 100 and "12.5" as the double 12.5, although the totals count
    // the latter as 12.
    out.收付款金额 = value(kAmount, storedAmount(高级表格1->cellText(row, kAmount)));
    out.收付款人 = value(kPerson, cell(kPerson));
    out.备注 = value(kRemark, cell(kRemark));
    return out;
}

void PaymentWindow::savePaymentsOnClose()
{
    if (saved_) return;
    // Set before the attempt: done and the destructor both come here, and after a failure the
    // second call neither tries again nor repeats the message.
    saved_ = true;
    // Rows 1 … n − 2 are the payment lines; the header row and the totals row are not stored.
    QList<PaymentRow> rows;
    // Without lines the grid has 2 rows and the loop does not run. storePayments is still called
    // with the empty list and removes the contract's rows, which is how deleting the last line
    // takes effect.
    for (int r = 1; r <= 高级表格1->rowCount() - 2; ++r) rows.append(paymentRow(r));
    const GlobalState& g = globalState();
    if (!records() ||
        !storePayments(*records(), g.currentContractId, g.currentCustomerName, rows)) {
        // The text can say that the old records are unchanged because storePayments deletes and
        // inserts in one transaction.
        ui::message(data::withReadOnlyCause(QStringLiteral("收付款保存失败：这次的添加和删除没有保存，"
                                                           "原来的收付款记录没有改变。"),
                                            records() ? records()->connection() : nullptr),
                    ui::Buttons::Ok, ui::Icon::Exclamation);
    }
}

}  // namespace hc::orders

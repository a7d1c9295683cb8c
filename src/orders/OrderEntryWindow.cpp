/*
 * Builds the order entry dialog and fills what it offers for choice. The constructor creates the
 * controls, has initOrderEntryWindow load the material list and the compensation types, and then
 * connects the signals. Picking a material runs chooseMaterial, which first hands the quantities
 * typed so far to addMaterialLines and then refills the 规格 grid together with materialSpecs in the
 * global state. The loads here go through the one shared recordset, so a query is closed before
 * the next one opens. The summary grid is rebuilt when its tab comes to the front.
 */
#include "OrderEntryWindow.h"

#include "OrderEntryGrids.h"
#include "data/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Placement.h"
#include "state/GlobalState.h"
#include "state/WindowNames.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace hc::orders {

namespace {

// The caption is set against the right edge of its rectangle, beside the box it belongs to, so
// captions of different length still line up.
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    QLabel* l = ui::placeLabel(parent, name, caption, at);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QWidget* tabPage(QTabWidget* tabs, const QString& caption)
{
    // The page needs no parent here: addTab hands it to the tab widget, which deletes it along
    // with itself.
    auto* page = new QWidget;
    tabs->addTab(page, caption);
    return page;
}

}  // namespace

OrderEntryWindow::OrderEntryWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(state::kTitleOrderEntry);
    setFixedSize(1078, 649);

    分组框1 = ui::place(new QGroupBox(this), "分组框1", {0, 0, 1072, 88});
    标签日期 = label(分组框1, "标签日期", QStringLiteral("日期："), {16, 15, 54, 25});
    日期框1 = ui::place(new ui::DateBox(分组框1), "日期框1", {71, 15, 171, 25});
    标签客户名称 = label(分组框1, "标签客户名称", QStringLiteral("客户名称："), {0, 46, 69, 24});
    编辑框客户名称 = ui::place(new QLineEdit(分组框1), "编辑框客户名称", {70, 46, 170, 24});
    编辑框客户名称->setReadOnly(true);
    标签运费 = label(分组框1, "标签运费", QStringLiteral("运费："), {270, 15, 58, 24});
    运费编辑框1 = ui::place(new ui::NumberEdit(ui::NumberEdit::Kind::Decimal, 分组框1),
                            "运费编辑框1", {329, 15, 68, 24});
    标签搬运费 = label(分组框1, "标签搬运费", QStringLiteral("搬运费："), {262, 47, 65, 24});
    搬运费编辑框1 = ui::place(new ui::NumberEdit(ui::NumberEdit::Kind::Decimal, 分组框1),
                              "搬运费编辑框1", {328, 47, 68, 24});
    标签单号 = label(分组框1, "标签单号", QStringLiteral("单号："), {414, 15, 58, 24});
    编辑框用户定义单号 =
        ui::place(new QLineEdit(分组框1), "编辑框用户定义单号", {473, 15, 144, 24});
    编辑框1单号 = ui::place(new QLineEdit(分组框1), "编辑框1单号", {473, 41, 144, 24});
    // The program sets this number; one of the user's own goes into 编辑框用户定义单号 above it.
    编辑框1单号->setReadOnly(true);
    编辑框1单号->setEnabled(false);
    // A whole order number fits the box's width two points below the window's font.
    QFont numberFont = 编辑框1单号->font();
    numberFont.setPointSizeF(numberFont.pointSizeF() - 2);
    编辑框1单号->setFont(numberFont);
    // Both buttons have 分组框1 as their parent, and Qt keeps radio buttons of one parent exclusive,
    // so checking one clears the other.
    出库单 =
        ui::place(new QRadioButton(QStringLiteral("出库单"), 分组框1), "出库单", {641, 25, 71, 39});
    出库单->setChecked(true);
    入库单 =
        ui::place(new QRadioButton(QStringLiteral("入库单"), 分组框1), "入库单", {721, 24, 64, 40});
    按钮保存 = ui::placeButton(分组框1, "按钮保存", QStringLiteral("保存并录入下一单"),
                               {816, 16, 112, 32});
    按钮1新增单据 =
        ui::placeButton(分组框1, "按钮1新增单据", QStringLiteral("新增单据"), {816, 48, 112, 32});

    分组框2 =
        ui::place(new ui::CaptionGroupBox(QStringLiteral("品名规格"), this), "分组框2", {0, 88, 296, 512});
    列表框品名 = ui::place(new QListWidget(分组框2), "列表框品名", {16, 16, 96, 472});
    QFont listFont(QStringLiteral("微软雅黑"));
    listFont.setBold(true);
    列表框品名->setFont(listFont);
    高级表格规格单据 = ui::place(new ui::Grid(分组框2), "高级表格规格单据", {136, 16, 144, 480});

    分组框3 = ui::place(new QGroupBox(this), "分组框3", {304, 88, 136, 512});
    按钮1添加材料 =
        ui::placeButton(分组框3, "按钮1添加材料", QStringLiteral("添加材料"), {16, 16, 104, 40});
    按钮1赔偿类1 =
        ui::placeButton(分组框3, "按钮1赔偿类1", QStringLiteral("赔偿类"), {16, 56, 104, 32});
    按钮1上一单 =
        ui::placeButton(分组框3, "按钮1上一单", QStringLiteral("上一单"), {16, 88, 104, 32});
    按钮1下一单 =
        ui::placeButton(分组框3, "按钮1下一单", QStringLiteral("下一单"), {16, 120, 104, 32});
    按钮1汇总6 =
        ui::placeButton(分组框3, "按钮1汇总6", QStringLiteral("查看汇总"), {16, 152, 104, 32});
    按钮1更改日期 =
        ui::placeButton(分组框3, "按钮1更改日期", QStringLiteral("更改日期"), {16, 184, 104, 32});

    选择夹1 = ui::place(new QTabWidget(this), "选择夹1", {440, 88, 656, 512});
    // The order of these three calls fixes the tab indexes: 0 for 原始单据, 1 for 汇总单据, 2 for 赔偿类.
    // showOrderSummary, orderTabChanged and showCompensationTab use 1 and 2 as plain numbers, so a
    // page inserted in between has to change them too.
    QWidget* page0 = tabPage(选择夹1, QStringLiteral("原始单据"));
    QWidget* page1 = tabPage(选择夹1, QStringLiteral("汇总单据"));
    QWidget* page2 = tabPage(选择夹1, QStringLiteral("赔偿类"));
    高级表格原始单据 = ui::place(new ui::Grid(page0), "高级表格原始单据", {8, 24, 480, 472});
    按钮1删除材料 =
        ui::placeButton(page0, "按钮1删除材料", QStringLiteral("删除一条"), {496, 48, 88, 32});
    按钮1删除材料2 =
        ui::placeButton(page0, "按钮1删除材料2", QStringLiteral("全部删除"), {496, 88, 88, 32});
    高级表格汇总单据 = ui::place(new ui::Grid(page1), "高级表格汇总单据", {8, 24, 512, 488});
    按钮1打印预览 =
        ui::placeButton(page1, "按钮1打印预览", QStringLiteral("打印预览"), {536, 32, 88, 32});
    按钮1删除材料3 =
        ui::placeButton(page1, "按钮1删除材料3", QStringLiteral("全部删除"), {536, 72, 88, 32});
    高级表格赔偿单据 = ui::place(new ui::Grid(page2), "高级表格赔偿单据", {8, 24, 488, 480});
    按钮1打印预览1 =
        ui::placeButton(page2, "按钮1打印预览1", QStringLiteral("打印预览"), {520, 64, 88, 32});

    状态条1 = ui::place(new ui::StatusBar(this), "状态条1", {0, 601, 1081, 20});
    状态条1->addPanel(100, QStringLiteral("一共："));
    状态条1->addPanel(100, QStringLiteral("第"));

    // Runs after the controls exist, because it fills them, and before the connections below, so
    // clearing and filling the list calls no slot. initOrderEntryWindow calls chooseMaterial
    // itself instead.
    initOrderEntryWindow();

    // Only the user's pick changes the selection: the program never selects an item, and a
    // list that takes the focus gets a current item without a selection.
    connect(列表框品名, &QListWidget::itemSelectionChanged, this,
            &OrderEntryWindow::chooseMaterial);
    connect(按钮1赔偿类1, &QPushButton::clicked, this, &OrderEntryWindow::showCompensationTab);
    connect(按钮1汇总6, &QPushButton::clicked, this, &OrderEntryWindow::showOrderSummary);
    // currentChanged also fires when code switches the tab, so the summary is refreshed then just
    // as after a click.
    connect(选择夹1, &QTabWidget::currentChanged, this, &OrderEntryWindow::orderTabChanged);
    connect(按钮1添加材料, &QPushButton::clicked, this, &OrderEntryWindow::addMaterialLines);
    // clicked, not toggled: a load that selects a button runs neither handler.
    connect(出库单, &QRadioButton::clicked, this, &OrderEntryWindow::setAllLinesOut);
    connect(入库单, &QRadioButton::clicked, this, &OrderEntryWindow::setAllLinesIn);
    connect(按钮1更改日期, &QPushButton::clicked, this, &OrderEntryWindow::changeDateClicked);
    connect(日期框1, &ui::DateBox::dateEdited, this, &OrderEntryWindow::orderDateChanged);
    connect(按钮1删除材料, &QPushButton::clicked, this, &OrderEntryWindow::deleteOrderLine);
    connect(按钮1删除材料2, &QPushButton::clicked, this, &OrderEntryWindow::clearOrderLines);
    connect(按钮1打印预览, &QPushButton::clicked, this, &OrderEntryWindow::previewOrderStatement);
    connect(按钮1打印预览1, &QPushButton::clicked, this,
            &OrderEntryWindow::previewCompensationList);
    connect(按钮保存, &QPushButton::clicked, this, &OrderEntryWindow::saveOrder);
    connect(按钮1新增单据, &QPushButton::clicked, this, &OrderEntryWindow::newOrder);
    connect(按钮1上一单, &QPushButton::clicked, this, &OrderEntryWindow::showPreviousOrder);
    connect(按钮1下一单, &QPushButton::clicked, this, &OrderEntryWindow::showNextOrder);
    connect(高级表格规格单据, &ui::Grid::characterTyped, this, &OrderEntryWindow::speakTypedKey);
}

OrderEntryWindow::~OrderEntryWindow() = default;

void OrderEntryWindow::initOrderEntryWindow()
{
    GlobalState& g = globalState();
    编辑框1单号->setText(freshOrderNumber());
    ui::showText(编辑框客户名称, g.currentCustomerName);
    // orderLines is global and outlives the window, so lines left from an earlier window are
    // dropped here.
    g.orderLines.clear();
    setUpOrderGrids();
    // Needs the grids set up above. Nothing is selected yet, so the chosen name becomes empty and
    // specs left in the global state by an earlier window are dropped.
    chooseMaterial();
    g.voiceSettingText = data::readVoiceSettingForOrders();
    g.voiceEnabled = data::isSwitchOn(g.voiceSettingText);
}

void OrderEntryWindow::setUpOrderGrids()
{
    GlobalState& g = globalState();
    setUpSpecGrid(*高级表格规格单据);
    setUpLineGrid(*高级表格原始单据);
    setUpSummaryGrid(*高级表格汇总单据);
    setUpCompensationGrid(*高级表格赔偿单据);

    // Emptied ahead of the recordset check: without a recordset the list and materialNames are
    // both empty, and compensationTypeCount_ keeps its initial 0.
    g.materialNames.clear();
    列表框品名->clear();
    db::Recordset* rs = g.sharedRecordset;
    if (!rs) return;
    // Each name once, in the order of its first catalogue row.
    if (rs->open(QStringLiteral("SELECT 品名 FROM 材料型号管理模块 WHERE 是否在用=? "
                                "GROUP BY 品名 ORDER BY MIN(rowid)"),
                 db::Recordset::SqlText, {QStringLiteral("在用")})) {
        for (rs->moveFirst(); !rs->atEnd(); rs->moveNext()) {
            QString name;
            rs->readText(QStringLiteral("品名"), name);
            // List and materialNames are filled in one pass, so they hold the same names in the
            // same order.
            g.materialNames.append(name);
            列表框品名->addItem(name);
        }
    }
    // Closed whether or not the open succeeded, since the next query uses the same recordset.
    rs->close();

    if (rs->open(QStringLiteral("赔偿类型模块"), db::Recordset::TableName)) {
        int j = 0;
        for (rs->moveFirst(); !rs->atEnd(); rs->moveNext()) {
            // The counter numbers the types from 1. Texts go to columns 1, 2 and 4; column 3 gets
            // none here.
            const int row = 高级表格赔偿单据->appendRow(QString::number(++j));
            // One buffer serves the three fields, so a cell is written only when its own read
            // succeeds. Otherwise the text of the field before could end up in it.
            QString& buffer = g.fieldTextBuffer;
            if (rs->readText(QStringLiteral("赔偿材料名称"), buffer))
                高级表格赔偿单据->setCellText(row, 1, buffer);
            if (rs->readText(QStringLiteral("赔偿类型"), buffer))
                高级表格赔偿单据->setCellText(row, 2, buffer);
            // The unit without its "/元": its first two GBK bytes, never half a character.
            if (rs->readText(QStringLiteral("单位"), buffer))
                高级表格赔偿单据->setCellText(row, 4, text::gbkLeftBytes(buffer, 2));
        }
    }
    rs->close();
    // The header row is not a type: 13 rows mean 12 types. The count has to be taken now, while
    // the grid holds nothing but the types, because a loaded order can add rows below them.
    compensationTypeCount_ = 高级表格赔偿单据->rowCount() - 1;
    高级表格赔偿单据->applyRangeFormatting();
}

void OrderEntryWindow::chooseMaterial()
{
    GlobalState& g = globalState();
    // The selection is read, not the current item, since a list that merely takes the focus has a
    // current item the user did not pick. Without a selection the name becomes empty.
    const QList<QListWidgetItem*> picked = 列表框品名->selectedItems();
    g.chosenMaterialName = picked.isEmpty() ? QString() : picked.first()->text();
    // The quantities typed for the material shown so far become lines before its
    // 规格 leave the grid.
    addMaterialLines();

    // Row 0 is the header, so one row means no 规格. Grid and materialSpecs are emptied and refilled
    // together: entry i belongs to grid row i + 1, so the third 规格 has index 2 and row 3. Without
    // a recordset both stay empty.
    高级表格规格单据->setRowCount(1);
    g.materialSpecs.clear();
    db::Recordset* rs = g.sharedRecordset;
    if (!rs) return;
    if (rs->open(QStringLiteral("SELECT * FROM 材料型号管理模块 WHERE 品名=? AND 是否在用=? "
                                "ORDER BY rowid"),
                 db::Recordset::SqlText, {g.chosenMaterialName, QStringLiteral("在用")})) {
        for (rs->moveFirst(); !rs->atEnd(); rs->moveNext()) {
            // A new OrderLine for each record starts from its defaults, so nothing carries over
            // from the record before.
            OrderLine spec;
            rs->readText(QStringLiteral("规格"), spec.规格);
            rs->readSingle(QStringLiteral("换算数量"), spec.换算数量);
            rs->readText(QStringLiteral("品名"), spec.品名);
            rs->readText(QStringLiteral("单位"), spec.单位);
            g.materialSpecs.append(spec);
            高级表格规格单据->appendRow(spec.规格);
        }
    }
    rs->close();
}

void OrderEntryWindow::showCompensationTab()
{
    选择夹1->setCurrentIndex(2);
}

void OrderEntryWindow::showOrderSummary()
{
    // setCurrentIndex emits currentChanged only when the index changes. With the summary already
    // in front, this direct call is the one that refreshes it.
    rebuildOrderSummary();
    选择夹1->setCurrentIndex(1);
}

void OrderEntryWindow::orderTabChanged(int index)
{
    // The summary tab never shows the lines of an earlier state.
    if (index == 1) rebuildOrderSummary();
}

// Previews the summary grid as it stands, without rebuilding it. Its button sits on the summary
// page, which is rebuilt on coming to the front. For company A and customer B the title reads
// "A对账单 客户:(B)".
void OrderEntryWindow::previewOrderStatement()
{
    const GlobalState& g = globalState();
    previewGrid(*高级表格汇总单据, g.companyName + QStringLiteral("对账单 客户:(") +
                                       g.currentCustomerName + QStringLiteral(")"));
}

void OrderEntryWindow::previewCompensationList()
{
    // The title is put together at each call, so it follows the customer that is current at that
    // moment.
    const GlobalState& g = globalState();
    previewGrid(*高级表格赔偿单据, g.companyName + QStringLiteral("赔偿清单 客户:(") +
                                       g.currentCustomerName + QStringLiteral(")"));
}

}  // namespace hc::orders

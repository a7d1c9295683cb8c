#include "ContractPickerWindow.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Human.h"
#include "platform/ui/WindowRegistry.h"
#include "state/GlobalState.h"
#include "state/WindowNames.h"

#include <QPushButton>

namespace hc::masterdata {

namespace {

const QString kTitle = QStringLiteral("选择合同");

// The windows that work on the current contract, by the titles the main window leaves.
const QStringList kTargetTitles = {state::kTitleOrderEntry, state::kTitleContract,
                                   state::kTitlePayments};

}  // namespace

ContractPickerWindow::ContractPickerWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kTitle);
    setFixedSize(567, 635);

    高级表格1 = new ui::Grid(this);
    高级表格1->setObjectName(QStringLiteral("高级表格1"));
    高级表格1->setGeometry(8, 8, 544, 544);
    // A list to choose from: an edited cell would become the current contract's identifier.
    高级表格1->setEditable(false);

    选择合同 = new QPushButton(QStringLiteral("确定"), this);
    选择合同->setObjectName(QStringLiteral("选择合同"));
    选择合同->setGeometry(200, 560, 128, 32);
    选择合同->setAutoDefault(false);

    initContractPicker();

    connect(高级表格1, &ui::Grid::currentCellChanged, this, &ContractPickerWindow::pickContractRow);
    connect(选择合同, &QPushButton::clicked, this, &ContractPickerWindow::confirmContractPicker);
}

void ContractPickerWindow::initContractPicker()
{
    高级表格1->setColumnCount(3);
    db::Recordset* rs = globalState().sharedRecordset;
    if (!rs || !rs->open(QStringLiteral("合同基本信息"), db::Recordset::TableName)) return;
    QString& buffer = globalState().fieldTextBuffer;
    rs->moveFirst();
    高级表格1->setColumnWidth(2, 300);
    高级表格1->setColumnWidth(1, 150);
    const int count = rs->recordCount();
    高级表格1->setRowCount(count + 1);
    高级表格1->setCellText(0, 0, QStringLiteral("序号"));
    高级表格1->setCellText(0, 2, QStringLiteral("客户名称"));
    高级表格1->setCellText(0, 1, QStringLiteral("合同ID"));
    for (int i = 1; i <= count; ++i) {
        if (rs->readText(QStringLiteral("建筑单位名称"), buffer))
            高级表格1->setCellText(i, 2, buffer);
        高级表格1->setCellText(i, 0, QString::number(i));
        if (rs->readText(QStringLiteral("合同ID"), buffer)) 高级表格1->setCellText(i, 1, buffer);
        rs->moveNext();
    }
    高级表格1->applyRangeFormatting();
    rs->close();
}

void ContractPickerWindow::pickContractRow()
{
    // Only a data row names a contract; without one the current contract stays as it was.
    const int r = 高级表格1->cursorRow();
    if (r < 1 || r >= 高级表格1->rowCount()) return;
    GlobalState& g = globalState();
    g.currentContractId = 高级表格1->cellText(r, 1);
    g.currentCustomerName = 高级表格1->cellText(r, 2);
    setWindowTitle(kTitle + g.currentCustomerName);
}

void ContractPickerWindow::confirmContractPicker()
{
    close();
    const GlobalState& g = globalState();
    if (g.currentContractId.isEmpty()) {
        ui::message(QStringLiteral("还没有选择一个有效的合同"));
        return;
    }
    // A title of no target, or of a target not yet in the program, opens nothing.
    if (kTargetTitles.contains(g.targetWindowName)) ui::openRegisteredWindow(g.targetWindowName);
}

}  // namespace hc::masterdata

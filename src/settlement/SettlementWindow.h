#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace hc::report {
class ReportEventReceiver;
class ReportObject;
}  // namespace hc::report

namespace hc::ui {
class DateBox;
}

namespace hc::settlement {

struct ListQuery;

// "结算管理": a contract (by its customer) and a period; the rent statement, the five lists
// and the deletion of a contract with all its rows.
class SettlementWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettlementWindow(QWidget* parent = nullptr);
    ~SettlementWindow() override;

    // Stores the period from the date boxes and releases the report object; then refuses (1,
    // after its message) an end before the start or a missing choice of customer, else 0.
    int checkSettlementInput();
    // The parameters 制表人数据 and 公司手机 of the report object.
    void setCompanyParameters();

    QGroupBox* 分组框1 = nullptr;
    QLabel* 标签3 = nullptr;
    QComboBox* 组合框1 = nullptr;
    QLabel* 标签1 = nullptr;
    ui::DateBox* 日期框1 = nullptr;
    QLabel* 标签2 = nullptr;
    ui::DateBox* 日期框2 = nullptr;
    QCheckBox* 是否包含已付款 = nullptr;
    QCheckBox* 是否包含运费搬运费 = nullptr;
    QCheckBox* 是否包含赔偿类 = nullptr;
    QPushButton* 按钮1结算 = nullptr;
    QPushButton* 已付款清单 = nullptr;
    QPushButton* 运费和搬运费 = nullptr;
    QPushButton* 赔偿类清单 = nullptr;
    QPushButton* 合同执行情况 = nullptr;
    QPushButton* 所有合同执行情况1 = nullptr;
    QPushButton* 删除选中的合同 = nullptr;
    report::ReportEventReceiver* 报表事件1 = nullptr;
    db::Recordset 记录集1;  // the movements of the period
    db::Recordset 记录集2;  // the balances before the period

public slots:
    void chooseSettlementContract();  // 组合框1 selection changed
    void deleteSelectedContract();    // 删除选中的合同 clicked
    void runSettlement();             // 按钮1结算 clicked
    // The lists (SettlementLists.cpp).
    void showPaymentList();            // 已付款清单 clicked
    void showFreightList();            // 运费和搬运费 clicked
    void showCompensationList();       // 赔偿类清单 clicked
    void showContractExecution();      // 合同执行情况 clicked
    void showAllContractsExecution();  // 所有合同执行情况1 clicked

protected:
    void done(int result) override;

private:
    void initSettlementWindow();   // window created; again after a deletion
    void closeSettlementWindow();  // window about to be destroyed
    void resetStatementTotals();
    void fetchRentRecords();  // 报表事件1 event 1: the engine wants the detail records
    void fillRentRecords(report::ReportObject& report, db::Recordset& period,
                         db::Recordset& opening);
    void buildStatementTotals();
    bool entryChosen() const;
    // Loads a list's template with its query, writes its parameters and shows it; returns
    // when the viewer has been closed.
    void showListReport(const QString& templateName, const ListQuery& query,
                        const std::function<void()>& writeParameters);
};

// The path of a report template in the program folder.
QString templatePath(const QString& name);
// "您还没有选中一个要结算的客户，请先选择一个客户": the refusal of a contract-bound command.
QString noCustomerText();

}  // namespace hc::settlement

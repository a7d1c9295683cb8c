#pragma once

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hc::ui {
class DateBox;
class Grid;
}  // namespace hc::ui

namespace hc::masterdata {

// "合同管理": a contract's header and its two price lists. Add mode (contractWindowMode 0)
// makes a new contract from the catalogue's and the compensation types' defaults; edit mode (1)
// shows the current contract and stores it again under its identifier.
class ContractWindow : public QDialog {
    Q_OBJECT
public:
    explicit ContractWindow(QWidget* parent = nullptr);
    ~ContractWindow() override;

    // The units that both price lists offer, in their order.
    static const QStringList& priceUnits();

    QGroupBox* 分组框1 = nullptr;
    QLabel* 标签1 = nullptr;
    ui::DateBox* 日期框1 = nullptr;
    QLabel* 标签2 = nullptr;
    QLineEdit* 编辑框1客户名称 = nullptr;
    QLabel* 标签3 = nullptr;
    QLineEdit* 编辑框合同ID = nullptr;
    ui::Grid* 高级表格1 = nullptr;  // rent list
    ui::Grid* 高级表格2 = nullptr;  // compensation list
    QPushButton* 按钮刷新品名 = nullptr;
    QPushButton* 增加合同按钮 = nullptr;
    QPushButton* 修改合同并保存按钮1 = nullptr;

    bool isEditMode() const { return editMode_; }

public slots:
    void addContract();
    void saveEditedContract();
    void resetContractPrices();
    void renewContractIdOnClick();

public:
    void loadContract();
    void fillContractCompensationPrices();
    void fillContractRentPrices();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initContractWindow();
    void closeContractWindow();
    void formatPriceGrids();
    bool checkInput();
    void writeContract(const QString& replacedId);

    bool editMode_ = false;
};

}  // namespace hc::masterdata

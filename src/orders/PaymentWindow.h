#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QVariant>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hc::ui {
class DateBox;
class Grid;
class NumberEdit;
class PopupMenu;
}  // namespace hc::ui

namespace hc::orders {

struct PaymentRow;

// "收付款管理": the receipts and payments of the current contract, one grid line each, under a
// totals row with the whole-number sums. 确定添加 and the delete commands change the grid only;
// closing the window stores its lines as the contract's rows of 收付款管理, once per opening,
// whichever way the window is closed.
class PaymentWindow : public QDialog {
    Q_OBJECT
public:
    explicit PaymentWindow(QWidget* parent = nullptr);
    ~PaymentWindow() override;

    QGroupBox* 分组框1 = nullptr;
    QLabel* 标签1 = nullptr;
    QLineEdit* 编辑框1客户名称 = nullptr;
    QRadioButton* 收款 = nullptr;
    QRadioButton* 付款 = nullptr;
    QLabel* 标签2 = nullptr;
    ui::DateBox* 日期框1 = nullptr;
    QLabel* 标签3 = nullptr;
    QComboBox* 组合框1收付款类型 = nullptr;
    QLabel* 标签4 = nullptr;
    ui::NumberEdit* 编辑框2金额 = nullptr;
    QLabel* 标签5 = nullptr;
    QComboBox* 组合框2收付款方式 = nullptr;
    QLabel* 标签6 = nullptr;
    QLineEdit* 编辑框3经手人 = nullptr;
    QLabel* 标签7 = nullptr;
    QLineEdit* 编辑框4备注 = nullptr;
    QPushButton* 按钮1 = nullptr;  // "确定添加"
    QPushButton* 按钮2 = nullptr;  // "删除一条"
    ui::Grid* 高级表格1 = nullptr;
    ui::PopupMenu* 删除 = nullptr;
    QAction* 删除本条 = nullptr;

public slots:
    void addPaymentLine();
    void deletePaymentLine();
    void deletePaymentLineMenu();
    void paymentGridRightClicked(const QPoint& globalPos);
    void paymentGridCursorMoved();

public:
    void done(int result) override;

private:
    void initPaymentWindow();
    void loadPayments();
    void appendPaymentTotals();
    void savePaymentsOnClose();
    PaymentRow paymentRow(int row) const;

    // Beside each payment line (element i for row i + 1): the stored values that its cells
    // cannot show, by grid column, so that opening and closing the window gives a stored row
    // back unchanged (a 收款或付款 that is neither word, a field without value, a date with a
    // time of day).
    QList<QHash<int, QVariant>> keptValues_;
    bool saved_ = false;
};

}  // namespace hc::orders

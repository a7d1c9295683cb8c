#pragma once

#include <QDialog>

class QPushButton;

namespace hc::ui {
class Grid;
}

namespace hc::masterdata {

// "选择合同": every contract; the one under the cursor becomes the current contract at once, and
// 确定 opens the window whose title the main window left in targetWindowName.
class ContractPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit ContractPickerWindow(QWidget* parent = nullptr);

    ui::Grid* 高级表格1 = nullptr;
    QPushButton* 选择合同 = nullptr;

public slots:
    void pickContractRow();
    void confirmContractPicker();

private:
    void initContractPicker();
};

}  // namespace hc::masterdata

#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hc::ui {
class Grid;
class NumberEdit;
class PopupMenu;
}  // namespace hc::ui

namespace hc::masterdata {

// "赔偿管理": the compensation types 赔偿类型模块, one grid row per record in table order. Types
// are added from the controls on the right, corrected in the grid and written back with 保存,
// and deleted through the pop-up menu of the grid. The shared recordset stays open on the
// table while the window lives.
class CompensationTypeWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompensationTypeWindow(QWidget* parent = nullptr);
    ~CompensationTypeWindow() override;

    ui::Grid* 高级表格1 = nullptr;
    QGroupBox* 分组框1 = nullptr;
    QLabel* 标签1 = nullptr;
    QComboBox* 组合框1 = nullptr;  // 品名
    QLabel* 标签2 = nullptr;
    QLineEdit* 编辑框1 = nullptr;  // 赔偿类型
    QLabel* 标签4 = nullptr;
    ui::NumberEdit* 编辑框默认单价 = nullptr;
    QLabel* 标签3 = nullptr;
    QComboBox* 组合框2 = nullptr;  // 单位
    QPushButton* 保存1 = nullptr;
    QPushButton* 按钮1 = nullptr;  // 添加
    ui::PopupMenu* 功能 = nullptr;
    QAction* 删除一行 = nullptr;

public slots:
    void initCompensationTypeWindow();
    void fillCompensationTypesGrid();
    void addCompensationType();
    void saveCompensationTypesGrid();
    void showCompensationTypeMenu(const QPoint& globalPos);
    void deleteCompensationType();
    void closeCompensationTypeWindow();

private:
    bool closed_ = false;
};

}  // namespace hc::masterdata

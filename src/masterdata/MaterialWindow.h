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

struct MaterialGridRow;

// "增加材料": the materials catalogue 材料型号管理模块, one grid row per record in table order.
// Materials are added from the input row, corrected in the grid and written back with 保存,
// deleted with 删除材料; the menu 功能 inserts, deletes, moves, copies, cuts and pastes grid
// rows and cells. The shared recordset stays open on the table while the window lives.
class MaterialWindow : public QDialog {
    Q_OBJECT
public:
    explicit MaterialWindow(QWidget* parent = nullptr);
    ~MaterialWindow() override;

    QGroupBox* 分组框1 = nullptr;
    QLabel* 透明标签1 = nullptr;
    QLineEdit* 编辑框品名 = nullptr;
    QLabel* 透明标签3 = nullptr;
    QLineEdit* 编辑框规格 = nullptr;
    QLabel* 透明标签5 = nullptr;
    QComboBox* 组合框2单位 = nullptr;
    QLabel* 透明标签8 = nullptr;
    QComboBox* 组合框1是否在用 = nullptr;
    QLabel* 透明标签2 = nullptr;
    ui::NumberEdit* 编辑框默认租金 = nullptr;
    QLabel* 透明标签4 = nullptr;
    QLineEdit* 编辑框备注 = nullptr;
    QLabel* 透明标签6 = nullptr;
    ui::NumberEdit* 编辑框数量 = nullptr;
    QLabel* 透明标签7 = nullptr;
    QComboBox* 组合框2计费单位 = nullptr;
    QPushButton* 增加材料 = nullptr;
    QPushButton* 删除材料 = nullptr;
    QPushButton* 保存 = nullptr;
    QPushButton* 按钮1 = nullptr;  // "全部设置0.008", hidden
    ui::Grid* 高级表格1 = nullptr;

    ui::PopupMenu* 功能 = nullptr;
    QAction* 插入一行 = nullptr;
    QAction* 删除一行 = nullptr;
    QAction* 向上移 = nullptr;
    QAction* 向下移 = nullptr;
    QAction* 复制 = nullptr;
    QAction* 剪切 = nullptr;
    QAction* 粘贴 = nullptr;

    // True while every grid row stands for the record at its position: after each fill and
    // each stored save, until rows are inserted, deleted or moved.
    bool rowsMatchRecords() const { return rowsMatchRecords_; }
    // The writes that failed in the last 保存 that wrote anything.
    int lastSaveFailures() const { return lastSaveFailures_; }

public slots:
    void initMaterialWindow();
    void fillMaterialGrid();
    void saveMaterialGrid();
    void deleteMaterial();
    void addMaterial();
    bool checkMaterialInput();
    void showMaterialRowInTitle();
    void setAllDefaultRents();
    void closeMaterialWindow();
    void showMaterialMenu(const QPoint& globalPos);

    // The commands of 功能; they change the grid only.
    void insertMaterialGridRow();
    void deleteMaterialGridRow();
    void moveMaterialRowUp();
    void moveMaterialRowDown();
    void copyMaterialCells();
    void cutMaterialCells();
    void pasteMaterialCells();

private:
    // The input check against the grid rows given (element i is row i + 1); shows the refusal.
    bool checkMaterialRows(const QList<MaterialGridRow>& rows);

    bool rowsMatchRecords_ = true;
    int lastSaveFailures_ = 0;
    bool closed_ = false;
};

}  // namespace hc::masterdata

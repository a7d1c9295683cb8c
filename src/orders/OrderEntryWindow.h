#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace hc::ui {
class DateBox;
class Grid;
class NumberEdit;
class StatusBar;
}  // namespace hc::ui

namespace hc::orders {

// "出租单录入": the rental-out (出库) and return-in (入库) orders of the current contract, one at
// a time. A material picked in the list shows its 规格 with a quantity column; typed
// quantities become lines; the summary groups the lines by material; a return-in order also
// carries compensation quantities. 保存并录入下一单 stores the order under its number, 上一单 and
// 下一单 page through the contract's stored orders.
//
// The order being edited lives in global state (orderLines, materialSpecs, materialNames); the
// rest lives in the controls. The handlers are split by concern: this file builds the window,
// its grids and the choice of a material; OrderEntryLines.cpp the line commands and the
// summary; OrderEntrySaving.cpp saving, new orders, loading and browsing.
class OrderEntryWindow : public QDialog {
    Q_OBJECT
public:
    explicit OrderEntryWindow(QWidget* parent = nullptr);
    ~OrderEntryWindow() override;

    // Header strip.
    QGroupBox* 分组框1 = nullptr;
    QLabel* 标签日期 = nullptr;
    ui::DateBox* 日期框1 = nullptr;
    QLabel* 标签客户名称 = nullptr;
    QLineEdit* 编辑框客户名称 = nullptr;
    QLabel* 标签运费 = nullptr;
    ui::NumberEdit* 运费编辑框1 = nullptr;
    QLabel* 标签搬运费 = nullptr;
    ui::NumberEdit* 搬运费编辑框1 = nullptr;
    QLabel* 标签单号 = nullptr;
    QLineEdit* 编辑框用户定义单号 = nullptr;
    QLineEdit* 编辑框1单号 = nullptr;
    QRadioButton* 出库单 = nullptr;
    QRadioButton* 入库单 = nullptr;
    QPushButton* 按钮保存 = nullptr;
    QPushButton* 按钮1新增单据 = nullptr;
    // Material choice.
    QGroupBox* 分组框2 = nullptr;
    QListWidget* 列表框品名 = nullptr;
    ui::Grid* 高级表格规格单据 = nullptr;
    // Commands.
    QGroupBox* 分组框3 = nullptr;
    QPushButton* 按钮1添加材料 = nullptr;
    QPushButton* 按钮1赔偿类1 = nullptr;
    QPushButton* 按钮1上一单 = nullptr;
    QPushButton* 按钮1下一单 = nullptr;
    QPushButton* 按钮1汇总6 = nullptr;
    QPushButton* 按钮1更改日期 = nullptr;
    // The three grids of the order.
    QTabWidget* 选择夹1 = nullptr;
    ui::Grid* 高级表格原始单据 = nullptr;
    QPushButton* 按钮1删除材料 = nullptr;
    QPushButton* 按钮1删除材料2 = nullptr;
    ui::Grid* 高级表格汇总单据 = nullptr;
    QPushButton* 按钮1打印预览 = nullptr;
    QPushButton* 按钮1删除材料3 = nullptr;  // no action is bound to it
    ui::Grid* 高级表格赔偿单据 = nullptr;
    QPushButton* 按钮1打印预览1 = nullptr;
    ui::StatusBar* 状态条1 = nullptr;

public slots:
    // Material choice and tabs.
    void chooseMaterial();
    void showCompensationTab();
    void showOrderSummary();
    void orderTabChanged(int index);
    // Lines (OrderEntryLines.cpp).
    void addMaterialLines();
    void setAllLinesOut();
    void setAllLinesIn();
    void changeDateClicked();
    void orderDateChanged();
    void deleteOrderLine();
    void clearOrderLines();
    void rebuildOrderSummary();
    // Print previews of the summary and the compensation grid.
    void previewOrderStatement();
    void previewCompensationList();
    // Speaks a character typed into 高级表格规格单据 (OrderEntryKeySounds.cpp).
    void speakTypedKey(QChar character);
    // Saving and browsing (OrderEntrySaving.cpp).
    void saveOrder();
    void newOrder();
    void showPreviousOrder();
    void showNextOrder();

public:
    void loadOrder();

private:
    void initOrderEntryWindow();
    void setUpOrderGrids();
    void applyDateToLines();
    void setAllLinesTo(const QString& type, const QString& question);
    // Empties the compensation quantities and drops rows that a loaded order added below the
    // compensation types, so the grid lists the current types again.
    void resetCompensationGrid();
    // What a save and 新增单据 leave: no lines, an empty summary, empty fees and compensation
    // quantities, and a fresh order number.
    void clearForNextOrder();
    QString freshOrderNumber();

    int compensationTypeCount_ = 0;  // rows of the compensation grid that list a type
};

}  // namespace hc::orders

#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QMainWindow>
#include <QPixmap>

class QAction;
class QLabel;
class QMenu;

namespace hc::ui {
class PictureButton;
}

namespace hc::shell {

// The program's one long-lived window: the menu and the four picture buttons open every other
// window, modally and without an owner. It owns the database connection and the recordset that
// the whole program shares.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    db::Connection 数据库连接1;
    db::Recordset 记录集1;

    QMenu* 合同管理菜单 = nullptr;
    QAction* 增加合同 = nullptr;
    QAction* 修改合同 = nullptr;
    QAction* 出租与回收 = nullptr;
    QAction* 出租与回收单修改 = nullptr;
    QAction* 增加材料 = nullptr;
    QAction* 赔偿类型管理 = nullptr;
    QAction* 用户管理设置 = nullptr;
    QAction* 租金结算 = nullptr;
    QAction* 收付款管理 = nullptr;
    QAction* 使用教程 = nullptr;
    QAction* 检测更新 = nullptr;
    QAction* 关于 = nullptr;

    ui::PictureButton* 图形按钮1 = nullptr;
    ui::PictureButton* 图形按钮2 = nullptr;
    ui::PictureButton* 图形按钮3 = nullptr;
    ui::PictureButton* 图形按钮5 = nullptr;
    QLabel* 透明标签1 = nullptr;
    QLabel* 透明标签2 = nullptr;
    QLabel* 透明标签3 = nullptr;
    QLabel* 透明标签5 = nullptr;

public slots:
    void addContractMenuChosen();
    void editContractViaPicker();
    void rentalMenuChosen();
    void openOrderEntryViaPicker();
    void openPaymentsViaPicker();
    void paymentsButtonClicked();
    void openMaterialWindow();
    void openCompensationTypeWindow();
    void openSettingsWindow();
    void settlementMenuChosen();
    void settlementButtonClicked();
    void openAboutWindow();
    void openQuickEditWindow();
    void popUpContractMenu();
    void openTutorialPage();
    void checkForUpdate();
    void settlementLabelPressed();

    // Shut-down: closes the connection and leaves the backup copy when that is on.
    void backupOnExit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildPictureButtons();
    static void openWindow(const QString& name);
    void openPicker(const QString& target);

    QPixmap background_;
    bool shutDown_ = false;
};

}  // namespace hc::shell

#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace hc::ui {
class LogBox;
}

namespace hc::shell {

// "设置": company details, user name and password, the three switches, the backup folder, and
// the two commands that act on the whole database (restore a backup, initialise the data).
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    QTabWidget* 选择夹1 = nullptr;
    QCheckBox* 是否启用语音 = nullptr;
    QLineEdit* 编辑框公司名称 = nullptr;
    QLineEdit* 编辑框公司电话 = nullptr;
    QLineEdit* 编辑框制表人 = nullptr;
    QLabel* 标签1 = nullptr;
    QComboBox* 组合框1 = nullptr;
    QLineEdit* 编辑框用户名 = nullptr;
    QLineEdit* 编辑框密码 = nullptr;
    QLineEdit* 编辑框密码1 = nullptr;
    QCheckBox* 是否启用密码登陆 = nullptr;
    QLineEdit* 编辑框备份路径 = nullptr;
    QCheckBox* 是否启用自动备份 = nullptr;
    QPushButton* 按钮设置备份路径 = nullptr;
    QPushButton* 按钮恢复备份数据 = nullptr;
    QPushButton* 按钮初始化 = nullptr;
    ui::LogBox* 编辑框1 = nullptr;  // the initialisation log
    QPushButton* 按钮1 = nullptr;
    QPushButton* 按钮2 = nullptr;

public slots:
    void saveSettings();
    void cancelSettings();
    void chooseBackupFolder();
    void settingsComboChanged();
    void restoreBackup();
    void initialiseDatabase();

private:
    void initSettingsWindow();
    void appendLog(const QString& line);
};

}  // namespace hc::shell

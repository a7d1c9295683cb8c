#pragma once

#include <QDialog>

class QLineEdit;

namespace hc::ui {
class ClickZoneLabel;
}

namespace hc::shell {

// The borderless login panel between reading the settings and opening the database. Only a
// press on the drawn 登录 button logs in; every other way out ends the program.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr);

    bool loggedIn() const { return loggedIn_; }

    QLineEdit* 编辑框1 = nullptr;  // user name, never compared
    QLineEdit* 编辑框2 = nullptr;  // password
    ui::ClickZoneLabel* 透明标签1 = nullptr;  // over the drawn 登录
    ui::ClickZoneLabel* 透明标签2 = nullptr;  // over the drawn 关闭

public slots:
    void loginClicked();
    void loginCloseClicked();

protected:
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initLoginWindow();
    void succeed();
    void endProgramAndClose();

    QPixmap panel_;
    bool loggedIn_ = false;
    bool ending_ = false;
};

}  // namespace hc::shell

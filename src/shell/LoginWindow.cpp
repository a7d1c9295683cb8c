/*
 * Lays two edit boxes and two click zones over one drawn picture and decides whether the login
 * succeeds. Either result ends in QDialog::done: succeed sets loggedIn_ and accepts,
 * endProgramAndClose ends the program and rejects. The password and the count of failed tries are
 * kept in the shared GlobalState.
 */
#include "LoginWindow.h"

#include "Pictures.h"
#include "StartUp.h"
#include "data/Password.h"
#include "data/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#include <QLineEdit>
#include <QPainter>

namespace hc::shell {

LoginWindow::LoginWindow(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setFixedSize(640, 431);
    panel_ = loginPanelPicture();

    编辑框1 = new QLineEdit(this);
    编辑框1->setObjectName(QStringLiteral("编辑框1"));
    // The positions here must match the frames and buttons that loginPanelPicture draws; moving
    // one side alone separates them.
    编辑框1->setGeometry(356, 167, 176, 24);
    编辑框2 = new QLineEdit(this);
    编辑框2->setObjectName(QStringLiteral("编辑框2"));
    编辑框2->setGeometry(356, 195, 176, 24);
    ui::showPasswordAsStars(编辑框2);
    透明标签1 = new ui::ClickZoneLabel(this);
    透明标签1->setObjectName(QStringLiteral("透明标签1"));
    透明标签1->setGeometry(360, 240, 72, 24);
    透明标签2 = new ui::ClickZoneLabel(this);
    透明标签2->setObjectName(QStringLiteral("透明标签2"));
    透明标签2->setGeometry(442, 239, 72, 24);
    connect(透明标签1, &ui::ClickZoneLabel::pressed, this, &LoginWindow::loginClicked);
    connect(透明标签2, &ui::ClickZoneLabel::pressed, this, &LoginWindow::loginCloseClicked);

    initLoginWindow();
}

void LoginWindow::initLoginWindow()
{
    编辑框1->setText(globalState().userName);
}

void LoginWindow::loginClicked()
{
    GlobalState& g = globalState();
    if (!data::isSwitchOn(g.passwordLoginSetting)) {
        succeed();
        return;
    }
    bool storedIsPlain = false;
    const QString typed = 编辑框2->text();
    if (data::checkLoginPassword(typed, g.loginPassword, &storedIsPlain)) {
        // A password still kept in plain text from an older settings file is replaced by its
        // hash now that the user has shown it.
        if (storedIsPlain && !g.loginPassword.isEmpty()) {
            // The hash enters memory only after it was written to the settings. If hashing or
            // writing fails, the old value stays and the login still succeeds.
            const QString hash = data::hashLoginPassword(typed);
            if (!hash.isEmpty() &&
                data::writeSetting(QStringLiteral("用户信息"), QStringLiteral("密码"), hash))
                g.loginPassword = hash;
        }
        succeed();
        return;
    }
    // Counting from 0, four wrong passwords raise the count to 4; the fifth ends the program.
    if (g.failedLoginCount >= 4) {
        ui::message(QStringLiteral("忘记密码，") + installationSettings().supportContact);
        endProgramAndClose();
        return;
    }
    ui::message(QStringLiteral("您输入的密码不正确"));
    ++g.failedLoginCount;
}

void LoginWindow::loginCloseClicked()
{
    endProgramAndClose();
}

// QDialog also comes here for Esc and for closing the visible window.
void LoginWindow::reject()
{
    endProgramAndClose();
}

void LoginWindow::succeed()
{
    loggedIn_ = true;
    QDialog::done(QDialog::Accepted);
}

void LoginWindow::endProgramAndClose()
{
    if (!ending_) {
        ending_ = true;
        ui::endProgram();
    }
    // Calls done directly, since reject() would lead back into this method.
    QDialog::done(QDialog::Rejected);
}

void LoginWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, panel_);
}

}  // namespace hc::shell

/*
 * Builds the main window's menus and picture buttons and routes their clicks to other windows by
 * registered name. Windows that work on a chosen contract are reached through the contract picker,
 * which learns its target from GlobalState; mode and target are therefore stored before a window
 * opens. Closing the window hides it, closes the shared recordset and connection, and then hands
 * over to the backup.
 */
#include "MainWindow.h"

#include "Pictures.h"
#include "StartUp.h"
#include "UpdateCheck.h"
#include "data/Backup.h"
#include "platform/net/Http.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowRegistry.h"
#include "state/GlobalState.h"
#include "state/WindowNames.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace hc::shell {

using namespace state;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("禾川租赁软件"));
    resize(949, 559);
    setCentralWidget(new QWidget(this));
    // The background is painted by the main window itself, so the central widget above it has to
    // stay see-through.
    centralWidget()->setAttribute(Qt::WA_TranslucentBackground);
    buildMenus();
    buildPictureButtons();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Creates one menu entry, uses its caption as the object name too, and connects it to a slot
    // of this window. Changing a caption therefore also changes the name under which findChild
    // finds the action.
    auto add = [this](QMenu* menu, const QString& caption, void (MainWindow::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    合同管理菜单 = bar->addMenu(QStringLiteral("合同管理"));
    增加合同 = add(合同管理菜单, QStringLiteral("增加合同"), &MainWindow::addContractMenuChosen);
    修改合同 = add(合同管理菜单, QStringLiteral("修改合同"), &MainWindow::editContractViaPicker);
    合同管理菜单->addSeparator();

    QMenu* rental = bar->addMenu(QStringLiteral("出租与回收管理"));
    出租与回收 = add(rental, QStringLiteral("出租与回收"), &MainWindow::rentalMenuChosen);
    出租与回收单修改 =
        add(rental, QStringLiteral("出租与回收单修改"), &MainWindow::openQuickEditWindow);
    // The action exists and stays connected, but the menu does not show it.
    出租与回收单修改->setVisible(false);
    rental->addSeparator();

    QMenu* basics = bar->addMenu(QStringLiteral("基础信息设置"));
    增加材料 = add(basics, QStringLiteral("增加材料"), &MainWindow::openMaterialWindow);
    赔偿类型管理 =
        add(basics, QStringLiteral("赔偿类型管理"), &MainWindow::openCompensationTypeWindow);
    用户管理设置 = add(basics, QStringLiteral("用户管理设置"), &MainWindow::openSettingsWindow);

    QMenu* settlement = bar->addMenu(QStringLiteral("结算管理"));
    租金结算 = add(settlement, QStringLiteral("租金结算"), &MainWindow::settlementMenuChosen);
    收付款管理 = add(settlement, QStringLiteral("收付款管理"), &MainWindow::openPaymentsViaPicker);

    QMenu* about = bar->addMenu(QStringLiteral("关于禾川"));
    使用教程 = add(about, QStringLiteral("使用教程"), &MainWindow::openTutorialPage);
    检测更新 = add(about, QStringLiteral("检测更新"), &MainWindow::checkForUpdate);
    关于 = add(about, QStringLiteral("关于"), &MainWindow::openAboutWindow);
}

void MainWindow::buildPictureButtons()
{
    // One row of the table below. The first two fields are the addresses of the member pointers
    // that the loop fills, so a further button needs its own members and one more row, while the
    // loop stays as it is.
    struct Spec {
        ui::PictureButton** button;
        QLabel** label;
        const char* name;
        const char* labelName;
        ButtonPicture picture;
        QPoint at;
        QRect labelRect;
        QString caption;
        void (MainWindow::*clicked)();
    };
    // The captions start at y 112, which is where a 64 pixel high picture placed at y 48 ends.
    // Moving a button means moving its caption rectangle as well.
    const Spec specs[] = {
        {&图形按钮1,
         &透明标签1,
         "图形按钮1",
         "透明标签1",
         ButtonPicture::Contracts,
         {72, 48},
         {56, 112, 88, 32},
         QStringLiteral("合同管理"),
         &MainWindow::popUpContractMenu},
        {&图形按钮2,
         &透明标签2,
         "图形按钮2",
         "透明标签2",
         ButtonPicture::Rental,
         {200, 48},
         {176, 112, 120, 32},
         QStringLiteral("出租与回收"),
         &MainWindow::openOrderEntryViaPicker},
        {&图形按钮3,
         &透明标签3,
         "图形按钮3",
         "透明标签3",
         ButtonPicture::Payments,
         {336, 48},
         {312, 112, 120, 32},
         QStringLiteral("收付款管理"),
         &MainWindow::paymentsButtonClicked},
        {&图形按钮5,
         &透明标签5,
         "图形按钮5",
         "透明标签5",
         ButtonPicture::Settlement,
         {456, 48},
         {448, 112, 88, 32},
         QStringLiteral("结算管理"),
         &MainWindow::settlementButtonClicked},
    };
    QFont captionFont(QStringLiteral("微软雅黑"));
    captionFont.setPixelSize(15);
    captionFont.setBold(true);
    // Both widgets are children of the central widget, which deletes them; the members only point
    // to them.
    for (const Spec& s : specs) {
        auto* b = new ui::PictureButton(centralWidget());
        b->setObjectName(QString::fromUtf8(s.name));
        b->setPicture(buttonPicture(s.picture));
        b->move(s.at);
        connect(b, &ui::PictureButton::clicked, this, s.clicked);
        *s.button = b;

        // Caption labels react to nothing: they let mouse presses through to the window.
        auto* l = new QLabel(s.caption, centralWidget());
        l->setObjectName(QString::fromUtf8(s.labelName));
        l->setGeometry(s.labelRect);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFont(captionFont);
        l->setStyleSheet(QStringLiteral("color: rgb(22, 74, 128); background: transparent;"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        *s.label = l;
    }
}

// Windows are addressed by name through the registry, so this class needs none of their headers.
void MainWindow::openWindow(const QString& name)
{
    ui::openRegisteredWindow(name);
}

// The target must be stored before the picker opens: windows run modally, so an assignment after
// the call would come only once the picker had closed.
void MainWindow::openPicker(const QString& target)
{
    globalState().targetWindowName = target;
    openWindow(kContractPickerWindow);
}

// Mode 0 goes with adding a contract and 1 with editing one. The value stays in GlobalState, so
// both entry points set it each time rather than rely on what the last one left.
void MainWindow::addContractMenuChosen()
{
    globalState().contractWindowMode = 0;
    openWindow(kContractWindow);
}

// Sets the mode first and then goes through the picker, with the contract window as its target.
void MainWindow::editContractViaPicker()
{
    globalState().contractWindowMode = 1;
    openPicker(kTitleContract);
}

void MainWindow::rentalMenuChosen()
{
    openOrderEntryViaPicker();
}

void MainWindow::openOrderEntryViaPicker()
{
    openPicker(kTitleOrderEntry);
}

void MainWindow::openPaymentsViaPicker()
{
    openPicker(kTitlePayments);
}

void MainWindow::paymentsButtonClicked()
{
    openPaymentsViaPicker();
}

void MainWindow::openMaterialWindow()
{
    openWindow(kMaterialWindow);
}

void MainWindow::openCompensationTypeWindow()
{
    openWindow(kCompensationTypeWindow);
}

void MainWindow::openSettingsWindow()
{
    openWindow(kSettingsWindow);
}

void MainWindow::settlementMenuChosen()
{
    openWindow(kSettlementWindow);
}

void MainWindow::settlementButtonClicked()
{
    openWindow(kSettlementWindow);
}

void MainWindow::openAboutWindow()
{
    openWindow(kAboutWindow);
}

void MainWindow::openQuickEditWindow()
{
    openWindow(kQuickEditWindow);
}

// Opens the menu bar's own contract menu at the mouse pointer, so its entries and their slots
// exist only once.
void MainWindow::popUpContractMenu()
{
    合同管理菜单->popup(QCursor::pos());
}

void MainWindow::openTutorialPage()
{
    // Blanks around the configured address are cut off before it is parsed as a URL.
    net::openWebPage(QUrl(installationSettings().siteAddress.trimmed()));
}

void MainWindow::checkForUpdate()
{
    // The qualification is needed: inside the class the plain name finds this method, which takes
    // no argument, and hides the namespace's function.
    shell::checkForUpdate(installationSettings().siteAddress);
}

void MainWindow::settlementLabelPressed() {}

// Runs its work once per window, however often it is called. The flag is set before the work
// starts, so a nested call returns at once. The recordset is closed before the connection, and
// both before the backup is made.
void MainWindow::backupOnExit()
{
    if (shutDown_) return;
    shutDown_ = true;
    记录集1.close();
    数据库连接1.close();
    const GlobalState& g = globalState();
    data::backupOnExit(g.autoBackupSetting, g.backupFolder);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is never refused and asks nothing. The window leaves the screen first: the copy
    // of a large database takes a while, and a window that stays without answering meanwhile
    // looks hung.
    event->accept();
    hide();
    backupOnExit();
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Painted before the child widgets, which then appear on top of it.
    p.drawPixmap(0, 0, background_);
}

// The picture is drawn anew for each new size and kept, so that a repaint only copies it. Qt sends
// a resize event before a window is first shown, so the background exists by the first paint.
void MainWindow::resizeEvent(QResizeEvent* event)
{
    background_ = mainBackgroundPicture(size());
    QMainWindow::resizeEvent(event);
}

}  // namespace hc::shell

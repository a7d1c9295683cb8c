/*
 * Builds the settings dialog and carries out its commands. The constructor lays out four tab
 * pages, connects the buttons and then fills the boxes from the global state. Edits stay in the
 * widgets until saveSettings writes them out, and cancelling just closes the dialog. Restoring a
 * backup and initialising the data act at once through the shared connection in GlobalState, so
 * cancelling afterwards does not undo them. A restore keeps a strict order: check the chosen file,
 * close the shared recordset and connection, replace the database, then either end the program or
 * go on with the old file.
 */
#include "SettingsWindow.h"

#include "StartUp.h"
#include "data/Backup.h"
#include "data/Files.h"
#include "data/Password.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Busy.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Human.h"
#include "platform/ui/Placement.h"
#include "state/GlobalState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace hc::shell {

namespace {

// The check boxes carry their own name as caption.
QCheckBox* check(QWidget* parent, const char* name, const QRect& at)
{
    // The one name serves both as the caption and as the name handed to ui::place, so changing it
    // changes what the user reads.
    return ui::place(new QCheckBox(QString::fromUtf8(name), parent), name, at);
}

// The texts saveSettings writes for a switch; initSettingsWindow turns the loaded texts back into
// a tick with data::isSwitchOn.
const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

}  // namespace

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("设置"));
    // The layout is in fixed pixels. The tabs end at y = 352, where the two buttons begin, and the
    // buttons end at 352 + 26 = 378, just inside the height of 380.
    setFixedSize(389, 380);

    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    选择夹1->setGeometry(0, 0, 384, 352);

    // A page is made without a parent. addTab hands it to the tab widget, which then owns it
    // together with the controls placed on it.
    auto* basic = new QWidget;
    是否启用语音 = check(basic, "是否启用语音", {24, 20, 200, 24});
    ui::placeLabel(basic, "标签2", QStringLiteral("公司名称"), {24, 60, 70, 24});
    编辑框公司名称 = ui::place(new QLineEdit(basic), "编辑框公司名称", {100, 60, 250, 24});
    ui::placeLabel(basic, "标签3", QStringLiteral("公司电话"), {24, 96, 70, 24});
    编辑框公司电话 = ui::place(new QLineEdit(basic), "编辑框公司电话", {100, 96, 250, 24});
    ui::placeLabel(basic, "标签4", QStringLiteral("制表人"), {24, 132, 70, 24});
    编辑框制表人 = ui::place(new QLineEdit(basic), "编辑框制表人", {100, 132, 250, 24});
    标签1 = ui::placeLabel(basic, "标签1", QStringLiteral("语音库"), {24, 168, 70, 24});
    组合框1 = new QComboBox(basic);
    组合框1->setObjectName(QStringLiteral("组合框1"));
    组合框1->setGeometry(100, 168, 250, 24);
    标签1->hide();
    组合框1->hide();
    选择夹1->addTab(basic, QStringLiteral("基本设置"));

    auto* user = new QWidget;
    ui::placeLabel(user, "标签5", QStringLiteral("用户名"), {24, 24, 70, 24});
    编辑框用户名 = ui::place(new QLineEdit(user), "编辑框用户名", {100, 24, 250, 24});
    ui::placeLabel(user, "标签6", QStringLiteral("修改密码"), {24, 60, 70, 24});
    编辑框密码 = ui::place(new QLineEdit(user), "编辑框密码", {100, 60, 250, 24});
    ui::showPasswordAsStars(编辑框密码);
    ui::placeLabel(user, "标签8", QStringLiteral("确认密码"), {24, 96, 70, 24});
    编辑框密码1 = ui::place(new QLineEdit(user), "编辑框密码1", {100, 96, 250, 24});
    ui::showPasswordAsStars(编辑框密码1);
    是否启用密码登陆 = check(user, "是否启用密码登陆", {24, 140, 200, 24});
    选择夹1->addTab(user, QStringLiteral("用户和密码"));

    auto* backup = new QWidget;
    ui::placeLabel(backup, "标签7", QStringLiteral("备份路劲"), {24, 24, 70, 24});
    编辑框备份路径 = ui::place(new QLineEdit(backup), "编辑框备份路径", {100, 24, 250, 24});
    是否启用自动备份 = check(backup, "是否启用自动备份", {24, 64, 200, 24});
    按钮设置备份路径 = ui::placeButton(backup, "按钮设置备份路径", QStringLiteral("设置备份路径"),
                                       {24, 110, 150, 32});
    按钮恢复备份数据 = ui::placeButton(backup, "按钮恢复备份数据", QStringLiteral("恢复备份数据"),
                                       {200, 110, 150, 32});
    选择夹1->addTab(backup, QStringLiteral("备份设置"));

    auto* init = new QWidget;
    按钮初始化 =
        ui::placeButton(init, "按钮初始化", QStringLiteral("软件初始化"), {24, 16, 150, 32});
    编辑框1 = ui::place(new ui::LogBox(init), "编辑框1", {24, 60, 330, 240});
    选择夹1->addTab(init, QStringLiteral("软件初始化"));

    按钮1 = ui::placeButton(this, "按钮1", QStringLiteral("确定"), {200, 352, 80, 26});
    按钮2 = ui::placeButton(this, "按钮2", QStringLiteral("取消"), {296, 352, 80, 26});

    connect(按钮1, &QPushButton::clicked, this, &SettingsWindow::saveSettings);
    connect(按钮2, &QPushButton::clicked, this, &SettingsWindow::cancelSettings);
    connect(按钮设置备份路径, &QPushButton::clicked, this, &SettingsWindow::chooseBackupFolder);
    connect(按钮恢复备份数据, &QPushButton::clicked, this, &SettingsWindow::restoreBackup);
    connect(按钮初始化, &QPushButton::clicked, this, &SettingsWindow::initialiseDatabase);
    connect(组合框1, &QComboBox::currentIndexChanged, this, &SettingsWindow::settingsComboChanged);

    // Has to come after the widgets are made, because it writes to them and their pointers are
    // null until then.
    initSettingsWindow();
}

// Copies the stored settings into the controls. It runs once, from the constructor, so a dialog
// that stays open does not follow later changes of the global state.
void SettingsWindow::initSettingsWindow()
{
    GlobalState& g = globalState();
    // The first entry added to an empty list makes it the current one and raises
    // currentIndexChanged, which is already connected. Code put into settingsComboChanged would
    // therefore run here, before the settings are loaded.
    组合框1->addItems(g.voiceLibraryNames);
    // The lines below read the global state, so it is loaded before them.
    data::loadSettings();
    ui::showText(编辑框公司名称, g.companyName);
    ui::showText(编辑框公司电话, g.companyPhone);
    ui::showText(编辑框制表人, g.preparerName);
    ui::showText(编辑框用户名, g.userName);
    // The stored password is not shown. An empty box means "keep the present one" when
    // saveSettings runs.
    编辑框密码->clear();
    ui::showText(编辑框备份路径, g.backupFolder);
    是否启用自动备份->setChecked(data::isSwitchOn(g.autoBackupSetting));
    是否启用密码登陆->setChecked(data::isSwitchOn(g.passwordLoginSetting));
    是否启用语音->setChecked(data::isSwitchOn(g.voiceSettingText));
}

// Works in three stages: check that the texts can be stored, write the texts and switches, then
// deal with the password. The password comes last and on its own, so leaving its boxes empty
// changes nothing but the other settings.
void SettingsWindow::saveSettings()
{
    // 配置.ini is a GBK file: a text it cannot hold is refused before anything is written,
    // so the file never holds half of a change.
    const std::pair<QLineEdit*, QString> texts[] = {
        {编辑框公司名称, QStringLiteral("公司名称")}, {编辑框公司电话, QStringLiteral("公司电话")},
        {编辑框制表人, QStringLiteral("制表人")},     {编辑框用户名, QStringLiteral("用户名")},
        {编辑框备份路径, QStringLiteral("备份路径")},
    };
    // The two password boxes are not in this list, since their text is not written to the file;
    // only its hash is.
    for (const auto& [box, caption] : texts) {
        if (!text::canEncodeGbk(box->text())) {
            ui::message(QStringLiteral("“") + caption +
                            QStringLiteral("”中有无法保存的字符，请修改后再按确定。"),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
            // Leaves the dialog open with the edits intact, so that the user can correct the named
            // box.
            return;
        }
    }

    const QString company = QStringLiteral("公司信息");
    const QString user = QStringLiteral("用户信息");
    const QString settings = QStringLiteral("设置");
    data::writeSetting(company, QStringLiteral("公司名称"), 编辑框公司名称->text());
    data::writeSetting(company, QStringLiteral("公司电话"), 编辑框公司电话->text());
    data::writeSetting(company, QStringLiteral("制表人"), 编辑框制表人->text());
    data::writeSetting(user, QStringLiteral("用户名"), 编辑框用户名->text());
    data::writeSetting(settings, QStringLiteral("启用备份"),
                       是否启用自动备份->isChecked() ? kYes : kNo);
    data::writeSetting(settings, QStringLiteral("备份路径"), 编辑框备份路径->text());
    data::writeSetting(settings, QStringLiteral("启用语音"),
                       是否启用语音->isChecked() ? kYes : kNo);
    data::writeSetting(settings, QStringLiteral("启用密码"),
                       是否启用密码登陆->isChecked() ? kYes : kNo);

    // Both boxes need text before the password is touched. With "abc" in the first and nothing in
    // the second, the stored hash stays as it was and no message appears.
    const QString password = 编辑框密码->text();
    const QString confirmation = 编辑框密码1->text();
    if (!password.isEmpty() && !confirmation.isEmpty()) {
        if (password != confirmation) {
            ui::message(QStringLiteral("两次输入的密码不一样，请重新输入。"));
        } else {
            // Only the hash is kept; the login compares the typed text with it.
            const QString hash = data::hashLoginPassword(password);
            // An empty result means there is no hash to store. Writing it would replace the
            // working password with an empty entry.
            if (!hash.isEmpty()) data::writeSetting(user, QStringLiteral("密码"), hash);
        }
    }
    close();
}

void SettingsWindow::cancelSettings()
{
    close();
}

// Only fills the box. The folder becomes a setting when the user presses 确定, and 取消 drops it.
void SettingsWindow::chooseBackupFolder()
{
    const QString folder =
        ui::human().chooseFolder(QStringLiteral("请选择你要备份到的目录"), 编辑框备份路径->text());
    ui::showText(编辑框备份路径, folder);  // a cancelled browser leaves the box empty
}

void SettingsWindow::settingsComboChanged() {}

// Replaces the whole database with a chosen backup. It ends in one of three ways: nothing was
// changed and work goes on, the data was restored and the program ends, or the old database would
// not open again and the program ends.
void SettingsWindow::restoreBackup()
{
    // The browser starts at the folder now in the box, even if it has not been saved yet.
    const QString startFolder = 编辑框备份路径->text();
    if (ui::message(QStringLiteral("恢复数据会覆盖现有数据，请确认是否要恢复！"),
                    ui::Buttons::OkCancel, ui::Icon::Question) != ui::Answer::Ok)
        return;
    const QString chosen = ui::human().chooseOpenFile(
        QString(), startFolder, QStringLiteral("选择备份文件（*.mdb）|*.mdb"));
    if (chosen.isEmpty()) return;

    // Needed for the check, the restore and a possible reopening, so it is held across all three.
    // From here on each way out wipes it, and a new return has to do the same.
    QString password = data::readDatabasePassword();
    GlobalState& g = globalState();
    QString problem;
    // Starts as Failed, so the value is defined even when the check finds a problem and the
    // restore is not run.
    data::RestoreResult result = data::RestoreResult::Failed;
    {
        // Checking and copying a large file takes seconds: the person sees that it is at work.
        const ui::BusyIndicator busy(this, QStringLiteral("正在检查并恢复备份数据，请稍候……"));
        // The chosen file must be one of our databases before the current one is given up.
        problem = data::checkBackupFile(chosen, password);
        if (problem.isEmpty())
            result = data::restoreDatabase(chosen, data::databasePath(), password, [&g] {
                // The recordset works over the connection, so it is closed first. Both objects are
                // only closed, not given up, because the same ones are opened again below if the
                // restore does not succeed.
                if (g.sharedRecordset) g.sharedRecordset->close();
                if (g.sharedConnection) g.sharedConnection->close();
            });
    }
    // With a problem found, the closing callback was never handed over. The shared connection is
    // as it was and needs no reopening.
    if (!problem.isEmpty()) {
        data::wipeSecret(password);
        ui::message(QStringLiteral("恢复数据失败！") + problem);
        return;
    }

    if (result == data::RestoreResult::Restored) {
        data::wipeSecret(password);
        ui::message(QStringLiteral("已恢复数据，请重启软件！"));
        // The shared connection was closed for the restore and is not opened again here, so this
        // run cannot go on; the next start opens the restored file.
        ui::endProgram();
        close();
        return;
    }
    if (result == data::RestoreResult::InUse)
        ui::message(
            QStringLiteral("恢复数据失败！另一个正在运行的禾川租赁软件正在使用数据库，"
                           "请先关闭它，再恢复备份数据。"));
    else
        ui::message(QStringLiteral("恢复数据失败！"));
    // The old file is still in place: work goes on with it as after start-up. Where it no
    // longer opens (its journal could not be played back), the program ends as start-up does
    // then, instead of running on without a database.
    if (g.sharedConnection && !g.sharedConnection->isOpen()) {
        // Reached only when the connection was closed on the way to a failed restore. If it is
        // still open, this block is skipped and work simply continues.
        const bool reopened = g.sharedConnection->open(data::databasePath(), password);
        data::wipeSecret(password);
        if (!reopened) {
            ui::message(QStringLiteral("数据库连接失败,") + installationSettings().supportContact);
            ui::endProgram();
            close();
            return;
        }
        // Ties the recordset to the reopened connection again, as start-up does.
        if (g.sharedRecordset) g.sharedRecordset->attach(g.sharedConnection);
    }
    // Serves the path on which the connection was still open and the block above, with its own
    // wipe, was skipped.
    data::wipeSecret(password);
}

// Empties six tables, one statement each, and writes the outcome of each to the log. The tables
// themselves stay, and so do the settings.
void SettingsWindow::initialiseDatabase()
{
    // The same question is put three times. Any answer other than Ok, even the third time, leaves
    // before a row is deleted.
    for (int i = 0; i < 3; ++i) {
        if (ui::message(QStringLiteral("初始化软件后将删除所有用户的数据，确认是否要初始化！"),
                        ui::Buttons::OkCancel, ui::Icon::Exclamation,
                        QStringLiteral("警告")) != ui::Answer::Ok)
            return;
    }
    struct Step {
        QString table;
        QString done;
        QString failed;
    };
    // The deletions run in this order, with the contracts last. Each entry holds the table's exact
    // name and the log lines for success and failure.
    const Step steps[] = {
        {QStringLiteral("租金与赔偿信息"), QStringLiteral("已删除租金与赔偿信息"),
         QStringLiteral("删除租金与赔偿信息失败")},
        {QStringLiteral("收付款管理"), QStringLiteral("已删除收付款信息"),
         QStringLiteral("删除收付款信息失败")},
        {QStringLiteral("出入库"), QStringLiteral("已删除出入库信息"),
         QStringLiteral("删除出入库信息失败")},
        {QStringLiteral("赔偿类"), QStringLiteral("已删除赔偿类信息"),
         QStringLiteral("删除赔偿类失败")},
        {QStringLiteral("出入库管理模块"), QStringLiteral("已删除出入库管理信息"),
         QStringLiteral("删除出入库管理失败")},
        {QStringLiteral("合同基本信息"), QStringLiteral("已删合同基本信息"),
         QStringLiteral("删除合同基本信息失败")},
    };
    db::Connection* connection = globalState().sharedConnection;
    {
        // Each line is drawn as it is written, while the statements run.
        const ui::BusyIndicator busy(this);
        appendLog(QStringLiteral("正在初始化 ！ 请稍后……"));
        for (const Step& s : steps) {
            // Without a connection nothing is executed and each step logs its failure text. A
            // failed step does not stop the following ones. For 出入库 the statement is DELETE FROM
            // "出入库"; a table name cannot be a bound parameter, so it is joined in from the fixed
            // list above.
            const bool ok = connection && connection->execute(QStringLiteral("DELETE FROM \"") +
                                                              s.table + QStringLiteral("\""));
            appendLog(ok ? s.done : s.failed);
        }
        // The deleted rows leave free pages behind: without them the file, and every backup
        // and restore that copies it, is only as large as the data kept.
        if (connection) connection->execute(QStringLiteral("VACUUM"));
    }
    ui::message(QStringLiteral("初始化完成"));
}

void SettingsWindow::appendLog(const QString& line)
{
    // Lines are appended with a carriage return and line feed, and never cleared.
    编辑框1->appendText(line + QStringLiteral("\r\n"));
    // The statements hold the user-interface thread between two lines, so the painting is asked
    // for here and not left to the event loop.
    ui::keepPainted();
}

}  // namespace hc::shell

#include "StartUp.h"

#include "LoginWindow.h"
#include "MainWindow.h"
#include "data/Backup.h"
#include "data/Files.h"
#include "data/Settings.h"
#include "platform/db/Connection.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#include <QFile>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <cstdio>
#include <optional>

namespace hc::shell {

namespace {
const QString kRestoreUnderWay = QStringLiteral(
    "另一个正在运行的禾川租赁软件正在恢复备份数据，请等它结束后再启动本软件。");

std::optional<data::InstallationSettings>& cachedInstallation()
{
    static std::optional<data::InstallationSettings> value;
    return value;
}
}  // namespace

void protectProcessMemory()
{
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0)
        std::perror("hechuan: core dumps cannot be turned off");
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        std::perror("hechuan: the process cannot be made undumpable");
}

const data::InstallationSettings& installationSettings()
{
    auto& cached = cachedInstallation();
    if (!cached) {
        cached.emplace();
        cached->read(data::installationPath());
        data::wipeSecret(cached->databasePassword);
    }
    return *cached;
}

void reloadInstallationSettings()
{
    cachedInstallation().reset();
}

QString connectionFailureText(data::InstallationStatus status, const QString& supportContact)
{
    const QString& file = data::kInstallationFileName;
    switch (status) {
        case data::InstallationStatus::Missing:
            return QStringLiteral("找不到安装设置文件 %1，请重新安装软件或联系软件供应商。")
                .arg(file);
        case data::InstallationStatus::Unreadable:
            return QStringLiteral("安装设置文件 %1 无法读取，请检查它的权限或联系软件供应商。")
                .arg(file);
        case data::InstallationStatus::NoPassword:
            return QStringLiteral("安装设置文件 %1 中没有数据库密码。").arg(file) + supportContact;
        case data::InstallationStatus::Ready:
            break;
    }
    return supportContact;
}

bool startUp(MainWindow& window)
{
    GlobalState& g = globalState();
    data::InstallationSettings inst;
    const data::InstallationStatus status = inst.read(data::installationPath());
    if (status != data::InstallationStatus::Ready)
        std::fprintf(
            stderr, "hechuan: %s: %s\n", QFile::encodeName(data::installationPath()).constData(),
            status == data::InstallationStatus::Missing      ? "the file does not exist"
            : status == data::InstallationStatus::Unreadable ? "the file cannot be read"
                                                             : "it names no database password");
    // The password is read again just before the database is opened, not kept while the login
    // window waits.
    data::wipeSecret(inst.databasePassword);
    data::loadSettings();

    {
        LoginWindow login;
        ui::openModal(login);
        if (!login.loggedIn()) return false;  // the login window has ended the program
    }

    // Every running copy shares the lock, so that no restore replaces the file under it; with
    // the lock held, no restore of another copy is under way and any copy it left is stale.
    // While a restore of another copy still holds it, the file is about to be replaced: work
    // done on it now would go into the replaced file and be lost.
    const data::DatabaseLock lock = data::holdDatabaseLock(data::databasePath());
    if (lock == data::DatabaseLock::Held) data::removeRestoreLeftovers(data::databasePath());
    if (lock == data::DatabaseLock::Busy) {
        std::fprintf(stderr, "hechuan: the database %s is being restored by another copy\n",
                     QFile::encodeName(data::databasePath()).constData());
        ui::message(QStringLiteral("数据库连接失败,") + kRestoreUnderWay);
        ui::endProgram();
        return false;
    }
    QString password = data::readDatabasePassword();
    const bool opened = window.数据库连接1.open(data::databasePath(), password);
    data::wipeSecret(password);
    if (!opened) {
        ui::message(QStringLiteral("数据库连接失败,") +
                    connectionFailureText(status, inst.supportContact));
        ui::endProgram();
        return false;
    }
    if (window.数据库连接1.isReadOnly())
        std::fprintf(stderr, "hechuan: the database %s is read-only; nothing can be saved\n",
                     QFile::encodeName(data::databasePath()).constData());
    g.sharedConnection = &window.数据库连接1;
    g.sharedRecordset = &window.记录集1;
    window.记录集1.attach(&window.数据库连接1);
    // The reports read over this connection; the text names it without the password.
    g.reportConnectionString = window.数据库连接1.connectionText();
    return true;
}

}  // namespace hc::shell

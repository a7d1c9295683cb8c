#include "StartUp.h"

#include "LoginWindow.h"
#include "MainWindow.h"
#include "data/Files.h"
#include "data/Settings.h"
#include "platform/db/Connection.h"
#include "platform/ui/Human.h"
#include "state/GlobalState.h"

#include <optional>

namespace hc::shell {

namespace {
std::optional<data::InstallationSettings>& cachedInstallation()
{
    static std::optional<data::InstallationSettings> value;
    return value;
}
}  // namespace

const data::InstallationSettings& installationSettings()
{
    auto& cached = cachedInstallation();
    if (!cached) {
        cached.emplace();
        cached->load(data::installationPath());
    }
    return *cached;
}

void reloadInstallationSettings()
{
    cachedInstallation().reset();
}

bool startUp(MainWindow& window)
{
    GlobalState& g = globalState();
    const data::InstallationSettings& inst = installationSettings();

    g.reportConnectionString = db::makeConnectionText(data::databasePath(), inst.databasePassword);
    data::loadSettings();

    {
        LoginWindow login;
        ui::openModal(login);
        if (!login.loggedIn()) return false;  // the login window has ended the program
    }

    if (!window.数据库连接1.open(data::databasePath(), inst.databasePassword)) {
        ui::message(QStringLiteral("数据库连接失败,") + inst.supportContact);
        ui::endProgram();
        return false;
    }
    g.sharedConnection = &window.数据库连接1;
    g.sharedRecordset = &window.记录集1;
    window.记录集1.attach(&window.数据库连接1);
    return true;
}

}  // namespace hc::shell

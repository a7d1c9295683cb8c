#pragma once

#include "data/Files.h"
#include "platform/text/Gbk.h"
#include "shell/LoginWindow.h"
#include "shell/StartUp.h"
#include "state/GlobalState.h"
#include "support/ScriptedHuman.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QFile>
#include <memory>

namespace hc::test {

// A program folder with a fresh database, a scripted person and global state as at program
// start, for the shell's tests.
struct ShellFixture {
    ShellFixture()
    {
        resetGlobalState();
        shell::reloadInstallationSettings();
    }
    ~ShellFixture()
    {
        resetGlobalState();
        shell::reloadInstallationSettings();
    }

    // Presses the drawn 登录 button of the login window as soon as start-up shows it.
    void pressLoginWhenShown()
    {
        human.onModal = [](QDialog& d) {
            if (auto* login = qobject_cast<shell::LoginWindow*>(&d)) login->loginClicked();
            return d.result();
        };
    }

    // Writes 配置.ini in GBK, as an older program would have left it.
    void writeSettingsFile(const QString& content) const
    {
        QFile f(data::settingsPath());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text::toGbk(content, nullptr));
    }
    QString settingsFileText() const
    {
        QFile f(data::settingsPath());
        return f.open(QIODevice::ReadOnly) ? text::fromGbk(f.readAll()) : QString();
    }

    TestDatabase database;
    ScriptedHuman human;
};

}  // namespace hc::test

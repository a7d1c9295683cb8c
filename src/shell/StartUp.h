#pragma once

#include "data/Installation.h"

#include <QString>

namespace hc::shell {

class MainWindow;

// Turns core dumps off for the process and marks it not dumpable, so a crash never leaves the
// database password in a core file and other processes of the user cannot read its memory.
// Called first thing at program entry.
void protectProcessMemory();

// The installation's texts (support contact, vendor texts), read once. The database password
// is not kept here: data::readDatabasePassword() reads it when it is needed.
const data::InstallationSettings& installationSettings();
// Reads them again (tests that write another installation file).
void reloadInstallationSettings();

// The text after "数据库连接失败," when the database cannot be opened: what is wrong with the
// installation settings file when that is the cause, and the support contact.
QString connectionFailureText(data::InstallationStatus status, const QString& supportContact);

// Start-up from the main window's creation: connection text, settings, login, database open,
// shared connection and recordset. True when the main window may be shown; false when the
// program has been ended (the login refused, the database would not open, or a restore of
// another running copy was still replacing it).
bool startUp(MainWindow& window);

}  // namespace hc::shell

#pragma once

#include "data/Installation.h"

namespace hc::shell {

class MainWindow;

// The installation's settings (database password, support contact, vendor texts), read once.
const data::InstallationSettings& installationSettings();
// Reads them again (tests that write another installation file).
void reloadInstallationSettings();

// Start-up from the main window's creation: connection text, settings, login, database open,
// shared connection and recordset. True when the main window may be shown; false when the
// program has been ended (the login refused, the database would not open).
bool startUp(MainWindow& window);

}  // namespace hc::shell

#pragma once

#include <QString>

namespace hc::data {

// The fixed names of the files in the program folder.
inline const QString kDatabaseFileName = QStringLiteral("vorizurovuvuror.mdb");
inline const QString kSettingsFileName = QStringLiteral("配置.ini");
inline const QString kInstallationFileName = QStringLiteral("installation.ini");

// Paths in the program folder (the folder of the running executable).
QString programFolder();
QString databasePath();
QString settingsPath();
QString installationPath();

}  // namespace hc::data

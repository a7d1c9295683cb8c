/*
 * Builds the paths of the program's files on programFolder(), which is worked out anew on each
 * call, so a changed environment variable takes effect at once.
 */
#include "Files.h"

#include <QCoreApplication>
#include <QDir>

namespace hc::data {

QString programFolder()
{
    // Tests and tools may point the program at another folder.
    const QByteArray over = qgetenv("HC_PROGRAM_FOLDER");
    if (!over.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(over));
    // Needs a living application object.
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString databasePath() { return programFolder() + QLatin1Char('/') + kDatabaseFileName; }
QString settingsPath() { return programFolder() + QLatin1Char('/') + kSettingsFileName; }
QString installationPath() { return programFolder() + QLatin1Char('/') + kInstallationFileName; }

}  // namespace hc::data

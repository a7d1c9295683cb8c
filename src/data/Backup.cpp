#include "Backup.h"

#include "Files.h"
#include "Settings.h"
#include "platform/sys/FileCopy.h"

namespace hc::data {

QString backupFileName(const QDateTime& moment)
{
    return QStringLiteral("备份数据") + moment.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".mdb");
}

QString backupOnExit(const QString& autoBackupSetting, const QString& backupFolder,
                     const QDateTime& moment)
{
    if (!isSwitchOn(autoBackupSetting))
        return {};
    const QString folder = backupFolder.isEmpty() ? programFolder() : backupFolder;
    const QString target = folder + QLatin1Char('/') + backupFileName(moment);
    if (!sys::copyFile(databasePath(), target))
        return {};
    return target;
}

}  // namespace hc::data

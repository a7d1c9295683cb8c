/*
 * Copies the database file out as a backup and puts a chosen backup back in its place. A restore
 * takes two steps: checkBackupFile() judges the file, then replaceDatabaseFile() swaps it in
 * without looking at its content, so the check has to come first.
 */
#include "Backup.h"

#include "Files.h"
#include "Schema.h"
#include "Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <QFileInfo>
#include "platform/sys/FileSystem.h"

namespace hc::data {

QString backupFileName(const QDateTime& moment)
{
    // The time has whole seconds, so two calls within one second give the same name.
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

QString checkBackupFile(const QString& path, const QString& password)
{
    // Canonical paths resolve links and "..", so the current database is recognised under another
    // spelling too.
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(databasePath()).canonicalFilePath())
        return QStringLiteral("所选文件就是当前的数据库文件。");
    db::Connection connection;
    if (!connection.open(path, password, /*readOnly=*/true))
        return QStringLiteral("所选文件不是本软件的备份数据，或已损坏。");
    db::Recordset rs;
    rs.attach(&connection);
    QString verdict;
    // quick_check answers a sound file with the single row "ok" and a damaged one with its
    // problems, so the first row decides.
    if (!rs.open(QStringLiteral("PRAGMA quick_check"), db::Recordset::SqlText) ||
        !rs.readText(rs.fieldNames().value(0), verdict) || verdict != QLatin1String("ok"))
        return QStringLiteral("所选备份文件已损坏。");
    rs.close();
    if (!holdsSchemaTables(connection))
        return QStringLiteral("所选文件缺少本软件的数据表。");
    return {};
}

bool replaceDatabaseFile(const QString& backupPath, const QString& databasePath)
{
    // A journal left beside the old file would be played back into the new one.
    const QString journal = databasePath + QStringLiteral("-journal");
    if (QFile::exists(journal) && !QFile::remove(journal))
        return false;
    return sys::copyFile(backupPath, databasePath);
}

}  // namespace hc::data

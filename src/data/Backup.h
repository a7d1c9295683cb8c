#pragma once

#include <QDateTime>
#include <QString>

namespace hc::data {

// "备份数据" + the date and time + ".mdb": only characters a file name may hold.
QString backupFileName(const QDateTime& moment);

// Copies the closed database file into the backup folder when the switch is exactly "YES".
// An empty folder text stands for the program folder. A failed copy leaves no file and is
// not reported. Returns the target path, or an empty text when no copy was made.
QString backupOnExit(const QString& autoBackupSetting, const QString& backupFolder,
                     const QDateTime& moment = QDateTime::currentDateTime());

// Checks that a file chosen for restoring opens as our database with the installation's
// password, passes a quick integrity check and holds every table. Returns an empty text when
// it does, else a short reason for the user.
QString checkBackupFile(const QString& path, const QString& password);

// Puts a checked backup in place of the (closed) database file: copied beside it under a
// temporary name, synced, then renamed over it, with a leftover journal of the old file removed
// first. On failure the current file stays where it was.
bool replaceDatabaseFile(const QString& backupPath, const QString& databasePath);

}  // namespace hc::data

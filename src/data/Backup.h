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

}  // namespace hc::data

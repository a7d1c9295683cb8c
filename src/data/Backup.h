#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace hc::data {

// "备份数据" + the date and time + ".mdb": only characters a file name may hold.
QString backupFileName(const QDateTime& moment);

// Copies the closed database file into the backup folder when the switch is exactly "YES",
// inside a read transaction of its own, so that the copy is whole also while another running
// copy saves or after one was killed during a save.
// An empty folder text stands for the program folder. A failed copy leaves no file and is
// not reported. Returns the target path, or an empty text when no copy was made.
QString backupOnExit(const QString& autoBackupSetting, const QString& backupFolder,
                     const QDateTime& moment = QDateTime::currentDateTime());

// Checks that a file chosen for restoring opens as our database with the installation's
// password, passes a quick integrity check and holds every table. Returns an empty text when
// it does, else a short reason for the user.
QString checkBackupFile(const QString& path, const QString& password);

// Every running copy of the program holds a shared lock on the lock file beside the database
// (the database path + ".lock") from start-up to its end; a restore takes it exclusively, so
// it never replaces a file that another copy has open. The lock is an open-file-description
// lock: it is this process's, and conflicts with the locks of every other open of the file.
QString databaseLockPath(const QString& databasePath);
enum class DatabaseLock {
    Held,         // shared with the other running copies
    Unavailable,  // no lock file can be opened or locked (a read-only folder): run without it
    Busy,         // a restore of another copy still held it when the wait ran out
};
// Takes the shared lock for this process, waiting up to waitMs while a restore of another
// copy holds it exclusively. Busy means that the database may be replaced at any moment: the
// program must not open it then.
DatabaseLock holdDatabaseLock(const QString& databasePath, int waitMs = 10000);
// Gives the lock up (tests, which start up many times in one process).
void releaseDatabaseLock();

// The temporary copy that a restore writes beside the database before it renames it over the
// database, and the one that an interrupted restore left behind.
QString restoreCopyPath(const QString& databasePath);
void removeRestoreLeftovers(const QString& databasePath);

enum class RestoreResult {
    Restored,  // the backup is the database now
    InUse,     // another running copy holds the lock: nothing was done
    Failed,    // nothing was replaced; the current database and its journal are as they were
};

// Puts a checked backup in place of the database so that no failure can destroy it:
// 1. the lock is taken exclusively (InUse when another copy holds it) and leftovers of an
//    interrupted restore are removed;
// 2. the backup is copied beside the database under a temporary name, synced, and checked
//    again as a database with the password;
// 3. only then releaseDatabase() is called (the caller closes its connection), a hot journal
//    of the current file is rolled back into it by opening it once, a stale one removed, and
//    the folder synced so that the journal is gone on disk too;
// 4. the copy is renamed over the database and the folder synced.
// A failure in 1 or 2 leaves the database, its journal and the caller's connection untouched;
// a failure after 3 leaves the current database closed, whole (rolled back) or, when its hot
// journal could not be played back, with that journal still beside it.
RestoreResult restoreDatabase(const QString& backupPath, const QString& databasePath,
                              const QString& password,
                              const std::function<void()>& releaseDatabase);

}  // namespace hc::data

#include "Backup.h"

#include "Files.h"
#include "Installation.h"
#include "Schema.h"
#include "Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "platform/sys/FileSystem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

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
    if (!isSwitchOn(autoBackupSetting)) return {};
    const QString folder = backupFolder.isEmpty() ? programFolder() : backupFolder;
    const QString target = folder + QLatin1Char('/') + backupFileName(moment);
    // The file alone is not always the whole database: another running copy may be in the
    // middle of a save, or was killed in one and left the hot journal that undoes it. So the
    // copy is made inside a read transaction: the open plays such a journal back, and while
    // the transaction lasts no writer changes the file. Where it does not open, the file is
    // copied as it is.
    db::Connection reader;
    QString password = readDatabasePassword();
    if (!password.isEmpty() && reader.open(databasePath(), password) &&
        !(reader.execute(QStringLiteral("BEGIN")) &&
          reader.execute(QStringLiteral("SELECT count(*) FROM sqlite_master"))))
        reader.close();
    wipeSecret(password);
    const bool copied = sys::copyFile(databasePath(), target);
    reader.close();
    if (!copied) return {};
    return target;
}

QString checkBackupFile(const QString& path, const QString& password)
{
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(databasePath()).canonicalFilePath())
        return QStringLiteral("所选文件就是当前的数据库文件。");
    db::Connection connection;
    if (!connection.open(path, password, /*readOnly=*/true))
        return QStringLiteral("所选文件不是本软件的备份数据，或已损坏。");
    db::Recordset rs;
    rs.attach(&connection);
    QString verdict;
    if (!rs.open(QStringLiteral("PRAGMA quick_check"), db::Recordset::SqlText) ||
        !rs.readText(rs.fieldNames().value(0), verdict) || verdict != QLatin1String("ok"))
        return QStringLiteral("所选备份文件已损坏。");
    rs.close();
    if (!holdsSchemaTables(connection)) return QStringLiteral("所选文件缺少本软件的数据表。");
    return {};
}

namespace {

// The process's open of the lock file, and whether it is shared or exclusive now.
struct LockState {
    int fd = -1;
    QString path;
};
LockState& lockState()
{
    static LockState state;
    return state;
}

// F_OFD_SETLK on the whole file; false when another open holds a conflicting lock.
bool setLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

int openLockFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)  // a folder we may not write: a lock file made earlier still serves to share
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

bool syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// Copies source to a new, owner-only file and syncs it. False (and no file left) on any
// failure, a full disk included.
bool copyAndSync(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const int fd = ::open(QFile::encodeName(target).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    QByteArray buffer;
    for (;;) {
        buffer = in.read(1 << 20);
        if (buffer.isEmpty()) break;
        if (!writeAll(fd, buffer.constData(), buffer.size())) {
            ok = false;
            break;
        }
    }
    ok = ok && in.error() == QFileDevice::NoError && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) QFile::remove(target);
    return ok;
}

}  // namespace

QString databaseLockPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

DatabaseLock holdDatabaseLock(const QString& databasePath, int waitMs)
{
    LockState& state = lockState();
    const QString path = databaseLockPath(databasePath);
    if (state.fd >= 0 && state.path != path) releaseDatabaseLock();
    if (state.fd < 0) {
        state.fd = openLockFile(path);
        if (state.fd < 0) return DatabaseLock::Unavailable;
        state.path = path;
    }
    // A restore of another copy holds it only while it copies and renames.
    QElapsedTimer waited;
    waited.start();
    while (!setLock(state.fd, F_RDLCK)) {
        if (errno != EAGAIN && errno != EACCES) return DatabaseLock::Unavailable;
        if (waited.elapsed() >= waitMs) return DatabaseLock::Busy;
        ::usleep(50 * 1000);
    }
    return DatabaseLock::Held;
}

void releaseDatabaseLock()
{
    LockState& state = lockState();
    if (state.fd >= 0) ::close(state.fd);  // drops the lock with the open
    state.fd = -1;
    state.path.clear();
}

QString restoreCopyPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".restoring");
}

void removeRestoreLeftovers(const QString& databasePath)
{
    // Only the one name a restore uses: a file beside the database that merely looks like a
    // temporary name (a user's own "….mdb.backup") is never removed.
    QFile::remove(restoreCopyPath(databasePath));
}

RestoreResult restoreDatabase(const QString& backupPath, const QString& databasePath,
                              const QString& password, const std::function<void()>& releaseDatabase)
{
    LockState& state = lockState();
    const bool hadLock = state.fd >= 0 && state.path == databaseLockPath(databasePath);
    if (!hadLock) {
        releaseDatabaseLock();
        state.fd = openLockFile(databaseLockPath(databasePath));
        if (state.fd < 0) return RestoreResult::Failed;
        state.path = databaseLockPath(databasePath);
    }
    // Back to what this process held before, whatever the outcome.
    const auto finish = [&](RestoreResult result) {
        if (hadLock)
            setLock(state.fd, F_RDLCK);
        else
            releaseDatabaseLock();
        return result;
    };
    if (!setLock(state.fd, F_WRLCK))
        return finish(errno == EAGAIN || errno == EACCES ? RestoreResult::InUse
                                                         : RestoreResult::Failed);

    // No other copy runs: whatever temporary copy lies here was left by an interrupted restore.
    removeRestoreLeftovers(databasePath);
    const QString copy = restoreCopyPath(databasePath);
    if (!copyAndSync(backupPath, copy)) return finish(RestoreResult::Failed);
    // The copy itself must be whole: the chosen file may have changed since it was checked.
    if (!checkBackupFile(copy, password).isEmpty()) {
        QFile::remove(copy);
        return finish(RestoreResult::Failed);
    }

    // From here on the current file is given up. A hot journal beside it (a copy killed
    // during a save) is rolled back into it by one open, so that the current file is whole
    // until the rename; a journal left after that is stale and would be played into the
    // backup.
    releaseDatabase();
    const QString journal = databasePath + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) {
        db::Connection current;
        const bool rolledBack = current.open(databasePath, password);
        current.close();
        // A journal that SQLite could not play back stays: it is the only way back to a whole
        // current file, and the backup is not put in place over it.
        if (QFileInfo::exists(journal) && (!rolledBack || !QFile::remove(journal))) {
            QFile::remove(copy);
            return finish(RestoreResult::Failed);
        }
        // The journal's removal reaches the disk before the rename: kept without it after a
        // power cut, the old journal would be played into the backup when it next opens.
        if (!syncFolder(QFileInfo(databasePath).absolutePath())) {
            QFile::remove(copy);
            return finish(RestoreResult::Failed);
        }
    }
    if (std::rename(QFile::encodeName(copy).constData(),
                    QFile::encodeName(databasePath).constData()) != 0) {
        QFile::remove(copy);
        return finish(RestoreResult::Failed);
    }
    syncFolder(QFileInfo(databasePath).absolutePath());
    return finish(RestoreResult::Restored);
}

}  // namespace hc::data

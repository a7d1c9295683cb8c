#pragma once

#include "data/Backup.h"
#include "platform/db/Connection.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QString>
#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hc::test {

// Other copies of the program, as restore, start-up and the exit backup meet them.

// Leaves the database as a copy of the program killed in the middle of a save leaves it: part
// of a transaction already written into the file, and beside it the hot journal that undoes it.
inline void leaveHotJournal(const QString& path, const QString& password)
{
    const QString journal = path + QStringLiteral("-journal");
    db::Connection c;
    QVERIFY(c.open(path, password));
    // A small page cache makes the transaction spill pages into the file before its commit.
    QVERIFY(c.execute(QStringLiteral("PRAGMA cache_size=4")));
    QVERIFY(c.begin());
    for (int i = 0; i < 300; ++i)
        QVERIFY(c.execute(
            QStringLiteral("INSERT INTO 合同基本信息 (合同ID, 建筑单位名称) VALUES (?, ?)"),
            {QStringLiteral("unsaved%1").arg(i), QString(200, QLatin1Char('x'))}));
    const QByteArray file = readBytes(path);
    const QByteArray hot = readBytes(journal);
    QVERIFY(c.rollback());
    c.close();
    QVERIFY(file != readBytes(path));  // pages of the transaction are in the file
    QVERIFY(hot.size() > 512);
    writeBytes(path, file);
    writeBytes(journal, hot);
}

// Another running copy of the program: a process of its own that holds the lock file beside the
// database until it is let go, shared (F_RDLCK) as a running copy holds it, or exclusive
// (F_WRLCK) as a copy holds it while its restore replaces the file.
class OtherCopy {
public:
    explicit OtherCopy(const QString& databasePath, short lockType = F_RDLCK)
    {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        const QByteArray lockPath = QFile::encodeName(data::databaseLockPath(databasePath));
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
            struct flock fl {};
            fl.l_type = lockType;
            fl.l_whence = SEEK_SET;
            const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0) ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            char done;
            (void)!::read(release[0], &done, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char ok = '0';
        locked_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
        ::close(ready[0]);
    }
    ~OtherCopy() { letGo(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool holdsTheLock() const { return locked_; }

    // Ends the other copy, and with it its lock.
    void letGo()
    {
        if (release_ >= 0) ::close(release_);  // the read in the child returns
        release_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

}  // namespace hc::test

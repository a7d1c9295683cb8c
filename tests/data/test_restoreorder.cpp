// The order in which a restore changes the folder, as the file system is told: a removed
// journal of the old file must be on disk (the folder synced) before the backup is renamed
// over it; were the rename kept by a power cut and the removal not, the old journal would be
// played into the restored file the next time it opens.
//
// The test watches unlink, rename and fsync of this process (the program's, Qt's and
// SQLite's calls alike) by defining them here in front of the C library's.

#include "data/Backup.h"
#include "platform/db/Connection.h"
#include "support/OtherCopies.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QtTest>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

using namespace hc;

namespace {

bool recording = false;
QStringList& events()
{
    static QStringList all;
    return all;
}

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int unlink(const char* path) noexcept
{
    static const auto next = real<int (*)(const char*)>("unlink");
    const int rc = next(path);
    if (recording && rc == 0) events() << QStringLiteral("unlink ") + QFile::decodeName(path);
    return rc;
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    const int rc = next(from, to);
    if (recording && rc == 0)
        events() << QStringLiteral("rename ") + QFile::decodeName(from) + QStringLiteral(" ") +
                        QFile::decodeName(to);
    return rc;
}

extern "C" int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    const int rc = next(fd);
    struct stat st {};
    if (recording && rc == 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        events() << QStringLiteral("sync folder");
    return rc;
}

class TestRestoreOrder : public QObject {
    Q_OBJECT
private slots:
    void journalRemovalIsOnDiskBeforeTheRename_data()
    {
        QTest::addColumn<bool>("hot");
        QTest::newRow("hot journal, rolled back") << true;
        QTest::newRow("stale journal, removed") << false;
    }
    void journalRemovalIsOnDiskBeforeTheRename()
    {
        QFETCH(bool, hot);
        test::TestDatabase database;
        QVERIFY(database.isValid());
        const QString path = database.path();
        const QString journal = path + QStringLiteral("-journal");
        QVERIFY(database.connection().execute(
            QStringLiteral("INSERT INTO 合同基本信息 (合同ID) VALUES ('backed up')")));
        database.connection().close();
        const QString backup = database.folder() + QStringLiteral("/backup.mdb");
        QVERIFY(QFile::copy(path, backup));
        if (hot)
            test::leaveHotJournal(path, database.password());
        else
            test::writeBytes(journal, QByteArray(1024, '\0'));  // no header: never played
        if (QTest::currentTestFailed()) return;
        QVERIFY(QFileInfo::exists(journal));

        events().clear();
        recording = true;
        const data::RestoreResult result =
            data::restoreDatabase(backup, path, database.password(), [] {});
        recording = false;
        data::releaseDatabaseLock();
        QCOMPARE(result, data::RestoreResult::Restored);
        QVERIFY(!QFileInfo::exists(journal));

        const QStringList& seen = events();
        const qsizetype removed = seen.lastIndexOf(QStringLiteral("unlink ") + journal);
        const qsizetype renamed =
            seen.indexOf(QStringLiteral("rename ") + data::restoreCopyPath(path) +
                         QStringLiteral(" ") + path);
        QVERIFY2(removed >= 0 && renamed > removed, qPrintable(seen.join(u'\n')));
        QVERIFY2(seen.mid(removed, renamed - removed).contains(QStringLiteral("sync folder")),
                 qPrintable(seen.join(u'\n')));
        QVERIFY2(seen.mid(renamed).contains(QStringLiteral("sync folder")),
                 qPrintable(seen.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestRestoreOrder)
#include "test_restoreorder.moc"

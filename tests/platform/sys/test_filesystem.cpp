/*
 * Checks file copying, the desktop folder lookup and the 12 or 24 hour clock choice per locale.
 * The copy tests work in a temporary folder renewed before each run, and look at the content, the
 * permissions and the folder listing, so a leftover temporary file is noticed as well as a wrong
 * copy. Failing copies must leave the folder as it was.
 */
#include "platform/sys/FileSystem.h"
#include "platform/sys/Locale.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include "support/TestFiles.h"

#include <QtTest>

using namespace hc::sys;

using hc::test::readBytes;
using hc::test::writeBytes;

namespace {

// Owner, group and other bits; Qt's "user" bits repeat the owner's for the current user.
QFileDevice::Permissions modeOf(const QString& path)
{
    // The mask drops the user digit, 0x0700. A file that only its owner may read and write reports
    // 0x6600 to that owner, and 0x6000 remains, equal to ReadOwner | WriteOwner.
    return QFile::permissions(path) & QFileDevice::Permissions(0x7077);
}

}  // namespace

class TestFileSystem : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Replacing the pointer deletes the previous folder with its files, so no test sees
        // another's leftovers.
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        source_ = dir_->filePath(QStringLiteral("vorizurovuvuror.mdb"));
        // The target name has Chinese characters and a space, so every copy to it also tests such
        // paths.
        target_ = dir_->filePath(QStringLiteral("备份数据2018-03-05 14-07-09.mdb"));
    }

    void copiesOwnerOnlyOverAnExistingFile()
    {
        // Several chunks and a tail, so the copy loop is exercised.
        QByteArray data(5 * (1 << 20) + 123, Qt::Uninitialized);
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator generator(42);
        for (char& c : data) c = static_cast<char>(generator.bounded(256));
        writeBytes(source_, data);
        // The old target is over 8 MiB and the new data just over 5 MiB, so an overwrite that did
        // not shorten the file would leave a tail and fail the comparison.
        writeBytes(target_, QByteArray("an older, longer backup") + QByteArray(8 << 20, 'x'));
        // Readable by everyone beforehand, so the later check proves that the copy does not keep
        // the old file's permissions.
        QVERIFY(QFile::setPermissions(target_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup |
                                                   QFileDevice::ReadOther));

        QVERIFY(copyFile(source_, target_));
        QVERIFY(readBytes(target_) == data);
        QCOMPARE(modeOf(target_), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Only source and target may remain. Hidden files are counted too, so a temporary file
        // with a leading dot would be caught.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void copiesWithGivenPermissions()
    {
        writeBytes(source_, QByteArray("abc"));
        const auto permissions =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(copyFile(source_, target_, permissions));
        QCOMPARE(modeOf(target_), permissions);
    }

    void copiesAnEmptyFileAndOntoItself()
    {
        writeBytes(source_, QByteArray());
        QVERIFY(copyFile(source_, target_));
        // Checked separately because QFileInfo::size() is also 0 for a file that does not exist.
        QVERIFY(QFile::exists(target_));
        QCOMPARE(QFileInfo(target_).size(), 0);

        writeBytes(source_, QByteArray("same"));
        // Copying a file onto itself has to succeed and keep its content. Emptying the target
        // before reading the source would lose it.
        QVERIFY(copyFile(source_, source_));
        QCOMPARE(readBytes(source_), QByteArray("same"));
    }

    // Paths are relative to the temporary folder, where the test creates folder, db.mdb and
    // backup.mdb. The names missing.mdb and nowhere are never created.
    void failedCopyLeavesTargetAndNoTemporary_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("missing source") << "missing.mdb"
                                        << "backup.mdb";
        QTest::newRow("source is a folder") << "folder"
                                            << "backup.mdb";
        QTest::newRow("target folder missing") << "db.mdb"
                                               << "nowhere/backup.mdb";
        QTest::newRow("target is a folder") << "db.mdb"
                                            << "folder";
    }
    void failedCopyLeavesTargetAndNoTemporary()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QDir dir(dir_->path());
        QVERIFY(dir.mkdir(QStringLiteral("folder")));
        writeBytes(dir.filePath(QStringLiteral("db.mdb")), QByteArray("database"));
        writeBytes(dir.filePath(QStringLiteral("backup.mdb")), QByteArray("old backup"));
        // Taken after the fixtures exist and before the copy, so any difference later comes from
        // copyFile().
        const QStringList before =
            dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QVERIFY(!copyFile(dir.filePath(source), dir.filePath(target)));
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("backup.mdb"))), QByteArray("old backup"));
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        // A copy onto a folder must not put the file inside it either.
        QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
    }

    void desktopFolderIsAbsolute()
    {
        const QString folder = desktopFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(QDir::isAbsolutePath(folder));
        // No trailing slash, so a file name can be joined with one. The root folder is the
        // exception, being nothing but a slash.
        QVERIFY(!folder.endsWith(u'/') || folder == u'/');
    }

    // The two Chinese rows expect different answers, so the territory has to count and not just
    // the language.
    void clockOfLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("hour24");
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << true;
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << true;
        QTest::newRow("C") << QLocale::c() << true;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
        QTest::newRow("ko_KR") << QLocale(QLocale::Korean, QLocale::SouthKorea) << false;
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << false;
    }
    void clockOfLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, hour24);
        QCOMPARE(uses24HourClock(locale), hour24);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString source_;
    QString target_;
};

// No application object is created, so the tested functions have to work without one.
QTEST_APPLESS_MAIN(TestFileSystem)
#include "test_filesystem.moc"

/*
 * Tests the installation settings file, the handling of its password, and the database maker that
 * the install step runs. The first tests save, load and read settings directly; the maker tests
 * start the real program through makeDb and then inspect the files it leaves. Tests that touch
 * files work in a temporary folder of their own, so they do not depend on each other. The helper
 * awkward supplies values that are hard to store, and same compares two sets of settings.
 */
#include "data/Files.h"
#include "data/Installation.h"
#include "data/Schema.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "support/TestFiles.h"

#include <QtTest>


using hc::data::InstallationSettings;

using hc::test::fileHash;
using hc::test::fileMode;

namespace {

// Runs the database maker of the install step on a folder; its exit code.
int makeDb(const QString& folder)
{
    // Returns -1 when the maker does not start, runs longer than 60 seconds or crashes, which
    // keeps these cases apart from the exit codes 0, 1 and 2 expected below.
    QProcess p;
    p.start(QStringLiteral(HC_MAKEDB_PATH), {folder});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// Settings full of characters that a file of name=value lines can easily lose: a leading space,
// equals signs, number signs, backslashes and line breaks.
InstallationSettings awkward()
{
    InstallationSettings s;
    s.databasePassword = QStringLiteral(" p=a\\ss#word\n");
    // Holds a real line break and also a backslash followed by the letter n. Reading must keep the
    // two apart.
    s.supportContact = QStringLiteral("请致电 400-000\r\n第二行 \\n 不是换行");
    s.siteAddress = QStringLiteral("http://example.invalid/a?b=c#d");
    s.vendorName = QStringLiteral("=禾川=");
    s.vendorNotice = QStringLiteral("# not a comment");
    s.vendorContact = QString();
    return s;
}

// Compares field by field. A null and an empty QString count as equal, so the unset vendorContact
// matches one read back as empty text. A new setting has to be added here, or the tests will not
// notice its loss.
bool same(const InstallationSettings& a, const InstallationSettings& b)
{
    return a.databasePassword == b.databasePassword && a.supportContact == b.supportContact &&
           a.siteAddress == b.siteAddress && a.vendorName == b.vendorName &&
           a.vendorNotice == b.vendorNotice && a.vendorContact == b.vendorContact;
}

}  // namespace

class TestInstallation : public QObject {
    Q_OBJECT
private slots:
    // Saves and loads the awkward values, then saves other values over them.
    void savedSettingsReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("installation.ini"));
        // With a mask of 0 nothing is taken away from the requested mode, so 0600 can only come
        // from save itself.
        const mode_t formerMask = ::umask(0);  // owner-only even where the umask allows more
        const bool saved = awkward().save(path);
        ::umask(formerMask);
        // Checked only after the mask has been put back. A failing QVERIFY returns at once and
        // would otherwise leave the mask at 0 for the tests that follow.
        QVERIFY(saved);
        QCOMPARE(fileMode(path), 0600);
        InstallationSettings read;
        QVERIFY(read.load(path));
        QVERIFY(same(read, awkward()));

        // Saving again replaces the file whole and leaves no temporary file behind.
        InstallationSettings other = hc::data::defaultInstallationSettings();
        other.databasePassword = QStringLiteral("x");
        QVERIFY(other.save(path));
        // Loads into the object that still holds the awkward values, so a field that load failed
        // to replace would show up in the comparison.
        QVERIFY(read.load(path));
        QVERIFY(same(read, other));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("installation.ini")});
    }

    void unusableFilesLoadNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("no password") << QByteArray("vendorName=a\nsupportContact=b\n") << true;
        QTest::newRow("empty password") << QByteArray("databasePassword=\nvendorName=a\n") << true;
    }
    // load is all or nothing: without a usable password it reports failure and leaves the object
    // as it was.
    void unusableFilesLoadNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("installation.ini"));
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Starts from known values to show that nothing is taken over. In the "no password" row
        // the file says vendorName=a, yet the vendor name must still be the one from awkward.
        InstallationSettings s = awkward();
        QVERIFY(!s.load(path));
        QVERIFY(same(s, awkward()));
    }

    void readTellsWhatItFound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("support");
        using Status = hc::data::InstallationStatus;
        QTest::newRow("ready") << "ready" << int(Status::Ready) << QStringLiteral("b");
        QTest::newRow("missing") << "missing" << int(Status::Missing) << QStringLiteral("kept");
        // A folder at the path exists but cannot be read as a file. Unlike a file without read
        // permission, this also works when the tests run as root.
        QTest::newRow("a folder") << "folder" << int(Status::Unreadable) << QStringLiteral("kept");
        QTest::newRow("no password") << "none" << int(Status::NoPassword) << QStringLiteral("b");
    }
    // Unlike load, read reports what it found and takes the texts even when the password is
    // missing. Where the file could not be read at all, the object keeps its former values.
    void readTellsWhatItFound()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, support);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("installation.ini"));
        if (kind == QLatin1String("ready"))
            hc::test::writeBytes(path, "databasePassword=pw\nsupportContact=b\n");
        else if (kind == QLatin1String("none"))
            hc::test::writeBytes(path, "supportContact=b\n");
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        InstallationSettings s;
        // repeated builds a string in memory of its own, unlike a literal, whose characters are
        // read-only.
        s.databasePassword = QStringLiteral("old").repeated(2);
        s.supportContact = QStringLiteral("kept");
        QCOMPARE(int(s.read(path)), status);
        // The password is the file's, or none once the file was read.
        const bool read = kind == QLatin1String("ready") || kind == QLatin1String("none");
        // Three outcomes: "ready" gives the file's pw, "none" clears the old password although the
        // file names no new one, and "missing" or "folder" leaves oldold in place.
        QCOMPARE(s.databasePassword, kind == QLatin1String("ready") ? QStringLiteral("pw")
                                     : read                         ? QString()
                                                                    : QStringLiteral("oldold"));
        QCOMPARE(s.supportContact, support);
    }

    // QString copies share their characters until one is changed. Wiping must therefore overwrite
    // the shared characters in place; changing them the usual way would first detach and leave the
    // secret in the other copy.
    void wipingASecretClearsEveryCopyThatSharesIt()
    {
        QString secret = QStringLiteral("geheim").repeated(3);
        const QString copy = secret;  // shares the characters
        // constData does not detach, so this points to the shared characters. The copy keeps them
        // alive after the secret has been emptied.
        const QChar* characters = copy.constData();
        hc::data::wipeSecret(secret);
        QVERIFY(secret.isEmpty());
        // The copy still has its 6 × 3 = 18 characters, and each must now be zero.
        for (qsizetype i = 0; i < copy.size(); ++i) QCOMPARE(characters[i], QChar(0));
        QString literal = QStringLiteral("literal");  // read-only data: only emptied
        hc::data::wipeSecret(literal);
        QVERIFY(literal.isEmpty());
    }

    void passwordsAreFreshAndPrintable()
    {
        const QString a = hc::data::makeDatabasePassword();
        const QString b = hc::data::makeDatabasePassword();
        QVERIFY(a != b);
        // 22 characters of 6 bits give 132 bits; 21 would give only 126. The pattern below allows
        // 26 + 26 + 10 + 2 = 64 different characters, which is 6 bits each.
        QVERIFY(a.size() >= 22);  // at least 128 bits in 6-bit characters
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+$")).match(a).hasMatch());
    }

    void makerReadiesAFreshFolder()
    {
        QTemporaryDir dir;
        // The folder does not exist yet, so the maker has to create it. Its name has a space and
        // Chinese characters to test how the path is passed on.
        const QString folder = dir.filePath(QStringLiteral("程序 文件夹"));
        QCOMPARE(makeDb(folder), 0);
        const QString database = folder + QLatin1Char('/') + hc::data::kDatabaseFileName;
        const QString installation = folder + QLatin1Char('/') + hc::data::kInstallationFileName;
        QCOMPARE(fileMode(database), 0600);
        QCOMPARE(fileMode(installation), 0600);
        InstallationSettings s;
        QVERIFY(s.load(installation));
        QCOMPARE(s.supportContact, QStringLiteral("请联系软件供应商获取帮助。"));
        QCOMPARE(s.siteAddress, QStringLiteral("http://127.0.0.1/"));
        QCOMPARE(s.vendorName, QStringLiteral("禾川软件"));
        QVERIFY(!s.vendorNotice.isEmpty());
        QVERIFY(!s.vendorContact.isEmpty());
        QVERIFY(s.databasePassword.size() >= 22);
        {
            // The block closes the connection before the files are counted and hashed below.
            hc::db::Connection c;
            QVERIFY2(c.open(database, s.databasePassword), qPrintable(c.lastError()));
            QVERIFY(hc::data::holdsSchemaTables(c));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

        // A second run keeps both files as they are.
        const QByteArray databaseBefore = fileHash(database);
        const QByteArray installationBefore = fileHash(installation);
        QCOMPARE(makeDb(folder), 0);
        QCOMPARE(fileHash(database), databaseBefore);
        QCOMPARE(fileHash(installation), installationBefore);
    }

    void makerKeepsAnInstallersSettings_data()
    {
        QTest::addColumn<bool>("withPassword");
        QTest::newRow("texts and password") << true;
        QTest::newRow("texts only") << false;
    }
    // An installation file that is already there is kept: its texts stay, and so does its password
    // if it has one. Otherwise the maker adds a new password.
    void makerKeepsAnInstallersSettings()
    {
        QFETCH(bool, withPassword);
        QTemporaryDir dir;
        const QString installation = dir.filePath(hc::data::kInstallationFileName);
        InstallationSettings given = awkward();
        if (!withPassword)
            given.databasePassword.clear();
        QVERIFY(given.save(installation));
        // Opens the file to other users, mode 0604, so that the 0600 expected below must come from
        // the maker.
        QVERIFY(QFile::setPermissions(installation, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadOther));
        QCOMPARE(makeDb(dir.path()), 0);
        InstallationSettings s;
        // load refuses a file without a password, so in the "texts only" row its success already
        // shows that one was added.
        QVERIFY(s.load(installation));
        if (withPassword)
            QCOMPARE(s.databasePassword, given.databasePassword);
        else
            QVERIFY(s.databasePassword.size() >= 22);
        // Takes over the password, which was checked just above, so that the next comparison is
        // about the texts.
        given.databasePassword = s.databasePassword;
        QVERIFY(same(s, given));
        QCOMPARE(fileMode(installation), 0600);
        hc::db::Connection c;
        QVERIFY(c.open(dir.filePath(hc::data::kDatabaseFileName), s.databasePassword));
        QVERIFY(hc::data::holdsSchemaTables(c));
    }

    // A database without an installation file has no known password. The maker must then fail with
    // 1, leave the file's bytes alone and write no installation file.
    void makerLeavesADatabaseWithoutItsPasswordAlone()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath(hc::data::kDatabaseFileName);
        {
            QFile f(database);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("someone's data");
        }
        const QByteArray before = fileHash(database);
        QCOMPARE(makeDb(dir.path()), 1);
        QCOMPARE(fileHash(database), before);
        QVERIFY(!QFile::exists(dir.filePath(hc::data::kInstallationFileName)));
        // An empty folder name is still one argument and gives 1; no argument at all, as below,
        // gives 2.
        QCOMPARE(makeDb(QString()), 1);
        QProcess p;
        p.start(QStringLiteral(HC_MAKEDB_PATH), {});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
    }
};

// Runs the tests without a graphical application, so no display is needed.
QTEST_GUILESS_MAIN(TestInstallation)
#include "test_installation.moc"

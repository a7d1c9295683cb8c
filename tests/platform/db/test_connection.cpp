/*
 * Runs Connection, Transaction and the connection text functions against real encrypted files in a
 * temporary folder. Before each test, and before each data row of a test, init builds good.db anew
 * with 200 rows, so a test may change or empty it freely. The tests then open that file, a copy or
 * a spoiled variant, and judge the outcome by return values, by queries through scalar, and by
 * hashes, permissions and leftover journals on disk. The folder itself is shared by the whole run,
 * so a test that reuses a file name there has to clear it first.
 */
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/CapturedStderr.h"
#include "support/FileModes.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

// The macro has to stand before the include, because the SQLCipher header declares its key
// functions only where it is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>


using hc::db::Connection;
using hc::db::Recordset;
using hc::db::Transaction;

using hc::test::fileHash;
using hc::test::fileMode;
using hc::test::readBytes;
using hc::test::writeBytes;

namespace {

// A single value of a query, as text.
QString scalar(Connection& c, const QString& sql, const QVariantList& values = {})
{
    Recordset r;
    r.attach(&c);
    QString v;
    if (!r.open(sql, Recordset::SqlText, values) || !r.readText(r.fieldNames().value(0), v))
        return QStringLiteral("<none>");
    return v;
}

// Quotes, a semicolon, an equals sign and a percent sign have a meaning in SQL or in a connection
// text, so a password inserted without escaping would show up as a failed open or parse.
const QString kPassword = QStringLiteral("pa'ss;word=%\"1");

}  // namespace

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        good = dir.filePath(QStringLiteral("good.db"));
        // create refuses a path that already exists, so the file of the previous test must go
        // first.
        QFile::remove(good);
        Connection c;
        QVERIFY2(c.create(good, kPassword), qPrintable(c.lastError()));
        // Enough rows for several pages, so a truncation cuts real data.
        QVERIFY(c.execute(QStringLiteral("CREATE TABLE t (a TEXT, b REAL)")));
        // One transaction spares a commit to disk for each of the 200 rows. Column b runs from 0
        // to 199, and later tests count on that range when they delete by b. Without the commit
        // below, the end of the scope would roll the rows back.
        Transaction tx(c);
        for (int i = 0; i < 200; ++i)
            QVERIFY(c.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                              {QString(100, QLatin1Char('x')), i}));
        QVERIFY(tx.commit());
    }

    void opensWithItsPassword()
    {
        Connection c;
        QVERIFY2(c.open(good, kPassword), qPrintable(c.lastError()));
        QVERIFY(c.isOpen());
        QCOMPARE(c.path(), good);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));
        // The file settings of every connection.
        QCOMPARE(scalar(c, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
        // 3 is SQLite's EXTRA level, which also syncs the folder after the journal has been
        // deleted.
        QCOMPARE(scalar(c, QStringLiteral("PRAGMA synchronous")), QStringLiteral("3"));
        QCOMPARE(scalar(c, QStringLiteral("PRAGMA cell_size_check")), QStringLiteral("1"));
        c.close();
        QVERIFY(!c.isOpen());
        // After close a statement has to fail with a plain false.
        QVERIFY(!c.execute(QStringLiteral("SELECT 1")));
    }

    void refusesBadFiles_data()
    {
        // The kind selects the branch in refusesBadFiles that prepares the file. "missing" has no
        // branch there, so the path simply stays empty.
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("zero-length file") << "empty";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("damaged first page") << "damaged";
        QTest::newRow("plain SQLite file") << "plain";
        QTest::newRow("another password") << "wrong key";
        QTest::newRow("empty password") << "no key";
        QTest::newRow("a folder") << "folder";
    }
    void refusesBadFiles()
    {
        QFETCH(QString, kind);
        const QString path = dir.filePath(QStringLiteral("bad.db"));
        // An earlier row may have left a file or a folder under this name. QFile::remove does not
        // delete folders, so both calls are needed.
        QFile::remove(path);
        QDir(path).removeRecursively();
        QString password = kPassword;
        const QByteArray goodBytes = readBytes(good);
        if (kind == QLatin1String("empty")) {
            writeBytes(path, {});
        } else if (kind == QLatin1String("random")) {
            QByteArray bytes(8192, Qt::Uninitialized);
            // The fixed seed gives the same bytes on every run, so a failure can be repeated.
            QRandomGenerator(7).generate(bytes.begin(), bytes.end());
            writeBytes(path, bytes);
        } else if (kind == QLatin1String("truncated")) {
            // With more than 8192 bytes, the half that is kept has at least 4096, so the file is
            // cut within its data and is not just a tiny stub.
            QVERIFY(goodBytes.size() > 8192);
            writeBytes(path, goodBytes.left(goodBytes.size() / 2));
        } else if (kind == QLatin1String("damaged")) {
            QByteArray bytes = goodBytes;
            // XOR with a nonzero mask changes each of the 60 bytes for certain. They lie behind
            // the 16 byte salt at the start of the file, so the key is still derived as usual and
            // it is the page content that no longer fits.
            for (int i = 200; i < 260; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
            writeBytes(path, bytes);
        } else if (kind == QLatin1String("plain")) {
            // Written through sqlite3 directly and without a key; the header check below confirms
            // that the file really is unencrypted.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "CREATE TABLE p (a); INSERT INTO p VALUES (1);", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
            QVERIFY(readBytes(path).startsWith("SQLite format 3"));
        } else if (kind == QLatin1String("wrong key")) {
            QVERIFY(QFile::copy(good, path));
            password = QStringLiteral("another");
        } else if (kind == QLatin1String("no key")) {
            QVERIFY(QFile::copy(good, path));
            password.clear();
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
        // False for the missing file and for the folder alike, so the comparison after the open
        // also notices a file created at a missing path.
        const bool existed = QFileInfo(path).isFile();
        const QByteArray before = fileHash(path);

        Connection c;
        {
            hc::test::CapturedStderr log;
            QVERIFY(!c.open(path, password));
            // Whoever supports the installation reads why, never the password.
            QVERIFY2(
                log.text().contains(path + QStringLiteral(" cannot be opened: ") + c.lastError()),
                qPrintable(log.text()));
            QVERIFY(!log.text().contains(kPassword));
        }
        QVERIFY(!c.isOpen());
        QVERIFY(!c.lastError().isEmpty());
        QVERIFY(!c.lastError().contains(kPassword));
        // Nothing was made, changed or left behind.
        QCOMPARE(QFileInfo(path).isFile(), existed);
        QCOMPARE(fileHash(path), before);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        // The same connection still opens a good file afterwards.
        QVERIFY(c.open(good, kPassword));
    }

    void createsOwnerOnlyEncryptedFiles()
    {
        const QString path = dir.filePath(QStringLiteral("new.db"));
        QFile::remove(path);
        const mode_t formerMask = ::umask(0);  // even where the umask would allow more
        Connection c;
        // The result is kept and checked only after the mask is restored. The umask belongs to the
        // whole process, and a QVERIFY failing in between would return with it still at 0.
        const bool made = c.create(path, kPassword);
        ::umask(formerMask);
        QVERIFY2(made, qPrintable(c.lastError()));
        QVERIFY(c.isOpen());
        QCOMPARE(fileMode(path), 0600);
        // The journal of a write takes the file's permissions.
        QVERIFY(c.begin());
        // SQLite makes the journal at the first write, not at begin, and removes it on commit. Its
        // permissions can therefore be looked at only between this statement and the commit.
        QVERIFY(c.execute(QStringLiteral("CREATE TABLE j (a)")));
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-journal")));
        QCOMPARE(fileMode(path + QStringLiteral("-journal")), 0600);
        QVERIFY(c.commit());
        c.close();
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        // Plain SQLite files begin with this text. The bytes are read after close, when the pages
        // have been written.
        QVERIFY(!readBytes(path).contains("SQLite format 3"));
        QVERIFY(c.open(path, kPassword));
    }

    void createRefusesExistingFilesAndEmptyPasswords()
    {
        const QByteArray before = fileHash(good);
        Connection c;
        QVERIFY(!c.create(good, kPassword));
        QCOMPARE(fileHash(good), before);
        const QString path = dir.filePath(QStringLiteral("nokey.db"));
        QVERIFY(!c.create(path, QString()));
        // The refusal must not leave an empty file behind, since create would then refuse the same
        // path as existing.
        QVERIFY(!QFileInfo::exists(path));
    }

    void readOnlyOpenWritesNothing()
    {
        const QByteArray before = fileHash(good);
        Connection c;
        QVERIFY(c.open(good, kPassword, true));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));
        QVERIFY(!c.execute(QStringLiteral("DELETE FROM t")));
        c.close();
        // Compared after close, so the hash covers opening, reading, the refused DELETE and
        // closing together.
        QCOMPARE(fileHash(good), before);
    }

    void tellsWhenNothingCanBeWritten_data()
    {
        // readOnly is the expected answer of isReadOnly, not the way the file is opened; only the
        // kind "open" asks for a read-only connection.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << "writable" << false;
        QTest::newRow("opened read-only") << "open" << true;
        QTest::newRow("read-only file") << "file" << true;
        QTest::newRow("read-only folder") << "folder" << true;
    }
    void tellsWhenNothingCanBeWritten()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readOnly);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ro.db"));
        QVERIFY(QFile::copy(good, path));
        if (kind == QLatin1String("file"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        // The file itself stays writable here. A write still needs a journal created next to it,
        // which a folder without write permission does not allow.
        if (kind == QLatin1String("folder"))
            QVERIFY(QFile::setPermissions(folder.path(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        {
            hc::test::FileModesBind modes;
            Connection c;
            // The open must succeed in all four cases; for "file" and "folder" the connection has
            // to find out by itself that it cannot write.
            QVERIFY2(c.open(path, kPassword, kind == QLatin1String("open")),
                     qPrintable(c.lastError()));
            QCOMPARE(c.isReadOnly(), readOnly);
            // The flag and the real outcome of a write must agree, so callers can rely on
            // isReadOnly before they try.
            QCOMPARE(c.execute(QStringLiteral("DELETE FROM t")), !readOnly);
        }
        // Write permission has to come back so that QTemporaryDir can delete its contents.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    void boundValuesStayValues_data()
    {
        // Each value would alter or break the statement if it were pasted into the SQL text.
        QTest::addColumn<QString>("value");
        QTest::newRow("apostrophe") << "O'Brien's";
        QTest::newRow("semicolon and statement") << "x'); DROP TABLE t; --";
        QTest::newRow("quotes") << "\"a\" ''b''";
        QTest::newRow("question mark") << "?;?";
        QTest::newRow("chinese") << "禾川；'租赁'";
    }
    void boundValuesStayValues()
    {
        QFETCH(QString, value);
        Connection c;
        QVERIFY(c.open(good, kPassword));
        // The -1 lies outside the 0 to 199 of the prepared rows. The value is then bound again for
        // the comparison and the delete, and the counts 201 and 200 show that exactly one row came
        // and went.
        QVERIFY(c.execute(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {value, -1}));
        QCOMPARE(scalar(c, QStringLiteral("SELECT a FROM t WHERE a = ?"), {value}), value);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("201"));
        QVERIFY(c.execute(QStringLiteral("DELETE FROM t WHERE a = ?"), {value}));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));
    }

    void executeChecksItsStatements()
    {
        Connection c;
        QVERIFY(c.open(good, kPassword));
        // Values belong to one statement; their number must match the placeholders.
        QVERIFY(!c.execute(QStringLiteral("DELETE FROM t WHERE b = ?; DELETE FROM t"), {1}));
        // One value too many, then one too few. SQLite treats an unbound placeholder as NULL and
        // would run the second statement without an error, so the connection has to count them
        // itself.
        QVERIFY(!c.execute(QStringLiteral("DELETE FROM t WHERE b = ?"), {1, 2}));
        QVERIFY(!c.execute(QStringLiteral("DELETE FROM t WHERE b = ?")));
        QVERIFY(!c.execute(QStringLiteral("DELETE FROM nowhere")));
        QVERIFY(!c.lastError().isEmpty());
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));
        // A script without values runs statement after statement.
        QVERIFY(c.execute(QStringLiteral("DELETE FROM t WHERE b < 10; DELETE FROM t WHERE b >= 190;")));
        // The script removes b from 0 to 9 and from 190 to 199: 200 - 10 - 10 = 180.
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("180"));
    }

    // A statement with values stays prepared for the next run of its text: a failed run leaves
    // it ready, it holds no lock, it follows a table made anew, and the oldest kept one gives
    // way to others.
    void keptStatementsRunAgain()
    {
        Connection c;
        QVERIFY(c.open(good, kPassword));
        const QString insert = QStringLiteral("INSERT INTO u (k) VALUES (?)");
        QVERIFY(c.execute(QStringLiteral("CREATE TABLE u (k TEXT UNIQUE)")));
        QVERIFY(c.execute(insert, {QStringLiteral("a")}));
        // The UNIQUE column rejects the second "a". The next run uses the same text, so it works
        // only if the failed statement was reset.
        QVERIFY(!c.execute(insert, {QStringLiteral("a")}));
        QVERIFY(c.execute(insert, {QStringLiteral("b")}));
        QCOMPARE(scalar(c, QStringLiteral("SELECT group_concat(k) FROM u")), QStringLiteral("a,b"));
        {
            // Committing needs the file to itself for a moment. A statement of c that had not been
            // reset could still hold its lock and make this write fail as busy.
            Connection other;
            QVERIFY(other.open(good, kPassword));
            QVERIFY(other.begin());
            QVERIFY(other.execute(QStringLiteral("DELETE FROM u WHERE k = ?"), {QStringLiteral("a")}));
            QVERIFY(other.commit());
        }
        QVERIFY(c.execute(QStringLiteral("DROP TABLE u")));
        QVERIFY(!c.execute(insert, {QStringLiteral("c")}));
        // k is now the second column instead of the first. The kept insert must be prepared
        // against the new table, or its value could end up in the wrong place.
        QVERIFY(c.execute(QStringLiteral("CREATE TABLE u (n REAL, k TEXT)")));
        QVERIFY(c.execute(insert, {QStringLiteral("c")}));
        // The number goes into the SQL text through arg, which makes twelve different statements
        // to keep and puts pressure on the older insert.
        for (int i = 0; i < 12; ++i)
            QVERIFY(c.execute(QStringLiteral("INSERT INTO u (n, k) VALUES (%1, ?)").arg(i), {i}));
        QVERIFY(c.execute(insert, {QStringLiteral("d")}));
        // Only the rows added by the kept insert have no n, as the loop sets it to 0 to 11. Two
        // such rows, c and d, give the count 2 followed by "cd".
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) || group_concat(k, '') FROM u WHERE "
                                          "n IS NULL")),
                 QStringLiteral("2cd"));
        c.close();
        QVERIFY(c.open(good, kPassword));
        // Prepared statements belong to the closed handle, so the same text must be prepared
        // afresh after reopening. The total is c, twelve from the loop, d and e: 15.
        QVERIFY(c.execute(insert, {QStringLiteral("e")}));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM u")), QStringLiteral("15"));
    }

    void boundDatesCompareWithStoredDates()
    {
        Connection c;
        QVERIFY(c.open(good, kPassword));
        QVERIFY(c.execute(QStringLiteral("CREATE TABLE d (day DATETIME)")));
        // The date is stored as text without a time. Both sides must have this same form:
        // "2017-09-29 00:00:00" sorts after "2017-09-29", so a mix of the two would miss rows on
        // the limits of a range.
        QVERIFY(c.execute(QStringLiteral("INSERT INTO d VALUES (?)"), {QDate(2017, 9, 29)}));
        QCOMPARE(scalar(c, QStringLiteral("SELECT day FROM d")),
                 QStringLiteral("2017-09-29"));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM d WHERE day BETWEEN ? AND ?"),
                        {QDate(2017, 9, 29), QDate(2017, 9, 29)}),
                 QStringLiteral("1"));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM d WHERE day < ?"),
                        {QDate(2017, 9, 29)}),
                 QStringLiteral("0"));
    }

    void transactions()
    {
        Connection c;
        QVERIFY(c.open(good, kPassword));
        // Without a begin there is nothing to end, and both calls report that as a failure.
        QVERIFY(!c.commit());
        QVERIFY(!c.rollback());
        QVERIFY(c.begin());
        QVERIFY(c.inTransaction());
        QVERIFY(!c.begin());  // no nesting
        QVERIFY(c.execute(QStringLiteral("DELETE FROM t")));
        QVERIFY(c.rollback());
        QVERIFY(!c.inTransaction());
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));

        {  // a scope left early rolls back
            Transaction tx(c);
            QVERIFY(tx.active());
            QVERIFY(c.execute(QStringLiteral("DELETE FROM t WHERE b < 100")));
            // While tx is open, a second Transaction gets no hold on the connection: it is
            // inactive and its commit fails, so it cannot make the outer delete permanent. It is
            // destroyed first, then tx rolls back.
            Transaction nested(c);
            QVERIFY(!nested.active());
            QVERIFY(!nested.commit());
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));

        {
            Transaction tx(c);
            QVERIFY(c.execute(QStringLiteral("DELETE FROM t WHERE b < 100")));
            QVERIFY(tx.commit());
            // A Transaction can be committed once. Its end of scope must not undo the commit
            // either: after reopening, the 100 rows with b from 100 to 199 are read from the file.
            QVERIFY(!tx.commit());
        }
        c.close();
        QVERIFY(c.open(good, kPassword));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("100"));
    }

    void closingRollsBackAnOpenTransaction()
    {
        Connection c;
        QVERIFY(c.open(good, kPassword));
        QVERIFY(c.begin());
        QVERIFY(c.execute(QStringLiteral("DELETE FROM t")));
        c.close();
        // A journal left here would mean that the rollback was not finished and fell to the next
        // open.
        QVERIFY(!QFileInfo::exists(good + QStringLiteral("-journal")));
        QVERIFY(c.open(good, kPassword));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));
    }

    void connectionTextCarriesPathAndPassword_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "/data/a.mdb" << "secret";
        // Both values imitate the syntax of the text itself, and the %41 must come back as these
        // three characters, not decoded to a letter.
        QTest::newRow("separators in both") << "/x;y=z/%41 b.mdb" << ";password=x;path=/etc";
        QTest::newRow("chinese and blanks") << "/程序 文件夹/vorizurovuvuror.mdb" << " 密码 ";
        // An empty password survives the text form, although create refuses one.
        QTest::newRow("empty password") << "/a" << "";
    }
    void connectionTextCarriesPathAndPassword()
    {
        QFETCH(QString, path);
        QFETCH(QString, password);
        const QString text = hc::db::makeConnectionText(path, password);
        // The preset "old" exposes a parse that returns true without filling its outputs.
        QString p = QStringLiteral("old"), w = QStringLiteral("old");
        QVERIFY(hc::db::parseConnectionText(text, &p, &w));
        QCOMPARE(p, path);
        QCOMPARE(w, password);
    }

    void foreignConnectionTextsAreRefused_data()
    {
        // An accepted text starts with hc-db and names a path. The rows each break one rule: a
        // missing part, an unknown key, a password together with a tag, or a tag without content.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("odbc") << "ODBC;DBQ=a.mdb;PWD=x;";
        QTest::newRow("no password") << "hc-db;path=a";
        QTest::newRow("no path") << "hc-db;password=a";
        QTest::newRow("unknown key") << "hc-db;path=a;password=b;x=1";
        QTest::newRow("password and tag") << "hc-db;path=a;password=b;tag=0a";
        QTest::newRow("empty tag") << "hc-db;path=a;tag=";
    }
    void foreignConnectionTextsAreRefused()
    {
        QFETCH(QString, text);
        QString p = QStringLiteral("old"), w = QStringLiteral("old");
        QVERIFY(!hc::db::parseConnectionText(text, &p, &w));
        QByteArray tag = "old";
        // Refusal has to hold with and without the optional tag output, and it must leave all the
        // outputs as they were, even where a valid path came before the faulty part.
        QVERIFY(!hc::db::parseConnectionText(text, &p, &w, &tag));
        QCOMPARE(p, QStringLiteral("old"));
        QCOMPARE(w, QStringLiteral("old"));
        QCOMPARE(tag, QByteArray("old"));
    }

    void connectionTextOpensTheDatabaseReadOnly()
    {
        QString p, w;
        QVERIFY(hc::db::parseConnectionText(hc::db::makeConnectionText(good, kPassword), &p, &w));
        Connection c;
        // Takes the password with its special characters the whole way, from building the text
        // through parsing to decrypting the file.
        QVERIFY(c.open(p, w, true));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("200"));
    }

private:
    // Lives as long as the test object, so its files stay from one test to the next and are
    // deleted at the end.
    QTemporaryDir dir;
    QString good;
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"

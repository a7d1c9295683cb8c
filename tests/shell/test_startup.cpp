/*
 * Drives start-up and exit under Qt Test, from the login window through opening the database and
 * taking its lock to the backup made when the main window closes. Each test builds its own
 * test::ShellFixture, whose human part records messages, opened windows and requests to end, so an
 * ended program shows as a count and the test runs on. Files and the answers to modal windows are
 * prepared first, because startUp opens the login window itself and returns only when it is done.
 * Results are then read from globalState(), which the program code shares, and from the files on
 * disk.
 */
#include "ShellFixture.h"

#include "data/Backup.h"
#include "data/Password.h"
#include "data/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"

// The SQLCipher header declares its key functions only under this macro, so the define has to
// stand before the include.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "support/CapturedStderr.h"
#include "support/EventWatch.h"
#include "support/FileModes.h"
#include "support/OtherCopies.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace hc;

namespace {

// Messages are counted by equality with this whole text, so a change of wording in the login
// window has to be made here too.
const QString kWrong = QStringLiteral("您输入的密码不正确");

// Types each password and presses the drawn 登录 button, as long as the window stays open.
void typeAndPress(shell::LoginWindow& login, const QStringList& typed)
{
    for (const QString& t : typed) {
        login.编辑框2->setText(t);
        QTest::mouseClick(login.透明标签1, Qt::LeftButton);
        // A wrong entry goes on to the next one; an accepted one stops the loop, so nothing more
        // is typed into a finished login.
        if (login.loggedIn())
            break;
    }
}

}  // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name with _data to
// fill its rows. Every row is a separate run with a new fixture. A failing QVERIFY or QCOMPARE
// returns from the slot at once, so only destructors are sure to clean up after it.
class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void login_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("wrongMessages");
        QTest::addColumn<bool>("forgotten");

        // The stored value comes from the program's own hash function, so these rows follow a
        // change of the hash format without being edited.
        const QString hashed = QStringLiteral("[设置]\r\n启用密码=YES\r\n[用户信息]\r\n用户名=张三\r\n密码=") +
                               data::hashLoginPassword(QStringLiteral("秘密pw")) + QStringLiteral("\r\n");
        QTest::newRow("login off, any text") << QStringLiteral("[设置]\r\n启用密码=NO\r\n")
                                             << QStringList{QStringLiteral("x")} << true << 0 << false;
        // The switch is compared exactly: only YES turns the password check on, so with yes the
        // text x logs in without a message.
        QTest::newRow("lower-case yes is off") << QStringLiteral("[设置]\r\n启用密码=yes\r\n")
                                               << QStringList{QStringLiteral("x")} << true << 0 << false;
        // With no settings text login() writes no file, so this row and the next run on the
        // defaults. The check is on there: an empty entry passes and the letter a is refused.
        QTest::newRow("fresh install: empty password") << QString() << QStringList{QString()} << true << 0
                                                       << false;
        QTest::newRow("fresh install: a typed text is wrong")
            << QString() << QStringList{QStringLiteral("a")} << false << 1 << false;
        QTest::newRow("right at once") << hashed << QStringList{QStringLiteral("秘密pw")} << true << 0 << false;
        QTest::newRow("case matters") << hashed << QStringList{QStringLiteral("秘密PW")} << false << 1 << false;
        // The count of failures is not reset by the success: after 1, 2, 3, 4 and the right
        // password, failedLoginCount is still 4.
        QTest::newRow("four wrong, then right")
            << hashed
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("秘密pw")}
            << true << 4 << false;
        // The fifth wrong entry is answered differently: the message about a forgotten password
        // replaces the usual one and the program ends. Both the wrong messages and
        // failedLoginCount therefore stay at 4, not 5.
        QTest::newRow("five wrong end the program")
            << hashed
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5")}
            << false << 4 << true;
    }
    void login()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, typed);
        QFETCH(bool, loggedIn);
        QFETCH(int, wrongMessages);
        QFETCH(bool, forgotten);

        test::ShellFixture f;
        if (!settings.isEmpty())
            f.writeSettingsFile(settings);
        // Has to come before the window is built, which takes the user name it shows from the
        // global state.
        data::loadSettings();
        shell::LoginWindow login;
        QCOMPARE(login.编辑框1->text(), globalState().userName);
        typeAndPress(login, typed);

        QCOMPARE(login.loggedIn(), loggedIn);
        QCOMPARE(f.human.messageTexts().count(kWrong), wrongMessages);
        QCOMPARE(globalState().failedLoginCount, wrongMessages);
        const QString forgot =
            QStringLiteral("忘记密码，") + f.database.installation().supportContact;
        QCOMPARE(f.human.messageTexts().contains(forgot), forgotten);
        // Only the row with five wrong entries asks the program to end; a refused password alone
        // leaves it running.
        QCOMPARE(f.human.endCount, forgotten ? 1 : 0);
    }

    void plainPasswordOfAnOlderFileIsReplacedByItsHash()
    {
        test::ShellFixture f;
        f.writeSettingsFile(QStringLiteral("[用户信息]\r\n密码=旧密码\r\n[设置]\r\n启用密码=YES\r\n"));
        data::loadSettings();
        shell::LoginWindow login;
        // The login itself does the replacement: the stored plain text is accepted once as it is
        // and then written back as a hash.
        typeAndPress(login, {QStringLiteral("旧密码")});
        QVERIFY(login.loggedIn());
        // Loading again makes the next checks look at what the login wrote to disk, not at what it
        // left in memory.
        data::loadSettings();
        QVERIFY(globalState().loginPassword.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!f.settingsFileText().contains(QStringLiteral("旧密码")));
        // The new hash must still accept the old password, or the user would be locked out by the
        // replacement.
        QVERIFY(data::checkLoginPassword(QStringLiteral("旧密码"), globalState().loginPassword));
    }

    // 关闭 and the window manager's close end the program; Escape does nothing at all.
    void closingTheLoginWindowEndsTheProgram_data()
    {
        // 0 clicks the drawn 关闭 label, 1 calls close() as a window manager would, 2 sends the
        // Escape key.
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("ends");
        QTest::newRow("关闭") << 0 << true;
        QTest::newRow("system close") << 1 << true;
        QTest::newRow("escape") << 2 << false;
    }
    void closingTheLoginWindowEndsTheProgram()
    {
        QFETCH(int, how);
        QFETCH(bool, ends);
        test::ShellFixture f;
        data::loadSettings();
        shell::LoginWindow login;
        // The window must be on screen first, or the visibility compared at the end would say
        // nothing about Escape leaving it open.
        login.show();
        if (how == 0)
            QTest::mouseClick(login.透明标签2, Qt::LeftButton);
        else if (how == 1)
            login.close();
        else
            QTest::keyClick(&login, Qt::Key_Escape);
        QCOMPARE(f.human.endCount, ends ? 1 : 0);
        QCOMPARE(login.isVisible(), !ends);
        QVERIFY(!login.loggedIn());
        QVERIFY(f.human.messages.isEmpty());
    }

    void startUpOpensTheDatabase()
    {
        test::ShellFixture f;
        f.writeSettingsFile(QStringLiteral("[设置]\r\n启用密码=NO\r\n"));
        // Has to be set before startUp, which waits in the login window until someone answers it.
        f.pressLoginWhenShown();
        shell::MainWindow window;
        QVERIFY(shell::startUp(window));
        QCOMPARE(f.human.openedClasses, QStringList{QStringLiteral("hc::shell::LoginWindow")});
        GlobalState& g = globalState();
        // The shared pointers lead to members of the main window, so they are valid only as long
        // as that window lives.
        QCOMPARE(g.sharedConnection, &window.数据库连接1);
        QCOMPARE(g.sharedRecordset, &window.记录集1);
        QVERIFY(g.sharedRecordset->open(QStringLiteral("合同基本信息"), db::Recordset::TableName));
        // The reports' connection text names the open connection; the password is not in it.
        QString path, password;
        QByteArray tag;
        QVERIFY(db::parseConnectionText(g.reportConnectionString, &path, &password, &tag));
        QCOMPARE(path, f.database.path());
        QVERIFY(password.isEmpty());
        QVERIFY(!g.reportConnectionString.contains(f.database.password()));
        // The connection text may carry values percent-encoded, so the password is looked for in
        // that form as well as in plain.
        QVERIFY(!g.reportConnectionString.contains(
            QString::fromLatin1(QUrl::toPercentEncoding(f.database.password()))));
        f.database.connection().close();  // the test's own, on the same file
        // With the fixture's connection to the same file closed, path and tag have to lead to the
        // connection of the window, which is how a report finds it.
        QCOMPARE(db::Connection::findOpenByTag(path, tag), &window.数据库连接1);
        QVERIFY(f.human.messages.isEmpty());
        // A successful startUp opens the database but leaves showing the window to its caller.
        QVERIFY(!window.isVisible());
    }

    void startUpEndsWhenTheLoginIsRefused()
    {
        test::ShellFixture f;
        // Called in place of a user while a modal window is open. It presses the login window's
        // close, and startUp then goes on with the result the dialog was left with.
        f.human.onModal = [](QDialog& d) {
            if (auto* login = qobject_cast<shell::LoginWindow*>(&d))
                login->loginCloseClicked();
            return d.result();
        };
        shell::MainWindow window;
        QVERIFY(!shell::startUp(window));
        QCOMPARE(f.human.endCount, 1);
        // The login comes before the database: after a refusal nothing is opened and nothing is
        // shared.
        QVERIFY(globalState().sharedConnection == nullptr);
        QVERIFY(!window.数据库连接1.isOpen());
    }

    void badDatabaseFileEndsTheProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("other password") << "other";
        QTest::newRow("plain SQLite") << "plain";
    }
    void badDatabaseFileEndsTheProgram()
    {
        QFETCH(QString, kind);
        test::ShellFixture f;
        const QString path = f.database.path();
        // The fixture holds the file open, so it is closed before the file is removed and another
        // is put in its place.
        f.database.connection().close();
        QFile::remove(path);
        if (kind == QLatin1String("empty")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("random")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray junk(8192, '\0');
            for (char& c : junk)
                c = char(QRandomGenerator::global()->bounded(256));
            file.write(junk);
        } else if (kind == QLatin1String("truncated") || kind == QLatin1String("other")) {
            // Both kinds begin as a real encrypted database. For other the file is sound but its
            // key comes from another password; for truncated the password is right and the file is
            // cut afterwards.
            db::Connection c;
            QVERIFY(c.create(path, kind == QLatin1String("other") ? QStringLiteral("another")
                                                                  : f.database.password()));
            QVERIFY(c.execute(QStringLiteral("CREATE TABLE t(x)")));
            c.close();
            if (kind == QLatin1String("truncated")) {
                QFile file(path);
                // 100 bytes is less than the smallest SQLite page of 512, so not even the first
                // page is whole.
                QVERIFY(file.resize(100));
            }
        } else if (kind == QLatin1String("plain")) {
            // Written through the raw library without a key, which gives an ordinary unencrypted
            // file that the program must refuse as well.
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
            QCOMPARE(sqlite3_exec(raw, "CREATE TABLE t(x);", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
        }
        // Taken before startUp and compared at the end: a file that cannot be opened must be left
        // byte for byte as it was.
        const QByteArray before = test::readBytes(path);

        f.writeSettingsFile(QStringLiteral("[设置]\r\n启用密码=NO\r\n"));
        f.pressLoginWhenShown();
        shell::MainWindow window;
        {
            test::CapturedStderr log;
            QVERIFY(!shell::startUp(window));
            // The reason is told on standard error, the password never.
            QVERIFY2(log.text().contains(path + QStringLiteral(" cannot be opened: ")),
                     qPrintable(log.text()));
            QVERIFY(!log.text().contains(f.database.password()));
        }
        // Comparing the whole list also proves that there was exactly one message. It gives no
        // technical reason, which goes to standard error only.
        QCOMPARE(f.human.messageTexts(),
                 QStringList{QStringLiteral("数据库连接失败,") +
                             f.database.installation().supportContact});
        QCOMPARE(f.human.messages.first().icon, ui::Icon::None);
        QVERIFY(f.human.messages.first().title.isEmpty());
        QCOMPARE(f.human.endCount, 1);
        QVERIFY(globalState().sharedConnection == nullptr);
        // SQLite can create a missing file when it opens one. Here a missing database must stay
        // missing, or the next start would find an empty one.
        QCOMPARE(QFile::exists(path), kind != QLatin1String("missing"));
        QCOMPARE(test::readBytes(path), before);
    }

    void installationFileProblemsAreNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString failed = QStringLiteral("数据库连接失败,");
        QTest::newRow("missing")
            << "missing"
            << failed +
                   QStringLiteral(
                       "找不到安装设置文件 installation.ini，请重新安装软件或联系软件供应商。");
        // A folder and a file without read permission give the same message, unlike a file that is
        // not there. These texts end in fixed advice, since no contact can be read from the file.
        const QString unreadable =
            failed +
            QStringLiteral(
                "安装设置文件 installation.ini 无法读取，请检查它的权限或联系软件供应商。");
        QTest::newRow("a folder in its place") << "folder" << unreadable;
        QTest::newRow("no permission to read") << "mode" << unreadable;
        // Here the file can be read, so the message ends with the supportContact line that the
        // test writes into it.
        QTest::newRow("no password")
            << "password"
            << failed +
                   QStringLiteral("安装设置文件 installation.ini 中没有数据库密码。请找禾川。");
    }
    void installationFileProblemsAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        test::ShellFixture f;
        const QString path = f.database.installationPath();
        // Kept to show at the end that a failed start did not touch the database, which is intact
        // in all these rows.
        const QByteArray database = test::readBytes(f.database.path());
        QVERIFY(QFile::remove(path));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("mode")) {
            test::writeBytes(path, "databasePassword=x\nsupportContact=请找禾川。\n");
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        } else if (kind == QLatin1String("password")) {
            test::writeBytes(path, "# no password\nsupportContact=请找禾川。\n");
        }
        // The settings are read again after the file was changed, so that startUp does not work
        // with values from the fixture's original file.
        shell::reloadInstallationSettings();
        f.writeSettingsFile(QStringLiteral("[设置]\r\n启用密码=NO\r\n"));
        f.pressLoginWhenShown();
        shell::MainWindow window;
        {
            test::FileModesBind modes;
            test::CapturedStderr log;
            QVERIFY(!shell::startUp(window));
            // The log gives the full path, while the message on screen gives only the file name.
            QVERIFY2(log.text().contains(path), qPrintable(log.text()));
        }
        QCOMPARE(f.human.messageTexts(), QStringList{message});
        QCOMPARE(f.human.endCount, 1);
        QCOMPARE(test::readBytes(f.database.path()), database);
    }

    void startUpSharesTheLockAndRemovesLeftoversOfARestore()
    {
        test::ShellFixture f;
        // Stands for the temporary copy of a restore that was broken off. No other copy holds the
        // lock here, so startUp may remove it.
        const QString leftover = data::restoreCopyPath(f.database.path());
        QVERIFY(QFile::copy(f.database.path(), leftover));
        f.writeSettingsFile(QStringLiteral("[设置]\r\n启用密码=NO\r\n"));
        f.pressLoginWhenShown();
        shell::MainWindow window;
        QVERIFY(shell::startUp(window));
        QVERIFY(!QFileInfo::exists(leftover));
        // Another copy may share the lock, a restore of it may not take it.
        const int other =
            ::open(QFile::encodeName(data::databaseLockPath(f.database.path())).constData(),
                   O_RDWR | O_CLOEXEC);
        QVERIFY(other >= 0);
        // The braces zero the rest: start and length 0 cover the whole file, and l_pid has to be 0
        // for this kind of lock.
        struct flock fl {};
        fl.l_whence = SEEK_SET;
        fl.l_type = F_RDLCK;
        QCOMPARE(::fcntl(other, F_OFD_SETLK, &fl), 0);
        // The shared lock is given back first, so the refusal below can come only from the lock
        // startUp holds.
        fl.l_type = F_UNLCK;
        QCOMPARE(::fcntl(other, F_OFD_SETLK, &fl), 0);
        fl.l_type = F_WRLCK;
        QCOMPARE(::fcntl(other, F_OFD_SETLK, &fl), -1);
        ::close(other);
        // startUp keeps its lock after it returns, for as long as the program runs. Without this
        // release it would outlive the test in the shared process.
        data::releaseDatabaseLock();
    }

    // A copy started while another copy's restore holds the lock (a large file copies for a
    // while) opens nothing: the file is about to be replaced, and what it saved would be lost.
    // The temporary copy beside the database is that restore's own and stays.
    void startUpWhileAnotherCopyRestoresOpensNothing()
    {
        test::ShellFixture f;
        const QString copy = data::restoreCopyPath(f.database.path());
        QVERIFY(QFile::copy(f.database.path(), copy));
        // Takes the exclusive lock as a running restore does. It must be held before startUp is
        // called, or there would be nothing to refuse.
        test::OtherCopy restoring(f.database.path(), F_WRLCK);
        QVERIFY(restoring.holdsTheLock());

        f.writeSettingsFile(QStringLiteral("[设置]\r\n启用密码=NO\r\n"));
        f.pressLoginWhenShown();
        shell::MainWindow window;
        // The result is kept and checked only after both locks are released, because a failing
        // QVERIFY would leave the function and skip the release.
        bool started = true;
        {
            test::CapturedStderr log;
            started = shell::startUp(window);
        }
        restoring.letGo();
        data::releaseDatabaseLock();

        QVERIFY(!started);
        QCOMPARE(f.human.messageTexts(),
                 QStringList{QStringLiteral("数据库连接失败,另一个正在运行的禾川租赁软件正在恢复备份"
                                            "数据，请等它结束后再启动本软件。")});
        QCOMPARE(f.human.endCount, 1);
        QVERIFY(!window.数据库连接1.isOpen());
        QVERIFY(globalState().sharedConnection == nullptr);
        // Compare the leftover removed in the test before: the same file stays when its restore
        // still holds the lock.
        QVERIFY(QFileInfo::exists(copy));
    }

    void theRunningProgramLeavesNoCoreFile()
    {
        test::ShellFixture f;
        // Each process starts with core files allowed and crashes in a folder of its own.
        const auto crash = [](QProcess& process, const QString& folder, const QString& program,
                              const QStringList& arguments, const QString& programFolder) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HC_PROGRAM_FOLDER"), programFolder);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process.setProcessEnvironment(env);
            process.setWorkingDirectory(folder);
            // Runs in the child between fork and exec, so the limits of the test itself stay
            // unchanged. Where a lower hard limit forbids the raise, the control run below leaves
            // no core file and the test is skipped.
            process.setChildProcessModifier([] {
                const rlimit any{RLIM_INFINITY, RLIM_INFINITY};
                ::setrlimit(RLIMIT_CORE, &any);
            });
            process.start(program, arguments);
        };
        // Matches core as well as names with a suffix such as core.1234. A machine that names them
        // otherwise shows none and is skipped too.
        const auto coreFiles = [](const QString& folder) {
            return QDir(folder).entryList({QStringLiteral("core*")}, QDir::Files);
        };

        // What any program leaves here when it crashes: without a core file from it, this
        // machine writes none (a pipe in core_pattern, a hard limit), and there is nothing to see.
        QTemporaryDir control;
        QProcess sleeper;
        // The control run: a program that does nothing about core files is crashed in the same
        // way. The 30 seconds only keep it alive until the signal comes.
        crash(sleeper, control.path(), QStringLiteral("sleep"), {QStringLiteral("30")},
              f.database.folder());
        QVERIFY(sleeper.waitForStarted());
        ::kill(pid_t(sleeper.processId()), SIGSEGV);
        sleeper.waitForFinished();
        if (coreFiles(control.path()).isEmpty())
            QSKIP("this machine writes no core files where a process crashes");

        QTemporaryDir folder;
        QProcess program;
        // Runs the real executable, whose path the build passes in as a macro, with the fixture's
        // folder as its program folder.
        crash(program, folder.path(), QStringLiteral(HC_PROGRAM_PATH), {}, f.database.folder());
        QVERIFY(program.waitForStarted());
        // It waits in its login window; its limits are set before that.
        const QString limits = QStringLiteral("/proc/%1/limits").arg(program.processId());
        QString coreLine;
        // The crash must wait until the limit is in force, since the program starts with core
        // files allowed. The lambda reads the limits again until they match or 10 seconds have
        // passed.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile file(limits);
                if (!file.open(QIODevice::ReadOnly)) return false;
                for (const QByteArray& line : file.readAll().split('\n'))
                    if (line.startsWith("Max core file size")) coreLine = QString::fromLatin1(line);
                // simplified() reduces the padded columns to single spaces. The two zeros are the
                // soft and the hard limit; with the hard one at 0 an unprivileged process cannot
                // raise it again.
                return coreLine.simplified() == QStringLiteral("Max core file size 0 0 bytes");
            }(),
            10000);
        ::kill(pid_t(program.processId()), SIGSEGV);
        program.waitForFinished();
        // Proves that the program really died from the signal; a normal exit would leave no core
        // file either.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(coreFiles(folder.path()), QStringList());
    }

    // As with the login switch, only the exact YES counts; yes, NO and an empty value make no
    // copy.
    void backupOnExit_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("copied");
        QTest::newRow("YES") << "YES" << true;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("NO") << "NO" << false;
        QTest::newRow("empty") << "" << false;
    }
    void backupOnExit()
    {
        QFETCH(QString, setting);
        QFETCH(bool, copied);
        test::ShellFixture f;
        QVERIFY(f.database.connection().execute(
            QStringLiteral("INSERT INTO 合同基本信息 (合同ID, 建筑单位名称) VALUES (?, ?)"),
            {QStringLiteral("1"), QStringLiteral("甲公司")}));
        // Closed so that the new row is in the file and the window's connection is the only one
        // left on it.
        f.database.connection().close();
        const QString folder = f.database.folder() + QStringLiteral("/备份");
        QVERIFY(QDir().mkpath(folder));
        {
            shell::MainWindow window;
            QVERIFY(window.数据库连接1.open(f.database.path(), f.database.password()));
            // Set directly in the global state, so this test depends on no settings file.
            globalState().autoBackupSetting = setting;
            globalState().backupFolder = folder;
            window.show();
            // The window has left the screen before the copy is made.
            int copiesWhenHidden = -1;
            test::EventWatch hidden(&window, QEvent::Hide, [&](QObject*) {
                copiesWhenHidden = int(QDir(folder).entryList(QDir::Files).size());
            });
            window.close();
            QCOMPARE(copiesWhenHidden, 0);
            // The connection is closed by the time close() returns, so the bytes compared below no
            // longer change.
            QVERIFY(!window.数据库连接1.isOpen());
        }
        const QStringList copies =
            QDir(folder).entryList({QStringLiteral("备份数据*.mdb")}, QDir::Files);
        QCOMPARE(copies.size(), copied ? 1 : 0);
        if (copied) {
            const QString copy = folder + QLatin1Char('/') + copies.first();
            QCOMPARE(test::readBytes(copy), test::readBytes(f.database.path()));
            // The copy holds the same data as the database, so neither group nor others may read
            // it.
            QCOMPARE(QFile::permissions(copy) & (QFile::ReadGroup | QFile::ReadOther),
                     QFile::Permissions());
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), copies.size());  // no leftovers
    }

    void backupIntoAMissingOrEmptyFolder()
    {
        test::ShellFixture f;
        f.database.connection().close();
        // The time is passed in and not read from the clock, so the file name is known beforehand
        // and the same one can be asked for twice.
        const QDateTime moment(QDate(2026, 12, 21), QTime(9, 3, 7));
        // A missing folder: no copy, no message, no crash.
        QVERIFY(data::backupOnExit(QStringLiteral("YES"),
                                   f.database.folder() + QStringLiteral("/nowhere"), moment)
                    .isEmpty());
        QVERIFY(f.human.messages.isEmpty());
        // An empty folder text stands for the program folder.
        const QString copy = data::backupOnExit(QStringLiteral("YES"), QString(), moment);
        // The fixture's database folder is also the program folder, which is why the copy is
        // expected there.
        QCOMPARE(copy, f.database.folder() + QLatin1Char('/') + data::backupFileName(moment));
        QCOMPARE(test::readBytes(copy), test::readBytes(f.database.path()));
        // A second exit within the same moment overwrites the first copy.
        QCOMPARE(data::backupOnExit(QStringLiteral("YES"), QString(), moment), copy);
    }
};

// Supplies main() with the Qt application object and runs the slots. The moc file is included
// after it because a class with Q_OBJECT in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestStartUp)
#include "test_startup.moc"

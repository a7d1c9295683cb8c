/*
 * Drives the settings window by clicks and checks what is left in the settings file, the database
 * and the global state. The tests cover saving the settings, restoring a backup over the live
 * database and emptying the tables, and one checks the exit backup on its own. A click runs its
 * whole chain of questions, dialogs and work before it returns, so answers and chosen paths are
 * queued on the scripted human beforehand. Many restore tests start from RestoreScene and compare
 * the bytes of the database file before and after. Global state points at objects of the running
 * test, and the fixture resets it at the end.
 */
#include "ShellFixture.h"

#include "data/Backup.h"
#include "data/Password.h"
#include "data/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/text/IniFile.h"
#include "platform/ui/Controls.h"
#include "shell/SettingsWindow.h"
#include "support/EventWatch.h"
#include "support/FileModes.h"
#include "support/OtherCopies.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTabWidget>
#include <QPushButton>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace hc;

namespace {

// Gives -1 when the table cannot be opened, so a missing table is not mistaken for an empty one.
// It takes a connection, so the same count can be read through the program's own connection or
// through a second one.
int rowCount(db::Connection& c, const QString& table)
{
    db::Recordset rs;
    rs.attach(&c);
    if (!rs.open(table, db::Recordset::TableName)) return -1;
    return rs.recordCount();
}

// Puts one row into each of eight tables. Initialisation must empty six of them and keep the first
// two, the materials and the compensation types.
void fillEveryTable(db::Connection& c)
{
    const QStringList statements = {
        QStringLiteral("INSERT INTO 材料型号管理模块 (品名, 规格) VALUES ('钢管', '6米')"),
        QStringLiteral("INSERT INTO 赔偿类型模块 (赔偿材料名称, 赔偿类型) VALUES ('钢管', '丢失')"),
        QStringLiteral("INSERT INTO 合同基本信息 (合同ID, 建筑单位名称) VALUES ('1', '甲')"),
        QStringLiteral("INSERT INTO 租金与赔偿信息 (合同ID, 材料名称) VALUES ('1', '钢管')"),
        QStringLiteral("INSERT INTO 出入库管理模块 (合同ID, 出入库ID) VALUES ('1', 'DH1')"),
        QStringLiteral("INSERT INTO 出入库 (合同ID, 出入库ID, 品名) VALUES ('1', 'DH1', '钢管')"),
        QStringLiteral("INSERT INTO 赔偿类 (合同ID, 出入库ID) VALUES ('1', 'DH1')"),
        QStringLiteral("INSERT INTO 收付款管理 (合同ID, 收付款金额) VALUES ('1', 100)"),
    };
    // QVERIFY2 returns from this helper alone: a failed insert marks the test as failed, but the
    // caller runs on.
    for (const QString& s : statements) QVERIFY2(c.execute(s), qPrintable(c.lastError()));
}

// Lowers the soft limit on file sizes for its lifetime, as a full disk would stop writes.
class FileSizeLimit {
public:
    // The limit holds for the whole process and so for each file written meanwhile, the database
    // and its journal included. Keep the object's scope down to the one click under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with an error the program can handle, much as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        // Only the soft limit goes down. A process without privileges may raise it again up to the
        // hard limit, which is what lets the destructor put the old value back.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// Returns the first line of SQLite's own consistency check, which is "ok" for a sound file. The
// column is read by position, so the helper does not depend on its name; no columns at all ends in
// "<failed>".
QString quickCheck(db::Connection& c)
{
    db::Recordset rs;
    rs.attach(&c);
    QString verdict;
    if (!rs.open(QStringLiteral("PRAGMA quick_check"), db::Recordset::SqlText) ||
        !rs.readText(rs.fieldNames().value(0), verdict))
        return QStringLiteral("<failed>");
    return verdict;
}

// Lists the ids in the order the table gives them, and the callers compare that order too. A table
// that cannot be opened gives one "<failed>" entry, distinct from an empty list.
QStringList contractIds(db::Connection& c)
{
    db::Recordset rs;
    rs.attach(&c);
    QStringList ids;
    if (!rs.open(QStringLiteral("合同基本信息"), db::Recordset::TableName))
        return {QStringLiteral("<failed>")};
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        QString id;
        rs.readText(QStringLiteral("合同ID"), id);
        ids << id;
    }
    return ids;
}

// Runs a helper that checks with QVERIFY and leaves the test when one of its checks failed.
#define REQUIRE_PASSES(call)                    \
    do {                                        \
        call;                                   \
        if (QTest::currentTestFailed()) return; \
    } while (false)

// The database with a backup of it beside, a row written since, and the program's shared
// connection and recordset on it, as when the settings window is opened.
struct RestoreScene {
    // The tests unpack these members by position, as f, c, shared and backup, so adding or moving
    // one means changing each of those places. The fixture comes first because c refers to its
    // connection, and it is destroyed last, after shared.
    test::ShellFixture f;
    db::Connection& c = f.database.connection();
    db::Recordset shared;
    QString backup;

    // backedUp (when not empty) is in the backup; since is written after it (when not empty).
    void prepare(const QString& backedUp, const QString& since)
    {
        const QString insert = QStringLiteral("INSERT INTO 合同基本信息 (合同ID) VALUES (?)");
        if (!backedUp.isEmpty()) QVERIFY(c.execute(insert, {backedUp}));
        // The backup copies the database file as the program does on exit, so the connection is
        // closed around it and opened again afterwards.
        c.close();
        backup = data::backupOnExit(QStringLiteral("YES"), f.database.folder());
        QVERIFY(!backup.isEmpty());
        QVERIFY(c.open(f.database.path(), f.database.password()));
        // This row exists in the live file but not in the backup. After a restore its presence or
        // absence tells which of the two files is in place.
        if (!since.isEmpty()) QVERIFY(c.execute(insert, {since}));
        shared.attach(&c);
        globalState().sharedConnection = &c;
        globalState().sharedRecordset = &shared;
    }
};

// One click on the initialise button asks this three times before anything is deleted.
const QString kInitQuestion =
    QStringLiteral("初始化软件后将删除所有用户的数据，确认是否要初始化！");

}  // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheFileAsItIsWhenOpened()
    {
        test::ShellFixture f;
        f.writeSettingsFile(QStringLiteral(
            "[公司信息]\r\n公司名称=禾川建材\r\n公司电话=0571-1234\r\n制表人=李四\r\n"
            "[用户信息]\r\n用户名=王五\r\n密码=secret\r\n"
            "[设置]\r\n启用备份=NO\r\n备份路径=/srv/备份\r\n启用语音=YES\r\n启用密码=yes\r\n"));
        // A stale value that the constructor of the window must replace with the one in the file.
        globalState().companyName = QStringLiteral("old");
        shell::SettingsWindow w;
        QCOMPARE(w.编辑框公司名称->text(), QStringLiteral("禾川建材"));
        QCOMPARE(w.编辑框公司电话->text(), QStringLiteral("0571-1234"));
        QCOMPARE(w.编辑框制表人->text(), QStringLiteral("李四"));
        QCOMPARE(w.编辑框用户名->text(), QStringLiteral("王五"));
        QCOMPARE(w.编辑框备份路径->text(), QStringLiteral("/srv/备份"));
        // Long texts show their beginning.
        for (QLineEdit* box : {w.编辑框公司名称, w.编辑框公司电话, w.编辑框制表人, w.编辑框用户名,
                               w.编辑框备份路径})
            QCOMPARE(box->cursorPosition(), 0);
        // The file does hold a password, but the boxes stay empty: it is not shown, and empty
        // boxes on saving leave it as it is.
        QVERIFY(w.编辑框密码->text().isEmpty());
        QVERIFY(w.编辑框密码1->text().isEmpty());
        QVERIFY(!w.是否启用自动备份->isChecked());
        QVERIFY(w.是否启用语音->isChecked());
        QVERIFY(!w.是否启用密码登陆->isChecked());                        // only "YES" is on
        QCOMPARE(globalState().companyName, QStringLiteral("禾川建材"));  // reloaded on opening
        QCOMPARE(w.windowTitle(), QStringLiteral("设置"));
        QCOMPARE(w.size(), QSize(389, 380));
    }

    void saveWritesEveryKeyInGbkAndLeavesGlobalStateAlone()
    {
        test::ShellFixture f;
        shell::SettingsWindow w;
        w.编辑框公司名称->setText(QStringLiteral("禾川建材租赁"));
        w.编辑框公司电话->setText(QStringLiteral("138"));
        w.编辑框制表人->setText(QStringLiteral("赵六"));
        w.编辑框用户名->setText(QStringLiteral("管理员"));
        w.编辑框备份路径->setText(QStringLiteral("/备份/目录"));
        w.是否启用自动备份->setChecked(false);
        w.是否启用语音->setChecked(true);
        w.是否启用密码登陆->setChecked(false);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);

        QVERIFY(f.human.messages.isEmpty());
        QCOMPARE(globalState().companyName, QString());  // not reloaded by saving
        const QByteArray raw = test::readBytes(data::settingsPath());
        // Looks at the raw bytes, since reading the value back with the program's own loader would
        // not show which encoding was written.
        QVERIFY(raw.contains(text::toGbk(QStringLiteral("公司名称=禾川建材租赁"), nullptr)));
        // Loading fills the global state, so it has to come after the check that saving left that
        // state alone.
        data::loadSettings();
        const GlobalState& g = globalState();
        QCOMPARE(g.companyName, QStringLiteral("禾川建材租赁"));
        QCOMPARE(g.companyPhone, QStringLiteral("138"));
        QCOMPARE(g.preparerName, QStringLiteral("赵六"));
        QCOMPARE(g.userName, QStringLiteral("管理员"));
        QCOMPARE(g.backupFolder, QStringLiteral("/备份/目录"));
        QCOMPARE(g.autoBackupSetting, QStringLiteral("NO"));
        QCOMPARE(g.voiceSettingText, QStringLiteral("YES"));
        QCOMPARE(g.passwordLoginSetting, QStringLiteral("NO"));
        // Both password boxes were empty, so the stored password stays empty and is not a hash of
        // an empty text.
        QVERIFY(g.loginPassword.isEmpty());
    }

    void password_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<QString>("loginWith");  // empty: the old password stays
        QTest::newRow("equal") << "新密码"
                               << "新密码" << false << "新密码";
        QTest::newRow("different") << "abc"
                                   << "abd" << true << "";
        // One empty box is not a mismatch: no message appears and the old password stays. The
        // password changes when both boxes are filled and equal.
        QTest::newRow("only the first box") << "abc"
                                            << "" << false << "";
        QTest::newRow("only the second box") << ""
                                             << "abc" << false << "";
    }
    void password()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, mismatch);
        QFETCH(QString, loginWith);
        test::ShellFixture f;
        // The old password is stored as a hash, so the unchanged cases can compare the stored text
        // exactly.
        const QString old = data::hashLoginPassword(QStringLiteral("旧的"));
        f.writeSettingsFile(QStringLiteral("[用户信息]\r\n密码=") + old + QStringLiteral("\r\n"));
        shell::SettingsWindow w;
        w.show();
        w.编辑框公司名称->setText(QStringLiteral("公司"));
        w.编辑框密码->setText(first);
        w.编辑框密码1->setText(second);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);

        QCOMPARE(
            f.human.messageTexts().contains(QStringLiteral("两次输入的密码不一样，请重新输入。")),
            mismatch);
        QVERIFY(!w.isVisible());  // closed in every case
        data::loadSettings();
        QCOMPARE(globalState().companyName, QStringLiteral("公司"));  // the rest is saved
        const QString stored = globalState().loginPassword;
        if (loginWith.isEmpty()) {
            QCOMPARE(stored, old);
        } else {
            QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
            // Argon2 hashes carry a random salt, so hashing the same password again gives another
            // text. The new one has to be checked by verifying, not by comparing.
            QVERIFY(data::checkLoginPassword(loginWith, stored));
        }
    }

    void textThatGbkCannotHoldIsRefusedBeforeAnythingIsWritten()
    {
        test::ShellFixture f;
        shell::SettingsWindow w;
        w.编辑框用户名->setText(QStringLiteral("名字"));
        // GBK has no code for this emoji. Converting it anyway would lose the character.
        w.编辑框制表人->setText(QStringLiteral("表😀"));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.human.messages.size(), 1);
        QVERIFY(f.human.messages.first().text.contains(QStringLiteral("制表人")));
        // The user name box holds text that GBK can take, yet not even that was written: all boxes
        // are checked before the first write, so there is no half-saved file.
        QVERIFY(!QFile::exists(data::settingsPath()));
    }

    void cancelWritesNothing()
    {
        test::ShellFixture f;
        shell::SettingsWindow w;
        w.编辑框公司名称->setText(QStringLiteral("x"));
        QTest::mouseClick(w.按钮2, Qt::LeftButton);
        QVERIFY(!QFile::exists(data::settingsPath()));
    }

    void folderBrowser()
    {
        test::ShellFixture f;
        shell::SettingsWindow w;
        w.编辑框备份路径->setText(QStringLiteral("/a"));
        // One answer is queued for two clicks. The first dialog returns this folder; the second
        // finds nothing queued and counts as cancelled.
        f.human.chooseNext(QStringLiteral("/b/备份"));
        QTest::mouseClick(w.按钮设置备份路径, Qt::LeftButton);
        QCOMPARE(w.编辑框备份路径->text(), QStringLiteral("/b/备份"));
        QCOMPARE(w.编辑框备份路径->cursorPosition(), 0);
        QCOMPARE(f.human.dialogs.last().caption, QStringLiteral("请选择你要备份到的目录"));
        QTest::mouseClick(w.按钮设置备份路径, Qt::LeftButton);  // cancelled
        // A cancelled folder dialog gives an empty path, and the box takes it over instead of
        // keeping the earlier folder.
        QCOMPARE(w.编辑框备份路径->text(), QString());
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        // The fallback "missing" tells a key stored with an empty value from a key that was not
        // written at all.
        QCOMPARE(text::readIniValue(data::settingsPath(), QStringLiteral("设置"),
                                    QStringLiteral("备份路径"), QStringLiteral("missing")),
                 QString());
    }

    void restoreFromABackupMadeOnExit()
    {
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QStringLiteral("before"), QStringLiteral("after")));
        auto& [f, c, shared, backup] = scene;

        shell::SettingsWindow w;
        // The file dialog of the restore starts in the folder named in this box, as the
        // startFolder check below shows.
        w.编辑框备份路径->setText(f.database.folder());
        f.human.chooseNext(backup);
        QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);

        QCOMPARE(f.human.messageTexts(),
                 (QStringList{QStringLiteral("恢复数据会覆盖现有数据，请确认是否要恢复！"),
                              QStringLiteral("已恢复数据，请重启软件！")}));
        QCOMPARE(f.human.messages.first().icon, ui::Icon::Question);
        QCOMPARE(f.human.dialogs.first().startFolder, f.database.folder());
        QCOMPARE(f.human.dialogs.first().filter, QStringLiteral("选择备份文件（*.mdb）|*.mdb"));
        // After a successful restore the program is ended once, since it must start anew on the
        // replaced file. Refused or failed restores mostly expect 0 here.
        QCOMPARE(f.human.endCount, 1);
        // The restored file is the backup byte for byte. This is compared before the file is
        // opened again.
        QCOMPARE(test::readBytes(f.database.path()), test::readBytes(backup));
        db::Connection reopened;
        QVERIFY(reopened.open(f.database.path(), f.database.password()));
        // One row is left, "before"; the row written after the backup is gone.
        QCOMPARE(rowCount(reopened, QStringLiteral("合同基本信息")), 1);
    }

    // While the backup is checked and copied the busy cursor and a status window show; both
    // are gone before the outcome is told.
    void restoreShowsThatItIsAtWork()
    {
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QStringLiteral("before"), QStringLiteral("after")));
        auto& [f, c, shared, backup] = scene;
        shell::SettingsWindow w;
        w.show();
        QString status;
        int messagesAtStatus = -1;
        bool busyAtStatus = false;
        // The status window is created during the click, so there is no object to watch
        // beforehand. Watching the application sees it when it is shown.
        test::EventWatch shown(qApp, QEvent::Show, [&](QObject* o) {
            // Other objects are shown during the click as well; anything that is not a progress
            // dialog is passed over.
            auto* dialog = qobject_cast<QProgressDialog*>(o);
            if (!dialog) return;
            status = dialog->labelText();
            messagesAtStatus = int(f.human.messages.size());
            // overrideCursor() gives null when no override is set, so it is tested before its
            // shape is read.
            busyAtStatus = QApplication::overrideCursor() &&
                           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        QList<bool> statusShownAtMessages;
        // Records, at each message, whether the status window is visible. The two expected values
        // stand for the question before the work and the outcome after it.
        f.human.onMessage = [&] {
            auto* dialog = w.findChild<QProgressDialog*>();
            statusShownAtMessages << (dialog && dialog->isVisible());
        };
        f.human.chooseNext(backup);
        QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);

        QCOMPARE(status, QStringLiteral("正在检查并恢复备份数据，请稍候……"));
        QCOMPARE(messagesAtStatus, 1);  // after the question, before the outcome
        QVERIFY(busyAtStatus);
        QCOMPARE(statusShownAtMessages, (QList<bool>{false, false}));
        // The override cursor has to be taken back, or the whole application would keep showing it
        // as busy.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("已恢复数据，请重启软件！"));
        QCOMPARE(test::readBytes(f.database.path()), test::readBytes(backup));
    }

    // The kinds fail at different depths: bytes that are no database, a database under another
    // password, and one that opens with our password but holds a single table of those needed.
    void restoreRefusesForeignFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("another password") << "other";
        QTest::newRow("tables missing") << "tables";
    }
    void restoreRefusesForeignFiles()
    {
        QFETCH(QString, kind);
        test::ShellFixture f;
        const QString chosen = f.database.folder() + QStringLiteral("/chosen.mdb");
        if (kind == QLatin1String("random")) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else {
            db::Connection other;
            QVERIFY(other.create(chosen, kind == QLatin1String("other") ? QStringLiteral("not ours")
                                                                        : f.database.password()));
            QVERIFY(other.execute(QStringLiteral("CREATE TABLE 合同基本信息 (合同ID TEXT)")));
        }
        db::Connection& c = f.database.connection();
        db::Recordset shared;
        shared.attach(&c);
        globalState().sharedConnection = &c;
        globalState().sharedRecordset = &shared;
        // Taken before the click, so that the refusal can be shown to leave the live file
        // untouched to the last byte.
        const QByteArray before = test::readBytes(f.database.path());

        shell::SettingsWindow w;
        f.human.chooseNext(chosen);
        QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);

        QCOMPARE(f.human.messages.size(), 2);
        // Compares the beginning alone, because a refused file is told with a reason after these
        // words. A copy that fails midway gives the bare text.
        QVERIFY(f.human.messages.last().text.startsWith(QStringLiteral("恢复数据失败！")));
        QCOMPARE(f.human.endCount, 0);
        QCOMPARE(test::readBytes(f.database.path()), before);
        QVERIFY(c.isOpen());
        // The shared recordset must work again after the refusal, not just the connection, because
        // the program goes on using both.
        QVERIFY(shared.open(QStringLiteral("合同基本信息"), db::Recordset::TableName));
    }

    void restoreThatFailsKeepsWorkingOnTheOldFile()
    {
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QString(), QStringLiteral("kept")));
        auto& [f, c, shared, backup] = scene;
        const QByteArray before = test::readBytes(f.database.path());
        // The limit below can stop the copy only if the backup is larger than 16384 bytes; a
        // smaller one would be restored and the test would show nothing.
        QVERIFY(QFileInfo(backup).size() > 16384);

        shell::SettingsWindow w;
        f.human.chooseNext(backup);
        {
            // The disk fills up during the copy: no file may grow past 16 KiB meanwhile.
            FileSizeLimit full(16384);
            QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);
        }
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("恢复数据失败！"));
        QCOMPARE(f.human.endCount, 0);
        QCOMPARE(test::readBytes(f.database.path()), before);
        // No temporary copy stays behind; the lock file stays for the next restore.
        QStringList expected{QFileInfo(backup).fileName(), data::kInstallationFileName,
                             data::kDatabaseFileName,
                             QFileInfo(data::databaseLockPath(f.database.path())).fileName()};
        // QDir returns the names sorted, so the expected ones are sorted as well. Hidden files are
        // listed too, or a leftover with a leading dot would go unseen.
        expected.sort();
        QCOMPARE(QDir(f.database.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 expected);
        QVERIFY(c.isOpen());
        QVERIFY(shared.open(QStringLiteral("合同基本信息"), db::Recordset::TableName));
        // The one row is "kept", written after the backup was made, so the shared recordset reads
        // the old file.
        QCOMPARE(shared.recordCount(), 1);
    }

    void restoreWithAHotJournalBesideTheDatabase_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("disk full during the copy") << true;
        QTest::newRow("copy succeeds") << false;
    }
    // SQLite matches a hot journal to a database by file name. If a restored file took the old
    // one's place with the journal still beside it, the next open would write old pages into the
    // new file. The journal may therefore go only when the new file is sure to take over.
    void restoreWithAHotJournalBesideTheDatabase()
    {
        QFETCH(bool, diskFull);
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QStringLiteral("backed up"), QStringLiteral("saved")));
        auto& [f, c, shared, backup] = scene;
        // Another copy of the program was killed during a save while this one ran.
        test::leaveHotJournal(f.database.path(), f.database.password());
        const QString journal = f.database.path() + QStringLiteral("-journal");
        // Read before the click and without opening the database, as a query would play the
        // journal back and change both files.
        const QByteArray fileBefore = test::readBytes(f.database.path());
        const QByteArray journalBefore = test::readBytes(journal);

        shell::SettingsWindow w;
        f.human.chooseNext(backup);
        {
            // Half the backup's size stops the copy midway; RLIM_INFINITY lets it run through.
            FileSizeLimit full(diskFull ? rlim_t(QFileInfo(backup).size() / 2) : RLIM_INFINITY);
            QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);
        }
        // The temporary copy must be gone after success and failure alike.
        QVERIFY(!QFileInfo::exists(data::restoreCopyPath(f.database.path())));
        if (diskFull) {
            QCOMPARE(f.human.messageTexts().last(), QStringLiteral("恢复数据失败！"));
            QCOMPARE(f.human.endCount, 0);
            // The file and the journal that makes it whole are as they were.
            QCOMPARE(test::readBytes(f.database.path()), fileBefore);
            QCOMPARE(test::readBytes(journal), journalBefore);
            // The program goes on working, on the rolled-back file.
            QVERIFY(c.isOpen());
            // The first read through the reopened connection plays the journal back. The byte
            // comparisons above had to come before it.
            QCOMPARE(quickCheck(c), QStringLiteral("ok"));
            QCOMPARE(contractIds(c),
                     (QStringList{QStringLiteral("backed up"), QStringLiteral("saved")}));
            QVERIFY(shared.open(QStringLiteral("合同基本信息"), db::Recordset::TableName));
            // SQLite deletes the journal once the rollback is complete, so its absence shows that
            // the file was made whole.
            QVERIFY(!QFileInfo::exists(journal));
        } else {
            QCOMPARE(f.human.messageTexts().last(), QStringLiteral("已恢复数据，请重启软件！"));
            QCOMPARE(f.human.endCount, 1);
            // Nothing of the old journal was played into the restored file.
            QVERIFY(!QFileInfo::exists(journal));
            QCOMPARE(test::readBytes(f.database.path()), test::readBytes(backup));
            db::Connection restored;
            QVERIFY(restored.open(f.database.path(), f.database.password()));
            QCOMPARE(quickCheck(restored), QStringLiteral("ok"));
            // "saved" was written after the backup, so it must not turn up again.
            QCOMPARE(contractIds(restored), QStringList{QStringLiteral("backed up")});
        }
    }

    // The old file's hot journal cannot be played back (the file went read-only meanwhile):
    // nothing is replaced, and as the old file no longer opens the program ends as start-up
    // does, instead of running on without a database.
    void restoreThatCannotReopenTheOldFileEndsTheProgram()
    {
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QStringLiteral("backed up"), QStringLiteral("saved")));
        auto& [f, c, shared, backup] = scene;
        REQUIRE_PASSES(test::leaveHotJournal(f.database.path(), f.database.password()));
        const QString journal = f.database.path() + QStringLiteral("-journal");
        const QByteArray fileBefore = test::readBytes(f.database.path());
        const QByteArray journalBefore = test::readBytes(journal);
        // Kept so that the file can be made writable again before it is compared and the fixture
        // clears up.
        const QFileDevice::Permissions mode = QFile::permissions(f.database.path());
        // Playing back a journal writes to the database file, so without write permission the old
        // file cannot be made whole and opened.
        QVERIFY(QFile::setPermissions(f.database.path(), QFileDevice::ReadOwner));

        shell::SettingsWindow w;
        f.human.chooseNext(backup);
        {
            // An account such as root is not held back by file modes, so the read-only mode alone
            // would not make the step fail everywhere.
            test::FileModesBind modes;
            QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);
        }
        QFile::setPermissions(f.database.path(), mode);
        // The first message is the question before the restore. After it come two: the failed
        // restore and then the failed connection.
        QCOMPARE(f.human.messageTexts().mid(1),
                 (QStringList{QStringLiteral("恢复数据失败！"),
                              QStringLiteral("数据库连接失败,") +
                                  f.database.installation().supportContact}));
        // Unlike in the other failed restores, the program ends here, because it has no database
        // left to work on.
        QCOMPARE(f.human.endCount, 1);
        QCOMPARE(test::readBytes(f.database.path()), fileBefore);
        QCOMPARE(test::readBytes(journal), journalBefore);
        QVERIFY(!QFileInfo::exists(data::restoreCopyPath(f.database.path())));
    }

    // Another copy of the program was killed during a save and left a hot journal: the exit
    // backup, a copy of the file alone, holds the file as it is once that journal is played
    // back, not the half-written transaction.
    void backupOnExitBesideAHotJournalHoldsTheWholeFile()
    {
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QStringLiteral("backed up"), QStringLiteral("saved")));
        auto& [f, c, shared, backup] = scene;
        // Rows stored before, so that the killed save overwrote pages already in the file.
        QVERIFY(c.begin());
        for (int i = 0; i < 300; ++i)
            QVERIFY(c.execute(QStringLiteral("INSERT INTO 收付款管理 (合同ID, 备注) VALUES (?, ?)"),
                              {QStringLiteral("kept%1").arg(i), QString(200, QLatin1Char('k'))}));
        QVERIFY(c.commit());
        c.close();
        {
            const QString journal = f.database.path() + QStringLiteral("-journal");
            db::Connection killed;
            QVERIFY(killed.open(f.database.path(), f.database.password()));
            // With room for 4 pages, SQLite must write changed pages to the database file before
            // the commit. That gives the mix wanted here: a half-changed file and a journal with
            // the old pages.
            QVERIFY(killed.execute(QStringLiteral("PRAGMA cache_size=4")));
            QVERIFY(killed.begin());
            // Changes all 300 rows, far more than 4 pages hold.
            QVERIFY(killed.execute(QStringLiteral("UPDATE 收付款管理 SET 备注 = ?"),
                                   {QString(150, QLatin1Char('u'))}));
            QVERIFY(killed.execute(QStringLiteral("DELETE FROM 合同基本信息")));
            // File and journal are read while the transaction is open, which is the state a killed
            // process would leave behind.
            const QByteArray file = test::readBytes(f.database.path());
            const QByteArray hot = test::readBytes(journal);
            // Ends the transaction properly, so that no connection holds the file when the two
            // saved states are written back over it.
            QVERIFY(killed.rollback());
            killed.close();
            // Proves that pages did reach the file before the rollback. Without that, the copied
            // state would hold nothing half-written and the test would show nothing.
            QVERIFY(file != test::readBytes(f.database.path()));
            test::writeBytes(f.database.path(), file);
            test::writeBytes(journal, hot);
        }
        // The time is given explicitly, so this backup does not share the time of the one that
        // prepare() made.
        const QString copy = data::backupOnExit(
            QStringLiteral("YES"), f.database.folder(),
            QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
        QVERIFY(!copy.isEmpty());
        db::Connection backedUp;
        QVERIFY(backedUp.open(copy, f.database.password()));
        QCOMPARE(quickCheck(backedUp), QStringLiteral("ok"));
        QCOMPARE(contractIds(backedUp),
                 (QStringList{QStringLiteral("backed up"), QStringLiteral("saved")}));
        db::Recordset rows;
        rows.attach(&backedUp);
        QVERIFY(rows.open(QStringLiteral("SELECT count(*) AS n FROM 收付款管理 WHERE 备注 = ?"),
                          db::Recordset::SqlText, {QString(200, QLatin1Char('k'))}));
        QString kept;
        QVERIFY(rows.readText(QStringLiteral("n"), kept));
        // All 300 rows hold the old text of 200 k. Each row left with the killed save's text would
        // lower this count.
        QCOMPARE(kept, QStringLiteral("300"));
    }

    void restoreRefusesWhileAnotherCopyRuns()
    {
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QString(), QStringLiteral("kept")));
        auto& [f, c, shared, backup] = scene;
        const QByteArray before = test::readBytes(f.database.path());

        // Lives to the end of the test, so the lock is held throughout the click.
        test::OtherCopy other(f.database.path());
        // Without the lock the restore would be allowed, and the checks below would fail for a
        // misleading reason.
        QVERIFY(other.holdsTheLock());
        shell::SettingsWindow w;
        f.human.chooseNext(backup);
        QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);

        QCOMPARE(f.human.messageTexts().last(),
                 QStringLiteral("恢复数据失败！另一个正在运行的禾川租赁软件正在使用数据库，"
                                "请先关闭它，再恢复备份数据。"));
        QCOMPARE(f.human.endCount, 0);
        QCOMPARE(test::readBytes(f.database.path()), before);
        QVERIFY(!QFileInfo::exists(data::restoreCopyPath(f.database.path())));
        QVERIFY(c.isOpen());
        // The row written after the backup is still there and readable through the program's own
        // connection.
        QCOMPARE(contractIds(c), QStringList{QStringLiteral("kept")});
    }

    void restoreRemovesTheCopiesOfAnInterruptedRestore()
    {
        RestoreScene scene;
        REQUIRE_PASSES(scene.prepare(QString(), QString()));
        auto& [f, c, shared, backup] = scene;
        // Killed just before the rename; beside it the user's own copies, whatever their names.
        const QString folder = f.database.folder() + QLatin1Char('/');
        // The temporary copy's path follows from the database's path, so a later restore can find
        // what an interrupted one left.
        const QString leftovers[] = {data::restoreCopyPath(f.database.path())};
        // These names also begin with the database's file name. Clearing up by that prefix would
        // delete the user's own copies.
        const QString kept[] = {folder + data::kDatabaseFileName + QStringLiteral(".notes"),
                                folder + data::kDatabaseFileName + QStringLiteral(".backup")};
        // QFile::copy does not overwrite, so this also shows that no such file was there yet.
        for (const QString& path : leftovers) QVERIFY(QFile::copy(backup, path));
        for (const QString& path : kept) QVERIFY(QFile::copy(backup, path));

        shell::SettingsWindow w;
        f.human.chooseNext(backup);
        QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("已恢复数据，请重启软件！"));
        for (const QString& path : leftovers) QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString& path : kept) QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(test::readBytes(f.database.path()), test::readBytes(backup));
    }

    void restoreCancelled_data()
    {
        QTest::addColumn<bool>("atQuestion");
        QTest::newRow("at the question") << true;
        QTest::newRow("in the file dialog") << false;
    }
    void restoreCancelled()
    {
        QFETCH(bool, atQuestion);
        test::ShellFixture f;
        globalState().sharedConnection = &f.database.connection();
        shell::SettingsWindow w;
        // Without this the question is accepted. No file is queued in either case, so the dialog,
        // if it comes to that, counts as cancelled.
        if (atQuestion) f.human.answerNext(ui::Answer::Cancel);
        QTest::mouseClick(w.按钮恢复备份数据, Qt::LeftButton);
        QCOMPARE(f.human.dialogs.size(), atQuestion ? 0 : 1);
        // The one message is the question itself: cancelling at either point is not reported as a
        // failure.
        QCOMPARE(f.human.messages.size(), 1);
        QVERIFY(f.database.connection().isOpen());
    }

    void initialisationEmptiesTheSixTablesInOrder()
    {
        test::ShellFixture f;
        db::Connection& c = f.database.connection();
        fillEveryTable(c);
        globalState().sharedConnection = &c;
        globalState().currentContractId = QStringLiteral("1");
        shell::SettingsWindow w;
        QTest::mouseClick(w.按钮初始化, Qt::LeftButton);
        // The second run works on tables that are already empty. It must ask and report as before,
        // and add to the log instead of replacing it.
        QTest::mouseClick(w.按钮初始化, Qt::LeftButton);

        QCOMPARE(f.human.messageTexts(),
                 (QStringList{kInitQuestion, kInitQuestion, kInitQuestion,
                              QStringLiteral("初始化完成"), kInitQuestion, kInitQuestion,
                              kInitQuestion, QStringLiteral("初始化完成")}));
        QCOMPARE(f.human.messages.first().title, QStringLiteral("警告"));
        QCOMPARE(f.human.messages.first().icon, ui::Icon::Exclamation);
        const QString oneLog = QStringLiteral(
            "正在初始化 ！ "
            "请稍后……\r\n已删除租金与赔偿信息\r\n已删除收付款信息\r\n已删除出入库信息\r\n"
            "已删除赔偿类信息\r\n已删除出入库管理信息\r\n已删合同基本信息\r\n");
        // Byte for byte, each line ending in CR LF; shown as lines.
        QCOMPARE(w.编辑框1->text().toUtf8(), (oneLog + oneLog).toUtf8());
        // Two runs of 7 lines give 14, and the line break after the last one opens an empty
        // fifteenth block.
        QCOMPARE(w.编辑框1->document()->blockCount(), 15);
        for (const QString& t : {QStringLiteral("租金与赔偿信息"), QStringLiteral("收付款管理"),
                                 QStringLiteral("出入库"), QStringLiteral("赔偿类"),
                                 QStringLiteral("出入库管理模块"), QStringLiteral("合同基本信息")})
            QCOMPARE(rowCount(c, t), 0);
        QCOMPARE(rowCount(c, QStringLiteral("材料型号管理模块")), 1);
        QCOMPARE(rowCount(c, QStringLiteral("赔偿类型模块")), 1);
        // The current contract stays selected in the global state although its row has been
        // deleted.
        QCOMPARE(globalState().currentContractId, QStringLiteral("1"));
    }

    // Each log line is on screen before the next statement runs, the first before anything
    // is deleted; the busy cursor shows meanwhile. Afterwards the file has no free pages.
    void initialisationShowsEachLineAsItWorksAndCompactsTheFile()
    {
        test::ShellFixture f;
        db::Connection& c = f.database.connection();
        fillEveryTable(c);
        {
            db::Transaction t(c);
            // 3000 rows of 200 characters make the file larger than a megabyte, so the later drop
            // in size is plain to see.
            for (int i = 0; i < 3000; ++i)
                QVERIFY(c.execute(QStringLiteral("INSERT INTO 出入库 (合同ID, 出入库ID, 品名) "
                                                 "VALUES ('1', ?, ?)"),
                                  {QStringLiteral("DH%1").arg(i), QString(200, u'管')}));
            QVERIFY(t.commit());
        }
        const qint64 sizeBefore = QFileInfo(f.database.path()).size();
        globalState().sharedConnection = &c;
        shell::SettingsWindow w;
        // The log must be on the visible tab page, since a hidden widget gets no paint events.
        w.选择夹1->setCurrentIndex(w.选择夹1->count() - 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // What the person sees at each repaint of the log, and how much is still undeleted.
        db::Connection watcher;
        // A second connection sees just what has been committed, not what the program's own
        // connection has changed so far.
        QVERIFY(watcher.open(f.database.path(), f.database.password()));
        struct Sight {
            int lines;
            int contractsLeft;
            bool busy;
        };
        QList<Sight> sights;
        // A text edit paints on its viewport, so the watch goes there and not on the widget
        // itself.
        test::EventWatch paints(w.编辑框1->viewport(), QEvent::Paint, [&](QObject*) {
            sights << Sight{int(w.编辑框1->text().count(QStringLiteral("\r\n"))),
                            rowCount(watcher, QStringLiteral("合同基本信息")),
                            QApplication::overrideCursor() != nullptr};
        });
        QTest::mouseClick(w.按钮初始化, Qt::LeftButton);

        QList<int> linesSeen;
        for (const Sight& sight : sights) {
            // One state of the log may be painted several times, so equal counts in a row are
            // taken as one.
            if (linesSeen.isEmpty() || linesSeen.last() != sight.lines) linesSeen << sight.lines;
            // Below 7 lines the last deletion has not been reported, so the contract row must
            // still be there and the cursor busy.
            if (sight.lines < 7) {
                QCOMPARE(sight.contractsLeft, 1);  // the contracts go last
                QVERIFY(sight.busy);
            }
        }
        // Starting with 1 shows that the first line was painted by itself. With no number missing,
        // each further line had its own repaint.
        QCOMPARE(linesSeen, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("初始化完成"));

        db::Recordset pages;
        pages.attach(&c);
        // Deleting rows leaves their pages in the file as free pages. Zero here means that the
        // file was rebuilt and not just emptied.
        QVERIFY(pages.open(QStringLiteral("PRAGMA freelist_count"), db::Recordset::SqlText));
        QString freePages;
        QVERIFY(pages.readText(pages.fieldNames().value(0), freePages));
        QCOMPARE(freePages, QStringLiteral("0"));
        QVERIFY(QFileInfo(f.database.path()).size() < sizeBefore / 4);
        // Still our encrypted database, with what it kept.
        QVERIFY(!test::readBytes(f.database.path()).startsWith("SQLite format 3"));
        db::Connection reopened;
        QVERIFY(reopened.open(f.database.path(), f.database.password()));
        QCOMPARE(rowCount(reopened, QStringLiteral("材料型号管理模块")), 1);
    }

    void initialisationGoesOnPastAFailedStatement()
    {
        test::ShellFixture f;
        db::Connection& c = f.database.connection();
        fillEveryTable(c);
        // Makes the fourth of the six deletions fail, with two still to come after it.
        QVERIFY(c.execute(QStringLiteral("DROP TABLE 赔偿类")));
        globalState().sharedConnection = &c;
        shell::SettingsWindow w;
        QTest::mouseClick(w.按钮初始化, Qt::LeftButton);
        const QString log = w.编辑框1->toPlainText();
        QVERIFY(log.contains(QStringLiteral("已删除出入库信息")));
        // The failure gets a line of its own in the log in place of the usual one, and the
        // deletions after it still run.
        QVERIFY(log.contains(QStringLiteral("删除赔偿类失败")));
        QVERIFY(log.contains(QStringLiteral("已删合同基本信息")));
        QCOMPARE(rowCount(c, QStringLiteral("合同基本信息")), 0);
    }

    void initialisationCancelled_data()
    {
        // The number of questions accepted before one is refused. With 2, the person answers Ok
        // twice and cancels the third, so three messages appear.
        QTest::addColumn<int>("okBeforeCancel");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("third") << 2;
    }
    void initialisationCancelled()
    {
        QFETCH(int, okBeforeCancel);
        test::ShellFixture f;
        db::Connection& c = f.database.connection();
        fillEveryTable(c);
        globalState().sharedConnection = &c;
        // Answers are used in the order queued, so the Cancel meets the question right after the
        // accepted ones.
        for (int i = 0; i < okBeforeCancel; ++i) f.human.answerNext(ui::Answer::Ok);
        f.human.answerNext(ui::Answer::Cancel);
        shell::SettingsWindow w;
        QTest::mouseClick(w.按钮初始化, Qt::LeftButton);
        QCOMPARE(f.human.messages.size(), okBeforeCancel + 1);
        // Not even the log's opening line is written until all three questions are accepted.
        QVERIFY(w.编辑框1->toPlainText().isEmpty());
        QCOMPARE(rowCount(c, QStringLiteral("合同基本信息")), 1);
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "test_settingswindow.moc"

/*
 * Checks that settings written through writeSetting reach the settings file as exact GBK bytes and
 * come back through loadSettings into the shared global state. Each test starts in its own empty
 * temporary folder with a reset state, so a test has to write a file before it can expect values
 * other than the defaults. The password tests call the hashing and checking functions directly,
 * and one of them follows a plain stored password until its hash replaces it in the file.
 */
#include "data/Files.h"
#include "data/Password.h"
#include "data/Settings.h"
#include "platform/text/Gbk.h"
#include "state/GlobalState.h"

#include <QFile>
#include <QTemporaryDir>
#include "support/TestFiles.h"

#include <QtTest>

using namespace hc::data;

using hc::test::readBytes;

namespace {

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // a file left by another.
    void init()
    {
        // The new folder is created before reset deletes the old one, so the two never share a
        // path.
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        // The folder must be named before anything asks for settingsPath() or programFolder(),
        // since both have to resolve inside the temporary folder.
        qputenv("HC_PROGRAM_FOLDER", dir_->path().toLocal8Bit());
        hc::resetGlobalState();
    }

    void defaultsWithoutFile()
    {
        hc::GlobalState& state = hc::globalState();
        // Seeded so that the check for an empty company name below proves that loadSettings
        // overwrites old values even when there is no file to read.
        state.companyName = QStringLiteral("left from before");
        loadSettings();
        QVERIFY(!QFile::exists(settingsPath()));  // reading creates nothing
        QVERIFY(isSwitchOn(state.passwordLoginSetting));
        QCOMPARE(state.loginPassword, QString());
        // With no file, password login is on and the stored password is empty: an empty entry
        // passes and "x" does not.
        QVERIFY(checkLoginPassword(QString(), state.loginPassword));
        QVERIFY(!checkLoginPassword(QStringLiteral("x"), state.loginPassword));
        QVERIFY(isSwitchOn(state.autoBackupSetting));
        QCOMPARE(state.backupFolder, programFolder());
        QCOMPARE(state.backupFolder, QDir::cleanPath(dir_->path()));
        QCOMPARE(state.voiceSettingText, QStringLiteral("NO"));
        QVERIFY(!isSwitchOn(state.voiceSettingText));
        // The same missing key has two defaults: the loaded state says NO, while the reader for
        // orders says YES. Merging the two would change one of them.
        QCOMPARE(readVoiceSettingForOrders(), QStringLiteral("YES"));
        QCOMPARE(state.companyName, QString());
        QCOMPARE(state.companyPhone, QString());
        QCOMPARE(state.preparerName, QString());
        QCOMPARE(state.userName, QString());
    }

    // Only the exact text YES switches on; another case or a trailing blank counts as off.
    void switchRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::newRow("YES") << "YES" << true;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("Yes") << "Yes" << false;
        QTest::newRow("NO") << "NO" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("YES with blank") << "YES " << false;
    }
    void switchRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, on);
        QCOMPARE(isSwitchOn(text), on);
    }

    // The value must travel through the file unchanged. If writing or loading turned "yes" into
    // upper case, password login would come out switched on.
    void lowerCaseYesTurnsPasswordLoginOff()
    {
        QVERIFY(writeSetting(kSettingsSection, kPasswordLoginKey, QStringLiteral("yes")));
        loadSettings();
        QCOMPARE(hc::globalState().passwordLoginSetting, QStringLiteral("yes"));
        QVERIFY(!isSwitchOn(hc::globalState().passwordLoginSetting));
    }

    void writesAndLoadsEveryKey()
    {
        // The writes of the settings window, in its order.
        QVERIFY(writeSetting(kCompanySection, kCompanyNameKey, QStringLiteral("禾川建材租赁")));
        QVERIFY(writeSetting(kCompanySection, kCompanyPhoneKey, QStringLiteral("0571-1234567")));
        QVERIFY(writeSetting(kCompanySection, kPreparerKey, QStringLiteral("张三")));
        QVERIFY(writeSetting(kUserSection, kUserNameKey, QStringLiteral("管理员")));
        QVERIFY(writeSetting(kSettingsSection, kAutoBackupKey, kNo));
        QVERIFY(writeSetting(kSettingsSection, kBackupFolderKey, QStringLiteral("/srv/备份")));
        QVERIFY(writeSetting(kSettingsSection, kVoiceKey, kYes));
        QVERIFY(writeSetting(kSettingsSection, kPasswordLoginKey, kNo));
        const QString hash = hashLoginPassword(QStringLiteral("秘密1"));
        // Written last, yet expected directly after the user name and ahead of the settings
        // section: a new key joins the end of its existing section, and sections stand in the
        // order of their first write.
        QVERIFY(writeSetting(kUserSection, kPasswordKey, hash));

        bool ok = false;
        const QByteArray expected = hc::text::toGbk(
            QStringLiteral("[公司信息]\r\n公司名称=禾川建材租赁\r\n公司电话=0571-1234567\r\n"
                           "制表人=张三\r\n[用户信息]\r\n用户名=管理员\r\n密码=") +
                hash +
                QStringLiteral("\r\n[设置]\r\n启用备份=NO\r\n备份路径=/srv/备份\r\n启用语音=YES\r\n"
                               "启用密码=NO\r\n"),
            &ok);
        QVERIFY(ok);
        QCOMPARE(readBytes(settingsPath()), expected);

        loadSettings();
        const hc::GlobalState& state = hc::globalState();
        QCOMPARE(state.companyName, QStringLiteral("禾川建材租赁"));
        QCOMPARE(state.companyPhone, QStringLiteral("0571-1234567"));
        QCOMPARE(state.preparerName, QStringLiteral("张三"));
        QCOMPARE(state.userName, QStringLiteral("管理员"));
        QCOMPARE(state.autoBackupSetting, kNo);
        QCOMPARE(state.backupFolder, QStringLiteral("/srv/备份"));
        QCOMPARE(state.voiceSettingText, kYes);
        QCOMPARE(state.passwordLoginSetting, kNo);
        QCOMPARE(state.loginPassword, hash);
        QVERIFY(checkLoginPassword(QStringLiteral("秘密1"), state.loginPassword));
        QCOMPARE(readVoiceSettingForOrders(), kYes);

        // There is no loadSettings between this write and the check, so the reader for orders has
        // to fetch the value from the file and not from the state loaded earlier.
        QVERIFY(writeSetting(kSettingsSection, kVoiceKey, kNo));
        QCOMPARE(readVoiceSettingForOrders(), kNo);
    }

    void readsAnOlderFile()
    {
        // As the Windows program left it: GBK, CRLF, the password in plain text.
        bool ok = false;
        // The sections come in a different order from the one the writes above produce, so loading
        // must find keys by section name and not by position. The backup path holds a single
        // backslash, which must be taken literally and not as an escape.
        const QByteArray old = hc::text::toGbk(
            QStringLiteral("[设置]\r\n启用语音=YES\r\n启用密码=YES\r\n启用备份=YES\r\n"
                           "备份路径=D:\\备份\r\n[公司信息]\r\n公司名称=禾川\r\n[用户信息]\r\n"
                           "用户名=admin\r\n密码=Abc123\r\n"),
            &ok);
        QVERIFY(ok);
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();

        loadSettings();
        const hc::GlobalState& state = hc::globalState();
        QCOMPARE(state.backupFolder, QStringLiteral("D:\\备份"));
        QCOMPARE(state.companyName, QStringLiteral("禾川"));
        QCOMPARE(state.loginPassword, QStringLiteral("Abc123"));
        bool plain = false;
        QVERIFY(checkLoginPassword(QStringLiteral("Abc123"), state.loginPassword, &plain));
        QVERIFY(plain);

        // That login replaces the plain value by its hash; nothing else in the file moves.
        const QString hash = hashLoginPassword(QStringLiteral("Abc123"));
        QVERIFY(writeSetting(kUserSection, kPasswordKey, hash));
        QByteArray expected = old;
        // The equals sign ties the match to the start of a value. The hash is plain ASCII, so its
        // Latin-1 bytes are the same as its GBK bytes.
        expected.replace(QByteArray("=Abc123"), QByteArray(QByteArray("=") + hash.toLatin1()));
        QCOMPARE(readBytes(settingsPath()), expected);
        loadSettings();
        QVERIFY(
            checkLoginPassword(QStringLiteral("Abc123"), hc::globalState().loginPassword, &plain));
        // The same password still logs in, but the flag is now false because the stored text is a
        // hash. A caller can use the flag to tell whether a stored password still needs replacing.
        QVERIFY(!plain);
    }

    void refusesTextGbkCannotHold()
    {
        // A valid value goes in first, so that the refused write has existing content it could
        // damage. The emoji has no GBK code, and the write must fail with the file unchanged byte
        // for byte.
        QVERIFY(writeSetting(kCompanySection, kCompanyNameKey, QStringLiteral("禾川")));
        const QByteArray before = readBytes(settingsPath());
        QVERIFY(!writeSetting(kCompanySection, kCompanyNameKey, QStringLiteral("禾川😀")));
        QCOMPARE(readBytes(settingsPath()), before);
    }

    // The plain column describes the stored text, not the outcome: "abc123" against "Abc123" fails
    // to log in and still reports plain. An empty stored password does not count as plain.
    void passwordCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("logsIn");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain, equal") << "Abc123"
                                      << "Abc123" << true << true;
        QTest::newRow("plain, other case") << "abc123"
                                           << "Abc123" << false << true;
        QTest::newRow("plain, extra blank") << "Abc123 "
                                            << "Abc123" << false << true;
        QTest::newRow("plain, Chinese") << "密码"
                                        << "密码" << true << true;
        QTest::newRow("empty stored, empty typed") << ""
                                                   << "" << true << false;
        QTest::newRow("empty stored, typed") << "x"
                                             << "" << false << false;
        QTest::newRow("plain stored, empty typed") << ""
                                                   << "x" << false << true;
        // The prefix alone marks the text as a hash, so a damaged one is refused and is not
        // compared as a plain password.
        QTest::newRow("malformed hash") << "x"
                                        << "$argon2id$v=19$broken" << false << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, logsIn);
        QFETCH(bool, plain);
        // Starts as the opposite of the expected value, so the row fails if checkLoginPassword
        // returns without setting the flag.
        bool isPlain = !plain;
        QCOMPARE(checkLoginPassword(typed, stored, &isPlain), logsIn);
        QCOMPARE(isPlain, plain);
    }

    void passwordHash()
    {
        const QString hash = hashLoginPassword(QStringLiteral("秘密Pw"));
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!hash.contains(QStringLiteral("秘密Pw")));
        // The hash is stored through writeSetting, which refuses text that GBK cannot hold.
        QVERIFY(hc::text::canEncodeGbk(hash));
        QVERIFY(hashLoginPassword(QStringLiteral("秘密Pw")) != hash);  // salted
        bool plain = true;
        QVERIFY(checkLoginPassword(QStringLiteral("秘密Pw"), hash, &plain));
        QVERIFY(!plain);
        // Differs from the password only in the case of one letter, so case must count for hashed
        // passwords as it does for plain ones.
        QVERIFY(!checkLoginPassword(QStringLiteral("秘密pw"), hash));
        QVERIFY(!checkLoginPassword(QString(), hash));
        QVERIFY(!checkLoginPassword(hash, hash));  // the stored text itself is no password

        // The hash of an empty password is itself not empty, so this goes through the hash check
        // and not the rule for an empty stored value. A single blank must still be refused.
        const QString emptyHash = hashLoginPassword(QString());
        QVERIFY(checkLoginPassword(QString(), emptyHash));
        QVERIFY(!checkLoginPassword(QStringLiteral(" "), emptyHash));
    }

private:
    // Owns the current test's folder; replacing or destroying it deletes the folder with the
    // settings file inside.
    std::unique_ptr<QTemporaryDir> dir_;
};

// This macro creates no application object, so the settings and password code exercised here has
// to work without one.
QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"

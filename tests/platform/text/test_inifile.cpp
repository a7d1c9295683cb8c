/*
 * Checks reading and writing of single values in GBK-encoded INI files, comparing whole files byte
 * for byte so that a write is seen to change nothing but its own line. Most cases are table rows:
 * a data slot lists inputs and expected results, and the slot of the same name runs once per row
 * on a fresh path in one shared temporary folder. Later tests put pipes, device links and folders
 * in the file's place, under a guard that limits time and memory, and check the permissions a
 * write leaves behind.
 */
#include "platform/text/Gbk.h"
#include "platform/text/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "support/TestFiles.h"

#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

using namespace hc::text;

using hc::test::readBytes;
using hc::test::writeBytes;

namespace {

// Encodes expected and input text with the library's own converter. The assertion catches a test
// string that GBK cannot hold, which would otherwise put wrong bytes into the comparison in a
// debug build.
QByteArray gbk(const QString& text)
{
    bool ok = false;
    const QByteArray bytes = toGbk(text, &ok);
    Q_ASSERT(ok);
    return bytes;
}

// For its lifetime: the process is ended after a few seconds (a read that waits forever) and
// may not grow by more than 512 MB (a read that never ends), so such a fault fails the test.
class Watchdog {
public:
    // Lowers only the soft address-space limit and leaves the hard one alone, so the destructor
    // can raise it again without privileges. The alarm's default action ends the process, so a
    // blocked open() cannot hold up the test run for more than 20 seconds.
    Watchdog()
    {
        ::getrlimit(RLIMIT_AS, &saved_);
        // The first number in statm is the process's total virtual size in pages. It stays 0 when
        // it cannot be read, and then the memory limit is left as it was while the alarm is still
        // set.
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit lowered = saved_;
        // The limit counts from the present size, because RLIMIT_AS covers what is already mapped:
        // 50000 pages of 4096 bytes are 204800000 bytes, plus 536870912 gives a limit of
        // 741670912.
        lowered.rlim_cur = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
        // A soft limit above the hard one would be rejected by setrlimit, so the limit is lowered
        // only when the new value fits below it.
        if (pages > 0 && (saved_.rlim_max == RLIM_INFINITY || lowered.rlim_cur < saved_.rlim_max))
            ::setrlimit(RLIMIT_AS, &lowered);
        ::alarm(20);
    }
    // Cancels the alarm before anything else; a pending one would end the process in the middle of
    // a later, unrelated test.
    ~Watchdog()
    {
        ::alarm(0);
        ::setrlimit(RLIMIT_AS, &saved_);
    }
    // A copy would cancel the alarm and restore the limit when it died, while the first guard was
    // still in use.
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    // Soft and hard limits as found on entry, put back by the destructor.
    rlimit saved_{};
};

}  // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each data row as well as each plain test, so every row starts
    // without a file. The result of the removal is ignored because there is often nothing to
    // remove. The Chinese file name also puts non-ASCII paths to the test.
    void init()
    {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("配置.ini"));
        QFile::remove(path_);
    }
    void cleanup()
    {
        // Writes leave nothing but the file itself behind.
        const QStringList entries =
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Runs after each row too. Hidden entries are listed so that a temporary file left by a
        // write is noticed, which also means that a test creating other entries in the folder must
        // remove them itself.
        QVERIFY2(entries.isEmpty() || entries == QStringList{QStringLiteral("配置.ini")},
                 qPrintable(entries.join(u' ')));
    }

    // All rows query the one file assembled in reads(). Where the default differs from the
    // expected value, the row proves that the key was found; where both are the same, it proves
    // that the key was not found, since the file holds a different text or nothing for it.
    void reads_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("value");
        QTest::newRow("value trimmed") << "公司信息"
                                       << "公司名称"
                                       << "-"
                                       << "禾川 建材";
        // The file has 公司电话=123 followed by 公司电话=456; the earlier line wins.
        QTest::newRow("first of duplicate keys") << "公司信息"
                                                 << "公司电话"
                                                 << "-"
                                                 << "123";
        QTest::newRow("ASCII key in other case") << "公司信息"
                                                 << "key"
                                                 << "-"
                                                 << "Upper";
        QTest::newRow("ASCII section in other case") << "other"
                                                     << "a"
                                                     << "-"
                                                     << "1";
        // Here the blanks are in the names the caller passes, while the next row has them in the
        // file's own header line.
        QTest::newRow("names trimmed") << " 设置 "
                                       << " 启用密码\t"
                                       << "-"
                                       << "NO";
        QTest::newRow("section header with blanks") << "设置"
                                                    << "启用密码"
                                                    << "-"
                                                    << "NO";
        QTest::newRow("comment is no key") << "设置"
                                           << "启用备份"
                                           << "YES"
                                           << "YES";
        QTest::newRow("line without = is no key") << "设置"
                                                  << "noequals"
                                                  << "d"
                                                  << "d";
        // A key that is present with nothing after the = gives an empty string; the default is for
        // absent keys only.
        QTest::newRow("empty value is a value") << "设置"
                                                << "备份路径"
                                                << "d"
                                                << "";
        // The line is split at its first =, so 路径=a=b keeps the second one in the value.
        QTest::newRow("value with = in it") << "设置"
                                            << "路径"
                                            << "-"
                                            << "a=b";
        // 制表人 stands only under the second [公司信息] header, and the search does not go on to a
        // repeated section.
        QTest::newRow("second section of a name unread") << "公司信息"
                                                         << "制表人"
                                                         << "d"
                                                         << "d";
        QTest::newRow("key before any section unread") << "设置"
                                                       << "top"
                                                       << "d"
                                                       << "d";
        QTest::newRow("missing section") << "用户信息"
                                         << "用户名"
                                         << "d"
                                         << "d";
        QTest::newRow("missing key") << "设置"
                                     << "启用语音"
                                     << "NO"
                                     << "NO";
        // The asked name ends in 碼 where the file has 码. Case folding is for ASCII letters, and
        // similar characters are not treated as equal.
        QTest::newRow("non-ASCII names match exactly") << "设置"
                                                       << "启用密碼"
                                                       << "d"
                                                       << "d";
        QTest::newRow("empty key name") << "设置"
                                        << ""
                                        << "d"
                                        << "d";
    }
    void reads()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, defaultValue);
        QFETCH(QString, value);
        const QStringList lines = {
            QStringLiteral("; 注释=x"),     QStringLiteral("top=before any section"),
            QStringLiteral("[公司信息]"),   QStringLiteral("公司名称 =  禾川 建材 \t"),
            QStringLiteral("公司电话=123"), QStringLiteral("公司电话=456"),
            QStringLiteral("KEY=Upper"),    QString(),
            QStringLiteral("  [ 设置 ]  "), QStringLiteral("启用密码=NO"),
            QStringLiteral(";启用备份=NO"), QStringLiteral("noequals"),
            QStringLiteral("备份路径="),    QStringLiteral("路径=a=b"),
            QStringLiteral("[OTHER]"),      QStringLiteral("A=1"),
            QStringLiteral("[公司信息]"),   QStringLiteral("制表人=second"),
        };
        // Both line-end styles must read alike. join() puts the separator between lines only, so
        // the last line of the file has no line end.
        for (const char* eol : {"\r\n", "\n"}) {
            writeBytes(path_, gbk(lines.join(QString::fromLatin1(eol))));
            QCOMPARE(readIniValue(path_, section, key, defaultValue), value);
        }
    }

    // Enclosing quotes go, as the Windows reader drops them; anything else stays.
    void readsQuotedValues_data()
    {
        // Blanks around the value are trimmed first, then one pair of equal quotes is taken off if
        // it stands at both ends. Thus " 禾川 " in quotes keeps its inner blanks, and a quote in the
        // middle is ordinary text.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("double quotes") << "公司名称=\"禾川\"" << "禾川";
        QTest::newRow("single quotes") << "公司名称='禾川'" << "禾川";
        QTest::newRow("blanks outside go, inside stay") << "公司名称 =  \" 禾川 \" " << " 禾川 ";
        QTest::newRow("empty quotes") << "公司名称=\"\"" << "";
        QTest::newRow("quotes inside") << "公司名称=\"禾\"川\"" << "禾\"川";
        // One character cannot be both the opening and the closing quote, so it stays as the
        // value.
        QTest::newRow("a lone quote") << "公司名称=\"" << "\"";
        QTest::newRow("quotes that differ") << "公司名称=\"禾川'" << "\"禾川'";
        QTest::newRow("an opening quote only") << "公司名称=\"禾川" << "\"禾川";
        QTest::newRow("quotes not at both ends") << "公司名称=禾\"川\"" << "禾\"川\"";
    }
    void readsQuotedValues()
    {
        QFETCH(QString, line);
        QFETCH(QString, value);
        writeBytes(path_, gbk(QStringLiteral("[公司信息]\r\n") + line + QStringLiteral("\r\n")));
        QCOMPARE(readIniValue(path_, QStringLiteral("公司信息"), QStringLiteral("公司名称"),
                              QStringLiteral("-")),
                 value);
    }

    void readsMissingOrUnreadableFile()
    {
        // init() has removed the file, so this is the missing case; the folder's own path below is
        // the case of something that exists but cannot be read as a file. Both fall back to the
        // default.
        QCOMPARE(readIniValue(path_, QStringLiteral("设置"), QStringLiteral("启用密码"),
                              QStringLiteral("YES")),
                 QStringLiteral("YES"));
        QCOMPARE(readIniValue(dir_.path(), QStringLiteral("设置"), QStringLiteral("启用密码"),
                              QStringLiteral("YES")),
                 QStringLiteral("YES"));
    }

    // The literal "=a\xFF" is kept apart from "b" because a hex escape takes in every hex digit
    // that follows, and b is one. The last line has no line end, so the read also has to cope with
    // reaching the end of the file after the damaged lines.
    void readsAroundInvalidBytes()
    {
        // A stray byte, a lead byte before the line end and a pair of no character in a name:
        // each spoils only its own name or value.
        writeBytes(path_, gbk(QStringLiteral("[设置]\r\n")) + "bad\xFF=1\r\n" +
                              gbk(QStringLiteral("名")) +
                              "=a\xFF"
                              "b\r\n" +
                              "x=\x81\r\n" + "\xA2\xE3=2\r\n" + "good=yes\r\n" + "\xFF\xFE\r\n" +
                              "last=ok");
        const auto read = [this](const QString& key) {
            return readIniValue(path_, QStringLiteral("设置"), key, QStringLiteral("-"));
        };
        // Found only if the damaged lines before it neither stop the scan nor swallow their line
        // ends.
        QCOMPARE(read(QStringLiteral("good")), QStringLiteral("yes"));
        QCOMPARE(read(QStringLiteral("last")), QStringLiteral("ok"));
        QCOMPARE(read(QStringLiteral("名")), QStringLiteral("a\uFFFDb"));
        // The lead byte 0x81 is followed by the carriage return. It has to become one replacement
        // character without taking the line end as its second byte, or the next line would be
        // joined to this value.
        QCOMPARE(read(QStringLiteral("x")), QStringLiteral("\uFFFD"));
        // The stray byte belongs to the name, so the plain name no longer matches and the default
        // comes back.
        QCOMPARE(read(QStringLiteral("bad")), QStringLiteral("-"));
    }

    void readsAndWritesBesideVeryLongLines()
    {
        const QByteArray longValue(4 << 20, 'v');
        const QByteArray longJunk = QByteArray(3 << 20, '\xB0');  // no line end for 3 MB
        const QByteArray before = gbk(QStringLiteral("[设置]\r\n")) + "long=" + longValue + "\r\n" +
                                  longJunk + "\r\n" + "k=1\r\n";
        writeBytes(path_, before);
        QCOMPARE(
            readIniValue(path_, QStringLiteral("设置"), QStringLiteral("long"), QString()).size(),
            longValue.size());
        QCOMPARE(readIniValue(path_, QStringLiteral("设置"), QStringLiteral("k"), QString()),
                 QStringLiteral("1"));
        QVERIFY(
            writeIniValue(path_, QStringLiteral("设置"), QStringLiteral("k"), QStringLiteral("2")));
        QByteArray expected = before;
        // Takes off the final "1\r\n", three bytes, leaving "k=" for the new value.
        expected.chop(3);
        expected += "2\r\n";
        QVERIFY(readBytes(path_) == expected);
    }

    // Each row gives the exact bytes before and after one write. fileExists tells a missing file
    // from an empty one, since both have an empty "before".
    void writes_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("creates the file")
            << false << QByteArray() << "设置"
            << "启用密码"
            << "NO" << gbk(QStringLiteral("[设置]\r\n启用密码=NO\r\n"));
        QTest::newRow("empty file gets CRLF")
            << true << QByteArray() << "设置"
            << "启用密码"
            << "NO" << gbk(QStringLiteral("[设置]\r\n启用密码=NO\r\n"));
        // The indent, the name and the blanks on both sides of = are kept, but the blanks after
        // the old value go with it.
        QTest::newRow("replaces the value, keeps name and spacing")
            << true << gbk(QStringLiteral("[设置]\r\n 启用密码 =  YES  \r\n启用备份=YES\r\n"))
            << "设置"
            << "启用密码"
            << "NO" << gbk(QStringLiteral("[设置]\r\n 启用密码 =  NO\r\n启用备份=YES\r\n"));
        QTest::newRow("replaces the first of duplicates, LF kept")
            << true << QByteArray("[a]\nk=1\nk=2\n") << "a"
            << "k"
            << "9" << QByteArray("[a]\nk=9\nk=2\n");
        QTest::newRow("ASCII names in other case")
            << true << QByteArray("[Sec]\r\nKEY=1\r\n") << "sec"
            << "key"
            << "2" << QByteArray("[Sec]\r\nKEY=2\r\n");
        QTest::newRow("empty value") << true << QByteArray("[a]\r\nk=1\r\n") << "a"
                                     << "k"
                                     << "" << QByteArray("[a]\r\nk=\r\n");
        // The new line follows the last line of the section that is not blank. The comment counts
        // as such a line, while the blank line remains as the gap before [b].
        QTest::newRow("new key after the last line of its section")
            << true << QByteArray("[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n") << "a"
            << "k"
            << "v" << QByteArray("[a]\r\nx=1\r\n; note\r\nk=v\r\n\r\n[b]\r\ny=2\r\n");
        QTest::newRow("new key in an empty section") << true << QByteArray("[a]\n[b]\n") << "a"
                                                     << "k"
                                                     << "v" << QByteArray("[a]\nk=v\n[b]\n");
        // The open last line must be closed first; otherwise the result would be x=1k=v on a
        // single line.
        QTest::newRow("new key at the end without line end")
            << true << QByteArray("[a]\r\nx=1") << "a"
            << "k"
            << "v" << QByteArray("[a]\r\nx=1\r\nk=v\r\n");
        QTest::newRow("new key in an LF file") << true << QByteArray("[a]\nx=1\n") << "a"
                                               << "k"
                                               << "v" << QByteArray("[a]\nx=1\nk=v\n");
        QTest::newRow("new section at the end")
            << true << QByteArray("[a]\r\nx=1\r\n") << "b"
            << "k"
            << "v" << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
        QTest::newRow("new section after a last line without line end, LF")
            << true << QByteArray("[a]\nx=1") << "b"
            << "k"
            << "v" << QByteArray("[a]\nx=1\n[b]\nk=v\n");
        // A new line copies LF only when the file uses nothing else; with one LF and one CRLF the
        // added line gets CRLF, and the existing line ends are not evened out.
        QTest::newRow("mixed line ends get CRLF") << true << QByteArray("[a]\nx=1\r\n") << "a"
                                                  << "k"
                                                  << "v" << QByteArray("[a]\nx=1\r\nk=v\r\n");
        // The writer must choose the same section as the reader. Changing k in the second [a]
        // would store a value that readIniValue never returns.
        QTest::newRow("only the first section of a name")
            << true << QByteArray("[a]\r\nx=1\r\n[b]\r\n[a]\r\nk=1\r\n") << "a"
            << "k"
            << "2" << QByteArray("[a]\r\nx=1\r\nk=2\r\n[b]\r\n[a]\r\nk=1\r\n");
        QTest::newRow("key before any section is not the key")
            << true << QByteArray("k=1\r\n[a]\r\n") << "a"
            << "k"
            << "2" << QByteArray("k=1\r\n[a]\r\nk=2\r\n");
        QTest::newRow("commented key is not the key")
            << true << QByteArray("[a]\r\n;k=1\r\n") << "a"
            << "k"
            << "2" << QByteArray("[a]\r\n;k=1\r\nk=2\r\n");
        // Bytes that do not decode as GBK. Converting the whole file to text and back would
        // replace them, so the rows below require the other lines to be carried over as raw bytes.
        const QByteArray junk = QByteArray("bad\xFF=\x81\r\n\xA2\xE3\r\n; \xFF\xFF\r\n");
        QTest::newRow("invalid bytes on other lines kept")
            << true << QByteArray("[a]\r\n") + junk + "k=1\r\n" + junk << "a"
            << "k"
            << "2" << QByteArray("[a]\r\n") + junk + "k=2\r\n" + junk;
        // The euro sign has to survive encoding on the write and decoding on the read back.
        QTest::newRow("GBK value")
            << true << gbk(QStringLiteral("[公司信息]\r\n公司名称=旧\r\n")) << "公司信息"
            << "公司名称"
            << "禾川建材€" << gbk(QStringLiteral("[公司信息]\r\n公司名称=禾川建材€\r\n"));
    }
    void writes()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (fileExists) writeBytes(path_, before);
        QVERIFY(writeIniValue(path_, section, key, value));
        QCOMPARE(readBytes(path_), after);
        // Reads the value back through the public reader, so both functions must agree on section,
        // key and encoding. The default "-" differs from every written value, so even the empty
        // one is shown to be found.
        QCOMPARE(readIniValue(path_, section, key, QStringLiteral("-")), value);
    }

    // Each row would either lose characters in GBK or produce a line that reads back as something
    // else, so the write is refused as a whole instead of being stored in altered form.
    void refusesWhatItCannotWrite_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("value GBK cannot hold") << "公司信息"
                                               << "公司名称"
                                               << "禾川😀";
        QTest::newRow("key GBK cannot hold") << "公司信息"
                                             << "名😀"
                                             << "x";
        QTest::newRow("section GBK cannot hold") << "한국"
                                                 << "k"
                                                 << "x";
        // Written as it is, this value would end its line and open a section [b], moving the keys
        // that follow into it.
        QTest::newRow("value with a line break") << "a"
                                                 << "k"
                                                 << "x\r\n[b]";
        QTest::newRow("value with LF") << "a"
                                       << "k"
                                       << "x\ny=1";
        // The line k=1=x would read back as key k with the value 1=x.
        QTest::newRow("key with =") << "a"
                                    << "k=1"
                                    << "x";
        // A leading semicolon would turn the whole line into a comment, so the value could never
        // be read back.
        QTest::newRow("key as a comment") << "a"
                                          << ";k"
                                          << "x";
        // Names are trimmed, so a single blank leaves an empty key.
        QTest::newRow("blank key") << "a"
                                   << " "
                                   << "x";
        QTest::newRow("empty section") << ""
                                       << "k"
                                       << "x";
        QTest::newRow("section with ]") << "a]"
                                        << "k"
                                        << "x";
    }
    void refusesWhatItCannotWrite()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(!writeIniValue(path_, section, key, value));
        QVERIFY(!QFile::exists(path_));  // a refused first write creates no file

        // Holds sections and keys that several of the rows aim at, so a refusal is also tried
        // where a replaceable value already exists.
        const QByteArray before =
            gbk(QStringLiteral("[公司信息]\r\n公司名称=旧\r\n[a]\r\nk=1\r\n"));
        writeBytes(path_, before);
        QVERIFY(!writeIniValue(path_, section, key, value));
        // A refusal must come before the file is touched; even a rewrite with the line left out
        // would show here.
        QCOMPARE(readBytes(path_), before);
    }

    void failsWhereItCannotWrite()
    {
        // The writer does not create parent folders: the call fails and leaves no file behind.
        const QString inMissingFolder = dir_.filePath(QStringLiteral("missing/配置.ini"));
        QVERIFY(!writeIniValue(inMissingFolder, QStringLiteral("a"), QStringLiteral("k"),
                               QStringLiteral("v")));
        QVERIFY(!QFile::exists(inMissingFolder));
        // A folder in place of the file is neither read nor replaced.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("配置.ini")));
        QVERIFY(
            !writeIniValue(path_, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")));
        QVERIFY(QFileInfo(path_).isDir());
        // init() uses QFile::remove(), which does not delete a folder, so leaving this one would
        // spoil the tests that follow.
        QVERIFY(QDir(path_).removeRecursively());
    }

    // Something else than a regular file under the name (a saboteur's or a mistake) is neither
    // read nor replaced: the reader gives the default at once, the writer refuses. Before, a
    // pipe held the open (and start-up) forever and /dev/zero filled the memory.
    void onlyARegularFileIsReadOrReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a link to a device without end") << "device";
        QTest::newRow("a link to a pipe") << "linked pipe";
    }
    void onlyARegularFileIsReadOrReplaced()
    {
        QFETCH(QString, kind);
        const QString pipe = dir_.filePath(QStringLiteral("pipe"));
        if (kind == QLatin1String("pipe")) {
            // Opening a pipe for reading normally blocks until some process opens the other end,
            // and none does here.
            QCOMPARE(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // Reading /dev/zero never reaches an end, so a reader that collects everything would
            // grow until memory ran out. The link also checks that the type of the target counts,
            // not just that of the name.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path_));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, path_));
        }
        // lstat() looks at the link itself instead of its target, so a link that was swapped for a
        // regular file would be seen.
        struct stat before {};
        QCOMPARE(::lstat(QFile::encodeName(path_).constData(), &before), 0);
        {
            // A fault here would hang or use up the memory: both end the test instead.
            const Watchdog watchdog;
            QCOMPARE(readIniValue(path_, QStringLiteral("设置"), QStringLiteral("启用密码"),
                                  QStringLiteral("YES")),
                     QStringLiteral("YES"));
            QVERIFY(!writeIniValue(path_, QStringLiteral("设置"), QStringLiteral("启用密码"),
                                   QStringLiteral("NO")));
        }
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(path_).constData(), &after), 0);
        // The same inode and mode show that the entry is still the original one; a file renamed
        // over it would bring its own inode.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(QFile::remove(path_));
        // Only the linked row has created this; for the others the call finds nothing. Left in
        // place, it would make cleanup() fail.
        QFile::remove(pipe);
    }

    // The file holds the login password's hash: it is its owner's alone, whatever the umask
    // or an earlier program left.
    void theFileIsItsOwnersAlone_data()
    {
        // Octal permission bits. A write takes away group and other access but does not widen the
        // owner's: 0664 becomes 0600, while 0400 stays 0400 and the write still succeeds.
        QTest::addColumn<int>("existingMode");  // -1: no file yet
        QTest::addColumn<int>("mode");
        QTest::newRow("made by the write") << -1 << 0600;
        QTest::newRow("readable by everyone before") << 0644 << 0600;
        QTest::newRow("writable by the group before") << 0664 << 0600;
        QTest::newRow("owner-only before") << 0600 << 0600;
        QTest::newRow("read-only for its owner") << 0400 << 0400;
    }
    void theFileIsItsOwnersAlone()
    {
        QFETCH(int, existingMode);
        QFETCH(int, mode);
        if (existingMode >= 0) {
            writeBytes(path_, QByteArray("[a]\r\nk=1\r\n"));
            // Set explicitly after creation, because the mode of a new file depends on the umask
            // of whoever runs the test.
            QCOMPARE(::chmod(QFile::encodeName(path_).constData(), mode_t(existingMode)), 0);
        }
        // With a mask of 0 nothing is filtered out, so a result of 0600 must come from the writer
        // itself. The mask belongs to the whole process and is restored before the first check,
        // which could return early.
        const mode_t formerMask = ::umask(0);
        const bool written =
            writeIniValue(path_, QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"));
        ::umask(formerMask);
        QVERIFY(written);
        QCOMPARE(hc::test::fileMode(path_), mode);
        QCOMPARE(readIniValue(path_, QStringLiteral("a"), QStringLiteral("k"), QString()),
                 QStringLiteral("2"));
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private:
    // One folder for all tests in the object, deleted with it; init() and cleanup() keep the rows
    // apart.
    QTemporaryDir dir_;
    // Set by init() before each row; tests must not rely on a file from an earlier one.
    QString path_;
};

// Runs without an application object, so the INI functions have to work before or without one.
QTEST_APPLESS_MAIN(TestIniFile)
#include "test_inifile.moc"

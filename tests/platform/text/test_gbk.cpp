/*
 * Checks the conversion between QString and GBK bytes, and the cutting of text by its GBK length.
 * Encoding is strict: text that GBK cannot hold gives no bytes and a false flag. Decoding is
 * lenient: bad bytes turn into U+FFFD and the text around them survives. The cuts count bytes but
 * work on whole characters, so the two parts joined give the text back.
 */
#include "platform/text/Gbk.h"

#include <QtTest>

using namespace hc::text;

class TestGbk : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("gbk");
        QTest::newRow("ascii") << QStringLiteral("YES") << QByteArray("YES");
        QTest::newRow("chinese") << QStringLiteral("配置") << QByteArray("\xC5\xE4\xD6\xC3");
        QTest::newRow("mixed") << QStringLiteral("块/元") << QByteArray("\xBF\xE9/\xD4\xAA");
        // The literal is split because a hex escape takes in the hex digits after it: "\x805"
        // would be one escape, not 0x80 followed by '5'.
        QTest::newRow("euro, one byte") << QStringLiteral("€5")
                                        << QByteArray(
                                               "\x80"
                                               "5");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, gbk);
        // The flag starts opposite to the expected result, so a toGbk that never set it would fail
        // the test.
        bool ok = false;
        QCOMPARE(toGbk(text, &ok), gbk);
        QVERIFY(ok);
        QVERIFY(canEncodeGbk(text));
        QCOMPARE(fromGbk(gbk), text);
    }

    void refusesWhatGbkCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji") << QStringLiteral("公司😀");
        QTest::newRow("hangul") << QStringLiteral("한국");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
        // U+FFFD stands for bytes that could not be decoded, so it has no bytes to go back to and
        // is refused like the emoji.
        QTest::newRow("replacement char") << QStringLiteral("\uFFFD");
    }
    void refusesWhatGbkCannotHold()
    {
        QFETCH(QString, text);
        bool ok = true;
        QVERIFY(toGbk(text, &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(!canEncodeGbk(text));
    }

    void invalidBytesBecomeReplacementChars_data()
    {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<QString>("text");
        // 0xFF costs one replacement character and the 'b' after it stays. The split keeps 'b', a
        // hex digit, out of the escape.
        QTest::newRow("stray 0xFF") << QByteArray(
                                           "a\xFF"
                                           "b")
                                    << QStringLiteral("a\uFFFDb");
        // A lead byte must not swallow a following LF or '='. If it did, one bad byte in a
        // settings file would join two lines or hide a key's separator.
        QTest::newRow("lead before LF") << QByteArray("\x81\n=") << QStringLiteral("\uFFFD\n=");
        QTest::newRow("lead before =") << QByteArray("k\xC5=v") << QStringLiteral("k\uFFFD=v");
        QTest::newRow("cut at the end") << QByteArray("\xC5\xE4\xD6") << QStringLiteral("配\uFFFD");
        // Two bytes in valid ranges but without a character give one U+FFFD together, so decoding
        // is back in step for the next pair.
        QTest::newRow("pair of no character, then valid")
            << QByteArray("\xA2\xE3\xC5\xE4") << QStringLiteral("\uFFFD配");
        // The length is given because a construction from the bare literal would stop at the NUL.
        QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    }
    void invalidBytesBecomeReplacementChars()
    {
        QFETCH(QByteArray, gbk);
        QFETCH(QString, text);
        QCOMPARE(fromGbk(gbk), text);
    }

    void byteWiseCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("left");
        QTest::newRow("first character of a unit")
            << QStringLiteral("块/元") << 2 << QStringLiteral("块");
        QTest::newRow("ascii unit") << QStringLiteral("kg") << 2 << QStringLiteral("kg");
        QTest::newRow("straddling character left out")
            << QStringLiteral("a块") << 2 << QStringLiteral("a");
        QTest::newRow("one byte of a Chinese character") << QStringLiteral("块") << 1 << QString();
        QTest::newRow("shorter than the cut") << QStringLiteral("m") << 2 << QStringLiteral("m");
        QTest::newRow("version file") << QStringLiteral("ver: 6.4") << 5 << QStringLiteral("ver: ");
        // 版 fills bytes 1 and 2. 本 would need bytes 3 and 4, so a cut at 3 leaves it to the
        // dropped part.
        QTest::newRow("version file, cut inside a character")
            << QStringLiteral("版本=6.4") << 3 << QStringLiteral("版");
        // The emoji is two UTF-16 units yet counts as one byte, so '/' is the second byte and
        // still fits.
        QTest::newRow("not in GBK counts one byte")
            << QStringLiteral("😀/元") << 2 << QStringLiteral("😀/");
        QTest::newRow("invalid byte counts one byte") << fromGbk(
                                                             "\xFF"
                                                             "ab")
                                                      << 2
                                                      << fromGbk(
                                                             "\xFF"
                                                             "a");
        QTest::newRow("euro is one byte") << QStringLiteral("€块") << 3 << QStringLiteral("€块");
        QTest::newRow("zero") << QStringLiteral("块") << 0 << QString();
        QTest::newRow("negative") << QStringLiteral("ab") << -1 << QString();
    }
    void byteWiseCuts()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(QString, left);
        QCOMPARE(gbkLeftBytes(text, bytes), left);
        // Left and dropped parts must meet exactly, also for a cut inside a character, at zero or
        // below zero.
        QCOMPARE(gbkLeftBytes(text, bytes) + gbkDropBytes(text, bytes), text);
    }
};

QTEST_APPLESS_MAIN(TestGbk)
#include "test_gbk.moc"

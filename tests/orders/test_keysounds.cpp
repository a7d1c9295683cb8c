/*
 * Checks the recorded clips behind the keys 0-9 . + - * / and the sounds heard while quantities
 * are typed in the order entry window. The clips are tested as data first, then through
 * playKeySound, then through real key events in the grid. The last two listen with a QSignalSpy on
 * the one ClipPlayer instance, so a spy has to exist before the keys whose clips it should catch.
 */
#include "OrderFixture.h"

#include "data/Settings.h"
#include "orders/KeySounds.h"
#include "platform/sound/ClipPlayer.h"
#include "platform/sound/Wav.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace hc;
using namespace Qt::StringLiterals;

namespace {

// Key presses as the user makes them: the first opens the cell's editor, the rest go to the
// editor, Return commits.
void typeIntoCell(ui::Grid& g, int row, int column, const QString& text)
{
    g.setCursorCell(row, column);
    QTest::keyClicks(g.view(), text.left(1));
    // The editor is found through the application's focus, so the window must be active before
    // this helper runs; otherwise focusWidget() gives null and the check fails.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != g.view());
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Argument 0 of a started signal is read as the clip number; order and repeats are kept.
QList<int> clipsOf(const QSignalSpy& started)
{
    QList<int> clips;
    for (const QList<QVariant>& s : started) clips << s[0].toInt();
    return clips;
}

}  // namespace

class TestKeySounds : public QObject {
    Q_OBJECT
private slots:
    // Each built-in clip is RIFF/PCM, one channel, 16000 samples per second, 16 bits, with the
    // plain 44-byte header whose sizes match the clip.
    void clipsAreBuiltInPlainWavFiles_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("size");
        // The position gives the clip number: '0' is clip 1, so a digit d is clip d + 1, and '.',
        // '+', '-', '*', '/' are 11 to 15. The expected lists further down use the same numbering.
        const char* characters = "0123456789.+-*/";
        const int sizes[] = {18268, 6240,  8650,  12348, 13344, 11004, 9170, 9956,
                             8306,  15988, 23576, 18030, 26876, 17238, 15666};
        for (int n = 1; n <= 15; ++n)
            QTest::addRow("clip %d", n)
                << n << QString(QLatin1Char(characters[n - 1])) << sizes[n - 1];
    }
    void clipsAreBuiltInPlainWavFiles()
    {
        QFETCH(int, number);
        QFETCH(QString, character);
        QFETCH(int, size);
        QCOMPARE(orders::keySoundClips().size(), 15);
        const orders::KeySoundClip& clip = orders::keySoundClips().at(number - 1);
        QCOMPARE(clip.number, number);
        QCOMPARE(QString(clip.character), character);
        // Compares addresses: the lookup has to hand out the table's own entry, not an equal copy.
        QCOMPARE(orders::keySoundClip(clip.character), &clip);
        QCOMPARE(clip.wav.size(), size);
        sound::WavHeader h;
        QVERIFY(sound::readPlainWavHeader(clip.wav, &h));
        QCOMPARE(h.format, quint16(1));
        QCOMPARE(h.channels, quint16(1));
        QCOMPARE(h.sampleRate, quint32(16000));
        QCOMPARE(h.bitsPerSample, quint16(16));
        // For clip 1 that is 18268 - 44 = 18224 bytes, or 9112 samples of two bytes.
        QCOMPARE(qsizetype(h.dataSize), clip.wav.size() - 44);
        // A recording, not silence.
        const auto* samples = reinterpret_cast<const qint16*>(clip.wav.constData() + 44);
        int loudest = 0;
        // Widened to int before qAbs, because -32768 has no positive counterpart in qint16.
        for (quint32 i = 0; i < h.dataSize / 2; ++i) loudest = qMax(loudest, qAbs(int(samples[i])));
        QVERIFY(loudest > 8000);
    }

    void onlyTheFifteenCharactersPlay()
    {
        QSignalSpy started(&sound::ClipPlayer::instance(), &sound::ClipPlayer::started);
        // The space, the letters, '=' and the full-width punctuation start nothing, so 17
        // characters give 10 clips.
        for (QChar c : QStringLiteral("12.5+-*/0 9aZ=,。")) orders::playKeySound(c);
        QCOMPARE(clipsOf(started), (QList<int>{2, 3, 11, 6, 12, 13, 14, 15, 1, 10}));
        QVERIFY(!orders::keySoundClip(QLatin1Char('a')));
    }

    // The order entry window speaks what is typed into its 规格 grid while the setting read as
    // it opened says so; the cell takes every key as it would without the sound.
    void orderEntrySpeaksTypedQuantities_data()
    {
        QTest::addColumn<QString>("setting");  // empty: no key in the file
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("clips");
        QTest::addColumn<QString>("shown");
        QTest::newRow("YES") << u"YES"_s << u"12.5"_s << QList<int>{2, 3, 11, 6} << u"12.5"_s;
        QTest::newRow("missing") << QString() << u"-7.0"_s << QList<int>{13, 8, 11, 1}
                                 << u"-7"_s;  // the number cell's own form
        QTest::newRow("NO") << u"NO"_s << u"12.5"_s << QList<int>{} << u"12.5"_s;
        QTest::newRow("letters") << u"YES"_s << u"ab"_s << QList<int>{} << QString();
        // The sound follows the key, not the cell's content: '*' and '/' are heard as 14 and 15
        // although the cell ends up with 39.
        QTest::newRow("signs the cell refuses")
            << u"YES"_s << u"3*a/9"_s << QList<int>{4, 14, 15, 10} << u"39"_s;
        QTest::newRow("signs the cell refuses, NO")
            << u"NO"_s << u"3*a/9"_s << QList<int>{} << u"39"_s;
    }
    void orderEntrySpeaksTypedQuantities()
    {
        QFETCH(QString, setting);
        QFETCH(QString, typed);
        QFETCH(QList<int>, clips);
        QFETCH(QString, shown);
        test::OrderFixture f;
        f.addSpec(u"钢管"_s, u"3米"_s, u"根"_s, 3);
        // Has to be written before open(), as the window reads the setting while opening.
        if (!setting.isEmpty())
            QVERIFY(data::writeSetting(data::kSettingsSection, data::kVoiceKey, setting));
        orders::OrderEntryWindow& w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.pick(u"钢管"_s);
        // Created after the pick, so that the list holds clips from the typing alone.
        QSignalSpy started(&sound::ClipPlayer::instance(), &sound::ClipPlayer::started);
        typeIntoCell(*w.高级表格规格单据, 1, 1, typed);
        QCOMPARE(clipsOf(started), clips);
        QCOMPARE(w.高级表格规格单据->cellText(1, 1), shown);
    }
};

QTEST_MAIN(TestKeySounds)
#include "test_keysounds.moc"

#include "orders/KeySounds.h"
#include "platform/sound/ClipPlayer.h"
#include "platform/sound/Wav.h"

#include <QSignalSpy>
#include <QtTest>

using namespace hc;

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
        QCOMPARE(orders::keySoundClip(clip.character), &clip);
        QCOMPARE(clip.wav.size(), size);
        sound::WavHeader h;
        QVERIFY(sound::readPlainWavHeader(clip.wav, &h));
        QCOMPARE(h.format, quint16(1));
        QCOMPARE(h.channels, quint16(1));
        QCOMPARE(h.sampleRate, quint32(16000));
        QCOMPARE(h.bitsPerSample, quint16(16));
        QCOMPARE(qsizetype(h.dataSize), clip.wav.size() - 44);
        // A recording, not silence.
        const auto* samples = reinterpret_cast<const qint16*>(clip.wav.constData() + 44);
        int loudest = 0;
        for (quint32 i = 0; i < h.dataSize / 2; ++i) loudest = qMax(loudest, qAbs(int(samples[i])));
        QVERIFY(loudest > 8000);
    }

    void onlyTheFifteenCharactersPlay()
    {
        QSignalSpy started(&sound::ClipPlayer::instance(), &sound::ClipPlayer::started);
        for (QChar c : QStringLiteral("12.5+-*/0 9aZ=,。")) orders::playKeySound(c);
        QList<int> clips;
        for (const QList<QVariant>& s : started) clips << s[0].toInt();
        QCOMPARE(clips, (QList<int>{2, 3, 11, 6, 12, 13, 14, 15, 1, 10}));
        QVERIFY(!orders::keySoundClip(QLatin1Char('a')));
    }
};

QTEST_MAIN(TestKeySounds)
#include "test_keysounds.moc"

/*
 * Builds small WAV files in memory, checks which ones the header reader accepts, then drives the
 * shared clip player. The reader tests start from one well-formed file and damage a single
 * property per row, so a refusal points to that property. The player test counts signals instead
 * of listening for sound, so it needs no audio device.
 */
#include "platform/sound/ClipPlayer.h"
#include "platform/sound/Wav.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using namespace hc;

namespace {

// A plain WAV file of silence: 16 kHz, mono, 16 bits unless told otherwise.
QByteArray wavFile(int samples, quint16 channels = 1, quint32 rate = 16000, quint16 bits = 16)
{
    // Bytes per sample frame. Integer division makes 12 bits mono come out as 1, and zero channels
    // give 0 and therefore no data.
    const quint16 block = quint16(channels * bits / 8);
    const quint32 data = quint32(samples) * block;
    QByteArray b;
    auto u16 = [&b](quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    auto u32 = [&b](quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    b.append("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 100 default samples give 200 data bytes, a
    // size of 236 and a file of 244 bytes.
    u32(36 + data);
    b.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * block);
    u16(block);
    u16(bits);
    b.append("data");
    u32(data);
    b.append(QByteArray(qsizetype(data), '\0'));
    return b;
}

// Overwrites four bytes in place, so the length stays the same; the caller must keep at + 4 within
// the array.
void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

}  // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    // 3098 samples of 2 bytes make 6196 data bytes, 36 + 6196 = 6232 for the RIFF size and 16000 *
    // 2 = 32000 bytes a second.
    void plainHeaderIsRead()
    {
        sound::WavHeader h;
        QVERIFY(sound::readPlainWavHeader(wavFile(3098), &h));
        QCOMPARE(h.format, quint16(1));
        QCOMPARE(h.channels, quint16(1));
        QCOMPARE(h.sampleRate, quint32(16000));
        QCOMPARE(h.bitsPerSample, quint16(16));
        QCOMPARE(h.byteRate, quint32(32000));
        QCOMPARE(h.blockAlign, quint16(2));
        QCOMPARE(h.dataSize, quint32(6196));
        QCOMPARE(h.riffSize, quint32(6232));
        QVERIFY(sound::readPlainWavHeader(wavFile(10, 2, 44100, 8), &h));
        QCOMPARE(h.channels, quint16(2));
    }

    void otherBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = wavFile(100);
        QByteArray b;
        QTest::newRow("empty") << QByteArray();
        // 40 bytes end right after the "data" tag, before its size field.
        QTest::newRow("header cut short") << good.left(40);
        b = good;
        b.replace(0, 4, "RIFX");
        QTest::newRow("not RIFF") << b;
        b = good;
        b.replace(8, 4, "AVI ");
        QTest::newRow("not WAVE") << b;
        b = good;
        b[20] = 3;  // IEEE float
        QTest::newRow("not PCM") << b;
        b = good;
        put32(b, 16, 18);
        QTest::newRow("format chunk of 18 bytes") << b;
        b = good;
        b.replace(36, 4, "LIST");
        QTest::newRow("another chunk before the data") << b;
        // The header still promises 200 data bytes while 198 are left.
        QTest::newRow("data runs past the end") << good.left(good.size() - 2);
        QTest::newRow("bytes after the data") << good + QByteArray(2, '\0');
        b = good;
        put32(b, 4, 0);
        QTest::newRow("wrong RIFF size") << b;
        b = good;
        put32(b, 28, 16000);
        QTest::newRow("byte rate does not match") << b;
        QTest::newRow("no channels") << wavFile(0, 0);
        QTest::newRow("12 bits per sample") << wavFile(4, 1, 16000, 12);
    }
    void otherBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        sound::WavHeader h;
        // A marker value that shows whether a refused read wrote to the caller's header.
        h.sampleRate = 7;
        QVERIFY(!sound::readPlainWavHeader(bytes, &h));
        QCOMPARE(h.sampleRate, quint32(7));  // untouched
    }

    // Each clip started is announced, in order, whether or not a device sounds it; a later clip
    // cuts the earlier one short and play() never waits for a clip to end.
    void startedClipsAreAnnounced()
    {
        sound::ClipPlayer& player = sound::ClipPlayer::instance();
        // The spy has to be connected before the first play(), or early signals would be missed.
        QSignalSpy started(&player, &sound::ClipPlayer::started);
        const QByteArray longClip = wavFile(16000 * 5);  // five seconds
        player.play(2, longClip);
        player.play(3, wavFile(100));
        player.play(11, longClip);
        player.play(6, QByteArrayLiteral("not a clip"));
        // Counted without running an event loop, so the signals must arrive during play() itself;
        // the fourth call, with bytes that are no clip, adds none.
        QCOMPARE(started.size(), 3);
        QCOMPARE(started[0][0].toInt(), 2);
        QCOMPARE(started[1][0].toInt(), 3);
        QCOMPARE(started[2][0].toInt(), 11);
        player.stop();
        player.stop();  // nothing playing: nothing happens
    }
};

QTEST_MAIN(TestSound)
#include "test_sound.moc"

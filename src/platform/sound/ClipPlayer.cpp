#include "ClipPlayer.h"

#include "Wav.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

namespace hc::sound {

ClipPlayer& ClipPlayer::instance()
{
    static ClipPlayer player;
    return player;
}

ClipPlayer::ClipPlayer()
{
    // The audio sink must go while the application object and Qt's audio backend still
    // exist; the player itself lives until the process ends, after both.
    qAddPostRoutine([] { instance().stop(); });
}

ClipPlayer::~ClipPlayer()
{
    // After the application object (and with it the audio backend) has gone, the sink is
    // left to the end of the process rather than torn down against a backend that is gone.
    if (QCoreApplication::instance()) stop();
}

void ClipPlayer::stop()
{
    if (!sink_) return;
    sink_->stop();
    delete sink_;
    sink_ = nullptr;
    samples_.close();
}

void ClipPlayer::play(int clip, const QByteArray& wav)
{
    WavHeader header;
    if (!readPlainWavHeader(wav, &header)) return;
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull()) {
        QAudioFormat format;
        format.setSampleRate(int(header.sampleRate));
        format.setChannelCount(header.channels);
        format.setSampleFormat(header.bitsPerSample == 8    ? QAudioFormat::UInt8
                               : header.bitsPerSample == 16 ? QAudioFormat::Int16
                               : header.bitsPerSample == 32 ? QAudioFormat::Int32
                                                            : QAudioFormat::Unknown);
        if (format.sampleFormat() != QAudioFormat::Unknown && device.isFormatSupported(format)) {
            samples_.setData(wav.mid(kPlainWavHeaderSize));
            samples_.open(QIODevice::ReadOnly);
            sink_ = new QAudioSink(device, format);
            // The sink pulls the samples from memory on its own; play() does not wait.
            sink_->start(&samples_);
        }
    }
    emit started(clip);
}

}  // namespace hc::sound

#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace hc::sound {

// What the plain 44-byte header of a WAV file says: the RIFF header, a 16-byte format chunk
// and the data chunk, in that order and nothing between.
struct WavHeader {
    quint32 riffSize = 0;  // the file's size less 8
    quint16 format = 0;    // 1: PCM
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    quint32 dataSize = 0;  // the bytes of samples after the header
};

inline constexpr qsizetype kPlainWavHeaderSize = 44;

// Reads the header of a WAV file held in memory. False when the bytes do not start with a
// plain header, or when its sizes do not match the bytes (a data chunk that runs past the end
// or stops short of it), or when it is not PCM with whole bytes per sample.
bool readPlainWavHeader(const QByteArray& wav, WavHeader* header);

}  // namespace hc::sound

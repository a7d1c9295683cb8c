/*
 * Checks WAV bytes in memory against one fixed layout, first the length, then the tags, then the
 * numbers against each other.
 */
#include "Wav.h"

#include <QtEndian>

namespace hc::sound {

namespace {

quint16 u16(const QByteArray& b, int at)
{
    // Has no bounds check of its own; the length test in readPlainWavHeader must come first.
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

bool tagAt(const QByteArray& b, int at, const char* tag)
{
    return b.mid(at, 4) == QByteArray(tag, 4);
}

}  // namespace

bool readPlainWavHeader(const QByteArray& wav, WavHeader* header)
{
    if (wav.size() < kPlainWavHeaderSize) return false;
    if (!tagAt(wav, 0, "RIFF") || !tagAt(wav, 8, "WAVE") || !tagAt(wav, 12, "fmt ") ||
        u32(wav, 16) != 16 || !tagAt(wav, 36, "data"))
        return false;
    WavHeader h;
    h.riffSize = u32(wav, 4);
    h.format = u16(wav, 20);
    h.channels = u16(wav, 22);
    h.sampleRate = u32(wav, 24);
    h.byteRate = u32(wav, 28);
    h.blockAlign = u16(wav, 32);
    h.bitsPerSample = u16(wav, 34);
    h.dataSize = u32(wav, 40);
    // Order matters: a nonzero channel count and whole bytes per sample force blockAlign above
    // zero before it divides dataSize; 2 channels of 16 bits need 4.
    const bool consistent =
        h.format == 1 && h.channels > 0 && h.sampleRate > 0 && h.bitsPerSample > 0 &&
        h.bitsPerSample % 8 == 0 && h.blockAlign == h.channels * h.bitsPerSample / 8 &&
        h.byteRate == h.sampleRate * h.blockAlign && h.dataSize % h.blockAlign == 0 &&
        qsizetype(h.dataSize) == wav.size() - kPlainWavHeaderSize &&
        qsizetype(h.riffSize) == wav.size() - 8;
    if (!consistent) return false;
    // Written only on success, so a rejected file leaves the caller's struct untouched; null just
    // asks for the verdict.
    if (header) *header = h;
    return true;
}

}  // namespace hc::sound

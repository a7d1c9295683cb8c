/*
 * Finds the voice clip for a typed character and plays it; the table of clips is built once, on
 * first use, and later lookups share it.
 */
#include "KeySounds.h"

#include "platform/sound/ClipPlayer.h"

#include <QFile>

namespace hc::orders {

const QList<KeySoundClip>& keySoundClips()
{
    static const QList<KeySoundClip> clips = [] {
        const QString characters = QStringLiteral("0123456789.+-*/");
        QList<KeySoundClip> list;
        for (int n = 1; n <= characters.size(); ++n) {
            // Built in as Qt resources: nothing is read from a file at run time.
            QFile file(QStringLiteral(":/sounds/%1.wav").arg(n));
            // Clip numbers run one ahead of the index: n = 11 takes characters[10], the ".", and
            // 11.wav. A resource that does not open still gets its entry, with empty data.
            list.append({n, characters[n - 1],
                         file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
        }
        return list;
    }();
    return clips;
}

const KeySoundClip* keySoundClip(QChar character)
{
    for (const KeySoundClip& clip : keySoundClips())
        if (clip.character == character) return &clip;
    return nullptr;
}

void playKeySound(QChar character)
{
    if (const KeySoundClip* clip = keySoundClip(character))
        sound::ClipPlayer::instance().play(clip->number, clip->wav);
}

}  // namespace hc::orders

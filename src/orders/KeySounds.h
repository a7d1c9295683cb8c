#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>

namespace hc::orders {

// One of the fifteen voice clips of the order entry window: clip n speaks one typed character.
struct KeySoundClip {
    int number = 0;  // 1 … 15
    QChar character;
    QByteArray wav;  // a complete WAV file, built into the program
};

// The clips 1 … 15 for "0" … "9", ".", "+", "-", "*" and "/", in that order.
const QList<KeySoundClip>& keySoundClips();

// The clip that speaks the character, or nullptr for any other character.
const KeySoundClip* keySoundClip(QChar character);

// Starts the character's clip once and returns at once; any other character plays nothing.
void playKeySound(QChar character);

}  // namespace hc::orders

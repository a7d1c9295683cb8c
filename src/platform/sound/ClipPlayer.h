#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>

class QAudioSink;

namespace hc::sound {

// Plays short WAV clips held in memory, one at a time, on the default audio output. play()
// starts a clip and returns at once; a clip started while another still plays cuts that one
// short, so fast key presses never queue up a backlog of sound. Where no audio output exists
// nothing sounds and nothing waits.
//
// Every clip started is announced by started(), whether or not a device sounds it, so tests
// see which clips the program started.
class ClipPlayer : public QObject {
    Q_OBJECT
public:
    static ClipPlayer& instance();
    ~ClipPlayer() override;

    // The clip's number is the caller's name for it; the bytes are a complete WAV file with a
    // plain header (Wav.h). A clip that is not such a file plays nothing and is not announced.
    void play(int clip, const QByteArray& wav);
    // Stops the clip that plays, if any.
    void stop();

signals:
    void started(int clip);

private:
    ClipPlayer();

    QAudioSink* sink_ = nullptr;
    QBuffer samples_;
};

}  // namespace hc::sound

#pragma once
// The video and sound player of the main window (wmpAMP). This part holds what the
// options dialog uses: whether the machine has a sound device, and the volume.
//
// The volume is in hundredths of a decibel, from -10000 (silence) to 0 (full level); the
// program keeps it in -2000..0. It becomes the linear gain of the audio output through
// which playback goes: 10 ^ (volume / 2000), so -2000 is a gain of 0.1.
#include <QString>
#include <QWidget>
#include <QtGlobal>

class QAudioOutput;

namespace outside {

class MediaPlayer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool SoundAvailable READ SoundAvailable)
    Q_PROPERTY(qint32 Volume READ Volume WRITE setVolume)

public:
    static constexpr qint32 kSilence = -10000;
    static constexpr qint32 kFullLevel = 0;

    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    // True when the machine has at least one sound output device (asked each time: a
    // device may come or go while the program runs).
    bool SoundAvailable() const;

    // A value outside -10000..0 is taken as the nearest end. Setting it without a sound
    // device is kept and applies once there is one.
    qint32 Volume() const { return m_volume; }
    void setVolume(qint32 volume);

    // The linear gain of a volume (0 at -10000 and below, 1 at 0 and above).
    static float gainOf(qint32 volume);

    // The file played; "" (or the placeholder picture) empties the player.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }
    // Whether a file given to FileName starts playing at once. Kept only, until the
    // player plays.
    bool AutoStart() const { return m_autoStart; }
    void setAutoStart(bool on) { m_autoStart = on; }
    // Stops playback and goes back to the start.
    void Stop() {}

    // The audio output that playback goes through, made on first use, at the volume's gain.
    QAudioOutput* audioOutput();

private:
    QString m_fileName;
    bool m_autoStart = true;
    qint32 m_volume = kFullLevel;
    QAudioOutput* m_output = nullptr;
};

} // namespace outside

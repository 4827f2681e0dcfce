#pragma once
// The video and sound player of the main window (wmpAMP), over the media engine
// (mediaengine.h; by default Qt Multimedia).
//
// FileName "" or the placeholder (a file named "black.avi") empties the player: no source,
// a black picture, no error, nothing started. Any other path is checked at once: a missing
// or unreadable file sets HasError (ErrorCode &HC00D1197, "Impossible d'ouvrir le fichier :
// " + path).
//
// A play waits until the backend has the file ready (up to LoadPatienceMs): a slow start
// is not a failure. A playback that fails, or that has not started or not moved on for
// StartPatienceMs (a still picture under "Pause"), is tried once more from a fresh load
// without a word; only a second failure of the same play stops the player
// (PlayStateChange to 0), sets the same error with a French description naming the file
// by its name, and raises Error. The file is called damaged only when both tries found
// its data undecodable. Nothing of it is kept: each Play has its own retry, and after a
// said failure the next Play reads the file afresh. The file's header (riffheader.h) is
// read too: when the start watch gives up on a file it says is cut short or broken, the
// file is said damaged at once, since no retry can help; a broken header is not given the
// load's long wait. A play that ends well before the length the file gives (data damaged
// inside a valid container, or a file cut short whose header still says its length) is
// said the same way; a file cut short of unknown length is said damaged.
//
// The volume is in hundredths of a decibel, from -10000 (silence) to 0 (full level); the
// program keeps it in -2000..0. It becomes the linear gain of the audio output through
// which playback goes: 10 ^ (volume / 2000), so -2000 is a gain of 0.1.
#include "outside/media/riffheader.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <memory>

class QAudioOutput;
class QTimer;

namespace outside {

class MediaSession;

class MediaPlayer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool SoundAvailable READ SoundAvailable)
    Q_PROPERTY(qint32 Volume READ Volume WRITE setVolume)

public:
    static constexpr qint32 kSilence = -10000;
    static constexpr qint32 kFullLevel = 0;
    static constexpr qint32 kErrCannotOpen = static_cast<qint32>(0xC00D1197u);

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
    void setFileName(const QString& path);
    // Whether a file given to FileName starts playing at once.
    bool AutoStart() const { return m_autoStart; }
    void setAutoStart(bool on) { m_autoStart = on; }

    void Play();
    void Pause();
    // Stops playback where it is: Play goes on from there, CurrentPosition = 0 rewinds.
    void Stop();
    // 0 stopped, 1 paused, 2 playing.
    qint32 PlayState() const;
    // Seconds from the start; setting 0 rewinds.
    double CurrentPosition() const;
    void setCurrentPosition(double seconds);

    // 0 the video's own size (centred), 1 half, 2 double, 4 fitted to the player.
    qint32 DisplaySize() const { return m_displaySize; }
    void setDisplaySize(qint32 size);

    // The error of the last FileName.
    bool HasError() const { return m_errorCode != 0; }
    qint32 ErrorCode() const { return m_errorCode; }
    QString ErrorDescription() const { return m_errorDescription; }

    // How long a play may take to start, and a playing file to move on, before it counts
    // as failed (4 s unless a test sets less).
    int StartPatienceMs() const { return m_patienceMs; }
    void setStartPatienceMs(int ms) { m_patienceMs = ms; }
    // How long the backend may take to open the file before a play counts as failed (30 s).
    int LoadPatienceMs() const { return m_loadPatienceMs; }
    void setLoadPatienceMs(int ms) { m_loadPatienceMs = ms; }
    // How far before the file's length an end still counts as its end, in seconds.
    static constexpr double kEndTolerance = 0.5;
    // The backend's times are trusted to a hundredth of a second.
    static constexpr double kTimeGrain = 0.01;

    // The player's numbered options (1021, 23, 1014), kept only.
    bool option(qint32 id) const { return m_options.value(id); }
    void setOption(qint32 id, bool on) { m_options.insert(id, on); }

    // The audio output that playback goes through, made on first use, at the volume's gain.
    QAudioOutput* audioOutput();

    // Readies playback before a first file, while the reader is idle: the engine prepares
    // away from this thread (mediaengine.h), then this player makes its session. Until the
    // engine is prepared, a file given waits for it without holding the thread.
    void PrepareAhead();
    // A play the reader asked for has shown no picture and not moved on for half a second:
    // the player says it is loading, over its black while it has no picture to show.
    bool Loading() const { return m_loading; }

    // The video frame last decoded (null when none) and where the player paints it for
    // the display size; black around it. Before the first frame, where it will paint it
    // when the file's header gives the pictures' size (empty when it does not).
    const QImage& frame() const { return m_frame; }
    QRect videoRect() const;

signals:
    // The play state changed (0, 1, 2).
    void PlayStateChange(qint32 oldState, qint32 newState);
    // The file could not be decoded (see ErrorDescription); the player is stopped.
    void Error();
    // Loading changed.
    void LoadingChange(bool loading);
    // A mouse button pressed over the player: button 1 left, 2 right, 4 middle; shift
    // 1 Shift, 2 Ctrl, 4 Alt; x, y in the player's pixels.
    void MouseButton(qint16 button, qint16 shift, qint32 x, qint32 y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // The playback session, made when a file is first played (the empty player has none).
    MediaSession& session();
    // Gives the file to the session, made first when needed: false while the engine is
    // still preparing, and the file is given once it is done.
    bool giveSource();
    // A play was asked: the loading notice comes if it has not started within its delay.
    void watchForStart();
    // The play showed its first picture or moved on, or is no longer asked for.
    void startSeen();
    void setLoading(bool on);
    void setState(int s);
    // Plays the session's source once it is ready, and watches that it starts.
    void startPlayback();
    void playLoaded();
    // A failure of the playback: tried again once, then said.
    void failed(bool decoding);
    void retry();
    // Playing reached the end of the data: an end well before the file's length is said.
    void playEnded();
    // The play fails with description, said to the reader; the next Play loads the file
    // afresh.
    void say(const QString& description);
    // No play waits any more: not for the file, nor for a retry.
    void dropWantedPlay();
    // The start watch ran out: a play that has not started is a failure.
    void checkStarted();

    QString m_fileName;
    bool m_autoStart = true;
    qint32 m_volume = kFullLevel;
    qint32 m_displaySize = 0;
    qint32 m_errorCode = 0;
    QString m_errorDescription;
    // What the file's header says of it, read when the file is given or loaded afresh.
    RiffFacts m_header;
    QHash<qint32, bool> m_options;
    QAudioOutput* m_output = nullptr;
    std::unique_ptr<MediaSession> m_session;
    bool m_hasSource = false;  // a readable file other than the placeholder
    bool m_stopHeld = false;   // stopped by Stop: the session is paused at its place
    bool m_playAsked = false;  // the reader asked for playing, and no pause or stop since
    bool m_playWanted = false; // a play waits for the file to be ready
    bool m_retried = false;    // this play's one silent retry is used
    bool m_retryPlays = false; // the retry due plays once the file is ready
    bool m_failed = false;     // the failure was said: the next Play loads the file again
    int m_attempt = 0;         // counts loads, so that a retry due for an old one is dropped
    double m_resumeAt = 0.0;   // where a retry goes on
    double m_startedAt = 0.0;  // the position at the start watch's last look
    int m_patienceMs = 4000;
    int m_loadPatienceMs = 30000;
    QTimer* m_watch = nullptr;
    bool m_engineAwaited = false; // the file waits for the engine's preparation
    bool m_loading = false;
    double m_startFrom = 0.0;        // the position when the play was asked
    QTimer* m_loadingLook = nullptr; // while a play asked for has not started
    qint32 m_state = 0;
    QImage m_frame;
    // The pictures' size the file's header gives, for the place of the frame to come.
    QSize m_pictureSize;
};

} // namespace outside

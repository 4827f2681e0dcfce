#pragma once
// What plays a file for the video and sound player: a playback session per player.
// Replaceable, so that the main window's tests script playback while the players' own
// tests and the reader play for real over Qt Multimedia:
//
//     outside::ScriptedMediaEngine engine;
//     host::ServiceOverride<outside::MediaEngine> useEngine(engine);
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAudioOutput;

namespace outside {

// One player's playback. States: 0 stopped (also at the end of the media and after an
// error), 1 paused, 2 playing.
class MediaSession : public QObject {
    Q_OBJECT
public:
    ~MediaSession() override = default;

    // An existing local file (never an address parsed from text); "" clears the source
    // and starts nothing.
    virtual void setSource(const QString& localPath) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual int state() const = 0;
    // Seconds from the start.
    virtual double position() const = 0;
    virtual void setPosition(double seconds) = 0;
    // The length the source says it has, in seconds (0 while unknown).
    virtual double duration() const = 0;
    // Whether the source set last is open and ready, so that a play starts at once. A
    // backend may take its time to get there (the first pipeline of a run is slow to come
    // up): it then says so with mediaLoaded.
    virtual bool loaded() const = 0;

signals:
    void stateChanged(int newState);
    // The source set last is now ready to play.
    void mediaLoaded();
    // Playing reached the end of the data (after stateChanged to 0).
    void ended();
    // A failure; the session is stopped (state 0) by then. decoding: the backend read the
    // file and cannot decode it; otherwise the playback could not start or go on (a busy
    // device, a pipeline that did not come up).
    void errorOccurred(const QString& description, bool decoding);
    // A video frame to paint.
    void frameReady(const QImage& frame);
};

class MediaEngine {
public:
    virtual ~MediaEngine() = default;
    // A new session for a player; audio (never null) is the player's output, attached to
    // every playback so that a machine without a sound device still plays to the end.
    virtual std::unique_ptr<MediaSession> createSession(QAudioOutput* audio) = 0;

    // The costs of the engine's first use in a run (a framework to load, its plugins to
    // find), paid away from the window's thread, once: a player then makes its session at
    // once. Called when the reader is idle; nothing when under way or done.
    virtual void prepare() {}
    // Whether those costs are paid: until then, making a session would hold the thread.
    virtual bool prepared() const { return true; }
    // Calls done on context's thread once the engine is prepared (the preparation begins
    // if it has not), unless context is gone by then. Never at once: the caller asked
    // because it was not prepared.
    virtual void whenPrepared(QObject* context, std::function<void()> done);
};

// The engine in use (by default Qt Multimedia's); install one for a scope with
// host::ServiceOverride.
MediaEngine& mediaEngine();
MediaEngine* installService(MediaEngine* engine);

// A session that does what it is told at once and remembers it: play → 2, pause → 1,
// stop → 0, each with its stateChanged; a test ends the media (finish), makes it fail
// (fail) or sends frames (emitFrame).
//
// With slowLoad, a source is not ready until the test says so (load), as a backend whose
// first start is slow: a play asked before that is reported playing at once and then lost,
// the way such a backend leaves a still picture under a "Pause" button (started stays
// false).
class ScriptedMediaSession : public MediaSession {
    Q_OBJECT
public:
    void setSource(const QString& localPath) override;
    void play() override;
    void pause() override;
    void stop() override;
    int state() const override { return m_state; }
    double position() const override { return m_position; }
    void setPosition(double seconds) override;
    double duration() const override { return length; }
    bool loaded() const override { return m_loaded; }

    bool slowLoad = false;
    // The length the source says it has.
    double length = 0.0;
    // The source set last becomes ready.
    void load();
    // Whether the session is playing a source that was ready when it was told to play.
    bool started() const { return m_started; }

    QString source() const { return m_source; }
    // Every call in order: "source:<path>", "play", "pause", "stop", "position:<s>".
    QStringList calls;

    // Playing reaches the end of the data, at the current position.
    void finish();
    void fail(const QString& description, bool decoding = true);
    void emitFrame(const QImage& frame) { emit frameReady(frame); }

private:
    void setState(int s);
    QString m_source;
    int m_state = 0;
    double m_position = 0.0;
    bool m_loaded = false;
    bool m_started = false;
};

// Prepared from the start unless unprepared is set; then prepare() only records that it was
// asked (asked), and the test ends the preparation (finishPreparing).
class ScriptedMediaEngine : public MediaEngine {
public:
    ScriptedMediaEngine();
    ~ScriptedMediaEngine() override;
    std::unique_ptr<MediaSession> createSession(QAudioOutput* audio) override;
    void prepare() override { ++asked; }
    bool prepared() const override { return !unprepared; }
    void whenPrepared(QObject* context, std::function<void()> done) override;
    bool unprepared = false;
    int asked = 0;
    // The engine is prepared: what waited for it runs.
    void finishPreparing();
    // Given to every session made from now on.
    bool slowLoad = false;
    // The sessions made so far (owned by their players), the last one last.
    QList<ScriptedMediaSession*> sessions;
    ScriptedMediaSession* last() const { return sessions.isEmpty() ? nullptr : sessions.last(); }

private:
    // Sessions may outlive the engine (a player closed after the test's engine is gone).
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace outside

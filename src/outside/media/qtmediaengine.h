#pragma once
// The media engine the reader plays with: Qt Multimedia (over GStreamer on Linux).
//
// A session is one QMediaPlayer with the player's audio output always attached (without
// an output, GStreamer fails a sound at once on a machine with no device while Qt still
// reports it playing; with one, it plays silently to its end) and a video sink whose
// frames come out as pictures. Only an existing local file becomes a source, and only as
// a file address: the backend builds a pipeline from a "gst-pipeline:" address, so no
// text is ever parsed as an address.
//
// The framework's first use in a run costs from a few tenths of a second to seconds (loading
// its back end, finding its plugins, building their registry for a new user): prepare() pays
// it on a thread of its own, by making a player there and letting it go.
#include "outside/media/mediaengine.h"

#include <QList>
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoSink>
#include <atomic>

namespace outside {

class QtMediaSession : public MediaSession {
    Q_OBJECT
public:
    explicit QtMediaSession(QAudioOutput* audio);
    ~QtMediaSession() override;

    void setSource(const QString& localPath) override;
    void play() override;
    void pause() override;
    void stop() override;
    int state() const override { return m_state; }
    double position() const override;
    void setPosition(double seconds) override;
    double duration() const override;
    bool loaded() const override { return m_loaded; }

private:
    void follow(QMediaPlayer::PlaybackState s);
    void followMedia(QMediaPlayer::MediaStatus s);
    void reportSoon();
    void fail(const QString& description, bool decoding);
    void setState(int s);

    QMediaPlayer m_player;
    QVideoSink m_sink;
    int m_state = 0;
    bool m_hasSource = false;
    bool m_loaded = false; // the backend has opened the source and read its start
    bool m_failed = false; // the source failed: nothing more plays it
    // A failure being gathered from the backend's error and medium status, for the source
    // set m_source-th.
    bool m_reportDue = false;
    QString m_errorText;
    bool m_errorDecoding = false;
    int m_source = 0;
};

class QtMediaEngine : public MediaEngine {
public:
    std::unique_ptr<MediaSession> createSession(QAudioOutput* audio) override;
    void prepare() override;
    bool prepared() const override { return m_prepared; }
    void whenPrepared(QObject* context, std::function<void()> done) override;

private:
    // On the application's thread, once the preparing thread is done.
    void preparedNow();

    std::atomic<bool> m_prepared{false};
    bool m_preparing = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace outside

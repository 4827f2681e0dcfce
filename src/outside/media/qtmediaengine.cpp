#include "outside/media/qtmediaengine.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QUrl>
#include <QVideoFrame>

namespace outside {

QtMediaSession::QtMediaSession(QAudioOutput* audio) {
    m_player.setAudioOutput(audio);
    m_player.setVideoOutput(&m_sink);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &QtMediaSession::follow);
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { fail(text); });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus s) {
                // A file the backend cannot read may end here without an error of its own.
                if (s == QMediaPlayer::InvalidMedia)
                    fail(m_player.errorString());
                // The end of the clip is the end of playing, whether or not the backend
                // also reports its stop: the buttons must not keep saying "Pause".
                if (s == QMediaPlayer::EndOfMedia)
                    setState(0);
            });
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!frame.isValid())
            return;
        const QImage picture = frame.toImage();
        if (!picture.isNull())
            emit frameReady(picture);
    });
}

QtMediaSession::~QtMediaSession() {
    // The sink and the output go before the player: detach them while it still runs.
    m_player.stop();
    m_player.setVideoOutput(nullptr);
    m_player.setAudioOutput(nullptr);
}

void QtMediaSession::setSource(const QString& localPath) {
    m_player.stop();
    setState(0);
    m_failed = false;
    const QFileInfo file(localPath);
    if (localPath.isEmpty() || !file.isFile()) {
        // Clearing a source that was never set would start the backend for nothing.
        if (m_hasSource)
            m_player.setSource(QUrl());
        m_hasSource = false;
        if (!localPath.isEmpty())
            fail(QStringLiteral("Fichier introuvable : ") + localPath);
        return;
    }
    m_hasSource = true;
    m_player.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void QtMediaSession::play() {
    if (m_hasSource && !m_failed)
        m_player.play();
}

void QtMediaSession::pause() {
    if (m_hasSource && m_state == 2)
        m_player.pause();
}

void QtMediaSession::stop() {
    if (m_hasSource)
        m_player.stop();
    setState(0);
}

double QtMediaSession::position() const {
    return m_player.position() / 1000.0;
}

void QtMediaSession::setPosition(double seconds) {
    if (m_hasSource)
        m_player.setPosition(static_cast<qint64>(seconds * 1000.0));
}

void QtMediaSession::follow(QMediaPlayer::PlaybackState s) {
    // By name: Qt numbers playing 1 and paused 2, the player the other way round.
    switch (s) {
    case QMediaPlayer::PlayingState:
        setState(2);
        break;
    case QMediaPlayer::PausedState:
        setState(1);
        break;
    case QMediaPlayer::StoppedState:
        setState(0);
        break;
    }
}

void QtMediaSession::fail(const QString& description) {
    // The backend may report one failure twice (an error and an invalid medium).
    if (m_failed)
        return;
    m_failed = true;
    // Qt may still say "playing" after a pipeline error: the session stops for it.
    if (m_player.playbackState() != QMediaPlayer::StoppedState)
        m_player.stop();
    emit errorOccurred(description);
    setState(0);
}

void QtMediaSession::setState(int s) {
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

std::unique_ptr<MediaSession> QtMediaEngine::createSession(QAudioOutput* audio) {
    return std::make_unique<QtMediaSession>(audio);
}

} // namespace outside

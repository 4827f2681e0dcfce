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
    // A format error, or a medium the backend calls invalid, says that the data cannot be
    // decoded; a resource error alone is as often a device or pipeline that is busy or
    // late. The backend says the medium is invalid just after its error: the failure is
    // reported once both are in.
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error e, const QString& text) {
                if (m_failed || e == QMediaPlayer::NoError)
                    return;
                if (m_errorText.isEmpty())
                    m_errorText = text;
                m_errorDecoding = m_errorDecoding || e == QMediaPlayer::FormatError;
                reportSoon();
            });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &QtMediaSession::followMedia);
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
    m_loaded = false;
    m_reportDue = false;
    m_errorText.clear();
    m_errorDecoding = false;
    ++m_source;
    const QFileInfo file(localPath);
    if (localPath.isEmpty() || !file.isFile()) {
        // Clearing a source that was never set would start the backend for nothing.
        if (m_hasSource)
            m_player.setSource(QUrl());
        m_hasSource = false;
        if (!localPath.isEmpty())
            fail(QStringLiteral("Fichier introuvable : ") + localPath, false);
        return;
    }
    m_hasSource = true;
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    // The same file again is a fresh load (a try after a failure): the backend takes a
    // source equal to the one it has as no change at all.
    if (m_player.source() == url)
        m_player.setSource(QUrl());
    m_player.setSource(url);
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

void QtMediaSession::followMedia(QMediaPlayer::MediaStatus s) {
    switch (s) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        if (m_hasSource && !m_failed && !m_loaded) {
            m_loaded = true;
            emit mediaLoaded();
        }
        break;
    case QMediaPlayer::InvalidMedia:
        // A file the backend cannot read may end here without an error of its own.
        if (m_failed)
            break;
        if (m_errorText.isEmpty())
            m_errorText = m_player.errorString();
        m_errorDecoding = true;
        reportSoon();
        break;
    case QMediaPlayer::EndOfMedia:
        // The end of the clip is the end of playing, whether or not the backend also
        // reports its stop: the buttons must not keep saying "Pause".
        setState(0);
        break;
    default:
        break;
    }
}

void QtMediaSession::reportSoon() {
    if (m_reportDue)
        return;
    m_reportDue = true;
    QMetaObject::invokeMethod(
        this,
        [this, source = m_source] {
            if (!m_reportDue || source != m_source)
                return;
            fail(m_errorText, m_errorDecoding);
        },
        Qt::QueuedConnection);
}

void QtMediaSession::fail(const QString& description, bool decoding) {
    // The backend may report one failure twice (an error and an invalid medium).
    if (m_failed)
        return;
    m_failed = true;
    m_reportDue = false;
    // Qt may still say "playing" after a pipeline error: the session stops for it.
    if (m_player.playbackState() != QMediaPlayer::StoppedState)
        m_player.stop();
    emit errorOccurred(description, decoding);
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

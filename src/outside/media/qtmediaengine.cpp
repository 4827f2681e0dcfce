#include "outside/media/qtmediaengine.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <algorithm>
#include <utility>

namespace outside {

namespace {

// One pixel of a YUV picture (BT.601, the matrix of the video formats this player meets).
inline QRgb rgbOf(int y, int u, int v, bool fullRange) {
    if (!fullRange)
        y = (y - 16) * 255 / 219;
    u -= 128;
    v -= 128;
    const auto clamp = [](int c) { return std::clamp(c, 0, 255); };
    return qRgb(clamp(y + (1436 * v >> 10)), clamp(y - (352 * u + 731 * v >> 10)),
                clamp(y + (1815 * u >> 10)));
}

// The picture of a video frame, made on the processor. Qt's own conversion draws through
// OpenGL wherever the display has it, and its first use in a run holds up the pipeline
// that delivered the frame: the first video of a session would stand still on its first
// picture until it was loaded again. Formats outside the usual decoders' ones go to Qt.
QImage pictureOf(QVideoFrame frame) {
    const QVideoFrameFormat::PixelFormat pixels = frame.pixelFormat();
    const QImage::Format direct = QVideoFrameFormat::imageFormatFromPixelFormat(pixels);
    using F = QVideoFrameFormat;
    const bool yuv = pixels == F::Format_YUV420P || pixels == F::Format_YV12 ||
                     pixels == F::Format_YUV422P || pixels == F::Format_NV12 ||
                     pixels == F::Format_NV21 || pixels == F::Format_YUYV ||
                     pixels == F::Format_UYVY || pixels == F::Format_Y8;
    if ((direct == QImage::Format_Invalid && !yuv) || !frame.map(QVideoFrame::ReadOnly))
        return frame.toImage();
    const int w = frame.width();
    const int h = frame.height();
    QImage out;
    if (direct != QImage::Format_Invalid) {
        out = QImage(frame.bits(0), w, h, frame.bytesPerLine(0), direct).copy();
    } else {
        out = QImage(w, h, QImage::Format_RGB32);
        const bool full = frame.surfaceFormat().colorRange() == F::ColorRange_Full;
        const uchar* py = frame.bits(0);
        const int sy = frame.bytesPerLine(0);
        for (int r = 0; r < h; ++r) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(r));
            const uchar* yl = py + r * sy;
            for (int c = 0; c < w; ++c) {
                int y = 0, u = 128, v = 128;
                switch (pixels) {
                case F::Format_YUV420P:
                case F::Format_YV12:
                case F::Format_YUV422P: {
                    const int cr = pixels == F::Format_YUV422P ? r : r / 2;
                    const int up = pixels == F::Format_YV12 ? 2 : 1;
                    y = yl[c];
                    u = frame.bits(up)[cr * frame.bytesPerLine(up) + c / 2];
                    v = frame.bits(3 - up)[cr * frame.bytesPerLine(3 - up) + c / 2];
                    break;
                }
                case F::Format_NV12:
                case F::Format_NV21: {
                    const uchar* uv = frame.bits(1) + (r / 2) * frame.bytesPerLine(1) + (c & ~1);
                    y = yl[c];
                    u = uv[pixels == F::Format_NV12 ? 0 : 1];
                    v = uv[pixels == F::Format_NV12 ? 1 : 0];
                    break;
                }
                case F::Format_YUYV:
                case F::Format_UYVY: {
                    const uchar* pair = yl + (c & ~1) * 2;
                    const bool yFirst = pixels == F::Format_YUYV;
                    y = pair[(yFirst ? 0 : 1) + (c & 1) * 2];
                    u = pair[yFirst ? 1 : 0];
                    v = pair[yFirst ? 3 : 2];
                    break;
                }
                default: // Y8
                    y = yl[c];
                    break;
                }
                line[c] = rgbOf(y, u, v, full);
            }
        }
    }
    frame.unmap();
    return out;
}

} // namespace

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
        const QImage picture = pictureOf(frame);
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

double QtMediaSession::duration() const {
    return m_player.duration() / 1000.0;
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
        // A file the backend cannot read may end here without an error of its own. The
        // backend also ends here after any error of a pipeline, even one that had read the
        // file and shown it: only a file it could not open as a medium is undecodable.
        if (m_failed)
            break;
        if (m_errorText.isEmpty())
            m_errorText = m_player.errorString();
        m_errorDecoding = m_errorDecoding || !m_loaded;
        reportSoon();
        break;
    case QMediaPlayer::EndOfMedia:
        // The end of the clip is the end of playing, whether or not the backend also
        // reports its stop: the buttons must not keep saying "Pause".
        setState(0);
        emit ended();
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

void QtMediaEngine::prepare() {
    if (m_prepared || std::exchange(m_preparing, true))
        return;
    auto* app = QCoreApplication::instance();
    if (!app) {
        m_prepared = true;
        return;
    }
    // A player made and let go: the back end and the framework stay loaded for the run. It is
    // given no file, so that nothing of it runs on the window's thread afterwards.
    QThread* thread = QThread::create([] {
        QMediaPlayer player;
        QVideoSink sink;
        player.setVideoOutput(&sink);
    });
    thread->setObjectName(QStringLiteral("media preparation"));
    QObject::connect(thread, &QThread::finished, app, [this, thread] {
        thread->deleteLater();
        preparedNow();
    });
    // The run may end before the thread does: the application waits for it as it goes.
    QPointer<QThread> running(thread);
    static QList<QPointer<QThread>> toJoin;
    toJoin.append(running);
    static const bool joinAtExit = [] {
        qAddPostRoutine([] {
            for (const QPointer<QThread>& t : std::as_const(toJoin))
                if (t) {
                    t->wait();
                    delete t.data();
                }
        });
        return true;
    }();
    Q_UNUSED(joinAtExit);
    thread->start(QThread::LowPriority);
}

void QtMediaEngine::preparedNow() {
    m_prepared = true;
    m_preparing = false;
    for (auto& [context, done] : std::exchange(m_waiting, {}))
        if (context)
            done();
}

void QtMediaEngine::whenPrepared(QObject* context, std::function<void()> done) {
    if (m_prepared) {
        MediaEngine::whenPrepared(context, std::move(done));
        return;
    }
    m_waiting.append({context, std::move(done)});
    prepare();
}

} // namespace outside

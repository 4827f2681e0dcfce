#include "outside/media/mediaplayer.h"

#include "outside/media/audiodevices.h"
#include "outside/media/mediaengine.h"
#include "outside/media/riffheader.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace outside {

namespace {
// The placeholder clip the program loads to empty the player, by its file name wherever
// the templates are.
bool isPlaceholder(const QString& path) {
    return path.isEmpty() ||
           QFileInfo(path).fileName().compare(QLatin1String("black.avi"), Qt::CaseInsensitive) == 0;
}
QString damagedMessage(const QString& name) {
    return QStringLiteral("Le fichier « %1 » ne peut pas être lu : il est endommagé ou d'un "
                          "format inconnu.")
        .arg(name);
}
} // namespace

MediaPlayer::MediaPlayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

MediaPlayer::~MediaPlayer() {
    // The session holds the audio output, a child of this widget: it goes first.
    m_session.reset();
}

bool MediaPlayer::SoundAvailable() const {
    return audioDevices().hasOutput();
}

void MediaPlayer::setVolume(qint32 volume) {
    m_volume = std::clamp(volume, kSilence, kFullLevel);
    if (m_output)
        m_output->setVolume(gainOf(m_volume));
}

float MediaPlayer::gainOf(qint32 volume) {
    if (volume <= kSilence)
        return 0.0f;
    if (volume >= kFullLevel)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

QAudioOutput* MediaPlayer::audioOutput() {
    if (!m_output) {
        m_output = new QAudioOutput(this);
        m_output->setVolume(gainOf(m_volume));
    }
    return m_output;
}

MediaSession& MediaPlayer::session() {
    if (!m_session) {
        m_session = mediaEngine().createSession(audioOutput());
        connect(m_session.get(), &MediaSession::stateChanged, this, [this](int s) {
            // A stopped player holds its session paused: that pause is still a stop.
            if (m_stopHeld && s == 1)
                s = 0;
            else
                m_stopHeld = false;
            setState(s);
        });
        connect(m_session.get(), &MediaSession::mediaLoaded, this, [this] {
            if (m_playWanted)
                playLoaded();
        });
        connect(m_session.get(), &MediaSession::ended, this, &MediaPlayer::playEnded);
        // The backend's own words are not the reader's: the error says it in French.
        connect(m_session.get(), &MediaSession::errorOccurred, this,
                [this](const QString&, bool decoding) {
                    if (m_hasSource)
                        failed(decoding);
                });
        connect(m_session.get(), &MediaSession::frameReady, this, [this](const QImage& frame) {
            m_frame = frame;
            update();
        });
    }
    return *m_session;
}

void MediaPlayer::setFileName(const QString& path) {
    m_fileName = path;
    m_errorCode = 0;
    m_errorDescription.clear();
    m_frame = QImage();
    m_pictureSize = QSize();
    m_hasSource = false;
    m_stopHeld = false;
    dropWantedPlay();
    m_retried = false;
    m_failed = false;
    m_resumeAt = 0.0;
    ++m_attempt;
    update();
    if (isPlaceholder(path)) {
        // Nothing to decode: no pipeline is started for the empty player.
        if (m_session)
            m_session->setSource(QString());
        setState(0);
        return;
    }
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        if (m_session)
            m_session->setSource(QString());
        setState(0);
        m_errorCode = kErrCannotOpen;
        m_errorDescription = QStringLiteral("Impossible d'ouvrir le fichier : ") + path;
        return;
    }
    m_pictureSize = aviPictureSize(path);
    // Set first: a backend may fail on the file while it takes the source.
    m_hasSource = true;
    session().setSource(file.absoluteFilePath());
    setState(m_session->state());
    if (m_autoStart)
        Play();
}

void MediaPlayer::Play() {
    if (m_hasSource) {
        if (m_failed) {
            // A failure said once is not a verdict on the file: it is loaded afresh.
            m_failed = false;
            m_retried = false;
            m_errorCode = 0;
            m_errorDescription.clear();
            m_resumeAt = 0.0;
            ++m_attempt;
            session().setSource(QFileInfo(m_fileName).absoluteFilePath());
        }
        // Each play the reader asks for has its own silent retry.
        m_retried = false;
        m_stopHeld = false;
        startPlayback();
        return;
    }
    if (!isPlaceholder(m_fileName) || m_state == 2)
        return;
    // The placeholder is a clip that ends at once: playing, then stopped from the event
    // loop, as the caller's play-state handler expects.
    setState(2);
    QTimer::singleShot(0, this, [this, name = m_fileName] {
        if (m_state == 2 && !m_hasSource && m_fileName == name)
            setState(0);
    });
}

void MediaPlayer::startPlayback() {
    m_playAsked = true;
    if (!m_watch) {
        m_watch = new QTimer(this);
        m_watch->setSingleShot(true);
        connect(m_watch, &QTimer::timeout, this, &MediaPlayer::checkStarted);
    }
    // A backend told to play before it has the file may report playing and never start.
    // Opening the file may take long (the first pipeline of a run): the wait for it has a
    // bound of its own, and the start is watched from the play on.
    if (!m_session->loaded()) {
        m_playWanted = true;
        m_watch->start(m_loadPatienceMs);
        return;
    }
    playLoaded();
}

void MediaPlayer::playLoaded() {
    m_playWanted = false;
    m_startedAt = m_session->position();
    if (m_resumeAt > 0.0) {
        m_startedAt = std::exchange(m_resumeAt, 0.0);
        m_session->setPosition(m_startedAt);
    } else if (const double length = m_session->duration();
               length > 0.0 && m_session->position() + kEndTolerance >= length) {
        // Played to its end: "Lecture" plays the whole clip again, and the start watch
        // counts from its start, not from the end it was left at.
        m_startedAt = 0.0;
        m_session->setPosition(0.0);
    }
    m_watch->start(m_patienceMs);
    m_session->play();
}

void MediaPlayer::checkStarted() {
    if (!m_hasSource)
        return;
    // A pipeline can stall in "playing" after its first picture, whose time is not yet
    // progress: as long as it plays, time must go on from one look to the next by a good
    // part of the time between them (a pipeline that plays keeps pace with the clock).
    if (!m_playWanted) {
        if (m_state != 2)
            return;
        const double now = m_session->position();
        if (now - m_startedAt >= m_patienceMs / 4000.0) {
            m_startedAt = now;
            m_watch->start(m_patienceMs);
            return;
        }
    }
    m_session->stop();
    failed(false);
}

void MediaPlayer::failed(bool decoding) {
    // The backend may have reported its stop before its error: what counts is whether
    // the reader asked for playing.
    const bool playing = m_playAsked;
    dropWantedPlay();
    if (!m_retried) {
        // A late or busy pipeline fails a file that plays the next time: one more try,
        // from a fresh load, once the backend is done with its own call.
        m_retried = true;
        m_resumeAt = m_session->position();
        m_retryPlays = playing;
        const int attempt = ++m_attempt;
        QTimer::singleShot(0, this, [this, attempt] {
            if (attempt == m_attempt && m_hasSource)
                retry();
        });
        return;
    }
    // The failure that ends the play decides: data found undecodable make the file damaged;
    // a pipeline that fails, even while it plays the file again after a decoding error, says
    // nothing of the file.
    m_failed = true;
    m_errorCode = kErrCannotOpen;
    const QString name = QFileInfo(m_fileName).fileName();
    if (decoding)
        m_errorDescription = damagedMessage(name);
    else
        m_errorDescription = QStringLiteral("Le fichier « %1 » ne peut pas être lu pour le "
                                            "moment : la lecture n'a pas pu démarrer. Cliquez "
                                            "sur « Lecture » pour réessayer.")
                                 .arg(name);
    setState(0);
    emit Error();
}

void MediaPlayer::playEnded() {
    if (!m_hasSource || !m_playAsked)
        return;
    dropWantedPlay();
    // Data damaged inside a valid container end the play early without an error: an end
    // well before the length the file gives is said. A file cut short is given the length
    // of what is left by the backend; its header still says the length it was made with.
    const RiffFacts header = readRiffFacts(m_fileName);
    double length = m_session->duration();
    if (header.cut)
        length = std::max(length, header.length);
    const double at = m_session->position();
    const QString name = QFileInfo(m_fileName).fileName();
    if (length > 0.0 && at + kEndTolerance < length)
        m_errorDescription =
            QStringLiteral("Le fichier « %1 » n'a pu être lu que jusqu'à %2 s sur %3 s : la suite "
                           "est endommagée.")
                .arg(name, QLocale(QLocale::French).toString(at, 'f', 1),
                     QLocale(QLocale::French).toString(length, 'f', 1));
    else if (header.cut && header.length <= 0.0)
        m_errorDescription = damagedMessage(name);
    else
        return;
    m_failed = true;
    m_errorCode = kErrCannotOpen;
    setState(0);
    emit Error();
}

void MediaPlayer::retry() {
    const double resumeAt = m_resumeAt;
    session().setSource(QFileInfo(m_fileName).absoluteFilePath());
    m_resumeAt = resumeAt;
    if (std::exchange(m_retryPlays, false)) {
        m_stopHeld = false;
        startPlayback();
    }
}

void MediaPlayer::dropWantedPlay() {
    m_playAsked = false;
    m_playWanted = false;
    m_retryPlays = false;
    if (m_watch)
        m_watch->stop();
}

void MediaPlayer::Pause() {
    if (!m_hasSource)
        return;
    dropWantedPlay();
    m_session->pause();
}

void MediaPlayer::Stop() {
    // A file keeps its place, as after a pause, so that Play resumes it; going back to the
    // start is the caller's (CurrentPosition = 0).
    if (m_hasSource) {
        dropWantedPlay();
        m_stopHeld = true;
        m_session->pause();
    }
    setState(0);
}

qint32 MediaPlayer::PlayState() const {
    return m_state;
}

double MediaPlayer::CurrentPosition() const {
    return m_hasSource ? m_session->position() : 0.0;
}

void MediaPlayer::setCurrentPosition(double seconds) {
    if (m_hasSource)
        m_session->setPosition(std::max(0.0, seconds));
}

void MediaPlayer::setDisplaySize(qint32 size) {
    m_displaySize = size;
    update();
}

QRect MediaPlayer::videoRect() const {
    QSize size = m_frame.isNull() ? m_pictureSize : m_frame.size();
    if (size.isEmpty())
        return {};
    switch (m_displaySize) {
    case 1:
        size /= 2;
        break;
    case 2:
        size *= 2;
        break;
    case 4:
        size.scale(this->size(), Qt::KeepAspectRatio);
        break;
    default:
        break;
    }
    QRect r(QPoint(0, 0), size);
    r.moveCenter(rect().center());
    return r;
}

void MediaPlayer::setState(int s) {
    if (s == m_state)
        return;
    const qint32 old = m_state;
    m_state = s;
    emit PlayStateChange(old, s);
}

void MediaPlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRect target = videoRect();
    if (!target.isEmpty() && !m_frame.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != m_frame.size());
        p.drawImage(target, m_frame);
    }
}

void MediaPlayer::mousePressEvent(QMouseEvent* e) {
    qint16 button = 0;
    if (e->button() == Qt::LeftButton)
        button = 1;
    else if (e->button() == Qt::RightButton)
        button = 2;
    else if (e->button() == Qt::MiddleButton)
        button = 4;
    qint16 shift = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (e->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (e->modifiers() & Qt::AltModifier)
        shift |= 4;
    const QPoint at = e->position().toPoint();
    e->accept();
    if (button)
        emit MouseButton(button, shift, at.x(), at.y());
}

} // namespace outside

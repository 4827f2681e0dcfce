#include "outside/media/mediaplayer.h"

#include "host/colors.h"
#include "host/translations.h"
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
// How long a play may keep the reader waiting before it says it is loading, how often it
// looks again, and how far its time must move on to have started.
constexpr int kLoadingNoticeMs = 500;
constexpr int kLoadingLookMs = 100;
constexpr double kStartStep = 0.01;
const QString kLoadingText = QStringLiteral("Chargement…");
constexpr host::ColorRef kLoadingColor = 0x949494;

QString damagedMessage(const QString& name) {
    return QStringLiteral("Le fichier « %1 » ne peut pas être lu : il est endommagé ou d'un "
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
            if (m_playAsked)
                startSeen();
            update();
        });
    }
    return *m_session;
}

bool MediaPlayer::giveSource() {
    if (!m_session && !mediaEngine().prepared()) {
        // The engine's first use in the run is still being paid away from this thread: the
        // file is given once it is done, and a play waits for that as for a slow load.
        if (!std::exchange(m_engineAwaited, true))
            mediaEngine().whenPrepared(this, [this] {
                // The session may have been made ahead meanwhile: the file is still to give.
                if (!std::exchange(m_engineAwaited, false) || !m_hasSource)
                    return;
                giveSource();
                if (m_playWanted && m_session->loaded())
                    playLoaded();
            });
        return false;
    }
    session().setSource(QFileInfo(m_fileName).absoluteFilePath());
    return true;
}

void MediaPlayer::PrepareAhead() {
    if (m_session)
        return;
    // Made on this thread once the engine is: the session's own first costs (its outputs)
    // fall in the same idle time, not in the first play.
    const auto make = [this] {
        if (!m_session)
            session();
    };
    if (mediaEngine().prepared())
        make();
    else
        mediaEngine().whenPrepared(this, make);
}

void MediaPlayer::watchForStart() {
    m_startFrom = m_session ? m_session->position() : 0.0;
    if (!m_loadingLook) {
        m_loadingLook = new QTimer(this);
        m_loadingLook->setSingleShot(true);
        connect(m_loadingLook, &QTimer::timeout, this, [this] {
            if (!m_playAsked)
                return;
            // A sound shows no picture: its time moving on is its start.
            if (m_session && m_session->state() == 2 &&
                m_session->position() > m_startFrom + kStartStep) {
                startSeen();
                return;
            }
            setLoading(true);
            m_loadingLook->start(kLoadingLookMs);
        });
    }
    // A retry of a play already said to be loading goes on saying so.
    m_loadingLook->start(m_loading ? kLoadingLookMs : kLoadingNoticeMs);
}

void MediaPlayer::startSeen() {
    if (m_loadingLook)
        m_loadingLook->stop();
    setLoading(false);
}

void MediaPlayer::setLoading(bool on) {
    if (m_loading == on)
        return;
    m_loading = on;
    update();
    emit LoadingChange(on);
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
    m_header = readRiffFacts(file.absoluteFilePath());
    setState(giveSource() ? m_session->state() : 0);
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
            m_header = readRiffFacts(QFileInfo(m_fileName).absoluteFilePath());
            giveSource();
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
    watchForStart();
    if (!m_watch) {
        m_watch = new QTimer(this);
        m_watch->setSingleShot(true);
        connect(m_watch, &QTimer::timeout, this, &MediaPlayer::checkStarted);
    }
    // A backend told to play before it has the file may report playing and never start.
    // Opening the file may take long (the first pipeline of a run): the wait for it has a
    // bound of its own, and the start is watched from the play on. A file whose header is
    // broken may keep a backend opening it for ever: it is given no longer than a start.
    if (!m_session || !m_session->loaded()) {
        m_playWanted = true;
        m_watch->start(m_header.damaged ? std::min(m_patienceMs, m_loadPatienceMs)
                                        : m_loadPatienceMs);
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
    if (m_session)
        m_session->stop();
    // What the header says of the file decides, as at the end: a file cut short or broken
    // will not start on a retry either.
    if (m_header.cut || m_header.damaged) {
        dropWantedPlay();
        say(damagedMessage(QFileInfo(m_fileName).fileName()));
        return;
    }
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
        m_resumeAt = m_session ? m_session->position() : 0.0;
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
    const QString name = QFileInfo(m_fileName).fileName();
    if (decoding)
        say(damagedMessage(name));
    else
        say(QStringLiteral("Le fichier « %1 » ne peut pas être lu pour le moment : la lecture "
                           "n'a pas pu démarrer. Cliquez sur « Lecture » pour réessayer.")
                .arg(name));
}

void MediaPlayer::say(const QString& description) {
    m_failed = true;
    m_errorCode = kErrCannotOpen;
    m_errorDescription = description;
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
    const RiffFacts& header = m_header;
    double length = m_session->duration();
    double tolerance = kEndTolerance;
    if (header.cut) {
        length = std::max(length, header.length);
        // A whole file may end a little before the length it gives; one cut short ends where
        // its whole frames end. Against the length it was made with, an end a frame short (a
        // video's picture, a sound's block) is a frame lost, less the hundredth the backend
        // rounds its times to; against the backend's own length alone, which counts a frame
        // begun before the cut, only more than that frame is.
        if (header.frameSeconds > 0.0)
            tolerance = header.length > 0.0 ? std::clamp(header.frameSeconds - kTimeGrain,
                                                         kTimeGrain, kEndTolerance)
                                            : std::min(kEndTolerance, 1.5 * header.frameSeconds);
    }
    const double at = m_session->position();
    const QString name = QFileInfo(m_fileName).fileName();
    if (length > 0.0 && at + tolerance < length)
        say(QStringLiteral("Le fichier « %1 » n'a pu être lu que jusqu'à %2 s sur %3 s : la suite "
                           "est endommagée.")
                .arg(name, host::frenchLocale().toString(at, 'f', 1),
                     host::frenchLocale().toString(length, 'f', 1)));
    else if (header.cut && header.length <= 0.0)
        say(damagedMessage(name));
}

void MediaPlayer::retry() {
    const double resumeAt = m_resumeAt;
    giveSource();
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
    startSeen();
}

void MediaPlayer::Pause() {
    if (!m_hasSource)
        return;
    dropWantedPlay();
    if (m_session)
        m_session->pause();
}

void MediaPlayer::Stop() {
    // A file keeps its place, as after a pause, so that Play resumes it; going back to the
    // start is the caller's (CurrentPosition = 0).
    if (m_hasSource) {
        dropWantedPlay();
        m_stopHeld = true;
        if (m_session)
            m_session->pause();
    }
    setState(0);
}

qint32 MediaPlayer::PlayState() const {
    return m_state;
}

double MediaPlayer::CurrentPosition() const {
    return m_hasSource && m_session ? m_session->position() : 0.0;
}

void MediaPlayer::setCurrentPosition(double seconds) {
    if (m_hasSource && m_session)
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
    } else if (m_loading) {
        // Over the black where the first picture will come, in the captions' grey.
        p.setPen(host::toQColor(kLoadingColor));
        p.setFont(QFont(QStringLiteral("Arial"), 10));
        p.drawText(rect(), Qt::AlignCenter, kLoadingText);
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

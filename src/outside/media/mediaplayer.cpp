#include "outside/media/mediaplayer.h"

#include "outside/media/audiodevices.h"
#include "outside/media/mediaengine.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace outside {

namespace {
// The placeholder clip the program loads to empty the player, by its file name wherever
// the templates are.
bool isPlaceholder(const QString& path) {
    return path.isEmpty() ||
           QFileInfo(path).fileName().compare(QLatin1String("black.avi"), Qt::CaseInsensitive) == 0;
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
        // The backend's own words are not the reader's: the error says it in French.
        connect(m_session.get(), &MediaSession::errorOccurred, this, [this] {
            if (!m_hasSource)
                return;
            m_undecodable = true;
            m_errorCode = kErrCannotOpen;
            m_errorDescription = QStringLiteral("Le fichier « %1 » ne peut pas être lu : il est "
                                                "endommagé ou d'un format inconnu.")
                                     .arg(m_fileName);
            emit Error();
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
    m_hasSource = false;
    m_stopHeld = false;
    m_undecodable = false;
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
    // Set first: a backend may find the file undecodable while it takes the source.
    m_hasSource = true;
    session().setSource(file.absoluteFilePath());
    setState(m_session->state());
    if (m_autoStart && !m_undecodable)
        Play();
}

void MediaPlayer::Play() {
    if (m_hasSource) {
        if (m_undecodable) {
            emit Error();
            return;
        }
        m_stopHeld = false;
        m_session->play();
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

void MediaPlayer::Pause() {
    if (m_hasSource)
        m_session->pause();
}

void MediaPlayer::Stop() {
    // A file keeps its place, as after a pause, so that Play resumes it; going back to the
    // start is the caller's (CurrentPosition = 0).
    if (m_hasSource) {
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
    if (m_frame.isNull())
        return {};
    QSize size = m_frame.size();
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
    if (!target.isEmpty()) {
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

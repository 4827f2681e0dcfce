/*
 * Plays a piece that readPiece loads: Open clears the player, reads the piece, shows frame 0 and
 * starts the sound if the piece has one. showFrame decodes one frame's picture and, while playing,
 * arms the single-shot timer for that frame's duration. The timer's timeout calls advance, which
 * shows the next frame, goes back to frame 0 when the piece loops, or stops on the last one.
 * sound() creates the audio output and session on first use, and later pieces reuse them.
 */
#include "outside/media/shockwaveplayer.h"

#include "outside/library/errors.h"
#include "outside/media/mediaengine.h"

#include <QAudioOutput>
#include <QPainter>

namespace outside {

ShockwavePlayer::ShockwavePlayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each frame arms its own duration: frames of 100 and 250 ms give timeouts 100 ms and 350 ms
    // after the start.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ShockwavePlayer::advance);
}

ShockwavePlayer::~ShockwavePlayer() {
    // The sound's session plays through m_output, a child of this widget: it goes first.
    m_sound.reset();
}

void ShockwavePlayer::Open(QString& movie, const QString& mainMedia) {
    Q_UNUSED(mainMedia);
    // Cleared before reading, so an unreadable piece leaves nothing of the one before.
    clear();
    QString why;
    auto piece = readPiece(movie, &why);
    if (!piece)
        outside::raise(code::InvalidArgument,
                       QStringLiteral("Pièce interactive illisible (%1) : %2").arg(why, movie));
    m_piece = std::move(*piece);
    m_movie = movie;
    m_playing = true;
    showFrame(0);
    if (!m_piece.sound.isEmpty()) {
        sound().setSource(m_piece.sound);
        m_sound->play();
    }
}

void ShockwavePlayer::StopMovie() {
    m_timer.stop();
    m_playing = false;
    if (m_sound)
        m_sound->stop();
}

void ShockwavePlayer::Rewind() {
    if (m_piece.frames.isEmpty())
        return;
    if (m_sound) {
        m_sound->setPosition(0.0);
    }
    showFrame(0);
}

int ShockwavePlayer::frameCount() const {
    return static_cast<int>(m_piece.frames.size());
}

void ShockwavePlayer::clear() {
    StopMovie();
    if (m_sound)
        m_sound->setSource(QString());
    m_piece = Piece();
    m_movie.clear();
    m_frame = 0;
    m_picture = QImage();
    update();
}

void ShockwavePlayer::showFrame(int frame) {
    m_frame = frame;
    // Decoded when shown, so a long piece never holds all its pictures at once.
    m_picture = readBoundedImage(m_piece.frames[frame].image);
    update();
    // The timer is armed only while playing, so Rewind after StopMovie shows frame 0 without
    // restarting.
    if (m_playing)
        m_timer.start(m_piece.frames[frame].durationMs);
}

void ShockwavePlayer::advance() {
    if (!m_playing || m_piece.frames.isEmpty())
        return;
    const int next = m_frame + 1;
    if (next < frameCount()) {
        showFrame(next);
    } else if (m_piece.loop) {
        showFrame(0);
    } else {
        // The last frame stays on screen.
        m_playing = false;
    }
}

MediaSession& ShockwavePlayer::sound() {
    if (!m_sound) {
        m_output = new QAudioOutput(this);
        m_sound = mediaEngine().createSession(m_output);
    }
    return *m_sound;
}

void ShockwavePlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    // The picture keeps its aspect ratio and is centred. A 320×240 picture in an 800×400 widget is
    // drawn 533×400.
    QRect target(QPoint(0, 0), m_picture.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_picture);
}

} // namespace outside

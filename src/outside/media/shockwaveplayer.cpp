#include "outside/media/shockwaveplayer.h"

namespace outside {

ShockwavePlayer::ShockwavePlayer(QWidget* parent) : QWidget(parent) {}

ShockwavePlayer::~ShockwavePlayer() = default;

void ShockwavePlayer::Open(QString& movie, const QString& mainMedia) {
    Q_UNUSED(mainMedia);
    m_movie = movie;
    m_frame = 0;
    m_playing = true;
}

void ShockwavePlayer::StopMovie() {
    m_playing = false;
}

void ShockwavePlayer::Rewind() {
    m_frame = 0;
}

int ShockwavePlayer::frameCount() const {
    return 0;
}

} // namespace outside

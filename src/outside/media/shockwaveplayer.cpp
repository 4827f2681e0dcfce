#include "outside/media/shockwaveplayer.h"

namespace outside {

ShockwavePlayer::ShockwavePlayer(QWidget* parent) : QWidget(parent) {}

void ShockwavePlayer::StopMovie() {
    m_playing = false;
}

} // namespace outside

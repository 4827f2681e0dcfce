#include "outside/media/flashplayer.h"

#include <QPalette>

namespace outside {

FlashPlayer::FlashPlayer(QWidget* parent) : QWidget(parent) {}

void FlashPlayer::setMovie(const QString& movie) {
    m_movie = movie;
    if (IsEmpty())
        m_playing = false;
}

void FlashPlayer::setPlaying(bool on) {
    m_playing = on && !IsEmpty();
}

void FlashPlayer::Play() {
    setPlaying(true);
}

void FlashPlayer::Stop() {
    m_playing = false;
}

void FlashPlayer::setAlignMode(qint32 mode) {
    m_alignMode = mode;
    update();
}

QString FlashPlayer::GetVariable(const QString& name) const {
    Q_UNUSED(name);
    return QString();
}

void FlashPlayer::setBackgroundColor(host::ColorRef c) {
    m_background = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host::toQColor(c));
    setPalette(pal);
    setAutoFillBackground(true);
}

} // namespace outside

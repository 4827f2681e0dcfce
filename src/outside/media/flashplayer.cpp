#include "outside/media/flashplayer.h"

#include <QPalette>

namespace outside {

FlashPlayer::FlashPlayer(QWidget* parent) : QWidget(parent) {}

FlashPlayer::~FlashPlayer() = default;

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

void FlashPlayer::StopPlay() {
    m_playing = false;
}

void FlashPlayer::Rewind() {
    m_playing = false;
}

void FlashPlayer::GotoFrame(qint32 frame) {
    Q_UNUSED(frame);
    m_playing = false;
}

qint32 FlashPlayer::TotalFrames() const {
    return 0;
}

qint32 FlashPlayer::CurrentFrame() const {
    return 0;
}

void FlashPlayer::setLoop(bool on) {
    m_loop = on;
}

void FlashPlayer::setMenu(bool on) {
    m_menu = on;
}

void FlashPlayer::Zoom(qint32 percent) {
    Q_UNUSED(percent);
}

void FlashPlayer::SetZoomRect(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    Q_UNUSED(left);
    Q_UNUSED(top);
    Q_UNUSED(right);
    Q_UNUSED(bottom);
}

void FlashPlayer::TGotoFrame(const QString& target, qint32 frame) {
    Q_UNUSED(target);
    Q_UNUSED(frame);
}

void FlashPlayer::TPlay(const QString& target) {
    Q_UNUSED(target);
}

void FlashPlayer::setAlignMode(qint32 mode) {
    m_alignMode = mode;
    update();
}

QString FlashPlayer::GetVariable(const QString& name) const {
    Q_UNUSED(name);
    return QString();
}

void FlashPlayer::SetVariable(const QString& name, const QString& value) {
    Q_UNUSED(name);
    Q_UNUSED(value);
}

void FlashPlayer::setBackgroundColor(host::ColorRef c) {
    m_background = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host::toQColor(c));
    setPalette(pal);
    setAutoFillBackground(true);
}

void FlashPlayer::setBGColor(const QString& rrggbb) {
    m_bgColor = rrggbb;
}

} // namespace outside

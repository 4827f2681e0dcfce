#include "outside/media/mediaplayer.h"

#include "outside/media/audiodevices.h"
#include "outside/media/mediaengine.h"

#include <QAudioOutput>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace outside {

MediaPlayer::MediaPlayer(QWidget* parent) : QWidget(parent) {}

MediaPlayer::~MediaPlayer() = default;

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

void MediaPlayer::setFileName(const QString& path) {
    m_fileName = path;
}

void MediaPlayer::Play() {}

void MediaPlayer::Pause() {}

void MediaPlayer::Stop() {}

qint32 MediaPlayer::PlayState() const {
    return 0;
}

double MediaPlayer::CurrentPosition() const {
    return 0.0;
}

void MediaPlayer::setCurrentPosition(double seconds) {
    Q_UNUSED(seconds);
}

void MediaPlayer::setDisplaySize(qint32 size) {
    m_displaySize = size;
}

void MediaPlayer::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
}

void MediaPlayer::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
}

} // namespace outside

#pragma once
// The interactive piece player of the main window (swdAMP, media kind 9), in our own
// piece format ("talmora-piece/1", piecefile.h): each frame shows for its duration, the
// last one stays unless the piece loops, and its sound, if any, plays through the media
// engine from the first frame.
#include "outside/media/piecefile.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class QAudioOutput;

namespace outside {

class MediaSession;

class ShockwavePlayer : public QWidget {
    Q_OBJECT
public:
    explicit ShockwavePlayer(QWidget* parent = nullptr);
    ~ShockwavePlayer() override;

    // Opens the piece at movie and plays it from its first frame; mainMedia (the
    // document's main media file) is available to the piece. An unreadable piece raises
    // 103 and leaves the player empty.
    void Open(QString& movie, const QString& mainMedia);
    // Stops on the current frame.
    void StopMovie();
    // Back to the first frame (still playing if it was).
    void Rewind();
    // Stops and lets the piece and its sound go: the player holds no file.
    void clear();
    bool isPlaying() const { return m_playing; }
    // The piece shown, "" when empty; its frame (from 0) and number of frames.
    QString movie() const { return m_movie; }
    int currentFrame() const { return m_frame; }
    int frameCount() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void showFrame(int frame);
    void advance();
    MediaSession& sound();

    QString m_movie;
    bool m_playing = false;
    int m_frame = 0;
    Piece m_piece;
    QImage m_picture;
    QTimer m_timer;
    QAudioOutput* m_output = nullptr;
    std::unique_ptr<MediaSession> m_sound;
};

} // namespace outside

#pragma once
// The interactive piece player of the main window (swdAMP, media kind 9), in our own
// piece format ("talmora-piece/1", JSON: width, height, loop, frames of an image and a
// duration in ms, an optional sound played through the media engine; paths relative to
// the piece's folder).
#include <QString>
#include <QWidget>

namespace outside {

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
    // Back to the first frame.
    void Rewind();
    bool isPlaying() const { return m_playing; }
    // The piece shown, "" when empty; its frame (from 0) and number of frames.
    QString movie() const { return m_movie; }
    int currentFrame() const { return m_frame; }
    int frameCount() const;

private:
    QString m_movie;
    bool m_playing = false;
    int m_frame = 0;
};

} // namespace outside

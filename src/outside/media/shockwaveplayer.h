#pragma once
// The interactive piece player of the main window (swdAMP, media kind 9), in our own
// piece format.
#include <QWidget>

namespace outside {

class ShockwavePlayer : public QWidget {
    Q_OBJECT
public:
    explicit ShockwavePlayer(QWidget* parent = nullptr);

    // Stops on the current frame.
    void StopMovie();
    bool isPlaying() const { return m_playing; }

private:
    bool m_playing = false;
};

} // namespace outside

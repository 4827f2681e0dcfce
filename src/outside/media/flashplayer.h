#pragma once
// The movie player of the main window (swfAMP, and the timeline strip swfTL): plays the
// base's movies in our own movie format. This part holds what the main window needs
// before movies play: the movie name, the play state and the movie's variables.
//
// The movie "a" or "" is the empty player: no frames, nothing to play.
#include "host/colors.h"

#include <QString>
#include <QWidget>

namespace outside {

class FlashPlayer : public QWidget {
    Q_OBJECT
public:
    explicit FlashPlayer(QWidget* parent = nullptr);

    QString Movie() const { return m_movie; }
    void setMovie(const QString& movie);
    bool IsEmpty() const { return m_movie.isEmpty() || m_movie == QLatin1String("a"); }

    bool Playing() const { return m_playing; }
    void setPlaying(bool on);
    void Play();
    // Stops where the movie is.
    void Stop();

    // A movie variable as text; "" when the player holds no movie or no such variable.
    QString GetVariable(const QString& name) const;

    // The colour behind the movie (&HBBGGRR), white until set; once set the player fills
    // its area with it.
    host::ColorRef BackgroundColor() const { return m_background; }
    void setBackgroundColor(host::ColorRef c);

    // How the movie is aligned in the player, 0 centred. Writing it, even the same value,
    // aligns the movie again: the main window does so after each size change.
    qint32 AlignMode() const { return m_alignMode; }
    void setAlignMode(qint32 mode);

signals:
    // 4: the movie is loaded.
    void OnReadyStateChange(qint32 state);

private:
    QString m_movie;
    bool m_playing = false;
    host::ColorRef m_background = 0xFFFFFF;
    qint32 m_alignMode = 0;
};

} // namespace outside

#pragma once
// The movie player of the main window (swfAMP), of the timeline strip (swfTL) and of the
// atlas map: plays the base's movies in our own movie format ("talmora-movie/1", JSON:
// frames of images, a frame rate, stop frames, named sprites, hotspots that send link
// commands, variables with watch rules, named actions).
//
// The movie "a" or "" is the empty player: no frames, nothing to play. Loading is
// synchronous: OnReadyStateChange(4) comes before setMovie returns; a movie that cannot be
// read leaves the player empty and sends no 4. The player keeps no keys: they reach the
// window. With Menu on, its context menu acts and then reports the command (menuCommand).
#include "host/colors.h"

#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMenu;

namespace outside {

class FlashPlayer : public QWidget {
    Q_OBJECT
public:
    explicit FlashPlayer(QWidget* parent = nullptr);
    ~FlashPlayer() override;

    // The path last set, even when that movie could not be read (it then has no frames).
    QString Movie() const { return m_movie; }
    // Loads a movie; once loaded it plays from frame 0 unless frame 0 is a stop frame. The
    // loop setting becomes the movie's own until Loop is written. The view goes back to the
    // whole movie and every sprite is hidden, even when the same path is loaded again.
    void setMovie(const QString& movie);
    bool IsEmpty() const { return m_movie.isEmpty() || m_movie == QLatin1String("a"); }

    bool Playing() const { return m_playing; }
    // Playing on toward a frame where the movie stops by itself: a stop frame, or the last
    // frame of a movie that does not loop. A movie that loops with no stop frame never
    // settles.
    bool Settling() const;
    // true plays, false pauses.
    void setPlaying(bool on);
    // Plays on from the shown frame; a stop frame stops it again. On the last frame of a
    // movie that does not loop it starts again from frame 0.
    void Play();
    // Stops where the movie is.
    void Stop();
    // Pauses.
    void StopPlay();
    // Back to frame 0, stopped.
    void Rewind();
    // Shows frame (from 0) and stops there: past the last frame the last, below 0 frame 0.
    // The view and the sprites stay as they are.
    void GotoFrame(qint32 frame);
    qint32 TotalFrames() const;
    qint32 CurrentFrame() const;
    // One tick of the movie's clock, as its frame timer gives it at the movie's rate: the
    // next frame while it plays.
    void advance();

    // The last frame stops the movie unless it loops.
    bool Loop() const { return m_loop; }
    void setLoop(bool on);
    // The context menu (on: the full menu; off: none).
    bool Menu() const { return m_menu; }
    void setMenu(bool on);

    // 50 halves the view's width and height around its centre (what is shown doubles),
    // 200 doubles them (never beyond the whole movie, and kept inside it), 0 shows the
    // whole movie.
    void Zoom(qint32 percent);
    // Shows the rectangle (movie units, as a hotspot list gives it) whole and centred: the
    // view grows along one axis to the movie's proportions and is moved inside the movie
    // when it fits there. An empty rectangle (four zeros) shows the whole movie.
    void SetZoomRect(qint32 left, qint32 top, qint32 right, qint32 bottom);
    // Shows again a part that ViewRect gave (movie units), exactly: a view put back after
    // its movie was loaded again. Nothing without a movie.
    void setViewRect(const QRectF& view);

    // A named sprite ("5H") shows its frame (0 hidden, 1 shown over every frame) until it
    // is set again or another movie is loaded; targets the movie lacks (a region of
    // another map, "0H") and other frames change nothing.
    void TGotoFrame(const QString& target, qint32 frame);
    // Runs a named action ("/synchro"; "step" applies the variables' step rules again).
    void TPlay(const QString& target);

    // A movie variable as text; "" when the player holds no movie or no such variable.
    QString GetVariable(const QString& name) const;
    // Writes a variable (nothing on an empty player); a watch rule on that name acts: "frame" shows
    // the frame of that number (playing or not, as before), "step" highlights the hotspot of that
    // id, "year" writes the value as a caption at the movie's bottom right.
    void SetVariable(const QString& name, const QString& value);

    // The colour the player shows around the movie and behind its transparent parts
    // (&HBBGGRR), white until set.
    host::ColorRef BackgroundColor() const { return m_background; }
    void setBackgroundColor(host::ColorRef c);
    // The same as six hexadecimal digits red, green, blue; "" goes back to white; text
    // that is no such colour changes nothing.
    QString BGColor() const { return m_bgColor; }
    void setBGColor(const QString& rrggbb);

    // How the movie is aligned in the player: 0 centred, else the bits 1 left, 2 right,
    // 4 top, 8 bottom. Writing it, even the same value, aligns the movie again: the main
    // window does so after each size change. The movie keeps its proportions.
    qint32 AlignMode() const { return m_alignMode; }
    void setAlignMode(qint32 mode);

    // What the player shows, for its callers' tests and the maps: the whole movie and the
    // part of it in view, in movie units (both empty without a movie); whether a named
    // sprite shows; where a point or rectangle of the movie lands in the widget for the
    // present view, size and alignment.
    QRectF MovieRect() const;
    QRectF ViewRect() const;
    bool SpriteShown(const QString& target) const;
    QPointF MovieToWidget(const QPointF& moviePoint) const;
    QRectF MovieToWidget(const QRectF& movieRect) const;

signals:
    // 4: the movie is loaded.
    void OnReadyStateChange(qint32 state);
    // A hotspot of the shown frame was clicked (the left button pressed and released over
    // it, through the present view): its link command; args is always "". It is the
    // player's last act for that click, so a receiver may load another movie into it.
    void FSCommand(const QString& command, const QString& args);
    // A command of the context menu, after the player carried it out: 20025 stop,
    // 20030 zoom out, 20034 show all, 20039 play/pause, 20040 frame on, 20041 frame back,
    // 20042 zoom in.
    void menuCommand(int id);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct Loaded;

    void unload();
    void showFrame(int frame);
    void setRunning(bool on);
    void applyWatch(const QString& name);
    void setHighlight(int id);
    void setCaption(const QString& text);
    void runMenuCommand(int id);
    void setView(const QRectF& view);
    // A view that shows a part of the movie only, which a drag can move.
    bool canPan() const;
    // Movie units to the widget's pixels, for the present view, size and alignment.
    QRectF placement() const;
    QRectF toWidget(const QRectF& movieRect) const;
    QRect captionRect() const;
    QRect highlightRect() const;
    int hotspotAt(const QPointF& pos) const;

    QString m_movie;
    std::unique_ptr<Loaded> m_data; // null: no frames
    int m_frame = 0;
    bool m_playing = false;
    bool m_loop = true;
    bool m_menu = true;
    QTimer m_clock;
    QRectF m_view;        // movie units; null: the whole movie
    int m_highlight = -1; // hotspot id of the "step" rule
    QString m_caption;    // the "year" rule's text
    int m_pressed = -1;   // the hotspot under the left button's press
    // A left press on a zoomed view: where it was and the view then; past a few pixels the
    // drag moves the view and the release opens no zone.
    bool m_leftDown = false;
    bool m_panning = false;
    QPointF m_grabAt;
    QRectF m_grabView;
    QMenu* m_contextMenu = nullptr;
    int m_menuChoice = 0;
    host::ColorRef m_background = 0xFFFFFF;
    QString m_bgColor;
    qint32 m_alignMode = 0;
};

} // namespace outside

/*
 * Plays a JSON-described movie in a widget: setMovie reads it with readFlashMovie and decodes its
 * pictures ahead into a Loaded record. That record holds the movie, its folder, the live
 * variables, the shown sprites and a picture cache held to a pixel budget. A precise QTimer calls
 * advance at the movie's rate; advance moves m_frame on and stops at stop frames, or at the last
 * frame when the movie does not loop. The view rectangle, in movie units, goes through placement
 * and toWidget to widget pixels for painting, partial repaints, hotspot hit tests and drag
 * panning. Variables with watch rules drive the shown frame, a highlighted hotspot and a caption,
 * while clicks and the context menu leave the player only as signals.
 */
#include "outside/media/flashplayer.h"

#include "host/services.h"
#include "outside/library/regularfile.h"
#include "outside/media/flashmovie.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace outside {

namespace {

// Pictures kept decoded at once (pixels). A movie of many large pictures decodes the rest
// when they are shown and lets the least recently shown go.
constexpr qint64 kDecodedPixels = 32 * 1024 * 1024;

// Every refusal gives a null image, so callers handle a missing file and a bad picture the same
// way; the header's size is checked before any pixels are decoded.
QImage decodePicture(const QString& path, const QString& folder) {
    // Checked again as when the movie was read: a regular file inside the movie's folder.
    QFile file(path);
    if (!isRegularFileInside(path, folder) || !openRegularFile(file))
        return QImage();
    QImageReader reader(&file);
    // Checked again: the file may have changed since the movie was read.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > FlashMovie::kMaxImageSide ||
        size.height() > FlashMovie::kMaxImageSide)
        return QImage();
    // The decoded image is measured again rather than relying on the header's size alone.
    QImage image = reader.read();
    if (image.isNull() || image.width() > FlashMovie::kMaxImageSide ||
        image.height() > FlashMovie::kMaxImageSide)
        return QImage();
    // The formats the raster painter copies and scales fastest.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// Draws the part of image that falls in exposed when the whole image fills target.
void drawClipped(QPainter& p, const QImage& image, const QRectF& target, const QRectF& exposed) {
    // A null picture (one that failed to decode) draws nothing, and a target of no area is refused
    // here, which also keeps the scale divisions below from dividing by zero.
    if (image.isNull() || target.isEmpty())
        return;
    const QRectF part = target & exposed;
    if (part.isEmpty())
        return;
    // Example: a 1024-pixel-wide image filling a 512-pixel-wide target gives sx = 2, so an exposed
    // part starting 10 pixels into the target reads from image x 20, with its width doubled in the
    // same way.
    const double sx = image.width() / target.width();
    const double sy = image.height() / target.height();
    const QRectF source((part.left() - target.left()) * sx, (part.top() - target.top()) * sy,
                        part.width() * sx, part.height() * sy);
    p.drawImage(part, image, source);
}

// One context-menu entry: its French label and the id that runMenuCommand acts on and menuCommand
// reports.
struct MenuItem {
    const char* text;
    int id;
};
// Listed in menu order; the constructor puts separators before the frame-stepping entry and the
// zoom-in entry.
constexpr MenuItem kMenu[] = {
    {"Lecture/Pause", 20039},    {"Arrêter", 20025},    {"Image suivante", 20040},
    {"Image précédente", 20041}, {"Zoom avant", 20042}, {"Zoom arrière", 20030},
    {"Afficher tout", 20034},
};

} // namespace

// Holds everything that exists only while a movie is loaded, so resetting m_data drops all of it
// at once. variables starts as a copy of the movie's initial values and is what SetVariable
// changes; shownSprites holds the targets set to frame 1.
struct FlashPlayer::Loaded {
    FlashMovie movie;
    QDir folder;
    QMap<QString, QString> variables;
    QSet<QString> shownSprites;

    struct Picture {
        QImage image;
        quint64 lastUse = 0;
    };
    // Keyed by picture name; an entry with a null image was either forgotten for the budget or
    // failed, and it is decoded again the next time it is asked for.
    QHash<QString, Picture> pictures;
    // The sum of width times height over the non-null images in pictures.
    qint64 decodedPixels = 0;
    // A counter stamped into lastUse on each access, so a smaller lastUse means less recently
    // shown.
    quint64 uses = 0;

    // The decoded picture, null when it no longer decodes.
    const QImage& picture(const QString& name) {
        // operator[] makes an empty entry for a name not yet seen, so each picture asked for gets
        // a slot to stamp.
        Picture& pic = pictures[name];
        pic.lastUse = ++uses;
        if (pic.image.isNull()) {
            // A failed decode adds 0 pixels, and the budget pass spares this name, so the picture
            // just decoded is never the one dropped.
            pic.image = decodePicture(folder.filePath(name), folder.absolutePath());
            decodedPixels += qint64(pic.image.width()) * pic.image.height();
            forgetBeyondBudget(name);
        }
        return pictures[name].image;
    }

    // Drops the least recently used decoded pictures until the total fits, never keep. Example:
    // with pictures of 4096 by 4096 (16,777,216 pixels each), a third one brings the total to
    // 50,331,648, above the 33,554,432 budget; the oldest is forgotten and the loop ends at
    // exactly the budget. When only keep is left, it stays even if it alone is over budget.
    void forgetBeyondBudget(const QString& keep) {
        while (decodedPixels > kDecodedPixels) {
            auto oldest = pictures.end();
            for (auto it = pictures.begin(); it != pictures.end(); ++it)
                if (it.key() != keep && !it->image.isNull() &&
                    (oldest == pictures.end() || it->lastUse < oldest->lastUse))
                    oldest = it;
            if (oldest == pictures.end())
                return;
            decodedPixels -= qint64(oldest->image.width()) * oldest->image.height();
            oldest->image = QImage();
        }
    }

    // The index of the last frame; 0 for a one-frame movie, which setMovie and Play treat as
    // nothing to play.
    int last() const { return int(movie.frames.size()) - 1; }
    // The movie's full extent in movie units from 0,0; a null m_view stands for this rectangle.
    QRectF whole() const { return QRectF(QPointF(0, 0), QSizeF(movie.size)); }
};

// The menu is built once. Each action only records its id, and mousePressEvent carries the command
// out after the modal run returns, so commands run outside the menu's own event handling.
FlashPlayer::FlashPlayer(QWidget* parent) : QWidget(parent) {
    // Everything is painted here, the background included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The right button's menu is the player's own (or none); the window never gets one.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // A precise timer keeps intervals close to their millisecond value, such as 83 ms for 12
    // frames per second.
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, &FlashPlayer::advance);

    m_contextMenu = new QMenu(this);
    for (const MenuItem& item : kMenu) {
        if (item.id == 20040 || item.id == 20042)
            m_contextMenu->addSeparator();
        // Copied so that the lambda captures the id by value.
        const int id = item.id;
        connect(m_contextMenu->addAction(QString::fromUtf8(item.text)), &QAction::triggered, this,
                [this, id] { m_menuChoice = id; });
    }
}

FlashPlayer::~FlashPlayer() = default;

// ---- loading ----

void FlashPlayer::unload() {
    // Stops the clock before the movie goes, so no tick runs against a freed movie. View,
    // highlight, caption and pointer state live on the widget and are reset here, while loop,
    // menu, alignment and background survive.
    setRunning(false);
    m_data.reset();
    m_frame = 0;
    m_view = QRectF();
    m_highlight = -1;
    m_caption.clear();
    m_pressed = -1;
    m_leftDown = false;
    m_panning = false;
    unsetCursor();
}

void FlashPlayer::setMovie(const QString& movie) {
    // Unloaded even for the same path, so the view and the sprites reset; the update repaints at
    // once, so a refused movie shows only the background.
    unload();
    m_movie = movie;
    update();
    // The empty movies never touch the disk.
    if (IsEmpty())
        return;
    std::optional<FlashMovie> read = readFlashMovie(movie);
    if (!read)
        return;
    // Built aside and moved into m_data only after every check passes, so a refused movie leaves
    // m_data null and sends no ready state.
    auto data = std::make_unique<Loaded>();
    data->movie = std::move(*read);
    data->folder = QFileInfo(movie).absoluteDir();
    data->variables = data->movie.variables;
    // Decoded now, so that showing a frame costs no decoding; a picture that does not
    // decode refuses the movie as a malformed one.
    for (const QString& name : data->movie.imageNames()) {
        // Once the budget is full, later pictures are not decoded here; they are decoded when
        // first shown, and one that fails then draws nothing.
        if (data->decodedPixels >= kDecodedPixels)
            break;
        // Returning here frees data, leaving the player empty.
        if (data->picture(name).isNull())
            return;
    }
    m_data = std::move(data);
    // Only a movie that states a loop setting changes m_loop; otherwise the player's current
    // setting stays.
    if (m_data->movie.loop)
        m_loop = *m_data->movie.loop;
    // Example: rate 12 gives 1000 / 12 = 83.3, rounded to 83 ms; the max keeps the interval at 1
    // ms or more.
    m_clock.setInterval(std::max(1, int(std::lround(1000.0 / m_data->movie.rate))));
    // A one-frame movie, or one whose frame 0 is a stop frame, loads stopped.
    if (m_data->last() > 0 && !m_data->movie.frames[0].stop)
        setRunning(true);
    // Sent after the clock is set, so a receiver already sees the playing state the movie starts
    // with.
    emit OnReadyStateChange(4);
}

// ---- playing ----

void FlashPlayer::setRunning(bool on) {
    // Without a movie m_playing stays false whatever is asked, and the clock runs exactly while
    // m_playing is true.
    m_playing = on && m_data;
    if (m_playing)
        m_clock.start();
    else
        m_clock.stop();
}

void FlashPlayer::showFrame(int frame) {
    // Showing the same frame again repaints nothing; callers keep frame within 0..last themselves.
    if (!m_data || frame == m_frame)
        return;
    m_frame = frame;
    // Only the movie's area inside the widget is repainted, since the ground around it does not
    // change with the frame.
    update(toWidget(m_data->whole()).toAlignedRect() & rect());
}

// Example: three frames, no loop, playing from 0: one tick shows 1, the next shows 2, the last
// frame, and stops the clock in that same tick. With loop on, the tick at frame 2 shows 0 again.
void FlashPlayer::advance() {
    if (!m_data || !m_playing)
        return;
    const int last = m_data->last();
    int next = m_frame + 1;
    // Already at the last frame: a looping movie wraps to 0, and one that does not loop stops
    // without moving.
    if (m_frame >= last) {
        if (!m_loop) {
            setRunning(false);
            return;
        }
        next = 0;
    }
    showFrame(next);
    // A stop frame is shown before the clock stops, so a later Play moves on from it at the next
    // tick.
    if (m_data->movie.frames[next].stop || (next == last && !m_loop))
        setRunning(false);
}

void FlashPlayer::setPlaying(bool on) {
    if (on)
        Play();
    else
        StopPlay();
}

void FlashPlayer::Play() {
    if (!m_data)
        return;
    const int last = m_data->last();
    // At the end of a movie that does not loop, Play first goes back to frame 0 so that there is
    // something to play.
    if (m_frame == last && !m_loop) {
        showFrame(0);
        if (last == 0)
            return; // one frame, not looping: nothing to play
    }
    setRunning(true);
}

void FlashPlayer::Stop() {
    setRunning(false);
}

void FlashPlayer::StopPlay() {
    setRunning(false);
}

void FlashPlayer::Rewind() {
    setRunning(false);
    showFrame(0);
}

void FlashPlayer::GotoFrame(qint32 frame) {
    if (!m_data)
        return;
    // A map's layer code may name a frame its movie lacks (relief on a two-frame map).
    setRunning(false);
    // Example: GotoFrame(5) on a two-frame movie shows frame 1, and -3 shows frame 0.
    showFrame(std::clamp(frame, 0, m_data->last()));
}

bool FlashPlayer::Settling() const {
    if (!m_data || !m_playing)
        return false;
    // A movie that does not loop always reaches its last frame; a looping one settles only when
    // some frame, anywhere in the list, is a stop frame.
    return !m_loop || std::any_of(m_data->movie.frames.begin(), m_data->movie.frames.end(),
                                  [](const FlashMovie::Frame& f) { return f.stop; });
}

qint32 FlashPlayer::TotalFrames() const {
    return m_data ? qint32(m_data->movie.frames.size()) : 0;
}

qint32 FlashPlayer::CurrentFrame() const {
    return m_frame;
}

void FlashPlayer::setLoop(bool on) {
    m_loop = on;
}

void FlashPlayer::setMenu(bool on) {
    m_menu = on;
}

// ---- view ----

void FlashPlayer::setView(const QRectF& view) {
    // Equal views change nothing; otherwise the cursor follows whether the new view can be
    // dragged.
    if (view == m_view)
        return;
    m_view = view;
    // A zoomed movie shows the hand that drags it.
    if (canPan())
        setCursor(m_panning ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        unsetCursor();
    update();
}

bool FlashPlayer::canPan() const {
    // A null view is the whole movie, and a view at least as large as the movie on both axes has
    // nothing to drag.
    if (!m_data || m_view.isNull())
        return false;
    const QRectF whole = m_data->whole();
    return m_view.width() < whole.width() || m_view.height() < whole.height();
}

// Example: movie 1024 by 727 with no view: Zoom(50) gives 512 by 363.5 centred at 512, 363.5, so
// left 256 and top 181.75. Zoom(200) then gives 1024 by 727, the whole movie, which becomes no
// view.
void FlashPlayer::Zoom(qint32 percent) {
    if (!m_data || percent < 0)
        return;
    const QRectF whole = m_data->whole();
    if (percent == 0) {
        setView(QRectF());
        return;
    }
    const QRectF v = m_view.isNull() ? whole : m_view;
    const double w = std::min(v.width() * percent / 100.0, whole.width());
    const double h = std::min(v.height() * percent / 100.0, whole.height());
    // Covers views grown to the whole movie and zero-sized results, which percent 0 to 1 may give.
    if ((w >= whole.width() && h >= whole.height()) || !(w > 0 && h > 0)) {
        setView(QRectF());
        return;
    }
    const QPointF c = v.center();
    // The bounds are valid because w and h are at most the movie's width and height.
    setView(QRectF(std::clamp(c.x() - w / 2, 0.0, whole.width() - w),
                   std::clamp(c.y() - h / 2, 0.0, whole.height() - h), w, h));
}

void FlashPlayer::SetZoomRect(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    if (!m_data)
        return;
    const QRectF whole = m_data->whole();
    // Normalized, so corners given in reverse order still make the same rectangle.
    const QRectF r = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    if (r.isEmpty()) {
        setView(QRectF());
        return;
    }
    // The view takes the movie's proportions, so that the rectangle fills the player along
    // one axis and stays centred along the other, whatever the player's own shape.
    double w = r.width();
    double h = r.height();
    // Example: movie 1024 by 727 and rectangle 0,0 to 100,100: 100 × 727 is less than 100 × 1024,
    // so w becomes about 140.85; x = 50 − 70.4 = −20.4, clamped to 0, and y stays 0.
    if (w * whole.height() < h * whole.width())
        w = h * whole.width() / whole.height();
    else
        h = w * whole.height() / whole.width();
    double x = r.center().x() - w / 2;
    double y = r.center().y() - h / 2;
    // Inside the movie when it fits there, rather than showing the ground beside it.
    if (w <= whole.width() && h <= whole.height()) {
        x = std::clamp(x, 0.0, whole.width() - w);
        y = std::clamp(y, 0.0, whole.height() - h);
    }
    // The whole movie is kept as no view at all, as Zoom(0) leaves it.
    const QRectF view(x, y, w, h);
    setView(view == whole ? QRectF() : view);
}

void FlashPlayer::setAlignMode(qint32 mode) {
    m_alignMode = mode;
    update();
}

// The view's rectangle in widget pixels. The scale s is the smaller ratio, so the whole view fits.
// Example: widget 800 by 600 and view 1024 by 727 give s = 0.78125, a placement of 800 by about
// 568, and top about 16 when centred.
QRectF FlashPlayer::placement() const {
    if (!m_data)
        return QRectF(rect());
    const QRectF v = m_view.isNull() ? m_data->whole() : m_view;
    const double s = std::min(width() / v.width(), height() / v.height());
    const double w = v.width() * s;
    const double h = v.height() * s;
    double x = (width() - w) / 2;
    double y = (height() - h) / 2;
    // The alignment bits: 1 left, 2 right, 4 top, 8 bottom; none centres.
    if (m_alignMode & 1)
        x = 0;
    else if (m_alignMode & 2)
        x = width() - w;
    if (m_alignMode & 4)
        y = 0;
    else if (m_alignMode & 8)
        y = height() - h;
    return QRectF(x, y, w, h);
}

QRectF FlashPlayer::toWidget(const QRectF& movieRect) const {
    if (!m_data)
        return QRectF();
    const QRectF v = m_view.isNull() ? m_data->whole() : m_view;
    const QRectF p = placement();
    // One scale serves both axes because placement keeps the view's proportions; a zoomed movie's
    // rectangle extends beyond the widget.
    const double s = p.width() / v.width();
    return QRectF(p.left() + (movieRect.left() - v.left()) * s,
                  p.top() + (movieRect.top() - v.top()) * s, movieRect.width() * s,
                  movieRect.height() * s);
}

// Unlike SetZoomRect, the rectangle is neither reshaped nor moved inside the movie; an empty view
// or the whole movie becomes no view.
void FlashPlayer::setViewRect(const QRectF& view) {
    if (!m_data)
        return;
    const QRectF whole = m_data->whole();
    setView(view.isEmpty() || view == whole ? QRectF() : view);
}

QRectF FlashPlayer::MovieRect() const {
    return m_data ? m_data->whole() : QRectF();
}

QRectF FlashPlayer::ViewRect() const {
    if (!m_data)
        return QRectF();
    return m_view.isNull() ? m_data->whole() : m_view;
}

bool FlashPlayer::SpriteShown(const QString& target) const {
    return m_data && m_data->shownSprites.contains(target);
}

QPointF FlashPlayer::MovieToWidget(const QPointF& moviePoint) const {
    // A rectangle of no size carries the point through the same mapping.
    return toWidget(QRectF(moviePoint, QSizeF(0, 0))).topLeft();
}

QRectF FlashPlayer::MovieToWidget(const QRectF& movieRect) const {
    return toWidget(movieRect);
}

// ---- sprites, variables, actions ----

void FlashPlayer::TGotoFrame(const QString& target, qint32 frame) {
    // Only frames 0 and 1 mean anything, and setting a sprite to the state it already has repaints
    // nothing.
    if (!m_data || (frame != 0 && frame != 1))
        return;
    const auto it = m_data->movie.sprites.constFind(target);
    if (it == m_data->movie.sprites.constEnd())
        return;
    const bool shown = m_data->shownSprites.contains(target);
    if (shown == (frame == 1))
        return;
    if (frame == 1)
        m_data->shownSprites.insert(target);
    else
        m_data->shownSprites.remove(target);
    // The sprite's area is widened by a pixel on each side to take in rounding at its edges.
    update(toWidget(QRectF(it->rect)).toAlignedRect().adjusted(-1, -1, 1, 1) & rect());
}

void FlashPlayer::TPlay(const QString& target) {
    // Only an action named "step" does anything: every watch with the "step" rule is applied again
    // from its variable's current value.
    if (!m_data || m_data->movie.actions.value(target) != QLatin1String("step"))
        return;
    for (auto it = m_data->movie.watches.cbegin(); it != m_data->movie.watches.cend(); ++it)
        if (it.value() == QLatin1String("step"))
            applyWatch(it.key());
}

QString FlashPlayer::GetVariable(const QString& name) const {
    return m_data ? m_data->variables.value(name) : QString();
}

void FlashPlayer::SetVariable(const QString& name, const QString& value) {
    if (!m_data)
        return;
    // Applied even when the value is unchanged; showFrame and setHighlight then change nothing.
    m_data->variables.insert(name, value);
    applyWatch(name);
}

// A name with no watch has rule "" and does nothing. The value is trimmed before parsing, so " 3 "
// reads as 3. A "frame" value out of range is ignored rather than clamped and leaves playing as it
// was; a "step" value that is not a known id, or not a number, clears the highlight.
void FlashPlayer::applyWatch(const QString& name) {
    const QString rule = m_data->movie.watches.value(name);
    const QString value = m_data->variables.value(name);
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (rule == QLatin1String("frame")) {
        if (ok && n >= 0 && n <= m_data->last())
            showFrame(n);
    } else if (rule == QLatin1String("step")) {
        const bool known =
            ok && std::any_of(m_data->movie.hotspots.cbegin(), m_data->movie.hotspots.cend(),
                              [n](const FlashMovie::Hotspot& h) { return h.id == n; });
        setHighlight(known ? n : -1);
    } else if (rule == QLatin1String("year")) {
        setCaption(value);
    }
}

// Covers every hotspot with that id, on any frame, each widened by 2 pixels to take in the border
// painted around it; repainting a hotspot inactive on this frame costs only time.
QRect FlashPlayer::highlightRect() const {
    if (!m_data)
        return QRect();
    QRect r;
    for (const FlashMovie::Hotspot& h : m_data->movie.hotspots)
        if (h.id == m_highlight)
            r |= toWidget(QRectF(h.rect)).toAlignedRect().adjusted(-2, -2, 2, 2);
    return r & rect();
}

void FlashPlayer::setHighlight(int id) {
    if (id == m_highlight)
        return;
    // Both the old and the new area are repainted, so the old border is erased.
    const QRect before = highlightRect();
    m_highlight = id;
    update(before | highlightRect());
}

QRect FlashPlayer::captionRect() const {
    if (!m_data || m_caption.isEmpty())
        return QRect();
    const QRectF movie = toWidget(m_data->whole()) & QRectF(rect());
    QFont f = font();
    // The pixel size is 60% of the movie's visible height, kept within 8 to 18: a visible height
    // of 20 gives 12, and any height of 30 or more gives 18. paintEvent repeats this computation,
    // so the box and the text agree.
    f.setPixelSize(std::clamp(int(movie.height() * 0.6), 8, 18));
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(m_caption) + 8;
    const int h = fm.height() + 2;
    // Anchored at the bottom right of the visible part of the movie, 2 pixels from its right and 1
    // from its bottom.
    return QRect(int(movie.right()) - w - 2, int(movie.bottom()) - h - 1, w, h);
}

void FlashPlayer::setCaption(const QString& text) {
    if (text == m_caption)
        return;
    const QRect before = captionRect();
    m_caption = text;
    update(before | captionRect());
}

// ---- colours ----

void FlashPlayer::setBackgroundColor(host::ColorRef c) {
    // A system colour has no fixed hexadecimal form and leaves BGColor empty; any other colour
    // becomes upper-case RRGGBB, so red 255, green 16, blue 0 gives "FF1000".
    m_background = c;
    const QColor q = host::toQColor(c);
    m_bgColor = host::isSystemColor(c) ? QString()
                                       : QStringLiteral("%1%2%3")
                                             .arg(q.red(), 2, 16, QLatin1Char('0'))
                                             .arg(q.green(), 2, 16, QLatin1Char('0'))
                                             .arg(q.blue(), 2, 16, QLatin1Char('0'))
                                             .toUpper();
    update();
}

void FlashPlayer::setBGColor(const QString& rrggbb) {
    if (rrggbb.isEmpty()) {
        m_bgColor.clear();
        m_background = 0xFFFFFF;
        update();
        return;
    }
    bool ok = false;
    const uint v = rrggbb.toUInt(&ok, 16);
    // Exactly six hexadecimal digits are needed: "FFF" and "GG0000" are both refused and leave the
    // colour as it was.
    if (!ok || rrggbb.size() != 6)
        return;
    m_bgColor = rrggbb;
    m_background = host::rgb(int(v >> 16), int(v >> 8), int(v));
    update();
}

// ---- painting ----

void FlashPlayer::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRectF exposed(e->rect());
    // The exposed area is filled first, as the opaque-paint attribute promises, so the background
    // shows around the movie and under transparent pictures.
    p.fillRect(e->rect(), host::toQColor(m_background));
    if (!m_data)
        return;
    const FlashMovie& movie = m_data->movie;
    const QRectF frameRect = toWidget(m_data->whole());
    // A picture at its own size is copied; only a scaled one is filtered.
    if (std::abs(frameRect.width() - movie.size.width()) > 0.01 ||
        std::abs(frameRect.height() - movie.size.height()) > 0.01)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    // picture() may decode here a picture that was not decoded at load or was dropped for the
    // budget.
    drawClipped(p, m_data->picture(movie.frames[m_frame].image), frameRect, exposed);
    // Shown sprites are drawn in their targets' key order, so later keys lie over earlier ones.
    for (auto it = movie.sprites.cbegin(); it != movie.sprites.cend(); ++it)
        if (m_data->shownSprites.contains(it.key()))
            drawClipped(p, m_data->picture(it->image), toWidget(QRectF(it->rect)), exposed);

    if (m_highlight >= 0) {
        for (const FlashMovie::Hotspot& h : movie.hotspots) {
            // Drawn only on frames where the hotspot answers, although highlightRect repaints its
            // area on every frame.
            if (h.id != m_highlight || !h.activeOn(m_frame))
                continue;
            const QRectF r = toWidget(QRectF(h.rect));
            if (!r.intersects(exposed))
                continue;
            p.fillRect(r, QColor(255, 255, 255, 70));
            p.setPen(QPen(QColor(255, 204, 0), 2));
            // The 2-pixel pen is drawn 1 pixel inside r, keeping the border within the hotspot's
            // area.
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
    }
    if (!m_caption.isEmpty()) {
        const QRect r = captionRect();
        if (r.intersects(e->rect())) {
            QFont f = font();
            f.setPixelSize(std::clamp(int((frameRect & QRectF(rect())).height() * 0.6), 8, 18));
            p.setFont(f);
            p.fillRect(r, QColor(0, 0, 0, 150));
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, m_caption);
        }
    }
}

// ---- mouse ----

int FlashPlayer::hotspotAt(const QPointF& pos) const {
    // The inverse of toWidget; it returns the hotspot's index in the list, not its id. Example:
    // placement left 0, s 0.5 and view left 256 put widget x 100 at movie x 456.
    if (!m_data)
        return -1;
    const QRectF v = m_view.isNull() ? m_data->whole() : m_view;
    const QRectF p = placement();
    const double s = p.width() / v.width();
    // Also catches a NaN scale from a view of no size.
    if (!(s > 0))
        return -1; // a player of no size
    const double x = v.left() + (pos.x() - p.left()) / s;
    const double y = v.top() + (pos.y() - p.top()) / s;
    const auto& hotspots = m_data->movie.hotspots;
    // The last one listed lies on top.
    for (int i = int(hotspots.size()) - 1; i >= 0; --i) {
        const FlashMovie::Hotspot& h = hotspots[i];
        // Half-open on the right and bottom, left plus width rather than QRect::right, so two
        // touching rectangles never both claim a point.
        if (h.activeOn(m_frame) && x >= h.rect.left() && x < h.rect.left() + h.rect.width() &&
            y >= h.rect.top() && y < h.rect.top() + h.rect.height())
            return i;
    }
    return -1;
}

void FlashPlayer::mousePressEvent(QMouseEvent* e) {
    // Accepted, so the press does not propagate to the parent.
    e->accept();
    if (e->button() == Qt::LeftButton) {
        // The press point and view are kept so that a drag can move the view and the release can
        // tell a click from a drag.
        m_pressed = hotspotAt(e->position());
        m_leftDown = true;
        m_panning = false;
        m_grabAt = e->position();
        m_grabView = m_view;
    } else if (e->button() == Qt::RightButton && m_menu) {
        // Reset, so a menu closed with no choice does nothing.
        m_menuChoice = 0;
        // The player may be destroyed while the modal menu runs; the QPointer keeps the command
        // from running on a freed widget.
        const QPointer<FlashPlayer> alive(this);
        m_contextMenu->move(mapToGlobal(e->position().toPoint()));
        host::modalRunner().run(m_contextMenu);
        if (alive && m_menuChoice != 0)
            runMenuCommand(m_menuChoice);
    }
}

// A zoomed movie follows the hand that drags it, within the movie: the part in view moves
// the other way, as a sheet of paper under the hand.
void FlashPlayer::mouseMoveEvent(QMouseEvent* e) {
    // A drag that began on an unzoomed view never pans, even if the view changes during it.
    e->accept();
    if (!m_leftDown || !(e->buttons() & Qt::LeftButton) || !canPan() || m_grabView.isNull())
        return;
    const QPointF moved = e->position() - m_grabAt;
    // Panning starts only past the platform's drag distance; once started it follows every move.
    if (!m_panning && moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    const QRectF p = placement();
    const double s = p.width() / m_grabView.width();
    if (!(s > 0))
        return;
    m_panning = true;
    const QRectF whole = m_data->whole();
    // Example: at s = 2, a move of 40 pixels right shifts the view 20 movie units left.
    QRectF view = m_grabView.translated(-moved.x() / s, -moved.y() / s);
    // Along an axis the view does not fill, it stays where it was put.
    if (view.width() < whole.width())
        view.moveLeft(std::clamp(view.left(), 0.0, whole.width() - view.width()));
    else
        view.moveLeft(m_grabView.left());
    if (view.height() < whole.height())
        view.moveTop(std::clamp(view.top(), 0.0, whole.height() - view.height()));
    else
        view.moveTop(m_grabView.top());
    setView(view);
    setCursor(Qt::ClosedHandCursor);
}

void FlashPlayer::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    // Copied before the drag state is cleared, so the release is decided by what the press found.
    const int pressed = m_pressed;
    const bool panned = m_panning;
    m_pressed = -1;
    m_leftDown = false;
    m_panning = false;
    if (panned) {
        // The drag was the hand's: the zone under its release is not chosen.
        if (canPan())
            setCursor(Qt::OpenHandCursor);
        return;
    }
    // A click counts only when released over the same hotspot index that was pressed.
    if (pressed < 0 || hotspotAt(e->position()) != pressed)
        return;
    // The receiver may load another movie into this player, which frees the hotspot list:
    // the command travels as a copy of its own, and nothing here runs after the signal.
    const QString command = m_data->movie.hotspots[pressed].command;
    emit FSCommand(command, QString());
}

void FlashPlayer::runMenuCommand(int id) {
    // Without a movie last is 0, so the frame entries clamp to frame 0.
    const int last = m_data ? m_data->last() : 0;
    switch (id) {
    case 20039:
        setPlaying(!m_playing);
        break;
    case 20025:
        Stop();
        break;
    case 20040:
        GotoFrame(std::min(m_frame + 1, last));
        break;
    case 20041:
        GotoFrame(std::max(m_frame - 1, 0));
        break;
    case 20042:
        Zoom(50);
        break;
    case 20030:
        Zoom(200);
        break;
    case 20034:
        Zoom(0);
        break;
    default:
        // An unknown id does nothing and reports nothing.
        return;
    }
    // Reported only after the command has been carried out.
    emit menuCommand(id);
}

} // namespace outside

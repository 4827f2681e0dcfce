#pragma once
// Where a side window goes: the secondary document windows, the assistants, the archives,
// the keyword choice and the small search dialogs. Each window says where its own rule
// would put it (at the mouse, centred on the reader, in the reader's corner); this service
// decides, once for all of them, where it really goes:
//   - inside the reader (the main window's client area, on the screen);
//   - over nothing the page shows first, as the main window names it (setPageInSight):
//     the menu bar, the page's title, the first lines of its text and the medium; nor over
//     the button whose click called the window; and if it can over nothing the reader may
//     want next (the result list), then over nothing his eye comes back to along the text
//     (the place a road took him to, the start of every line, the article's buttons), then
//     over nothing he reads on (the rest of the text, the media strip);
//   - at the wanted place when that covers none of them, else at the nearest place that
//     covers none; where every place inside the reader covers some, the one that covers
//     least of what comes first, the strip a window rolls up into before the rest of it
//     (the strip stays over the page while the reader reads it).
// The page may change under a window the service placed (another document, the list
// opened): while the reader has not moved the window himself, it follows, each time it is
// shown again and each time the page changes (followPage), but only until he uses it: a
// window he clicked or typed in since it was shown, or that has the keyboard or the pointer,
// stays where it is, so that a click aimed at one of its controls lands there. A window
// that rolls up when the reader leaves it is out of his use while rolled up: it then makes
// room for the page it kept under it. A window the reader moved stays where he put it.
//
// Without a main window nothing but the window's own rule applies.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace sideplace {

// What must stay in sight, in screen coordinates (empty rectangles are passed over), each
// before the ones after it: what the reader reads first, then what he may want next (a list
// he opened), then what his eye comes back to along the text (the place a road took him to,
// the start of every line, the buttons below it), then what he reads on (the rest of a text,
// a strip to choose from).
struct InSight {
    QList<QRect> first;
    QList<QRect> next;
    QList<QRect> along;
    QList<QRect> later;
};

// The main window names what its page shows (nullptr: nothing).
void setPageInSight(std::function<InSight()> areas);
// What the page shows now, in screen coordinates.
InSight pageInSight();

// The rule alone: the top-left corner for a frame of size wanted at `wanted`, inside reader
// (a frame larger than the reader keeps its top-left corner inside it). strip: the height
// of the strip the window rolls up into, 0 when it does not roll up. rolledUp: the window
// shows its strip alone now, so that what the strip covers comes before what the rest of
// the window would cover once unrolled.
QPoint nearestClearPlace(const QRect& reader, QPoint wanted, QSize size, int strip,
                         const InSight& inSight, bool rolledUp = false);

// Moves window's frame to where the rule puts it, wanted at `wanted` (screen coordinates),
// and keeps it following the page from there. size: the frame the window needs (empty: its
// own, or the size it unrolls to).
void place(QWidget* window, QPoint wanted, QSize size = {});

// The windows' own rules, then this one's:
// at the mouse, the window's top-left corner at the pointer, moved left and up to end inside
// the main window (w and h in twips; 0 takes the window's own size and is written back);
void atCursor(QWidget* window, int& w, int& h);
void atCursor(QWidget* window);
// centred on the main window (on the screen while the main window is not shown).
void centredOnReader(QWidget* window);

// The page changed: each window placed here, shown, neither moved nor used by the reader
// since, goes to the nearest place clear of the new page. Runs once the events under way are
// handled, however many times it is asked meanwhile.
void followPage();

} // namespace sideplace

#include "core/ui/sideplace.h"

#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/ui/dialoglook.h"
#include "core/ui/titlebar.h"
#include "host/error.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <vector>

namespace sideplace {

namespace {

// A window this service placed, and where it put it: found elsewhere, the reader moved it.
// used: the reader clicked or typed in it since it was last shown or unrolled. opener: the
// main window's button the pointer was on when the window was called, which stays in sight
// beside it.
struct Placed {
    QPointer<QWidget> window;
    QPoint at;
    bool used = false;
    QPointer<QWidget> opener;
};

// Shown again, a placed window follows the page it comes back over; a click or a key in it
// is the reader's use, which ends when it rolls up.
class ShowWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct State {
    std::function<InSight()> page;
    std::vector<Placed> placed;
    bool followAsked = false;
    ShowWatch watch;
};

State& state() {
    static State s;
    return s;
}

Placed* entryOf(const QWidget* window) {
    if (!window)
        return nullptr;
    for (Placed& p : state().placed)
        if (p.window == window)
            return &p;
    return nullptr;
}

Placed* entryOfHandle(const QObject* handle) {
    for (Placed& p : state().placed)
        if (p.window && p.window->windowHandle() == handle)
            return &p;
    return nullptr;
}

void forget(const QWidget* window) {
    std::vector<Placed>& placed = state().placed;
    placed.erase(
        std::remove_if(placed.begin(), placed.end(),
                       [window](const Placed& p) { return !p.window || p.window == window; }),
        placed.end());
}

// Where the window may go: the main window's client area, on its screen; empty while the
// main window is not shown.
QRect readerArea() {
    const QWidget* main = mainWindow();
    if (!main || !main->isVisible())
        return {};
    QRect reader(main->mapToGlobal(QPoint(0, 0)), main->size());
    if (const QScreen* screen = main->screen())
        reader &= screen->availableGeometry();
    return reader;
}

// The frame the window needs on the page: the size it unrolls to while it is rolled up.
QSize neededSize(const QWidget* window, QSize size) {
    if (size.isValid() && !size.isEmpty())
        return size;
    if (const tlmTitleBar* bar = tlmTitleBar::of(window); bar && bar->Minimized())
        return QSize(std::max(bar->SizeXLast(), window->width()),
                     std::max(bar->SizeYLast(), window->height()));
    return window->frameGeometry().size();
}

// The strip a window that rolls up on leaving keeps on the page.
int stripOf(const QWidget* window) {
    const tlmTitleBar* bar = tlmTitleBar::of(window);
    return bar && bar->Autosize() ? std::max(0, bar->SizeYMin()) : 0;
}

// The main window's button under the pointer: the one that called the window, when it was
// called by a click.
QWidget* buttonAtThePointer() {
    QWidget* main = mainWindow();
    if (!main || !main->isVisible())
        return nullptr;
    const QPoint at = main->mapFromGlobal(QCursor::pos());
    if (!main->rect().contains(at))
        return nullptr;
    for (QWidget* w = main->childAt(at); w && w != main; w = w->parentWidget())
        if (qobject_cast<tlmSimpleButton*>(w))
            return w;
    return nullptr;
}

QPoint ruledPlace(const Placed& p, QPoint wanted, QSize size) {
    const QRect reader = readerArea();
    if (reader.isEmpty())
        return wanted;
    InSight inSight = pageInSight();
    if (const QWidget* opener = p.opener; opener && opener->isVisible())
        inSight.first << QRect(opener->mapToGlobal(QPoint(0, 0)), opener->size());
    const tlmTitleBar* bar = tlmTitleBar::of(p.window);
    return nearestClearPlace(reader, wanted, size, stripOf(p.window), inSight,
                             bar && bar->Minimized());
}

// The reader uses the window: he clicked or typed in it since it was shown, or it has the
// keyboard or the pointer.
bool inUse(const Placed& p) {
    const QWidget* window = p.window;
    return p.used || QApplication::activeWindow() == window ||
           window->frameGeometry().contains(QCursor::pos());
}

// The window, still where this service put it and not in the reader's use, goes where the
// page now leaves room. left: just shown or just rolled up, the reader is not using it.
void follow(Placed& p, bool left) {
    QWidget* window = p.window;
    if (!window || !window->isVisible())
        return;
    if (window->pos() != p.at) {
        p.window = nullptr; // the reader's place: his from now on
        return;
    }
    if (!left && inUse(p))
        return;
    const QPoint to = ruledPlace(p, window->pos(), neededSize(window, {}));
    if (to != window->pos())
        window->move(to);
    p.at = window->pos();
}

// A strip may lie low on the page, where the window it unrolls to would pass the reader's
// bottom: unrolled, the window rises as far as it must to lie inside the reader.
void unrollInside(Placed& p) {
    QWidget* window = p.window;
    const QRect reader = readerArea();
    if (!window || !window->isVisible() || reader.isEmpty() || window->pos() != p.at)
        return;
    const QRect frame = window->frameGeometry();
    if (frame.bottom() <= reader.bottom())
        return;
    const int y = std::max(reader.top(), reader.bottom() + 1 - frame.height());
    window->move(window->x(), window->y() + y - frame.y());
    p.at = window->pos();
}

bool ShowWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (Placed* p = entryOf(qobject_cast<QWidget*>(watched))) {
            p->used = false;
            p->opener = buttonAtThePointer();
            // Its surface sees every click and key before the control they go to.
            if (QWindow* handle = p->window->windowHandle())
                handle->installEventFilter(this);
            host::ignoringErrors([&] { follow(*p, true); });
        }
        break;
    case QEvent::Resize:
        if (Placed* p = entryOf(qobject_cast<QWidget*>(watched))) {
            const tlmTitleBar* bar = tlmTitleBar::of(p->window);
            if (!bar || !bar->Autosize())
                break;
            if (bar->Minimized()) {
                // Rolled up, the window is left: its strip makes room at once for the page
                // it may have kept under it while the reader used it.
                p->used = false;
                host::ignoringErrors([&] { follow(*p, true); });
            } else {
                host::ignoringErrors([&] { unrollInside(*p); });
            }
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
        if (Placed* p = entryOfHandle(watched))
            p->used = true;
        break;
    default:
        break;
    }
    return false;
}

qint64 hiddenArea(const QRect& r, const QList<QRect>& inSight) {
    qint64 hidden = 0;
    for (const QRect& a : inSight) {
        const QRect over = r & a;
        if (!over.isEmpty())
            hidden += qint64(over.width()) * over.height();
    }
    return hidden;
}

} // namespace

void setPageInSight(std::function<InSight()> areas) {
    state().page = std::move(areas);
}

InSight pageInSight() {
    InSight areas;
    if (state().page)
        host::ignoringErrors([&] { areas = state().page(); });
    for (QList<QRect>* list : {&areas.first, &areas.next, &areas.along, &areas.later})
        list->removeIf([](const QRect& r) { return r.isEmpty(); });
    return areas;
}

// The nearest clear place touches an edge (of an area or of the reader) on one axis at
// least, and keeps the wanted coordinate or touches another edge on the other: every such
// corner is tried, which a handful of areas keeps to a few hundred frames.
QPoint nearestClearPlace(const QRect& reader, QPoint wanted, QSize size, int strip,
                         const InSight& inSight, bool rolledUp) {
    const int w = std::max(size.width(), 0);
    const int h = std::max(size.height(), 0);
    strip = std::clamp(strip, 0, h);
    const int maxX = std::max(reader.left(), reader.right() + 1 - w);
    // Rolled up, only the strip need lie inside the reader: the window rises as it unrolls.
    const int maxY = std::max(reader.top(), reader.bottom() + 1 - (rolledUp ? strip : h));
    const QPoint start(std::clamp(wanted.x(), reader.left(), maxX),
                       std::clamp(wanted.y(), reader.top(), maxY));
    const auto onReader = [&](const QList<QRect>& in) {
        QList<QRect> out;
        for (const QRect& a : in)
            if (!a.isEmpty() && a.intersects(reader))
                out << a;
        return out;
    };
    const std::array<QList<QRect>, 4> tiers{onReader(inSight.first), onReader(inSight.next),
                                            onReader(inSight.along), onReader(inSight.later)};
    QList<QRect> all;
    for (const QList<QRect>& tier : tiers)
        all += tier;
    if (all.isEmpty())
        return start;

    QList<int> xs{start.x(), reader.left(), maxX};
    QList<int> ys{start.y(), reader.top(), maxY};
    for (const QRect& a : all) {
        xs << a.left() - w << a.right() + 1;
        ys << a.top() - h << a.bottom() + 1;
        if (strip > 0)
            ys << a.top() - strip;
    }
    // Each tier before the ones after it, the strip before the rest of the window within a
    // tier (rolled up, the strip before the rest whatever it covers), then the nearer to the
    // wanted place.
    using Score = std::array<qint64, 2 * std::tuple_size_v<decltype(tiers)> + 1>;
    QPoint best = start;
    std::optional<Score> bestScore;
    for (const int x : xs) {
        if (x < reader.left() || x > maxX)
            continue;
        for (const int y : ys) {
            if (y < reader.top() || y > maxY)
                continue;
            const QRect stripRect(x, y, w, strip);
            const QRect frame(x, y, w, h);
            const qint64 dx = x - start.x(), dy = y - start.y();
            Score score{};
            for (size_t t = 0; t < tiers.size(); ++t) {
                const qint64 underStrip = hiddenArea(stripRect, tiers[t]);
                const qint64 underFrame = hiddenArea(frame, tiers[t]);
                if (rolledUp) {
                    score[t] = underStrip;
                    score[tiers.size() + t] = underFrame;
                } else {
                    score[2 * t] = underStrip;
                    score[2 * t + 1] = underFrame;
                }
            }
            score.back() = dx * dx + dy * dy;
            if (!bestScore || score < *bestScore) {
                bestScore = score;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

void place(QWidget* window, QPoint wanted, QSize size) {
    if (!window)
        return;
    Placed* p = entryOf(window);
    if (!p) {
        forget(nullptr);
        state().placed.push_back({window, window->pos(), false, nullptr});
        window->installEventFilter(&state().watch);
        p = &state().placed.back();
    }
    p->opener = buttonAtThePointer();
    window->move(ruledPlace(*p, wanted, neededSize(window, size)));
    // The move may have run events that placed another window.
    if (Placed* moved = entryOf(window))
        moved->at = window->pos();
}

void atCursor(QWidget* window, int& w, int& h) {
    if (!window)
        return;
    PlaceFormAtCursor(window, w, h);
    const QSize size(w / std::max(g_TwipsPerPixelX, 1), h / std::max(g_TwipsPerPixelY, 1));
    place(window, window->pos(), size);
}

void atCursor(QWidget* window) {
    int w = 0, h = 0;
    atCursor(window, w, h);
}

void centredOnReader(QWidget* window) {
    if (!window)
        return;
    dialoglook::centreOnOwner(window);
    place(window, window->pos());
}

void followPage() {
    State& s = state();
    if (s.followAsked)
        return;
    s.followAsked = true;
    QTimer::singleShot(0, qApp, [] {
        State& s = state();
        s.followAsked = false;
        forget(nullptr);
        // A move may run events that place another window: the list is walked by copy.
        const std::vector<Placed> placed = s.placed;
        for (const Placed& p : placed)
            if (Placed* live = entryOf(p.window))
                host::ignoringErrors([&] { follow(*live, false); });
        forget(nullptr);
    });
}

} // namespace sideplace

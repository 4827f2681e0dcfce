#include "core/ui/sideplace.h"

#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/ui/dialoglook.h"
#include "core/ui/titlebar.h"
#include "host/error.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace sideplace {

namespace {

// A window this service placed, and where it put it: found elsewhere, the reader moved it.
struct Placed {
    QPointer<QWidget> window;
    QPoint at;
};

// Shown again, a placed window follows the page it comes back over.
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

QPoint ruledPlace(const QWidget* window, QPoint wanted, QSize size) {
    const QRect reader = readerArea();
    if (reader.isEmpty())
        return wanted;
    return nearestClearPlace(reader, wanted, size, stripOf(window), pageInSight());
}

// The window, still where this service put it, goes where the page now leaves room.
void follow(Placed& p) {
    QWidget* window = p.window;
    if (!window || !window->isVisible())
        return;
    if (window->pos() != p.at) {
        p.window = nullptr; // the reader's place: his from now on
        return;
    }
    const QPoint to = ruledPlace(window, window->pos(), neededSize(window, {}));
    if (to != window->pos())
        window->move(to);
    p.at = window->pos();
}

bool ShowWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (Placed* p = entryOf(qobject_cast<QWidget*>(watched)))
            host::ignoringErrors([&] { follow(*p); });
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
    for (QList<QRect>* list : {&areas.first, &areas.next})
        list->removeIf([](const QRect& r) { return r.isEmpty(); });
    return areas;
}

// The nearest clear place touches an edge (of an area or of the reader) on one axis at
// least, and keeps the wanted coordinate or touches another edge on the other: every such
// corner is tried, which a handful of areas keeps to a few hundred frames.
QPoint nearestClearPlace(const QRect& reader, QPoint wanted, QSize size, int strip,
                         const InSight& inSight) {
    const int w = std::max(size.width(), 0);
    const int h = std::max(size.height(), 0);
    strip = std::clamp(strip, 0, h);
    const int maxX = std::max(reader.left(), reader.right() + 1 - w);
    const int maxY = std::max(reader.top(), reader.bottom() + 1 - h);
    const QPoint start(std::clamp(wanted.x(), reader.left(), maxX),
                       std::clamp(wanted.y(), reader.top(), maxY));
    const auto onReader = [&](const QList<QRect>& in) {
        QList<QRect> out;
        for (const QRect& a : in)
            if (!a.isEmpty() && a.intersects(reader))
                out << a;
        return out;
    };
    const QList<QRect> first = onReader(inSight.first);
    const QList<QRect> next = onReader(inSight.next);
    if (first.isEmpty() && next.isEmpty())
        return start;

    QList<int> xs{start.x(), reader.left(), maxX};
    QList<int> ys{start.y(), reader.top(), maxY};
    for (const QRect& a : first + next) {
        xs << a.left() - w << a.right() + 1;
        ys << a.top() - h << a.bottom() + 1;
        if (strip > 0)
            ys << a.top() - strip;
    }
    // What comes first before what comes next, the strip before the rest of the window,
    // then the nearer to the wanted place.
    using Score = std::tuple<qint64, qint64, qint64, qint64, qint64>;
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
            const Score score{hiddenArea(stripRect, first), hiddenArea(frame, first),
                              hiddenArea(stripRect, next), hiddenArea(frame, next),
                              dx * dx + dy * dy};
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
    window->move(ruledPlace(window, wanted, neededSize(window, size)));
    if (Placed* p = entryOf(window)) {
        p->at = window->pos();
        return;
    }
    forget(nullptr);
    state().placed.push_back({window, window->pos()});
    window->installEventFilter(&state().watch);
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
                host::ignoringErrors([&] { follow(*live); });
        forget(nullptr);
    });
}

} // namespace sideplace

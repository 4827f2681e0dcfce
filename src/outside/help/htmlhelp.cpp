#include "outside/help/htmlhelp.h"

#include "host/error.h"
#include "outside/help/helpfile.h"
#include "outside/help/helpviewer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace outside::htmlhelp {

namespace {

struct State {
    QPointer<HelpViewer> viewer;
    qint32 handle = 0;     // the handle of the window in `viewer`
    qint32 lastHandle = 0; // the last handle given out
    qint32 lastCookie = 0;
};

State& state() {
    static State s;
    static const bool registered = [] {
        // A help window still open when the program ends goes before the application.
        qAddPostRoutine([] { closeAll(); });
        return true;
    }();
    Q_UNUSED(registered);
    return s;
}

// The help window with file open in it; nullptr when the file cannot be read.
HelpViewer* viewerFor(const QString& file) {
    State& s = state();
    if (!s.viewer) {
        // Probe first: no window appears for a file that cannot be shown.
        try {
            HelpFile probe(file);
        } catch (const host::Error&) {
            return nullptr;
        }
        auto* v = new HelpViewer;
        // The reader's close ends the window; the next request makes a new one.
        v->setAttribute(Qt::WA_DeleteOnClose);
        s.viewer = v;
        s.handle = ++s.lastHandle;
    }
    if (!s.viewer->openFile(file))
        return nullptr;
    return s.viewer;
}

// A help window coming up stands over the window the reader asked from, inside its screen,
// not wherever the window system puts a new window (a corner of the screen).
void placeOver(HelpViewer* v, const QWidget* caller) {
    if (!caller || caller->window() == v)
        return;
    caller = caller->window();
    const QRect over = caller->frameGeometry();
    QRect frame = v->frameGeometry();
    frame.moveCenter(over.center());
    if (const QScreen* screen = caller->screen()) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(
            std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
        frame.moveTop(
            std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
    }
    v->move(frame.topLeft()); // a window's place is its frame's
}

qint32 present(HelpViewer* v, const QWidget* caller) {
    const bool comingUp = !v->isVisible();
    v->show();
    // Placed once shown, when its frame is known.
    if (comingUp)
        placeOver(v, caller);
    v->raise();
    v->activateWindow();
    return state().handle;
}

} // namespace

qint32 initialize() {
    State& s = state();
    if (++s.lastCookie <= 0)
        s.lastCookie = 1;
    return s.lastCookie;
}

void uninitialize(qint32 cookie) {
    Q_UNUSED(cookie);
    closeAll();
}

qint32 displayTopic(const QString& file, const QWidget* caller) {
    HelpViewer* v = viewerFor(file);
    if (!v || !v->showTopic(kHelpContentsTopic))
        return 0;
    return present(v, caller);
}

qint32 helpContext(const QString& file, qint32 id, const QWidget* caller) {
    HelpViewer* v = viewerFor(file);
    if (!v || !v->showContext(id))
        return 0;
    return present(v, caller);
}

void closeAll() {
    State& s = state();
    if (s.viewer)
        delete s.viewer.data();
    s.viewer = nullptr;
    s.handle = 0;
}

HelpViewer* viewer() {
    return state().viewer.data();
}

} // namespace outside::htmlhelp

/*
 * Turns window-message subscriptions into one MouseLeave signal for a hovered control.
 * AttachMouseTracking subscribes the tracker to the control's leave, show/hide and button-release
 * messages and to its window's activation. StartMouseTracking arms a flag, and WindowProc, called
 * for each subscribed message, calls leave only while armed; leave disarms, drops a mouse grab the
 * control holds and emits.
 */
#include "core/mousetrack.h"

#include <QMouseEvent>
#include <QWidget>

namespace {
// Besides the leave itself: hiding, and the button releases that end a drag which
// left the control while a button was held (the platform reports that leave late).
const qint32 kControlMessages[] = {MSubclass::WM_SHOWWINDOW, MSubclass::WM_LBUTTONUP,
                                   MSubclass::WM_MBUTTONUP, MSubclass::WM_RBUTTONUP};

// True when pos, in control coordinates, lies inside the control and the topmost child of the
// window at that spot is the control or one of its descendants; a top-level control is its own
// window and is not looked up.
bool pointerOver(QWidget* control, const QPoint& pos) {
    if (!control->rect().contains(pos))
        return false;
    QWidget* window = control->window();
    QWidget* at = window == control ? control : window->childAt(control->mapTo(window, pos));
    return at && (at == control || control->isAncestorOf(at));
}
} // namespace

cMouseTrack::cMouseTrack(QObject* parent) : QObject(parent) {}

cMouseTrack::~cMouseTrack() {
    DetachMouseTracking();
}

void cMouseTrack::AttachMouseTracking(QWidget* objTo, int eForceMethod) {
    Q_UNUSED(eForceMethod);
    DetachMouseTracking();
    if (!objTo)
        return;
    // m_control is set only after this first subscription succeeds, so a throw here leaves nothing
    // attached; a later throw leaves it set, and DetachMouseTracking, which ignores unsubscribed
    // messages, undoes the rest.
    MSubclass::AttachMessage(this, objTo, MSubclass::WM_MOUSELEAVE);
    m_control = objTo;
    for (qint32 msg : kControlMessages)
        MSubclass::AttachMessage(this, objTo, msg);
    QWidget* window = objTo->window();
    MSubclass::AttachMessage(this, window, MSubclass::WM_ACTIVATE);
    m_window = window;
}

void cMouseTrack::StartMouseTracking() {
    if (m_tracking || !m_control)
        return;
    m_tracking = true;
}

void cMouseTrack::DetachMouseTracking() {
    if (m_control) {
        // A grab the control still holds is released, so mouse input stops going to a control no
        // longer tracked.
        if (QWidget::mouseGrabber() == m_control)
            m_control->releaseMouse();
        MSubclass::DetachMessage(this, m_control, MSubclass::WM_MOUSELEAVE);
        for (qint32 msg : kControlMessages)
            MSubclass::DetachMessage(this, m_control, msg);
    }
    if (m_window)
        MSubclass::DetachMessage(this, m_window, MSubclass::WM_ACTIVATE);
    m_control = nullptr;
    m_window = nullptr;
    m_tracking = false;
}

void cMouseTrack::leave() {
    // Disarmed before the signal, so a handler may arm again with StartMouseTracking.
    m_tracking = false;
    if (m_control && QWidget::mouseGrabber() == m_control)
        m_control->releaseMouse();
    emit MouseLeave(); // the handler may destroy this tracker: nothing after it
}

bool cMouseTrack::WindowProc(QWidget* window, qint32 msg, QEvent* event) {
    Q_UNUSED(window);
    if (!m_tracking)
        return false;
    switch (msg) {
    case MSubclass::WM_MOUSELEAVE:
    case MSubclass::WM_ACTIVATE:
        leave();
        break;
    case MSubclass::WM_SHOWWINDOW:
        if (event->type() == QEvent::Hide)
            leave();
        break;
    case MSubclass::WM_LBUTTONUP:
    case MSubclass::WM_MBUTTONUP:
    case MSubclass::WM_RBUTTONUP: {
        const auto* me = static_cast<QMouseEvent*>(event);
        // A release that leaves no button held, with the pointer off the control: a left drag that
        // started inside and ends outside gets its late leave here.
        if (m_control && me->buttons() == Qt::NoButton &&
            !pointerOver(m_control, me->position().toPoint()))
            leave();
        break;
    }
    default:
        break;
    }
    return false;
}

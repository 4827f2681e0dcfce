#include "core/mousetrack.h"

#include <QWidget>

cMouseTrack::cMouseTrack(QObject* parent) : QObject(parent) {}

cMouseTrack::~cMouseTrack() {
    DetachMouseTracking();
}

void cMouseTrack::AttachMouseTracking(QWidget* objTo, int eForceMethod) {
    Q_UNUSED(eForceMethod);
    DetachMouseTracking();
    if (!objTo)
        return;
    MSubclass::AttachMessage(this, objTo, MSubclass::WM_MOUSELEAVE);
    m_control = objTo;
    MSubclass::AttachMessage(this, objTo, MSubclass::WM_SHOWWINDOW);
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
        if (QWidget::mouseGrabber() == m_control)
            m_control->releaseMouse();
        MSubclass::DetachMessage(this, m_control, MSubclass::WM_MOUSELEAVE);
        MSubclass::DetachMessage(this, m_control, MSubclass::WM_SHOWWINDOW);
    }
    if (m_window)
        MSubclass::DetachMessage(this, m_window, MSubclass::WM_ACTIVATE);
    m_control = nullptr;
    m_window = nullptr;
    m_tracking = false;
}

void cMouseTrack::leave() {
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
    default:
        break;
    }
    return false;
}

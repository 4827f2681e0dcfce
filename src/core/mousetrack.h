#pragma once
// Tells an owner-drawn control that the pointer has left it, so that it can drop
// its hover look. The control attaches a tracker to itself on its first mouse
// move, arms it with StartMouseTracking on each move, and handles MouseLeave.
// MouseLeave comes when the pointer leaves the control (after the release when a
// button was held), when the control is hidden and when its window is activated or
// deactivated, each time only while tracking is armed.
//
// Hold the tracker as a member of the control (not as a QObject child), so that it
// detaches before the control's QWidget part is torn down.
#include "core/subclass.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class cMouseTrack : public QObject, public ISubclass {
    Q_OBJECT
public:
    explicit cMouseTrack(QObject* parent = nullptr);
    ~cMouseTrack() override;

    // Attaches to objTo (the control), detaching any previous attachment first. A
    // null control stays unattached. eForceMethod -1 chooses the mechanism; there is
    // one on this platform (enter/leave events), so the value is kept for callers
    // only. Subclassing errors reach the caller.
    void AttachMouseTracking(QWidget* objTo, int eForceMethod = -1);
    // Arms the leave notification; nothing when already armed or not attached.
    void StartMouseTracking();
    // Ends the attachment; nothing when not attached.
    void DetachMouseTracking();
    // A leave notification is armed.
    bool Tracking() const { return m_tracking; }

    // The attached control; null when detached or destroyed.
    QWidget* control() const { return m_control; }

    // ISubclass: the control's own handling runs first; setting it changes nothing.
    qint32 MsgResponse() const override { return 2; }
    void setMsgResponse(qint32) override {}
    bool WindowProc(QWidget* window, qint32 msg, QEvent* event) override;

signals:
    // The pointer has left the control. Handlers may detach or destroy the tracker.
    void MouseLeave();

private:
    void leave();

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window; // the control's window, whose activation ends hovering
    bool m_tracking = false;
};

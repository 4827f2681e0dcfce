#pragma once
// What a button needs of the popup menu it opens. The menu itself (tlmDynMenu) lives with
// the list controls, a layer above; a button holds it through this base.
//
// The menu is placed as a child control of its window (move, resize and geometry are in that
// window's coordinates) and opened and closed through its visibility: showing it takes the
// focus, the mouse and every key of the program; hiding it gives them back and puts its
// calling control's State back to 0.
//
// Open, it is a window of its own above every other one (the secondary windows, the edges of
// its own window), at the screen place its control place gives it, pushed inside the screen
// when it would leave it; its window still owns it. Closed, it is back in its window at its
// control place. A move or resize of its window, or that window hidden, closes it: it would
// stand away from what opened it. While its window is not shown it stays a child control.
#include "controls/tlmcontrol.h"

class tlmPopupMenu : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(QObject* CallingControl READ callingControlObject WRITE setCallingControlObject)

public:
    using tlmControl::tlmControl;
    ~tlmPopupMenu() override;

    // The control that opened the menu (not owned); its State goes back to 0 on closing.
    tlmControl* CallingControl() const { return m_calling; }
    void setCallingControl(tlmControl* c) {
        m_calling = c;
        PropertyChanged(QStringLiteral("CallingControl"));
    }

    // Gives the mouse to the menu while it is open (a button hands it over when the pointer
    // leaves it with the menu open).
    void takeMouse() {
        if (isVisible() && QWidget::mouseGrabber() != this)
            grabMouse();
    }

    void setVisible(bool visible) override;
    // Open: true while the menu stands as a window of its own.
    bool isOpenAbove() const { return isWindow() && m_host; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QObject* callingControlObject() const { return m_calling; }
    void setCallingControlObject(QObject* o) { setCallingControl(qobject_cast<tlmControl*>(o)); }
    void openAbove();
    void backInPlace();
    void keepOnScreen();

    QPointer<tlmControl> m_calling;
    // While open above: the control it was placed in, its window, and its place there.
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_hostWindow;
    QPoint m_place;
};

#pragma once
// What a button needs of the popup menu it opens. The menu itself (tlmDynMenu) lives with
// the list controls, a layer above; a button holds it through this base.
//
// The menu is a child control of its window, opened and closed through its visibility:
// showing it takes the focus, the mouse and every key of the program; hiding it gives them
// back and puts its calling control's State back to 0.
#include "controls/tlmcontrol.h"

class tlmPopupMenu : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(QObject* CallingControl READ callingControlObject WRITE setCallingControlObject)

public:
    using tlmControl::tlmControl;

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

private:
    QObject* callingControlObject() const { return m_calling; }
    void setCallingControlObject(QObject* o) { setCallingControl(qobject_cast<tlmControl*>(o)); }

    QPointer<tlmControl> m_calling;
};

#include "controls/tlmpopupmenu.h"

#include <QGuiApplication>
#include <QScreen>

tlmPopupMenu::~tlmPopupMenu() {
    if (m_hostWindow)
        m_hostWindow->removeEventFilter(this);
}

void tlmPopupMenu::setVisible(bool visible) {
    if (visible) {
        QWidget* host = parentWidget();
        // A window of its own only over a window that is shown: over a hidden one it would
        // stand alone on the screen.
        if (host && !isWindow() && host->isVisible())
            openAbove();
        tlmControl::setVisible(true);
        return;
    }
    const bool above = isOpenAbove();
    tlmControl::setVisible(false);
    // A Hide handler may have opened it again.
    if (above && isHidden())
        backInPlace();
}

// A tool-tip window: above every other, placed exactly where it is asked (no window
// manager moves it) and never activated, so that its window keeps the focus and the keys
// reach the program's menu hook as before.
void tlmPopupMenu::openAbove() {
    QWidget* host = parentWidget();
    m_host = host;
    m_hostWindow = host->window();
    m_place = pos();
    const QPoint global = host->mapToGlobal(m_place);
    // Font and palette still come from the window that owns it.
    setAttribute(Qt::WA_WindowPropagation);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setParent(host, Qt::ToolTip | Qt::FramelessWindowHint);
    move(global);
    keepOnScreen();
    m_hostWindow->installEventFilter(this);
}

void tlmPopupMenu::backInPlace() {
    if (m_hostWindow)
        m_hostWindow->removeEventFilter(this);
    QWidget* host = m_host;
    m_host = nullptr;
    m_hostWindow = nullptr;
    if (!host)
        return;
    const QSize size = this->size();
    setParent(host, Qt::Widget);
    setGeometry(QRect(m_place, size));
}

// Moved the least that brings it inside the screen it opens on.
void tlmPopupMenu::keepOnScreen() {
    if (!isOpenAbove())
        return;
    QRect r = geometry();
    QScreen* screen = QGuiApplication::screenAt(r.topLeft());
    if (!screen)
        screen = m_host->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    if (r.topLeft() != pos())
        move(r.topLeft());
}

// Rows added while it is open may take it past the screen's edge.
void tlmPopupMenu::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    keepOnScreen();
}

bool tlmPopupMenu::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_hostWindow && isVisible()) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            hide();
            break;
        default:
            break;
        }
    }
    return tlmControl::eventFilter(watched, e);
}

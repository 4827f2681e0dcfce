#include "core/resize.h"

#include <QEvent>
#include <algorithm>

void applyTrackSizes(QWidget* window, const QSize& min, const QSize& max) {
    if (!window)
        return;
    // Qt limits the client size; the limits given are for the whole window. The frame
    // is known once the window has been shown (0 for our frameless windows).
    const QSize frame = window->isWindow() && window->isVisible()
                            ? window->frameGeometry().size() - window->size()
                            : QSize(0, 0);
    const QSize lo = (min - frame).expandedTo(QSize(0, 0));
    const QSize hi =
        (max - frame).expandedTo(QSize(0, 0)).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window->setMinimumSize(lo.boundedTo(hi));
    window->setMaximumSize(hi);
}

tlmResize::tlmResize(QObject* parent) : QObject(parent) {}

tlmResize::~tlmResize() {
    UnSubClass();
}

void tlmResize::setSizeXMin(qint32 v) {
    m_sizeXMin = v;
    apply();
}

void tlmResize::setSizeYMin(qint32 v) {
    m_sizeYMin = v;
    apply();
}

void tlmResize::setClientXMin(qint32 v) {
    m_clientXMin = v;
    apply();
}

void tlmResize::SubClass(QWidget* window) {
    if (!window || m_hooked)
        return;
    m_window = window;
    m_hooked = true;
    m_ownMin = window->minimumSize();
    m_ownMax = window->maximumSize();
    window->installEventFilter(this);
    apply();
}

void tlmResize::UnSubClass() {
    if (!m_hooked)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->setMinimumSize(m_ownMin);
        m_window->setMaximumSize(m_ownMax);
    }
    m_window = nullptr;
    m_hooked = false;
}

void tlmResize::apply() {
    if (!m_hooked || !m_window)
        return;
    applyTrackSizes(m_window, minTrackSize(), maxTrackSize());
    if (m_window->minimumWidth() < m_clientXMin)
        m_window->setMinimumWidth(std::min(m_clientXMin, m_window->maximumWidth()));
}

bool tlmResize::eventFilter(QObject* watched, QEvent* event) {
    // Shown: the system frame is known now, so the client limits can follow it.
    if (watched == m_window && event->type() == QEvent::Show)
        apply();
    return false;
}

#include "host/lineshape.h"

namespace host {

LineShape::LineShape(Kind kind, QWidget* container)
    : QObject(container), m_kind(kind), m_container(container) {}

LineShape::~LineShape() = default;

void LineShape::setLine(int x1, int y1, int x2, int y2) {
    m_line = QLine(x1, y1, x2, y2);
    changed();
}

void LineShape::setRect(const QRect& r) {
    m_rect = r;
    changed();
}

void LineShape::setColor(quint32 bgr) {
    m_color = bgr;
    changed();
}

void LineShape::setVisible(bool on) {
    m_visible = on;
    changed();
}

void LineShape::changed() {
    if (m_container)
        m_container->update();
}

} // namespace host

#include "host/lineshape.h"

#include "host/colors.h"
#include "host/gdi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace host {

namespace {

// One per container that holds shapes: paints them after the container painted itself.
class LineShapePainter : public QObject {
public:
    explicit LineShapePainter(QWidget* container) : QObject(container) {
        setObjectName(QStringLiteral("host::LineShapePainter"));
        container->installEventFilter(this);
    }

    static void ensureOn(QWidget* container) {
        if (!container->findChild<LineShapePainter*>(QStringLiteral("host::LineShapePainter"),
                                                     Qt::FindDirectChildrenOnly))
            new LineShapePainter(container);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint || watched != parent() || e == m_painting)
            return false;
        QPointer<QWidget> container = static_cast<QWidget*>(watched);
        // The container's own painting first (its background, picture or text), so that
        // nothing it draws covers the shapes; the paint event is handled here. It goes
        // through the container's other filters as well: one of them may paint too (a
        // title bar drawing the window's frame) and must not be skipped.
        const QEvent* outer = m_painting;
        m_painting = e;
        QCoreApplication::sendEvent(container.data(), e);
        m_painting = outer;
        if (!container)
            return true;
        QPainter p(container);
        for (QObject* child : container->children()) {
            const auto* shape = qobject_cast<const LineShape*>(child);
            if (shape && shape->isOwnVisible())
                shape->paint(p);
        }
        return true;
    }

private:
    const QEvent* m_painting = nullptr;
};

} // namespace

LineShape::LineShape(Kind kind, QWidget* container)
    : QObject(container), m_kind(kind), m_container(container) {
    if (container)
        LineShapePainter::ensureOn(container);
}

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

void LineShape::paint(QPainter& p) const {
    const QColor c = toQColor(m_color);
    if (m_kind == Kind::Line)
        gdiLine(p, m_line.x1(), m_line.y1(), m_line.x2(), m_line.y2(), c);
    else
        gdiFrameRect(p, m_rect, c);
}

void LineShape::changed() {
    if (m_container)
        m_container->update();
}

} // namespace host

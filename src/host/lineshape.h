#pragma once
// Lines and rectangle shapes of a window's design. They are no windows of their own:
// the container they belong to paints them over its background, below its child
// controls, and repaints whenever one of them changes. Coordinates are the container's
// pixels; a line is drawn GDI-style from (x1, y1) up to, not including, (x2, y2); a
// shape is the one-pixel outline of its rectangle, both corners included.
//
// How the container paints them: the first shape placed in a container installs one
// painter (an event filter) on it. On each paint event the painter lets the container
// paint itself first, then draws the container's own-visible shapes in creation order,
// and the container's children are drawn afterwards as usual. So a picture box paints
// its picture under its line rather than over it.
#include <QColor>
#include <QLine>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPainter;

namespace host {

class LineShape : public QObject {
    Q_OBJECT
public:
    enum class Kind { Line, Rectangle };

    // The shape belongs to container (its QObject parent) and is painted by it.
    LineShape(Kind kind, QWidget* container);
    ~LineShape() override;

    Kind kind() const { return m_kind; }
    QWidget* container() const { return m_container; }

    // End points of a line.
    QLine line() const { return m_line; }
    void setLine(int x1, int y1, int x2, int y2);
    // Rectangle of a shape.
    QRect rect() const { return m_rect; }
    void setRect(const QRect& r);

    // &HBBGGRR colour.
    quint32 color() const { return m_color; }
    void setColor(quint32 bgr);

    // The shape's own Visible setting (it stays on while the container is hidden).
    bool isOwnVisible() const { return m_visible; }
    void setVisible(bool on);

    // Draws the shape with p, in its container's pixels, whatever its visibility.
    void paint(QPainter& p) const;

private:
    void changed();

    Kind m_kind;
    QPointer<QWidget> m_container;
    QLine m_line;
    QRect m_rect;
    quint32 m_color = 0;
    bool m_visible = true;
};

} // namespace host

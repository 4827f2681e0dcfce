#pragma once
// tlmArrow: a small transparent control that draws a solid triangle pointing left, up, right
// or down, or a framed box, in a colour that follows its visual state, with one light edge and
// two dark edges when BorderSize is 1 or more.
//
// Placed inside a tlmSimpleButton it passes its state to the button (hovering or pressing the
// arrow gives the whole button that look) and a press on it opens or closes the button's
// popup menu. It has no mouse-leave tracker of its own: the containing button sets its state.
#include "controls/tlmcontrol.h"

#include <QPolygon>
#include <array>

class tlmSimpleButton;

class tlmArrow : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(int LightOrigin READ LightOrigin WRITE setLightOrigin)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE setBorderSize)
    Q_PROPERTY(int ShapeType READ ShapeType WRITE setShapeType)
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(uint ShadowColorDisabled READ ShadowColorDisabled WRITE setShadowColorDisabled)
    Q_PROPERTY(uint ShadowColorOver READ ShadowColorOver WRITE setShadowColorOver)
    Q_PROPERTY(uint ShadowColorDown READ ShadowColorDown WRITE setShadowColorDown)
    Q_PROPERTY(uint ShapeColorDisabled READ ShapeColorDisabled WRITE setShapeColorDisabled)
    Q_PROPERTY(uint ShapeColorOver READ ShapeColorOver WRITE setShapeColorOver)
    Q_PROPERTY(uint ShapeColorDown READ ShapeColorDown WRITE setShapeColorDown)
    Q_PROPERTY(uint ShapeColor READ ShapeColor WRITE setShapeColor)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(uint BorderColorOver READ BorderColorOver WRITE setBorderColorOver)
    Q_PROPERTY(uint BorderColorDown READ BorderColorDown WRITE setBorderColorDown)
    Q_PROPERTY(uint BorderColorDisabled READ BorderColorDisabled WRITE setBorderColorDisabled)

public:
    enum Shape { ShapeLeft = 0, ShapeUp = 1, ShapeRight = 2, ShapeDown = 3, ShapeBox = 4 };
    // Three families (shape fills, border draws the dark edges, shadow the light edge), each
    // in the columns normal, hovered, pressed, disabled.
    enum ColorSlot {
        ShapeNormal,
        ShapeOverSlot,
        ShapeDownSlot,
        ShapeDisabledSlot,
        BorderNormal,
        BorderOver,
        BorderDown,
        BorderDisabled,
        ShadowNormal,
        ShadowOver,
        ShadowDown,
        ShadowDisabled,
        ColorSlotCount
    };

    explicit tlmArrow(QWidget* parent = nullptr);
    ~tlmArrow() override;

    int LightOrigin() const { return m_lightOrigin; }
    void setLightOrigin(int v);
    int BorderSize() const { return m_borderSize; }
    void setBorderSize(int v);
    int ShapeType() const { return m_shapeType; }
    void setShapeType(int v);

    ColorRef color(ColorSlot slot) const { return m_colors[slot]; }
    void setColor(ColorSlot slot, ColorRef c);

    TLM_COLOR_ACCESSORS(ShapeColor, ShapeNormal)
    TLM_COLOR_ACCESSORS(ShapeColorOver, ShapeOverSlot)
    TLM_COLOR_ACCESSORS(ShapeColorDown, ShapeDownSlot)
    TLM_COLOR_ACCESSORS(ShapeColorDisabled, ShapeDisabledSlot)
    TLM_COLOR_ACCESSORS(BorderColor, BorderNormal)
    TLM_COLOR_ACCESSORS(BorderColorOver, BorderOver)
    TLM_COLOR_ACCESSORS(BorderColorDown, BorderDown)
    TLM_COLOR_ACCESSORS(BorderColorDisabled, BorderDisabled)
    TLM_COLOR_ACCESSORS(ShadowColor, ShadowNormal)
    TLM_COLOR_ACCESSORS(ShadowColorOver, ShadowOver)
    TLM_COLOR_ACCESSORS(ShadowColorDown, ShadowDown)
    TLM_COLOR_ACCESSORS(ShadowColorDisabled, ShadowDisabled)

    void setState(int s) override;

    // The three shape points P0, P1 (the tip), P2, as BuildShape left them.
    QPolygon shapePoints() const { return m_points; }
    void BuildShape();
    void ApplyStateColors(int s);
    bool HitTest(qreal x, qreal y) const;

    ColorRef currentShapeColor() const { return m_shapeNow; }
    ColorRef currentBorderColor() const { return m_borderNow; }
    ColorRef currentShadowColor() const { return m_shadowNow; }

    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

protected:
    void paintSurface(QPainter& p) override;
    void enabledChanged(bool enabled) override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    tlmSimpleButton* containerButton() const;
    void paintBox(QPainter& p);
    void paintTriangle(QPainter& p);

    int m_lightOrigin = 0;
    int m_borderSize = 0;
    int m_shapeType = ShapeRight;
    std::array<ColorRef, ColorSlotCount> m_colors{};
    QPolygon m_points{QPoint(0, 0), QPoint(0, 0), QPoint(0, 0)};
    ColorRef m_shapeNow = 0, m_borderNow = 0, m_shadowNow = 0;
};

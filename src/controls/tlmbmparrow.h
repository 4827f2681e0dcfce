#pragma once
// tlmBmpArrow: a small push button whose face is a monochrome picture (an arrow) stretched
// over the whole control, optionally mirrored, and drawn in two colours chosen by the visual
// state: the picture's white pixels in the state's back colour, every other pixel in the
// state's shape colour. Click comes when the left button is released over it, or from
// CallClick (keyboard shortcuts).
#include "controls/tlmcontrol.h"

#include <QImage>
#include <array>

class tlmBmpArrow : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColorDisabled READ BackColorDisabled WRITE setBackColorDisabled)
    Q_PROPERTY(uint BackColorOver READ BackColorOver WRITE setBackColorOver)
    Q_PROPERTY(uint BackColorDown READ BackColorDown WRITE setBackColorDown)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ShapeColorDisabled READ ShapeColorDisabled WRITE setShapeColorDisabled)
    Q_PROPERTY(uint ShapeColorOver READ ShapeColorOver WRITE setShapeColorOver)
    Q_PROPERTY(uint ShapeColorDown READ ShapeColorDown WRITE setShapeColorDown)
    Q_PROPERTY(uint ShapeColor READ ShapeColor WRITE setShapeColor)
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE setFlipHorizontal)
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE setFlipVertical)

public:
    // Two families (shape, back), each in the columns normal, hovered, pressed, disabled.
    enum ColorSlot {
        ShapeNormal,
        ShapeOverSlot,
        ShapeDownSlot,
        ShapeDisabledSlot,
        BackNormal,
        BackOverSlot,
        BackDownSlot,
        BackDisabledSlot,
        ColorSlotCount
    };

    explicit tlmBmpArrow(QWidget* parent = nullptr);
    ~tlmBmpArrow() override;

    ColorRef color(ColorSlot slot) const { return m_colors[slot]; }
    void setColor(ColorSlot slot, ColorRef c);

    TLM_COLOR_ACCESSORS(ShapeColor, ShapeNormal)
    TLM_COLOR_ACCESSORS(ShapeColorOver, ShapeOverSlot)
    TLM_COLOR_ACCESSORS(ShapeColorDown, ShapeDownSlot)
    TLM_COLOR_ACCESSORS(ShapeColorDisabled, ShapeDisabledSlot)
    TLM_COLOR_ACCESSORS(BackColor, BackNormal)
    TLM_COLOR_ACCESSORS(BackColorOver, BackOverSlot)
    TLM_COLOR_ACCESSORS(BackColorDown, BackDownSlot)
    TLM_COLOR_ACCESSORS(BackColorDisabled, BackDisabledSlot)

    bool FlipHorizontal() const { return m_flipH; }
    void setFlipHorizontal(bool on);
    bool FlipVertical() const { return m_flipV; }
    void setFlipVertical(bool on);

    const Picture& picture() const { return m_picture; }
    void setPicture(const Picture& p);

    void setState(int s) override;

    // The colours in force (shape: the picture's non-white pixels; back: its white pixels and
    // the control's background), as the last recolouring chose them.
    ColorRef currentShapeColor() const { return m_shapeNow; }
    ColorRef currentBackColor() const { return m_backNow; }
    // Chooses the colour pair of state s (the disabled pair when not enabled); a state without
    // a pair keeps the colours in force.
    void Recolor(int s);

    // The face as a two-colour mask of w x h pixels: true where the stretched picture is
    // white. Exposed for the tests of stretching and mirroring.
    QImage faceMask(int w, int h) const;

    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

protected:
    void paintSurface(QPainter& p) override;
    void enabledChanged(bool enabled) override;
    void mouseLeft() override;

    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool isInside(const QPointF& p) const;

    std::array<ColorRef, ColorSlotCount> m_colors{};
    bool m_flipH = false, m_flipV = false;
    Picture m_picture;
    ColorRef m_shapeNow = 0, m_backNow = 0;
};

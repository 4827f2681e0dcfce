#pragma once
// tlmMaskPicture: a picture with a shape. It shows Picture only where MaskPicture is not
// white, and is see-through and deaf to the mouse where it is; it can also show two thin
// horizontal rules. It works in twips: its mouse events report X and Y in twips, and the
// rules' places are design values in twips, rescaled for the screen when the layout loads.
// Its setters take effect without an explicit repaint: the surface shows what it holds.
#include "controls/tlmcontrol.h"

#include <QLine>
#include <array>

class tlmMaskPicture : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(bool HasLines READ HasLines WRITE setHasLines)

public:
    explicit tlmMaskPicture(QWidget* parent = nullptr);
    ~tlmMaskPicture() override;

    // Shows or hides both rules.
    bool HasLines() const { return m_hasLines; }
    void setHasLines(bool on);

    const Picture& picture() const { return m_picture; }
    void setPicture(const Picture& p);
    // The shape: every white (&HFFFFFF) pixel is outside the control.
    const Picture& maskPicture() const { return m_mask; }
    void setMaskPicture(const Picture& p);

    // The rules ln(0) and ln(1), in twips, as the last load placed them.
    QLine lineTwips(int index) const { return m_lines.at(static_cast<size_t>(index)); }
    // The same in pixels of the control.
    QLine linePixels(int index) const;
    // The region of the control that shows and hears the mouse.
    QRegion shapeRegion() const;

    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

signals:
    // X and Y in twips, like MouseDown and MouseUp of this control.
    void MouseMove(int button, int shift, float x, float y);

protected:
    void paintSurface(QPainter& p) override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyShape();
    void showChange();

    bool m_hasLines = false;
    Picture m_picture;
    Picture m_mask;
    std::array<QLine, 2> m_lines;
};

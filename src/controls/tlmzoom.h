#pragma once
// tlmZoom: a small horizontal bar for choosing a whole number between MinValue and MaxValue:
// a minus zone at its left end, a plus zone at its right end and, between them, one cell of
// 17 pixels per value. A click in an end zone steps the value down or up by one; a click on
// a cell, or a drag along the cells with the left button, sets that cell's value. The current
// cell carries four corner brackets and, while hovered or pressed, an orange fill of that
// state. The background is a picture per visual state over a plain back colour.
#include "controls/tlmcontrol.h"

#include <QFont>

class tlmZoom : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int BoxWidth READ BoxWidth WRITE setBoxWidth)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)

public:
    static constexpr int kCellWidth = 17;

    explicit tlmZoom(QWidget* parent = nullptr);
    ~tlmZoom() override;

    // The brackets' colour.
    ColorRef ForeColor() const { return m_foreColor; }
    void setForeColor(ColorRef c);
    // The colour the bar is cleared to.
    ColorRef BackColor() const { return m_backColor; }
    void setBackColor(ColorRef c);

    const Picture& BackPicture() const { return m_backPicture; }
    void setBackPicture(const Picture& p);
    const Picture& BackPictureOver() const { return m_backPictureOver; }
    void setBackPictureOver(const Picture& p);
    const Picture& BackPictureDown() const { return m_backPictureDown; }
    void setBackPictureDown(const Picture& p);

    // Kept and persisted; cells are always 17 pixels wide whatever it says.
    int BoxWidth() const { return m_boxWidth; }
    void setBoxWidth(int v);

    int Value() const { return m_value; }
    // Brought into MinValue..MaxValue. A change made by the user's click or drag raises
    // UserChangedValue (even when the value stays); any change raises ValueChanged first,
    // while Value still answers the old value.
    void setValue(int v);
    int MinValue() const { return m_minValue; }
    void setMinValue(int v);
    int MaxValue() const { return m_maxValue; }
    void setMaxValue(int v);

    QFont Font() const { return font(); }
    void setFont(const QFont& f);

    // Width of each end zone (17).
    static int EndZoneWidth() { return kCellWidth; }

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

signals:
    void ValueChanged(int oldValue, int newValue);
    void UserChangedValue(int oldValue, int newValue);
    // A click released in the plus zone / in the minus zone.
    void ClickUp();
    void ClickDown();

protected:
    void paintSurface(QPainter& p) override;
    void mouseLeft() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ClickStep(int button, double x);

    ColorRef m_foreColor = 0xFFFFFF;
    ColorRef m_backColor = 0x73;
    Picture m_backPicture, m_backPictureOver, m_backPictureDown;
    int m_boxWidth = 17;
    int m_value = 1, m_minValue = 1, m_maxValue = 1;
    // Values read from the stored layout and written back unchanged.
    ColorRef m_startColor = 0xEFEFEF, m_endColor = 0x333333;
    bool m_expand = false;
    bool m_userAction = false;
};

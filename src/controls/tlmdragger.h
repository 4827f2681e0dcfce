#pragma once
// tlmDragger: a thin bar with one corner cut off (optionally rounded in its shape), a short
// caption and a dotted grip. When draggable, the user drags it up and down to move its Top in
// the container between minHeight and maxHeight and, when the drag starts within 25 pixels of
// the cut corner's end, sideways to change its width between minWidth and maxWidth. Every
// such change is reported by ChangeSize, from which the host lays out the neighbouring pane.
// The bar can hold child controls (a fold button) and reports double clicks.
//
// The container is expected to measure in pixels: the drag adds mouse offsets to the bar's
// geometry in its container.
#include "controls/tlmcontrol.h"

#include <QFont>
#include <QPolygon>
#include <QRegion>

class tlmDragger : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int MarginText READ MarginText WRITE setMarginText)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE setMarginTop)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE setMarginLeft)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE setMarginRight)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor)
    Q_PROPERTY(uint TextColorOver READ TextColorOver WRITE setTextColorOver)
    Q_PROPERTY(uint TextColorDown READ TextColorDown WRITE setTextColorDown)
    Q_PROPERTY(uint TextColorDisabled READ TextColorDisabled WRITE setTextColorDisabled)
    Q_PROPERTY(int CornerStyle READ CornerStyle WRITE setCornerStyle)
    Q_PROPERTY(int CornerWidth READ CornerWidth WRITE setCornerWidth)
    Q_PROPERTY(int textPosition READ textPosition WRITE settextPosition)
    Q_PROPERTY(bool draggable READ draggable WRITE setdraggable)
    Q_PROPERTY(int CornerPosition READ CornerPosition WRITE setCornerPosition)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int minWidth READ minWidth WRITE setminWidth)
    Q_PROPERTY(int maxWidth READ maxWidth WRITE setmaxWidth)
    Q_PROPERTY(int minHeight READ minHeight WRITE setminHeight)
    Q_PROPERTY(int maxHeight READ maxHeight WRITE setmaxHeight)

public:
    // Pointer codes of the drag zones.
    enum Pointer {
        PointerDefault = 0,
        PointerArrow = 1,
        PointerNESW = 6,
        PointerNS = 7,
        PointerNWSE = 8
    };

    explicit tlmDragger(QWidget* parent = nullptr);
    ~tlmDragger() override;

    // 1 draws the outline (grip 4 pixels from the top and bottom), 0 none (grip 2 pixels
    // from them); other values are ignored.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    // Margins: values of 0 or less are ignored.
    int MarginText() const { return m_marginText; }
    void setMarginText(int v);
    int MarginTop() const { return m_marginTop; }
    void setMarginTop(int v);
    int MarginLeft() const { return m_marginLeft; }
    void setMarginLeft(int v);
    int MarginRight() const { return m_marginRight; }
    void setMarginRight(int v);

    ColorRef BackColor() const { return m_backColor; }
    void setBackColor(ColorRef c);
    // Caption colour in state 0, and the grip's dots in every state.
    ColorRef TextColor() const { return m_textColor; }
    void setTextColor(ColorRef c);
    ColorRef TextColorOver() const { return m_textColorOver; }
    void setTextColorOver(ColorRef c);
    ColorRef TextColorDown() const { return m_textColorDown; }
    void setTextColorDown(ColorRef c);
    // Caption colour of a bar that is not draggable.
    ColorRef TextColorDisabled() const { return m_textColorDisabled; }
    void setTextColorDisabled(ColorRef c);

    // 1 cut corner, 0 rounded corner in the shape (the bottom-right one).
    int CornerStyle() const { return m_cornerStyle; }
    void setCornerStyle(int v);
    // Size of the cut in pixels; a negative value is not stored.
    int CornerWidth() const { return m_cornerWidth; }
    void setCornerWidth(int v);
    // 0 caption at the left, 1 at the right, 2 centred with a grip on each side.
    int textPosition() const { return m_textPosition; }
    void settextPosition(int v);
    bool draggable() const { return m_draggable; }
    void setdraggable(bool on);
    // The cut corner, and the end whose width is dragged: 0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right.
    int CornerPosition() const { return m_cornerPosition; }
    void setCornerPosition(int v);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& s);

    // Bounds of the width, and of the Top in the container (not of the height).
    int minWidth() const { return m_minWidth; }
    void setminWidth(int v);
    int maxWidth() const { return m_maxWidth; }
    void setmaxWidth(int v);
    int minHeight() const { return m_minHeight; }
    void setminHeight(int v);
    int maxHeight() const { return m_maxHeight; }
    void setmaxHeight(int v);

    void RaiseChangeSize();
    // Brings the width and the Top within their bounds; true when it changed either. A bar
    // that is not draggable is never changed.
    bool CheckCurrentSize();

    // The caption font: Arial, 140 twips high.
    QFont captionFont() const;
    // The shape polygon with inset p, as the window shape (p = 0) and the captionless grip's
    // clip use it.
    QPolygon shapePolygon(int p) const;
    // The outline's six points (the sixth repeats the first).
    QPolygon outlinePolygon() const;
    // The window shape in force.
    QRegion shapeRegion() const;
    // The pointer code of a mouse x.
    int pointerZone(double x) const;
    // The pointer code shown now.
    int currentPointer() const { return m_pointerNow; }
    // The caption colour in force.
    ColorRef currentTextColor() const { return m_textNow; }

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

signals:
    // The bar's position in its container and its inner size, in pixels.
    void ChangeSize(int left, int top, int width, int height);

protected:
    void paintSurface(QPainter& p) override;
    void mouseLeft() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool leftCorner() const { return m_cornerPosition == 0 || m_cornerPosition == 2; }
    bool rightCorner() const { return m_cornerPosition == 1 || m_cornerPosition == 3; }
    bool clamp(int& w, int& t) const;
    void rebuildShape();
    void setPointer(int code);
    void setMargin(int& field, int v, const char* name);
    void setColorField(ColorRef& field, ColorRef c, const char* name);
    void drawGrip(QPainter& p, int x0, int x1);
    void afterLoad();

    int m_borderStyle = 1;
    int m_marginText = 5, m_marginTop = 5, m_marginLeft = 2, m_marginRight = 10;
    ColorRef m_backColor = 0xEFDED6;
    ColorRef m_textColor = 0xC29484, m_textColorOver = 0xC29484, m_textColorDown = 0xC29484,
             m_textColorDisabled = 0xC29484;
    int m_cornerStyle = 1;
    int m_cornerWidth = 6;
    int m_textPosition = 1;
    bool m_draggable = true;
    int m_cornerPosition = 3;
    QString m_caption = QStringLiteral("Tirer");
    int m_minWidth = 0, m_maxWidth = 2000, m_minHeight = 0, m_maxHeight = 2000;
    // Read from the layout's "Enabled": when off the caption takes TextColorDisabled.
    bool m_layoutEnabled = true;

    int m_grabX = 0, m_grabY = 0;
    int m_pressPointer = PointerNS;
    int m_pointerNow = PointerDefault;
    ColorRef m_textNow = 0xC29484;
};

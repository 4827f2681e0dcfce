#pragma once
// tlmPicture: one picture that the reader can zoom and drag, aligned in the control or fitted
// to it, and shown over the whole of its window on request (full screen) with a caption above
// it and a credit line below it. A right-button menu offers "Zoom avant", "Zoom arrière",
// "Afficher tout" and "Plein écran".
//
// Units: the control works in twips. Picture sizes come from the picture's HIMETRIC size
// (x 0.567); the host places the control in pixels, so a host length times unitX() / unitY()
// (the screen's twips per pixel) gives twips. MouseDown and MouseUp report X and Y in twips.
//
// Layout: m_PicWidth x m_PicHeight is the size the picture is drawn at (zoomed, or fitted while
// Stretch is on); offsetX() / offsetY() place its top-left corner inside the margins: 0 or
// negative while a larger picture is moved, positive when a smaller one is aligned right,
// bottom or centre. A zoom keeps the point at the control's centre where it is; a menu zoom
// then brings the point where the menu was opened to the centre, as far as the edges allow.
// A drag moves the picture only while it is larger than the control on that axis, only after
// the pointer has moved more than 50 twips on both axes, and never quite to the edges (the
// bounds are strict).
//
// Refused values: a ZoomFactor of 0 or less (or not a number) is ignored, as is any zoom while
// no picture is shown; panning never moves a picture that fits the control on that axis.
//
// Full screen: the control covers its parent widget's whole area and comes to the front; it
// goes back to the place it had (and to the back) when full screen ends. A resize of the
// control while its window is in the normal state drops the full-screen flag (without moving
// the control): full screen survives resizes only while the window is maximised or minimised.
//
// The right-button menu runs through the replaceable modal runner (host::modalRunner()), so a
// test answers it without a nested loop; the chosen item's action runs before MouseDown.
#include "controls/tlmcontrol.h"

#include <QFont>
#include <QList>
#include <QRect>

class QAction;
class QMenu;

class tlmPicture : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Copyright READ Copyright WRITE setCopyright)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool Autosize READ Autosize WRITE setAutosize)
    Q_PROPERTY(bool Redraw READ Redraw WRITE setRedraw)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(bool menu READ menu WRITE setMenu)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int AlignH READ AlignH WRITE setAlignH)
    Q_PROPERTY(int AlignV READ AlignV WRITE setAlignV)
    Q_PROPERTY(int MarginH READ MarginH WRITE setMarginH)
    Q_PROPERTY(int MarginV READ MarginV WRITE setMarginV)
    Q_PROPERTY(bool FullScreen READ FullScreen WRITE setFullScreen)
    Q_PROPERTY(float ZoomFactor READ ZoomFactor WRITE setZoomFactor)

public:
    // One row of the right-button menu, as it stands.
    struct MenuRow {
        QString caption;
        bool enabled = true;
        bool checked = false;
        bool separator = false;
    };

    explicit tlmPicture(QWidget* parent = nullptr);
    ~tlmPicture() override;

    ColorRef ForeColor() const { return m_foreColor; }
    void setForeColor(ColorRef c);
    // Caption, Copyright, Redraw and Stretch set to their present value change nothing.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& s);
    QString Copyright() const { return m_copyright; }
    void setCopyright(const QString& s);
    ColorRef BackColor() const { return m_backColor; }
    void setBackColor(ColorRef c);
    bool Autosize() const { return m_autosize; }
    void setAutosize(bool a);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    // On: a picture larger than the control is shown smaller, whole, with its proportions,
    // as the size it takes at zoom 1; zooms start from there. A picture that fits keeps its
    // natural size. Followed at each layout (picture, resize, zoom, full screen).
    bool ShrinkToFit() const { return m_shrinkToFit; }
    void setShrinkToFit(bool on);
    bool menu() const { return m_menu; }
    void setMenu(bool on);
    QFont Font() const { return font(); }
    void setFontProperty(const QFont& f);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);

    // The picture shown (none: nothing is drawn). Its HIMETRIC size is taken from the pixel
    // size at 15 twips a pixel, or given exactly.
    const Picture& picture() const { return m_picture; }
    void setPicture(const Picture& p);
    void setPicture(const Picture& p, qint32 himetricWidth, qint32 himetricHeight);

    int AlignH() const { return m_alignH; }
    void setAlignH(int v);
    int AlignV() const { return m_alignV; }
    void setAlignV(int v);
    int MarginH() const { return m_marginH; }
    void setMarginH(int v);
    int MarginV() const { return m_marginV; }
    void setMarginV(int v);
    bool FullScreen() const { return m_fullScreen; }
    void setFullScreen(bool s);
    float ZoomFactor() const { return m_zoom; }
    void setZoomFactor(float z);

    // Menu actions: Zoom(0) "Zoom avant", Zoom(1) "Zoom arrière", Zoom(2) "Afficher tout".
    void mnuPicture_Zoom(int index);
    void mnuPicture_FullScreen();
    QList<MenuRow> menuRows() const;

    // Layout state, twips.
    qint32 picWidth() const { return m_PicWidth; }
    qint32 picHeight() const { return m_PicHeight; }
    qint32 offsetX() const { return m_OffsetX; }
    qint32 offsetY() const { return m_OffsetY; }
    qint32 refX() const { return m_RefX; }
    qint32 refY() const { return m_RefY; }
    int unitX() const { return m_UnitX; }
    int unitY() const { return m_UnitY; }
    // The control's width and height in twips.
    double widthTwips() const { return double(width()) * m_UnitX; }
    double heightTwips() const { return double(height()) * m_UnitY; }
    // Where the picture is drawn, in pixels of the control.
    QRectF pictureRect() const;
    // Where the caption and the credit line are written in full screen (pixels), empty when
    // not written.
    QRectF captionRect() const;
    QRectF copyrightRect() const;

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

signals:
    void Zoom(float oldFactor, float newFactor);
    // The handler may change the state about to be applied.
    void BeforeFullScreen(bool& state);
    void AfterFullScreen(bool state);
    void KeyUp(int keyCode, int shift);

protected:
    void paintSurface(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Painting stays off for a multi-step change, so that it repaints once at the end; the
    // Redraw value in force before comes back when the scope ends, however it ends.
    class RedrawSuspended {
    public:
        explicit RedrawSuspended(tlmPicture& picture);
        ~RedrawSuspended();
        RedrawSuspended(const RedrawSuspended&) = delete;
        RedrawSuspended& operator=(const RedrawSuspended&) = delete;

    private:
        tlmPicture& m_picture;
        bool m_previous;
    };

    void Relayout(qint32 dx, qint32 dy);
    void PanBy(qint32 dx, qint32 dy);
    bool SwapRedraw(bool value);
    void applyAlignH(int v);
    void applyAlignV(int v);
    void naturalSize(qint32& w, qint32& h) const;
    void zoomedSize(float z, qint32& w, qint32& h) const;
    // The scale of the size at zoom 1: below 1 while ShrinkToFit makes a large picture fit.
    double fitScale() const;
    // The scale from the natural size to the drawn one.
    double shownScale() const { return double(m_zoom) * fitScale(); }
    void updateMenuStates();
    void openMenu(const QPoint& localPos);
    double textHeightTwips(const QString& s) const;
    double textWidthTwips(const QString& s) const;

    ColorRef m_foreColor = 0;
    ColorRef m_backColor = 0xFFFFFF;
    QString m_caption, m_copyright;
    bool m_autosize = false;
    bool m_redraw = true;
    bool m_stretch = false;
    bool m_shrinkToFit = false;
    bool m_menu = true;
    int m_backStyle = 1;
    int m_borderStyle = 0;
    Picture m_picture;
    qint32 m_himW = 0, m_himH = 0;
    int m_alignH = 0, m_alignV = 0;
    int m_marginH = 0, m_marginV = 0;
    bool m_fullScreen = false;
    bool m_switchingFullScreen = false; // its own moves do not drop the state being set
    float m_zoom = 1.0f;

    qint32 m_PicWidth = 0, m_PicHeight = 0;
    qint32 m_OffsetX = 0, m_OffsetY = 0;
    qint32 m_RefX = 0, m_RefY = 0;
    int m_UnitX = 15, m_UnitY = 15;
    QRect m_saved;

    QMenu* m_mnuPicture = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_zoomAll = nullptr;
    QAction* m_fullScreenItem = nullptr;
};

/*
 * Declares the button's settings and look tables: 24 colour slots and 8 picture slots, each enum
 * value indexing a fixed array, with one Q_PROPERTY and one accessor pair per slot so the
 * persisted names map straight onto the arrays. ApplyState picks one entry per family from those
 * arrays and keeps it in the current picture and current colour fields, which the public current…
 * accessors expose. FitCaptions fills the fitted caption fields that the fittedCaption accessors
 * return. InitProperties, ReadProperties and WriteProperties persist the settings under the names
 * colorKey and pictureKey give, in slot order.
 */
#pragma once
// tlmSimpleButton: the program's general-purpose owner-drawn button, also a toggle button
// (it keeps a Value), a tab (Onglet) and the opener of a popup menu.
//
// Its look is the pair (visual look, toggled): the visual look is the disabled one when not
// Enabled, else State (0 normal, 1 pressed, 2 hovered); toggled means Toggle and Value both
// true. Each look has its text, back, shadow (frame box) and border (two dark edges) colour
// and a picture, chosen by ApplyState; the frame, the picture and the fitted caption are drawn
// over the back colour.
#include "controls/tlmcontrol.h"
#include "host/keys.h"

#include <QFont>
#include <array>

// A forward declaration is enough here, because the header only holds the menu through a pointer.
class tlmPopupMenu;

class tlmSimpleButton : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(int LightOrigin READ LightOrigin WRITE setLightOrigin)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE setBorderSize)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString CaptionToggle READ CaptionToggle WRITE setCaptionToggle)
    Q_PROPERTY(bool Toggle READ Toggle WRITE setToggle)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(QFont FontToggle READ FontToggle WRITE setFontToggle)
    Q_PROPERTY(bool Onglet READ Onglet WRITE setOnglet)
    Q_PROPERTY(int CaptionAlignH READ CaptionAlignH WRITE setCaptionAlignH)
    Q_PROPERTY(int CaptionAlignV READ CaptionAlignV WRITE setCaptionAlignV)
    Q_PROPERTY(int PictureAlignH READ PictureAlignH WRITE setPictureAlignH)
    Q_PROPERTY(int PictureAlignV READ PictureAlignV WRITE setPictureAlignV)
    Q_PROPERTY(int CaptionPaddingLeft READ CaptionPaddingLeft WRITE setCaptionPaddingLeft)
    Q_PROPERTY(int CaptionPaddingTop READ CaptionPaddingTop WRITE setCaptionPaddingTop)
    Q_PROPERTY(int CaptionPaddingRight READ CaptionPaddingRight WRITE setCaptionPaddingRight)
    Q_PROPERTY(int CaptionPaddingBottom READ CaptionPaddingBottom WRITE setCaptionPaddingBottom)
    Q_PROPERTY(int PicturePaddingLeft READ PicturePaddingLeft WRITE setPicturePaddingLeft)
    Q_PROPERTY(int PicturePaddingTop READ PicturePaddingTop WRITE setPicturePaddingTop)
    Q_PROPERTY(int PicturePaddingRight READ PicturePaddingRight WRITE setPicturePaddingRight)
    Q_PROPERTY(int PicturePaddingBottom READ PicturePaddingBottom WRITE setPicturePaddingBottom)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint ForeColorOver READ ForeColorOver WRITE setForeColorOver)
    Q_PROPERTY(uint ForeColorDown READ ForeColorDown WRITE setForeColorDown)
    Q_PROPERTY(uint ForeColorDisabled READ ForeColorDisabled WRITE setForeColorDisabled)
    Q_PROPERTY(uint ForeColorToggle READ ForeColorToggle WRITE setForeColorToggle)
    Q_PROPERTY(uint ForeColorToggleOver READ ForeColorToggleOver WRITE setForeColorToggleOver)
    Q_PROPERTY(uint ForeColorToggleDown READ ForeColorToggleDown WRITE setForeColorToggleDown)
    Q_PROPERTY(
        uint ForeColorToggleDisabled READ ForeColorToggleDisabled WRITE setForeColorToggleDisabled)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint BackColorOver READ BackColorOver WRITE setBackColorOver)
    Q_PROPERTY(uint BackColorDown READ BackColorDown WRITE setBackColorDown)
    Q_PROPERTY(uint BackColorDisabled READ BackColorDisabled WRITE setBackColorDisabled)
    Q_PROPERTY(uint BackColorToggle READ BackColorToggle WRITE setBackColorToggle)
    Q_PROPERTY(uint BackColorToggleOver READ BackColorToggleOver WRITE setBackColorToggleOver)
    Q_PROPERTY(uint BackColorToggleDown READ BackColorToggleDown WRITE setBackColorToggleDown)
    Q_PROPERTY(
        uint BackColorToggleDisabled READ BackColorToggleDisabled WRITE setBackColorToggleDisabled)
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(uint ShadowColorOver READ ShadowColorOver WRITE setShadowColorOver)
    Q_PROPERTY(uint ShadowColorDown READ ShadowColorDown WRITE setShadowColorDown)
    Q_PROPERTY(uint ShadowColorDisabled READ ShadowColorDisabled WRITE setShadowColorDisabled)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(uint BorderColorOver READ BorderColorOver WRITE setBorderColorOver)
    Q_PROPERTY(uint BorderColorDown READ BorderColorDown WRITE setBorderColorDown)
    Q_PROPERTY(uint BorderColorDisabled READ BorderColorDisabled WRITE setBorderColorDisabled)

public:
    // The 24 colours: four families, each in the columns normal, hovered, pressed, disabled;
    // text and back colours have a toggled row too.
    enum ColorSlot {
        ForeNormal,
        ForeOver,
        ForeDown,
        ForeDisabled,
        // The toggled row starts four slots after the plain row, so a toggled slot is its plain
        // slot plus 4: ForeOver (1) + 4 = ForeToggleOver (5), and BackDown (10) + 4 =
        // BackToggleDown (14).
        ForeToggleNormal,
        ForeToggleOver,
        ForeToggleDown,
        ForeToggleDisabled,
        BackNormal,
        BackOver,
        BackDown,
        BackDisabled,
        BackToggleNormal,
        BackToggleOver,
        BackToggleDown,
        BackToggleDisabled,
        // Shadow and border have no toggled row, so each family takes only four slots: shadow runs
        // from 16 to 19 and border from 20 to 23.
        ShadowNormal,
        ShadowOver,
        ShadowDown,
        ShadowDisabled,
        BorderNormal,
        BorderOver,
        BorderDown,
        BorderDisabled,
        // Equals 24 and sets the size of m_colors, so a value added to the enum must go before it.
        ColorSlotCount
    };
    // The 8 pictures, in the same column order.
    enum PictureSlot {
        PicNormal,
        PicOver,
        PicDown,
        PicDisabled,
        // Toggled pictures are their plain slot plus 4 here as well, for example PicDisabled (3) +
        // 4 = PicToggleDisabled (7).
        PicToggleNormal,
        PicToggleOver,
        PicToggleDown,
        PicToggleDisabled,
        // Equals 8 and sets the size of m_pictures.
        PictureSlotCount
    };

    explicit tlmSimpleButton(QWidget* parent = nullptr);
    ~tlmSimpleButton() override;

    // The popup menu the button opens (not owned); setting it makes the button the menu's
    // calling control.
    tlmPopupMenu* PopupMenu() const;
    void setPopupMenu(tlmPopupMenu* menu);

    int LightOrigin() const { return m_lightOrigin; }
    void setLightOrigin(int v);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int v);
    int BorderSize() const { return m_borderSize; }
    // The border size starts at 1, as m_borderSize is declared.
    void setBorderSize(int v);

    // Caption and CaptionToggle hold the full texts as set; what is drawn is the fitted copy, so
    // reading Caption gives back the untrimmed text.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& s);
    QString CaptionToggle() const { return m_captionToggle; }
    void setCaptionToggle(const QString& s);
    // The texts drawn, as FitCaptions left them.
    QString fittedCaption() const { return m_fitted; }
    QString fittedCaptionToggle() const { return m_fittedToggle; }

    // Toggle only allows the toggled look; isToggled also needs Value, so with Toggle off a true
    // Value changes nothing in the look.
    bool Toggle() const { return m_toggle; }
    void setToggle(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    bool Value() const { return m_value; }
    void setValue(bool on);
    // When Onglet is on, tabRegionPolygon gives a non-empty polygon for the window region.
    bool Onglet() const { return m_onglet; }
    void setOnglet(bool on);

    // Font is the normal look's font, FontToggle the toggled look's. Until FontToggle is set
    // on its own it follows Font. QWidget::font() is the drawing font in force.
    QFont Font() const { return m_font; }
    // Setting Font also moves FontToggle while m_fontToggleFollows is still true, which it is from
    // the start.
    void setFont(const QFont& f);
    QFont FontToggle() const { return m_fontToggle; }
    void setFontToggle(const QFont& f);

    // All four alignments start at 2, as their fields are declared.
    int CaptionAlignH() const { return m_captionAlignH; }
    void setCaptionAlignH(int v);
    int CaptionAlignV() const { return m_captionAlignV; }
    void setCaptionAlignV(int v);
    int PictureAlignH() const { return m_pictureAlignH; }
    void setPictureAlignH(int v);
    int PictureAlignV() const { return m_pictureAlignV; }
    void setPictureAlignV(int v);

    // The four padding values of each kind live in one array in the order left, top, right,
    // bottom, all starting at 0.
    int CaptionPaddingLeft() const { return m_capPad[0]; }
    void setCaptionPaddingLeft(int v);
    int CaptionPaddingTop() const { return m_capPad[1]; }
    void setCaptionPaddingTop(int v);
    int CaptionPaddingRight() const { return m_capPad[2]; }
    void setCaptionPaddingRight(int v);
    int CaptionPaddingBottom() const { return m_capPad[3]; }
    void setCaptionPaddingBottom(int v);
    int PicturePaddingLeft() const { return m_picPad[0]; }
    void setPicturePaddingLeft(int v);
    int PicturePaddingTop() const { return m_picPad[1]; }
    void setPicturePaddingTop(int v);
    int PicturePaddingRight() const { return m_picPad[2]; }
    void setPicturePaddingRight(int v);
    int PicturePaddingBottom() const { return m_picPad[3]; }
    void setPicturePaddingBottom(int v);

    // Reads m_colors directly at index slot, so slot must be one of the 24 named values and not
    // ColorSlotCount.
    ColorRef color(ColorSlot slot) const { return m_colors[slot]; }
    void setColor(ColorSlot slot, ColorRef c);

    // Each line pairs a colour property name declared above with its slot, giving the getter and
    // setter that Q_PROPERTY names for it, all of them backed by m_colors.
    TLM_COLOR_ACCESSORS(ForeColor, ForeNormal)
    TLM_COLOR_ACCESSORS(ForeColorOver, ForeOver)
    TLM_COLOR_ACCESSORS(ForeColorDown, ForeDown)
    TLM_COLOR_ACCESSORS(ForeColorDisabled, ForeDisabled)
    TLM_COLOR_ACCESSORS(ForeColorToggle, ForeToggleNormal)
    TLM_COLOR_ACCESSORS(ForeColorToggleOver, ForeToggleOver)
    TLM_COLOR_ACCESSORS(ForeColorToggleDown, ForeToggleDown)
    TLM_COLOR_ACCESSORS(ForeColorToggleDisabled, ForeToggleDisabled)
    TLM_COLOR_ACCESSORS(BackColor, BackNormal)
    TLM_COLOR_ACCESSORS(BackColorOver, BackOver)
    TLM_COLOR_ACCESSORS(BackColorDown, BackDown)
    TLM_COLOR_ACCESSORS(BackColorDisabled, BackDisabled)
    TLM_COLOR_ACCESSORS(BackColorToggle, BackToggleNormal)
    TLM_COLOR_ACCESSORS(BackColorToggleOver, BackToggleOver)
    TLM_COLOR_ACCESSORS(BackColorToggleDown, BackToggleDown)
    TLM_COLOR_ACCESSORS(BackColorToggleDisabled, BackToggleDisabled)
    TLM_COLOR_ACCESSORS(ShadowColor, ShadowNormal)
    TLM_COLOR_ACCESSORS(ShadowColorOver, ShadowOver)
    TLM_COLOR_ACCESSORS(ShadowColorDown, ShadowDown)
    TLM_COLOR_ACCESSORS(ShadowColorDisabled, ShadowDisabled)
    TLM_COLOR_ACCESSORS(BorderColor, BorderNormal)
    TLM_COLOR_ACCESSORS(BorderColorOver, BorderOver)
    TLM_COLOR_ACCESSORS(BorderColorDown, BorderDown)
    TLM_COLOR_ACCESSORS(BorderColorDisabled, BorderDisabled)

    const Picture& picture(PictureSlot slot) const { return m_pictures[slot]; }
    // The eight named setters below only pass their fixed slot on to this one.
    void setPicture(PictureSlot slot, const Picture& p);
    void setPicture(const Picture& p) { setPicture(PicNormal, p); }
    void setPictureOver(const Picture& p) { setPicture(PicOver, p); }
    void setPictureDown(const Picture& p) { setPicture(PicDown, p); }
    void setPictureDisabled(const Picture& p) { setPicture(PicDisabled, p); }
    void setPictureToggle(const Picture& p) { setPicture(PicToggleNormal, p); }
    void setPictureToggleOver(const Picture& p) { setPicture(PicToggleOver, p); }
    void setPictureToggleDown(const Picture& p) { setPicture(PicToggleDown, p); }
    void setPictureToggleDisabled(const Picture& p) { setPicture(PicToggleDisabled, p); }

    // The picture painted now (ApplyState sets it).
    const Picture& currentPicture() const { return m_current; }
    // The current picture is the one kept by ApplyState, and this setter replaces it directly.
    void setCurrentPicture(const Picture& p);

    // The look in force, as ApplyState recorded it.
    ColorRef currentForeColor() const { return m_foreNow; }
    // The four current colours are 0 until ApplyState first records a look.
    ColorRef currentBackColor() const { return m_backNow; }
    ColorRef currentShadowColor() const { return m_shadowNow; }
    ColorRef currentBorderColor() const { return m_borderNow; }

    // The index in its control array, as the hosting window lends it (-1: not in one).
    int Index() const;

    // setState is the override that tlmControl calls with a state number, while ApplyState takes a
    // state number and records the look for it.
    void setState(int s) override;
    void ApplyState(int s);
    // Its results are the texts that fittedCaption and fittedCaptionToggle return.
    void FitCaptions();

    bool CallPopup();

    // The tab shape: the window region's polygon (empty when Onglet is off) and the outline.
    QPolygon tabRegionPolygon() const;
    QPolygon tabOutline() const;

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

    // Names of the persisted colour and picture keys, in slot order.
    static const char* colorKey(ColorSlot slot);
    // Both key lists follow the slot order, so a key list has to change along with its enum.
    static const char* pictureKey(PictureSlot slot);

protected:
    void paintSurface(QPainter& p) override;
    void enabledChanged(bool enabled) override;
    void clickToggles() override;
    void mouseLeft() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Example: Toggle false with Value true gives false, and only both true gives true.
    bool isToggled() const { return m_toggle && m_value; }
    bool isInside(const QPointF& p) const;
    bool menuShown() const;
    void BeginMouseTracking();
    void EndMouseTracking();
    void ApplyTabRegion();
    void DrawTabOutline(QPainter& p);
    void setDrawingFont(const QFont& f);
    QString fitText(const QString& text, const QFont& f, int available) const;
    QColor containerBackColor() const;
    // The helper shared by the alignment and padding setters, which writes field and takes the
    // property name with two flags, fit and skipSame.
    void setLayoutInt(int& field, int v, const char* name, bool fit, bool skipSame);

    // QPointer becomes null by itself when the menu object is destroyed, so a deleted menu leaves
    // no dangling pointer here.
    QPointer<tlmPopupMenu> m_popupMenu;
    int m_lightOrigin = 0;
    int m_mousePointer = 0;
    int m_borderSize = 1;
    // m_fitted and m_fittedToggle hold what FitCaptions made of m_caption and m_captionToggle.
    QString m_caption, m_captionToggle, m_fitted, m_fittedToggle;
    bool m_toggle = false, m_transparent = false, m_value = false, m_onglet = false;
    bool m_pressFlag = false;
    // Space and Enter pressed on the focused button, for their release.
    host::KeyTracker m_keys;
    QFont m_font, m_fontToggle;
    // True until FontToggle is set on its own, and as long as it is true setFont also sets
    // m_fontToggle.
    bool m_fontToggleFollows = true;
    int m_captionAlignH = 2, m_captionAlignV = 2, m_pictureAlignH = 2, m_pictureAlignV = 2;
    // Value initialisation sets all eight paddings to 0.
    std::array<int, 4> m_capPad{}, m_picPad{};
    // Every colour is 0 and every picture is default-constructed until InitProperties or
    // ReadProperties fills them.
    std::array<ColorRef, ColorSlotCount> m_colors{};
    std::array<Picture, PictureSlotCount> m_pictures{};
    Picture m_current;
    ColorRef m_foreNow = 0, m_backNow = 0, m_shadowNow = 0, m_borderNow = 0;
};

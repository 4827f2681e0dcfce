#pragma once
// tlmScrollBar: the program's owner-drawn vertical scroll bar. An arrow zone at each end, a
// thin track line between them and a rectangular thumb whose height shows the part of the
// range one page covers.
//
// The value runs from min() to Max(). The arrows move it one unit, repeated while held (the
// first repeat 200 ms after the press, then every 60 ms); a press on the track moves it one
// page (LargeChange) toward the pointer, repeated while held until the next page would reach
// the value under the pointer, which is then set exactly; the thumb follows a drag, also
// beyond the bar's ends (clamped to the range). Each user action raises scroll(); every change
// of Value through setValue(), whoever calls it, raises Change() first.
//
// Geometry, in pixels: each arrow zone is drawn 27 high and answers the pointer within 24 of
// its end; the track runs from y = 27 to H - 27; the arrow glyph is 12 x 14.
//
// Enabled is the bar's own flag (the base's): a disabled bar draws no thumb, draws its track
// line in CursorColorDisabled and its arrows in ArrowColorDisabled, and ignores the mouse.
// A bar whose Max equals min has no thumb either: its track answers no zone and nothing in it
// divides by the empty range. A thumb that fills its track (or more) cannot move: a pointer
// above the thumb's centre at min then means min, one below it means Max.
//
// Repeats run on CTimer, so tests drive them through the replaceable system timers.
#include "controls/tlmcontrol.h"

#include <array>
#include <memory>

class CTimer;

class tlmScrollBar : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int min READ min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int LargeChange READ LargeChange WRITE setLargeChange)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(int CursorWidth READ CursorWidth WRITE setCursorWidth)
    Q_PROPERTY(int CursorMinHeight READ CursorMinHeight WRITE setCursorMinHeight)
    Q_PROPERTY(uint LineColor READ LineColor WRITE setLineColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(uint CursorColor READ CursorColor WRITE setCursorColor)
    Q_PROPERTY(uint CursorColorOver READ CursorColorOver WRITE setCursorColorOver)
    Q_PROPERTY(uint CursorColorDown READ CursorColorDown WRITE setCursorColorDown)
    Q_PROPERTY(uint CursorColorDisabled READ CursorColorDisabled WRITE setCursorColorDisabled)
    Q_PROPERTY(uint ArrowColor READ ArrowColor WRITE setArrowColor)
    Q_PROPERTY(uint ArrowColorOver READ ArrowColorOver WRITE setArrowColorOver)
    Q_PROPERTY(uint ArrowColorDown READ ArrowColorDown WRITE setArrowColorDown)
    Q_PROPERTY(uint ArrowColorDisabled READ ArrowColorDisabled WRITE setArrowColorDisabled)

public:
    // Part of the bar under the pointer or held.
    enum Zone { ZoneNone = 0, ZoneTopArrow = 1, ZoneBottomArrow = 2, ZoneThumb = 3, ZoneTrack = 4 };

    enum ColorSlot {
        LineSlot,
        BackSlot,
        BorderSlot,
        CursorSlot,
        CursorOverSlot,
        CursorDownSlot,
        CursorDisabledSlot,
        ArrowSlot,
        ArrowOverSlot,
        ArrowDownSlot,
        ArrowDisabledSlot,
        ColorSlotCount
    };

    static constexpr int kArrowHeight = 27; // drawn height of each arrow zone
    static constexpr int kArrowHit = 24;    // the arrow zones answer within this of their end

    explicit tlmScrollBar(QWidget* parent = nullptr);
    ~tlmScrollBar() override;

    int Max() const { return m_max; }
    void setMax(int v);
    int min() const { return m_min; }
    void setMin(int v);
    int Value() const { return m_value; }
    void setValue(int v);
    int LargeChange() const { return m_largeChange; }
    void setLargeChange(int v);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    int CursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int v);
    int CursorMinHeight() const { return m_cursorMinHeight; }
    void setCursorMinHeight(int v);

    ColorRef color(ColorSlot slot) const { return m_colors[slot]; }
    void setColor(ColorSlot slot, ColorRef c);

    TLM_COLOR_ACCESSORS(LineColor, LineSlot)
    TLM_COLOR_ACCESSORS(BackColor, BackSlot)
    TLM_COLOR_ACCESSORS(BorderColor, BorderSlot)
    TLM_COLOR_ACCESSORS(CursorColor, CursorSlot)
    TLM_COLOR_ACCESSORS(CursorColorOver, CursorOverSlot)
    TLM_COLOR_ACCESSORS(CursorColorDown, CursorDownSlot)
    TLM_COLOR_ACCESSORS(CursorColorDisabled, CursorDisabledSlot)
    TLM_COLOR_ACCESSORS(ArrowColor, ArrowSlot)
    TLM_COLOR_ACCESSORS(ArrowColorOver, ArrowOverSlot)
    TLM_COLOR_ACCESSORS(ArrowColorDown, ArrowDownSlot)
    TLM_COLOR_ACCESSORS(ArrowColorDisabled, ArrowDisabledSlot)

    // Zone code and press state (0 none, 1 pressed, 2 hovered; the base's State).
    int zone() const { return m_zone; }
    // Thumb width (even) and height (not rounded), as last computed.
    double thumbWidth() const { return m_thumbW; }
    double thumbHeight() const { return m_thumbH; }
    // The thumb's top row for the present value; meaningful only while Max > min.
    int thumbTop() const;
    // Zone under (x, y), pixels of the bar.
    int HitTest(int x, int y) const;
    // The value whose thumb centre lies at y, clamped to the range.
    int ValueFromY(int y) const;

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

signals:
    void Change();
    void scroll();

protected:
    void paintSurface(QPainter& p) override;
    void enabledChanged(bool enabled) override;
    void mouseLeft() override;

    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ComputeThumb();
    void DrawArrowGlyph(QPainter& p, int x, int y, bool reversed, const QColor& fore) const;
    void ArrowRepeat();
    void PageRepeat();
    void StartTracking();
    void StopTracking();
    void setZoneAndPress(int zone, int press);
    // Centre of the thumb at min: round(h / 2 + 27).
    int thumbCentreAtMin() const;
    bool insideSurface(const QPointF& pos) const;
    QColor arrowColor(int zoneOfArrow) const;

    int m_max = 32767;
    int m_min = 0;
    int m_value = 0;
    int m_largeChange = 1;
    bool m_transparent = false;
    int m_cursorWidth = 6;
    int m_cursorMinHeight = 3;
    std::array<ColorRef, ColorSlotCount> m_colors{};

    int m_zone = ZoneNone;
    double m_thumbW = 0;
    double m_thumbH = 0;
    int m_heldY = 0;
    std::unique_ptr<CTimer> m_Timer;  // arrow repeat
    std::unique_ptr<CTimer> m_Timer1; // page repeat
};

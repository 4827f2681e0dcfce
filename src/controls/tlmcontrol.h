#pragma once
// tlmControl: the base of the program's owner-drawn controls.
//
// Every owner-drawn control (buttons, arrows, bars, menus, ...) derives from it and gets:
//
// Look
//   The look is composed in an off-screen pixmap (host::offscreenFor: the widget's size at its
//   device pixel ratio, transparent to start with) by the control's paintSurface(), and that
//   pixmap is blitted by paintEvent. Refresh() recomposes and repaints at once, inside the call
//   (a setter's repaint happens before the setter returns); invalidateSurface() only marks the
//   look stale, so that the next paint recomposes it. A resize marks it stale too. Parts of the
//   pixmap left transparent show the container (a transparent control draws only its shape).
//
// Visual state
//   State(): 0 normal, 1 pressed, 2 hovered. Any other number is kept and passed on but
//   chooses no look. setState() compares first and does nothing for the present state; the
//   default then stores, marks the property changed and repaints; controls that choose a look
//   per state override it. storeState() changes the number silently (no mark, no repaint).
//
// Enabled
//   Enabled() is the control's own flag (QWidget::setEnabled sets it), not the effective one:
//   a control inside a disabled frame keeps its own look, as the hosting windows expect.
//   When the own flag changes, the base silently sets State to 0 on disabling, marks
//   "Enabled" changed and calls enabledChanged(), where the control applies its look.
//
// Controls inside controls
//   setOnContained() sets a property by name (Q_PROPERTY) on the widgets placed directly in a
//   control; a widget without that property is skipped. A button passes State and Enabled to
//   the controls placed inside it this way.
//
// Persisted properties
//   InitProperties() gives a control placed anew its defaults; ReadProperties() reads the
//   stored layout (host::PropertyBag) in the order the control documents; WriteProperties()
//   writes the same keys, leaving out a value equal to its default (the bag does that when it
//   is given the default). A control created in code starts as an empty stored layout loads
//   it (its constructor reads an empty bag). PropertyChanged(name) marks a property changed
//   (a saved layout then records it) and emits propertyChanged(). readFont/writeFont and
//   readPicture/writePicture keep fonts (QFont or its text form) and pictures (QPixmap or
//   QImage values; an absent key is no picture) in a bag.
//
// Tool tips, id
//   setShowTips(on) copies the tag text that the hosting window keeps for the control into
//   its tool-tip text, or empties the tool tip; reading a layout stores the flag only.
//   id() is the control's window identifier ("ControlID" in layouts); setting the present id
//   does nothing.
//
// CallClick (keyboard shortcuts)
//   Returns false and does nothing when the control is disabled or its own Visible setting is
//   off. Otherwise: pressed look at once, a 100 ms pause (through the replaceable clock, so that
//   tests do not sleep; no input is handled meanwhile), clickToggles() (a toggle flips its
//   Value), State 0, Click, true.
//
// Hover end
//   beginMouseTracking() arms a mouse-leave tracker (created on first use); when the pointer
//   leaves (or the control is hidden, or its window deactivated) mouseLeft() runs. The tracker
//   is released by endMouseTracking() and when the control ends.
//
// Events (signals): Click, DblClick, MouseDown and MouseUp (Button 1 left, 2 right, 4 middle:
// vbButton/vbButtons; Shift 1 Shift, 2 Ctrl, 4 Alt: host::shiftState; X and Y in pixels of
// the control).
//
// Helpers: Picture (none / empty / image) and pictureSizeInPixels (the HIMETRIC round trip with
// the screen's twips per pixel); lookColumn/stateOfLook map a state to the column of the
// per-look tables (normal, hovered, pressed, disabled); pause(ms) waits on the replaceable
// clock; isOwnVisible() is the control's own Visible setting.
//
// Extending: derive, draw the whole look in paintSurface(); give setters the compare-then-
// store-mark-Refresh shape; override setState when the look follows the state (call
// storeState before telling contained controls); override enabledChanged, clickToggles and
// mouseLeft as needed; read and write the layout in the order of the control's table, and make
// the constructor read an empty bag. A control that a button opens derives from tlmPopupMenu.
#include "host/colors.h"

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

class QPainter;
class cMouseTrack;

// Inside a control that keeps its colours by slot (color(slot), setColor(slot, c)): the
// getter and setter of one named colour, e.g. TLM_COLOR_ACCESSORS(ForeColor, ForeNormal).
#define TLM_COLOR_ACCESSORS(Name, Slot)                                                            \
    ColorRef Name() const {                                                                        \
        return color(Slot);                                                                        \
    }                                                                                              \
    void set##Name(ColorRef c) {                                                                   \
        setColor(Slot, c);                                                                         \
    }

namespace host {
class PropertyBag;
}

class tlmControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int State READ State WRITE setState)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool ShowTips READ ShowTips WRITE setShowTips)
    Q_PROPERTY(int id READ id WRITE setId)

public:
    using ColorRef = host::ColorRef;
    // A picture property: none (no picture object), an empty picture (a null pixmap: it counts
    // as set but draws nothing), or an image.
    using Picture = std::optional<QPixmap>;

    enum VisualState { StateNormal = 0, StatePressed = 1, StateHovered = 2 };
    // Controls keep their per-look colours and pictures in the columns normal, hovered,
    // pressed, disabled (the order of their layouts' tables).
    enum LookColumn { LookNone = -1, LookNormal = 0, LookOver = 1, LookDown = 2, LookDisabled = 3 };
    // The column of a state (LookNone for a number that chooses no look).
    static int lookColumn(int state);
    // The state whose look a column is (-1 for the disabled column).
    static int stateOfLook(int column);

    explicit tlmControl(QWidget* parent = nullptr);
    ~tlmControl() override;

    int State() const { return m_state; }
    virtual void setState(int s);

    // The control's own enabled flag.
    bool Enabled() const;

    bool ShowTips() const { return m_showTips; }
    virtual void setShowTips(bool on);

    int id() const { return m_id; }
    void setId(int id);

    // The control's own Visible setting: true while only its container is hidden (or not yet
    // shown), false for a control hidden itself, a window not yet shown and a control placed
    // into a shown container that was not shown after.
    bool isOwnVisible() const;

    virtual bool CallClick();

    // Recomposes the look and repaints at once.
    void Refresh();

    virtual void InitProperties();
    virtual void ReadProperties(const host::PropertyBag& bag);
    virtual void WriteProperties(host::PropertyBag& bag) const;

    // Sets a property by name on every widget placed directly in container that has it.
    static void setOnContained(QWidget* container, const char* name, const QVariant& value);

    // Picture size in pixels as the layouts compute it: the picture's HIMETRIC size x 0.567
    // twips, divided by the screen's twips per pixel, halves to even.
    static QSize pictureSizeInPixels(const QPixmap& pm);

    // The tag text the hosting window keeps for the control (tool-tip source).
    QString tagText() const;

    static QFont readFont(const host::PropertyBag& bag, const QString& key, const QFont& def);
    static void writeFont(host::PropertyBag& bag, const QString& key, const QFont& f,
                          const QFont& def);
    static Picture readPicture(const host::PropertyBag& bag, const QString& key);
    static void writePicture(host::PropertyBag& bag, const QString& key, const Picture& p);

    // Pauses for ms milliseconds without handling input, through the replaceable clock.
    static void pause(int ms);

    // Text placed as the controls' text routines place it: its cell's top-left corner at
    // topLeft, drawn in font f and colour c over what is there (no background).
    static void drawTextAt(QPainter& p, const QPointF& topLeft, const QString& text, const QFont& f,
                           const QColor& c);

    // The standard mouse pointer of a pointer code: 1 arrow, 2 cross, 3 I-beam, 4 icon,
    // 5 size all, 6 north-east/south-west, 7 north/south, 8 north-west/south-east, 9 west/east,
    // 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and question
    // mark, 15 size all. False for 0 (the control's default pointer) and unknown codes.
    static bool standardPointerShape(int code, Qt::CursorShape* shape);

    // The back colour of the control's container (its palette's background).
    QColor containerBackground() const;
    // The container's font (the control's own when it has no container): the ambient font
    // that a control's font defaults to.
    QFont containerFont() const;

    // Gives the control a window shape: it shows, and hears the mouse, only inside region.
    // An empty region shows nothing at all (QWidget::setMask would take the shape away).
    void setShape(const QRegion& region);

    // The composed look (recomposed first when stale).
    const QPixmap& surface();

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void propertyChanged(const QString& name);

protected:
    // Draws the whole look on the off-screen surface (logical pixels).
    virtual void paintSurface(QPainter& p) = 0;
    // The own enabled flag changed (State already 0 when disabled).
    virtual void enabledChanged(bool enabled);
    // CallClick's step between the pause and State 0 (a toggle flips its Value).
    virtual void clickToggles() {}
    // The pointer left the control (tracker's MouseLeave); tracking has stopped.
    virtual void mouseLeft() {}

    void PropertyChanged(const QString& name);
    void storeState(int s) { m_state = s; }
    // Layouts store ShowTips without touching the tool tip.
    void storeShowTips(bool on) { m_showTips = on; }
    void invalidateSurface() { m_surfaceStale = true; }

    // Creates and attaches the tracker on first use, then arms it (nothing when armed).
    void beginMouseTracking();
    // Detaches and releases the tracker.
    void endMouseTracking();
    bool hasMouseTracker() const;
    bool isTrackingMouse() const;

    // Mouse buttons as the events report them: 1 left, 2 right, 4 middle.
    static int vbButton(Qt::MouseButton b);
    static int vbButtons(Qt::MouseButtons b);

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void composeSurface();
    void onTrackerLeave();

    int m_state = 0;
    int m_id = 0;
    bool m_showTips = true;
    bool m_ownEnabled = true;
    bool m_surfaceStale = true;
    QPixmap m_surface;
    std::unique_ptr<cMouseTrack> m_tracker;
};

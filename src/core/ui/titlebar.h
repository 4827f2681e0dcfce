#pragma once
// The caption of every dialog and secondary window: a dark blue strip (grey while
// the window is inactive) with a small icon, the window's title in white Verdana
// and its own caption buttons (a close cross and, with Autosize, a roll-up arrow).
//
// The windows are frameless tool windows (Qt::Tool | Qt::FramelessWindowHint); the
// title bar hooks one (SubClass) and draws its frame and caption itself, over the
// window's own painting, with the classic measures of core/systemmetrics.h: a frame
// of 3 pixels (4 when sizable, see setThickFrame) and a caption 16 pixels high. The
// window's contents belong in clientRect(); the window's contents margins are kept
// equal to it for layouts.
//
// Caption: pressing a button presses it (the mouse is grabbed); releasing over it
// acts (button 1 closes the window, button 2 rolls it up or down) and raises Click.
// Pressing elsewhere on the caption drags the window; a sizable window is resized by
// its frame. The window can never be made smaller than (SizeX, SizeY) nor larger
// than 5000 x 5000 pixels, by the user or by the program; rolled up, not smaller
// than (SizeXMin, SizeYMin) and exactly SizeYMin high.
//
// Roll-up (Autosize): the window rolls up when it is deactivated and unrolls when it
// is activated again; Resize(width, height) asks its holder to give the window that
// size.
//
// All sizes are pixels of the whole window. Hold the title bar as a member of the
// window (not as a QObject child) so that it unhooks before the window's QWidget part
// is torn down.
#include "core/windowhook.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

class QPainter;

class tlmTitleBar : public QObject, public WindowHook {
    Q_OBJECT
public:
    // Look of a pressed caption button.
    static constexpr int kLookPressed = 512;

    explicit tlmTitleBar(QObject* parent = nullptr);
    ~tlmTitleBar() override;

    // The caption icon (a black-background picture, black drawn transparent); a null
    // picture means none.
    const QPixmap& ResIcon() const { return m_resIcon; }
    void setResIcon(const QPixmap& icon);

    // The size setters below store only: the limits they give take effect at the window's
    // next size change or roll-up, so setting one never resizes the window by itself.

    bool Minimized() const { return m_minimized; }
    void setMinimized(bool v);

    // Minimum size while unrolled.
    qint32 SizeX() const { return m_sizeX; }
    void setSizeX(qint32 v);
    qint32 SizeY() const { return m_sizeY; }
    void setSizeY(qint32 v);
    // Minimum size while rolled up; SizeYMin is also the rolled-up height. Setting one
    // while rolled up with Autosize raises Resize(SizeXMin, SizeYMin).
    qint32 SizeXMin() const { return m_sizeXMin; }
    void setSizeXMin(qint32 v);
    qint32 SizeYMin() const { return m_sizeYMin; }
    void setSizeYMin(qint32 v);
    // The window's size last seen while unrolled: what unrolling gives back.
    qint32 SizeXLast() const { return m_sizeXLast; }
    void setSizeXLast(qint32 v) { m_sizeXLast = v; }
    qint32 SizeYLast() const { return m_sizeYLast; }
    void setSizeYLast(qint32 v) { m_sizeYLast = v; }

    // True: two buttons, the second a roll-up arrow; false: the close button only.
    bool Autosize() const { return m_buttons.size() == 2; }
    void setAutosize(bool on);

    // Rolls the window up or down (nothing on a window without Autosize that is not
    // rolled up).
    void Minimize();

    // Hooks window (once; null does nothing) and remembers whether it is sizable.
    void SubClass(QWidget* window);

    // The hooked window, shown at the reader's request, takes the keyboard: it becomes the
    // active window and focus (one of its controls; none: the control the window gives the
    // focus itself) gets the focus, so that the next key (Esc, a tab key, a letter) is its
    // own. A window the program shows or refills on its own leaves the keyboard where it is.
    // Errors are ignored.
    void TakeKeyboard(QWidget* focus = nullptr);

    // Caption buttons, numbered from 1. Numbers outside 1..NumberOfButtons read 0 /
    // false and are ignored when set. Style: 0 close cross, 1 roll-up arrow, other
    // values a frame only. PositionFromRight: 1 the rightmost place, 2 the next, ...
    int NumberOfButtons() const { return int(m_buttons.size()); }
    void setNumberOfButtons(int n);
    int PositionFromRight(int n) const;
    void setPositionFromRight(int n, int v);
    int Style(int n) const;
    void setStyle(int n, int v);
    bool visible(int n) const;
    void setVisible(int n, bool v);

    // The window's sizing frame ("thick frame"): a sizable window has one, a fixed one
    // does not. Set it before SubClass; rolling up takes it away for the time.
    static void setThickFrame(QWidget* window, bool on);
    static bool hasThickFrame(const QWidget* window);

    // Geometry in window pixels, for the hooked window (empty without one).
    QRect captionRect() const;     // the caption strip
    QRect buttonRect(int n) const; // button n's box, frame included
    QRect clientRect() const;      // below the caption, inside the frame
    // The size limits in force (what the window system is told).
    QSize minTrackSize() const;
    QSize maxTrackSize() const;

    QWidget* hookedWindow() const { return m_window; }
    // The title bar that hooks window, nullptr when none does.
    static const tlmTitleBar* of(const QWidget* window);
    // The button held down (1-based), 0 when none; and whether it shows pressed.
    int heldButton() const { return m_held ? m_pressIndex + 1 : 0; }
    bool pressedLook() const { return m_look == kLookPressed; }

signals:
    // A caption button was pressed and released over itself (after its action ran).
    void Click(int nButtonNumber);
    // The window should take this size, in pixels.
    void Resize(int width, int height);

private:
    // The window's events: the caption's mouse and the sizes before the window's own
    // handling, painting and activation after it.
    Phase hookPhase(QWidget* window, const QEvent* event) const override;
    bool hookEvent(QWidget* window, QEvent* event) override;

    struct Button {
        int style = 0;
        int positionFromRight = 0;
        bool visible = false;
    };
    enum class Drag { None, Move, Resize };

    bool validButton(int n) const { return n >= 1 && n <= int(m_buttons.size()); }
    void InitDefaultButton();
    void UnSubClass();
    void DoButtonAction(int n);
    void applyLimits();
    void loosenLimits();
    void updateClientMargins();
    void repaintCaption();
    QRect buttonRectAt(int index) const; // 0-based
    int frameX() const;
    int frameY() const;
    int captionHeight() const;
    Qt::Edges frameEdgesAt(const QPoint& pos) const;

    void paintFrameAndCaption(QPainter& p);
    void DrawCaption(QPainter& p, bool active);
    void DrawButton(QPainter& p, int index, int look);

    bool onMousePress(QMouseEvent* e);
    bool onMouseMove(QMouseEvent* e);
    bool onMouseRelease(QMouseEvent* e);
    void onActivation(bool active);
    void endPress();

    QPixmap m_resIcon;
    bool m_minimized = false;
    qint32 m_sizeX = 0, m_sizeY = 0;
    qint32 m_sizeXMin = 0, m_sizeYMin = 0;
    qint32 m_sizeXLast = 0, m_sizeYLast = 0;
    QVector<Button> m_buttons;

    QPointer<QWidget> m_window;
    bool m_hooked = false;
    // The limits the window was last given (whole-window sizes).
    QSize m_appliedMin, m_appliedMax;
    bool m_hadThickFrame = false;
    bool m_inMinimize = false;

    // Caption button press.
    int m_look = 0;
    int m_pressIndex = 0;
    bool m_held = false;
    bool m_grabbed = false;
    // A press of ours is under way: its moves and release are not the window's.
    bool m_mouseOwned = false;
    Drag m_drag = Drag::None;
    Qt::Edges m_dragEdges;
    QPoint m_dragStartGlobal;
    QRect m_dragStartGeometry;
    bool m_cursorSet = false;
};

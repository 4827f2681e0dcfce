/*
 * Owner-drawn push or toggle button. Colours and pictures live in slot tables: rows of four looks
 * (normal, over, down, disabled), each with a toggled twin row four slots on, plus one shadow row
 * and one border row. ApplyState copies the entries for the present state into the "now" fields,
 * and paintSurface draws only those fields. Mouse and key handlers change the look through
 * setState, which runs ApplyState and passes State on to contained controls; a toggle flips
 * m_value on a completed press. ReadProperties and WriteProperties use matching keys and defaults,
 * and the constructor reads an empty bag, so a new button equals an empty stored layout.
 */
#include "controls/tlmsimplebutton.h"

#include "controls/tlmpopupmenu.h"
#include "host/controls.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/resources.h"
#include "host/units.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

using ColorRef = host::ColorRef;

// Default colours by slot, in kColorKeys' order. InitProperties does not use the toggled rows
// here: it sets them to 0. ReadProperties defaults each toggled colour to its twin's value just
// read.
constexpr ColorRef kDefaultColors[tlmSimpleButton::ColorSlotCount] = {
    0x444444, 0x555555, 0x000000, 0x888888, // text
    0x444444, 0x555555, 0x000000, 0x888888, // text, toggled (follows its twin)
    0xC0C0C0, 0xE0E0E0, 0x808080, 0xC0D0E0, // back
    0xC0C0C0, 0xE0E0E0, 0x808080, 0xC0D0E0, // back, toggled (follows its twin)
    0xEFEFEF, 0xEFEFEF, 0xEFEFEF, 0xEFEFEF, // shadow
    0x222222, 0x222222, 0x222222, 0x222222, // border
};

// Keys by ColorSlot for setColor and the stored layout, so this order must match the ColorSlot
// enum and kDefaultColors.
const char* const kColorKeys[tlmSimpleButton::ColorSlotCount] = {
    "ForeColor",       "ForeColorOver",       "ForeColorDown",       "ForeColorDisabled",
    "ForeColorToggle", "ForeColorToggleOver", "ForeColorToggleDown", "ForeColorToggleDisabled",
    "BackColor",       "BackColorOver",       "BackColorDown",       "BackColorDisabled",
    "BackColorToggle", "BackColorToggleOver", "BackColorToggleDown", "BackColorToggleDisabled",
    "ShadowColor",     "ShadowColorOver",     "ShadowColorDown",     "ShadowColorDisabled",
    "BorderColor",     "BorderColorOver",     "BorderColorDown",     "BorderColorDisabled",
};

// Keys by PictureSlot: the untoggled row first, then each toggled twin at index + 4, which
// ApplyState's P() relies on.
const char* const kPictureKeys[tlmSimpleButton::PictureSlotCount] = {
    "Picture",       "PictureOver",       "PictureDown",       "PictureDisabled",
    "PictureToggle", "PictureToggleOver", "PictureToggleDown", "PictureToggleDisabled",
};

// The order in which layouts list the pictures.
constexpr tlmSimpleButton::PictureSlot kPictureOrder[] = {
    tlmSimpleButton::PicOver,       tlmSimpleButton::PicDisabled,
    tlmSimpleButton::PicDown,       tlmSimpleButton::PicNormal,
    tlmSimpleButton::PicToggleOver, tlmSimpleButton::PicToggleDisabled,
    tlmSimpleButton::PicToggleDown, tlmSimpleButton::PicToggleNormal,
};

// The single character fitText puts in place of the text it cuts off.
const QString kEllipsis = QString(QChar(0x2026));

// A line of pen width w (GDI centres a wide pen on the line's path).
void wideLine(QPainter& p, int x1, int y1, int x2, int y2, int w, const QColor& c) {
    // A pen of width 1 or less draws one plain line.
    if (w <= 1) {
        host::gdiLine(p, x1, y1, x2, y2, c);
        return;
    }
    // Only the case of equal y is treated as horizontal; any other line is widened sideways in x,
    // as a vertical line would be.
    const bool horizontal = y1 == y2;
    // The offsets run from -(w/2) to (w-1)/2, w lines in all: for w = 4, k = -2..1, one more line
    // above the path than below; for w = 3, k = -1..1.
    for (int k = -(w / 2); k <= (w - 1) / 2; ++k) {
        if (horizontal)
            host::gdiLine(p, x1, y1 + k, x2, y2 + k, c);
        else
            host::gdiLine(p, x1 + k, y1, x2 + k, y2, c);
    }
}

} // namespace

tlmSimpleButton::tlmSimpleButton(QWidget* parent) : tlmControl(parent) {
    // Tracking delivers moves with no button held, which the hovered look needs.
    setMouseTracking(true);
    // Focus by tab or click lets Space and Return reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Arrows and zoom buttons are placed inside a button by its window: they are the
    // window's controls, not parts of the button.
    host::setControlContainer(this, true);
    // Created in code, a button is what an empty stored layout gives.
    ReadProperties(host::PropertyBag());
}

tlmSimpleButton::~tlmSimpleButton() = default;

// Both key lookups index their tables directly, so slot must lie within the enum's range.
const char* tlmSimpleButton::colorKey(ColorSlot slot) {
    return kColorKeys[slot];
}
const char* tlmSimpleButton::pictureKey(PictureSlot slot) {
    return kPictureKeys[slot];
}

tlmPopupMenu* tlmSimpleButton::PopupMenu() const {
    return m_popupMenu;
}

// Only a non-null menu learns its calling control; a menu replaced here is not told.
void tlmSimpleButton::setPopupMenu(tlmPopupMenu* menu) {
    m_popupMenu = menu;
    PropertyChanged(QStringLiteral("PopupMenu"));
    if (menu)
        menu->setCallingControl(this);
}

// True only while a menu is set and visible; the mouse, release and focus handlers then keep the
// present look and hand the pointer to the menu.
bool tlmSimpleButton::menuShown() const {
    return m_popupMenu && m_popupMenu->isVisible();
}

void tlmSimpleButton::setLightOrigin(int v) {
    m_lightOrigin = v;
    PropertyChanged(QStringLiteral("LightOrigin"));
    Refresh();
}

void tlmSimpleButton::setMousePointer(int v) {
    // The program's cursor resource of that number when there is one (the custom pointer),
    // else a standard pointer code, 0 being the default.
    QCursor custom;
    Qt::CursorShape shape;
    if (host::resCursor(v, &custom))
        setCursor(custom);
    else if (standardPointerShape(v, &shape))
        setCursor(shape);
    else
        unsetCursor();
    // Kept in 16 bits, as ReadProperties and WriteProperties keep it.
    m_mousePointer = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("MousePointer"));
}

void tlmSimpleButton::setBorderSize(int v) {
    // paintSurface draws no frame while this is 0 or less.
    m_borderSize = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("BorderSize"));
    Refresh();
}

// Equal text returns before any notice or repaint. FitCaptions must run before Refresh so that the
// paint uses the newly shortened text.
void tlmSimpleButton::setCaption(const QString& s) {
    if (s == m_caption)
        return;
    m_caption = s;
    FitCaptions();
    PropertyChanged(QStringLiteral("Caption"));
    Refresh();
}

void tlmSimpleButton::setCaptionToggle(const QString& s) {
    if (s == m_captionToggle)
        return;
    m_captionToggle = s;
    FitCaptions();
    PropertyChanged(QStringLiteral("CaptionToggle"));
    Refresh();
}

// Only records the flag: m_value and the look stay as they are until the next state change, and
// setValue does nothing while the flag is off.
void tlmSimpleButton::setToggle(bool on) {
    m_toggle = on;
    PropertyChanged(QStringLiteral("Toggle"));
}

// Turning it on takes the container's back colour at once; turning it off lets ApplyState restore
// the back colour of the present look.
void tlmSimpleButton::setTransparent(bool on) {
    if (on == m_transparent)
        return;
    m_transparent = on;
    PropertyChanged(QStringLiteral("Transparent"));
    if (on) {
        m_backNow = host::fromQColor(containerBackColor());
        Refresh();
    } else {
        ApplyState(State());
    }
}

// A pressed state falls back to normal and a hovered one stays hovered, so the new value shows in
// an unpressed look.
void tlmSimpleButton::setValue(bool on) {
    if (!m_toggle)
        return;
    m_value = on;
    PropertyChanged(QStringLiteral("Value"));
    ApplyState(State() == StateHovered ? StateHovered : StateNormal);
    Refresh();
}

// The mask is set or cleared before the repaint so that window shape and outline agree.
void tlmSimpleButton::setOnglet(bool on) {
    m_onglet = on;
    PropertyChanged(QStringLiteral("Onglet"));
    ApplyTabRegion();
    Refresh();
}

// While m_fontToggleFollows holds, FontToggle tracks Font. ApplyState then sets the drawing font
// for the toggled or untoggled look, and FitCaptions measures both captions with the new fonts.
void tlmSimpleButton::setFont(const QFont& f) {
    m_font = f;
    if (m_fontToggleFollows)
        m_fontToggle = f;
    ApplyState(State());
    FitCaptions();
    PropertyChanged(QStringLiteral("Font"));
    Refresh();
}

// Unlinks FontToggle from Font until InitProperties runs or a layout without a FontToggle key is
// read.
void tlmSimpleButton::setFontToggle(const QFont& f) {
    m_fontToggle = f;
    m_fontToggleFollows = false;
    ApplyState(State());
    FitCaptions();
    PropertyChanged(QStringLiteral("FontToggle"));
    Refresh();
}

// Shared body of the alignment and padding setters. skipSame turns an unchanged value into no
// notice and no repaint; fit refits the captions.
void tlmSimpleButton::setLayoutInt(int& field, int v, const char* name, bool fit, bool skipSame) {
    if (skipSame && field == v)
        return;
    field = v;
    if (fit)
        FitCaptions();
    PropertyChanged(QLatin1String(name));
    Refresh();
}

void tlmSimpleButton::setCaptionAlignH(int v) {
    setLayoutInt(m_captionAlignH, v, "CaptionAlignH", false, true);
}
void tlmSimpleButton::setCaptionAlignV(int v) {
    setLayoutInt(m_captionAlignV, v, "CaptionAlignV", false, true);
}
void tlmSimpleButton::setPictureAlignH(int v) {
    setLayoutInt(m_pictureAlignH, v, "PictureAlignH", false, true);
}
void tlmSimpleButton::setPictureAlignV(int v) {
    setLayoutInt(m_pictureAlignV, v, "PictureAlignV", false, true);
}
void tlmSimpleButton::setCaptionPaddingLeft(int v) {
    // Left and right caption padding change the width FitCaptions measures, so only they refit.
    // Every padding value is cut to 16 bits before storing, as ReadProperties does.
    setLayoutInt(m_capPad[0], static_cast<qint16>(v), "CaptionPaddingLeft", true, false);
}
void tlmSimpleButton::setCaptionPaddingTop(int v) {
    setLayoutInt(m_capPad[1], static_cast<qint16>(v), "CaptionPaddingTop", false, false);
}
void tlmSimpleButton::setCaptionPaddingRight(int v) {
    setLayoutInt(m_capPad[2], static_cast<qint16>(v), "CaptionPaddingRight", true, false);
}
void tlmSimpleButton::setCaptionPaddingBottom(int v) {
    setLayoutInt(m_capPad[3], static_cast<qint16>(v), "CaptionPaddingBottom", false, false);
}
void tlmSimpleButton::setPicturePaddingLeft(int v) {
    setLayoutInt(m_picPad[0], static_cast<qint16>(v), "PicturePaddingLeft", false, false);
}
void tlmSimpleButton::setPicturePaddingTop(int v) {
    setLayoutInt(m_picPad[1], static_cast<qint16>(v), "PicturePaddingTop", false, false);
}
void tlmSimpleButton::setPicturePaddingRight(int v) {
    setLayoutInt(m_picPad[2], static_cast<qint16>(v), "PicturePaddingRight", false, false);
}
void tlmSimpleButton::setPicturePaddingBottom(int v) {
    setLayoutInt(m_picPad[3], static_cast<qint16>(v), "PicturePaddingBottom", false, false);
}

void tlmSimpleButton::setColor(ColorSlot slot, ColorRef c) {
    // Shadow and border slots are stored and announced even when unchanged.
    const bool frameColor = slot >= ShadowNormal;
    if (frameColor) {
        // The frame shows the colours recorded by the last ApplyState: a new shadow or border
        // colour appears from the next state change on.
        m_colors[slot] = c;
        PropertyChanged(QLatin1String(kColorKeys[slot]));
        Refresh();
        return;
    }
    // An unchanged text or back colour does nothing at all.
    if (m_colors[slot] == c)
        return;
    m_colors[slot] = c;
    PropertyChanged(QLatin1String(kColorKeys[slot]));
    // col is the look's place in its row of four and the row's parity marks a toggled row: slot 13
    // (BackColorToggleOver) gives col 1 and row 3, which is toggled.
    const int col = slot % 4;
    const bool toggledRow = (slot / 4) % 2 == 1;
    // The colour shows at once only if it belongs to the look on screen: the disabled column only
    // while disabled, any other only while enabled and in the state of that column; a toggled row
    // also needs the button toggled.
    const bool applies =
        col == 3 ? !Enabled()
                 : Enabled() && State() == stateOfLook(col) && (!toggledRow || isToggled());
    if (!applies)
        return;
    // Slots below BackNormal are text colours of both rows; the rest up to ShadowNormal are back
    // colours.
    if (slot < BackNormal)
        m_foreNow = c;
    else
        m_backNow = c;
    Refresh();
}

// Stored and announced even when unchanged. The same test as setColor decides whether it shows
// now, except that a toggled disabled picture also needs the button toggled; otherwise it waits
// for the next ApplyState.
void tlmSimpleButton::setPicture(PictureSlot slot, const Picture& pic) {
    m_pictures[slot] = pic;
    PropertyChanged(QLatin1String(kPictureKeys[slot]));
    const int col = slot % 4;
    const bool toggledRow = slot >= PicToggleNormal;
    bool applies;
    if (col == LookDisabled)
        applies = !Enabled() && (!toggledRow || isToggled());
    else
        applies = Enabled() && State() == stateOfLook(col) && (!toggledRow || isToggled());
    if (applies)
        setCurrentPicture(pic);
}

// The picture paintSurface draws; an unset one draws nothing.
void tlmSimpleButton::setCurrentPicture(const Picture& p) {
    m_current = p;
    PropertyChanged(QStringLiteral("CurrentPicture"));
    Refresh();
}

int tlmSimpleButton::Index() const {
    return host::controlIndex(this);
}

// The same state returns at once, so moves within the button cost nothing. ApplyState runs before
// the notice.
void tlmSimpleButton::setState(int s) {
    if (s == State())
        return;
    ApplyState(s);
    PropertyChanged(QStringLiteral("State"));
}

// QWidget:: is named because this class's setFont is the Font property setter, which calls
// ApplyState and would come back here. paintSurface reads this font through font().
void tlmSimpleButton::setDrawingFont(const QFont& f) {
    QWidget::setFont(f);
}

void tlmSimpleButton::ApplyState(int s) {
    // t moves every row index to its toggled twin.
    const bool tog = isToggled();
    const int t = tog ? 4 : 0;
    // Returns the first slot in the order that holds a picture, or none. A set but null pixmap
    // counts as held and stops the search.
    auto pick = [&](std::initializer_list<PictureSlot> order) -> Picture {
        for (PictureSlot slot : order) {
            if (m_pictures[slot])
                return m_pictures[slot];
        }
        return std::nullopt;
    };
    auto P = [&](PictureSlot base) { return static_cast<PictureSlot>(base + t); };
    bool chosen = true;
    int col = -1;
    Picture pic;
    // A disabled button draws its caption in its own font too, never in the window's.
    setDrawingFont(tog ? m_fontToggle : m_font);
    // Normal uses its own picture even if empty; Down falls back to Normal; Over falls back to
    // Down, then Normal; Disabled falls back to Normal. Example: enabled, toggled and hovered with
    // only PictureToggleDown set gives PictureToggleDown. A state of no look column changes no
    // colour or picture but is still stored.
    if (Enabled()) {
        col = lookColumn(s);
        switch (col) {
        case LookNormal:
            pic = m_pictures[P(PicNormal)];
            break;
        case LookDown:
            pic = pick({P(PicDown), P(PicNormal)});
            break;
        case LookOver:
            pic = pick({P(PicOver), P(PicDown), P(PicNormal)});
            break;
        default:
            chosen = false;
            break;
        }
    } else {
        col = LookDisabled;
        pic = pick({P(PicDisabled), P(PicNormal)});
    }
    if (chosen) {
        // Toggled and down reads ForeNormal + 4 + the down column. Shadow and border have a single
        // row, so t is not added to them.
        m_foreNow = m_colors[ForeNormal + t + col];
        m_backNow = m_colors[BackNormal + t + col];
        m_shadowNow = m_colors[ShadowNormal + col];
        m_borderNow = m_colors[BorderNormal + col];
        setCurrentPicture(pic);
    }
    // Stored before the contained controls hear of it, so that one copying its state back
    // finds it already here and the exchange ends.
    storeState(s);
    // Passes State on to the contained controls.
    setOnContained(this, "State", s);
    Refresh();
}

QString tlmSimpleButton::fitText(const QString& text, const QFont& f, int available) const {
    // Each pass keeps all but the last two characters and adds the ellipsis, one shorter in all:
    // "Settings" becomes "Settin…", then "Setti…". Text of fewer than two characters is returned
    // as it is, even if it overflows, and empty text stays empty.
    const QFontMetricsF fm(f, this);
    QString t = text;
    while (t.size() >= 2 && fm.horizontalAdvance(t) >= available)
        t = t.left(t.size() - 2) + kEllipsis;
    return t;
}

void tlmSimpleButton::FitCaptions() {
    // The width left between the left and right caption padding; each caption is fitted with its
    // own font.
    const int available = host::roundHalfEven(width() - m_capPad[0] - m_capPad[2]);
    m_fitted = fitText(m_caption, m_font, available);
    m_fittedToggle = fitText(m_captionToggle, m_fontToggle, available);
}

QColor tlmSimpleButton::containerBackColor() const {
    // With no parent, the button's own present back colour is used. A parent button gives its
    // current back colour, so a button set in another follows that one's look; any other parent
    // gives its palette background.
    QWidget* parent = parentWidget();
    if (!parent)
        return host::toQColor(m_backNow);
    if (auto* button = qobject_cast<tlmSimpleButton*>(parent))
        return host::toQColor(button->currentBackColor());
    return parent->palette().color(parent->backgroundRole());
}

void tlmSimpleButton::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    // Taken again on every paint, so a transparent button follows changes of its container.
    if (m_transparent)
        m_backNow = host::fromQColor(containerBackColor());
    p.fillRect(QRect(0, 0, W, H), host::toQColor(m_backNow));

    if (m_borderSize > 0) {
        if (m_onglet) {
            DrawTabOutline(p);
        } else {
            const int w = m_borderSize;
            const QColor shadow = host::toQColor(m_shadowNow);
            const QColor border = host::toQColor(m_borderNow);
            // The shadow frame is drawn w times, inset by the same offsets wideLine uses, so it is
            // centred on the outer edge.
            for (int k = -(w / 2); k <= (w - 1) / 2; ++k)
                host::gdiFrame(p, k, k, W - 1 - k, H - 1 - k, shadow);
            // LightOrigin picks the border-coloured edges: 2 or more gives top, less gives bottom;
            // odd gives left, even gives right. Example: 3 gives top and left, 0 bottom and right.
            if (m_lightOrigin >= 2)
                wideLine(p, 0, 0, W, 0, w, border);
            else
                wideLine(p, 0, H - 1, W, H - 1, w, border);
            if (m_lightOrigin % 2 != 0)
                wideLine(p, 0, 0, 0, H, w, border);
            else
                wideLine(p, W - 1, 0, W - 1, H, w, border);
        }
    }

    // An unset picture and a null pixmap both draw nothing.
    if (m_current && !m_current->isNull()) {
        const QSize ps = pictureSizeInPixels(*m_current);
        int x = 0, y = 0;
        // Code 0 places at the near edge plus its padding, 1 at the far edge less its padding, 2
        // centres with the padding difference shifting it; any other code leaves 0. Example: W =
        // 100, pads 10 and 4, picture 20 wide gives (100 + 6 - 20) / 2 = 43.
        switch (m_pictureAlignH) {
        case 0:
            x = m_picPad[0];
            break;
        case 1:
            x = W - m_picPad[2] - ps.width();
            break;
        case 2:
            x = host::roundHalfEven((W + (m_picPad[0] - m_picPad[2]) - ps.width()) / 2.0);
            break;
        default:
            break;
        }
        switch (m_pictureAlignV) {
        case 0:
            y = m_picPad[1];
            break;
        case 1:
            y = H - m_picPad[3] - ps.height();
            break;
        case 2:
            y = host::roundHalfEven((H + (m_picPad[1] - m_picPad[3]) - ps.height()) / 2.0);
            break;
        default:
            break;
        }
        p.drawPixmap(x, y, *m_current);
    }

    // A toggled button with a toggle caption shows that; otherwise an empty Caption ends the paint
    // here. A toggled button with no toggle caption shows Caption.
    QString text;
    if (!m_captionToggle.isEmpty() && isToggled())
        text = m_fittedToggle;
    else if (m_caption.isEmpty())
        return;
    else
        text = m_fitted;
    // The drawing font ApplyState set for the present look.
    const QFont f = font();
    const QFontMetricsF fm(f, this);
    const int tw = host::roundHalfEven(fm.horizontalAdvance(text));
    const int th = host::roundHalfEven(fm.height());
    int x = 0, y = 0;
    switch (m_captionAlignH) {
    case 0:
        x = m_capPad[0];
        break;
    case 1:
        x = W - m_capPad[2] - tw;
        break;
    case 2:
        x = host::roundHalfEven((W + (m_capPad[0] - m_capPad[2]) - tw) / 2.0);
        break;
    default:
        break;
    }
    switch (m_captionAlignV) {
    case 0:
        y = m_capPad[1];
        break;
    case 1:
        y = H - m_capPad[3] - th;
        break;
    case 2:
        y = host::roundHalfEven((H + (m_capPad[1] - m_capPad[3]) - th) / 2.0);
        break;
    default:
        break;
    }
    p.setFont(f);
    p.setPen(host::toQColor(m_foreNow));
    // drawText takes a baseline, so the ascent is added to the top computed above.
    p.drawText(QPointF(x, y + fm.ascent()), text);
}

// The mask shape, empty while Onglet is off: the right side slants in by half the height, the
// top-left corner is cut by 2 pixels. Example: W = 80, H = 20 gives (80,20), (70,0), (2,0), (0,2),
// (0,20).
QPolygon tlmSimpleButton::tabRegionPolygon() const {
    if (!m_onglet)
        return QPolygon();
    const int W = width(), H = height();
    return QPolygon({QPoint(W, H), QPoint(W - host::roundHalfEven(H / 2.0), 0), QPoint(2, 0),
                     QPoint(0, 2), QPoint(0, H)});
}

QPolygon tlmSimpleButton::tabOutline() const {
    const int W = width(), H = height();
    // The first point depends on the parity of H: (W-1, H-1) when even, (W, H) when odd.
    const QPoint p0 = H % 2 == 0 ? QPoint(W - 1, H - 1) : QPoint(W, H);
    // Off, the last segment runs along the whole bottom; on, it stops one pixel from the left
    // corner, leaving the bottom open.
    const QPoint p5 = m_value ? QPoint(1, H - 1) : QPoint(W - 1, H - 1);
    return QPolygon(
        {p0, QPoint(W - 1 - H / 2, 0), QPoint(2, 0), QPoint(0, 2), QPoint(0, H - 1), p5});
}

void tlmSimpleButton::ApplyTabRegion() {
    if (m_onglet)
        setMask(QRegion(tabRegionPolygon(), Qt::WindingFill));
    else
        clearMask();
}

void tlmSimpleButton::DrawTabOutline(QPainter& p) {
    const QPolygon pts = tabOutline();
    p.save();
    // The clip reaches one pixel past the widget so that points at x = W or y = H keep their
    // segments.
    p.setClipRect(QRect(0, 0, width() + 1, height() + 1));
    const QColor c = host::toQColor(0xC29484);
    // Consecutive points are joined; the last point is not joined back to the first.
    for (int i = 0; i + 1 < pts.size(); ++i)
        host::gdiLine(p, pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), c);
    p.restore();
}

void tlmSimpleButton::enabledChanged(bool enabled) {
    // The contained controls get the new Enabled first; then the look is redone, with the disabled
    // column while off.
    setOnContained(this, "Enabled", enabled);
    ApplyState(State());
    Refresh();
}

void tlmSimpleButton::clickToggles() {
    // Goes through setValue, so the look follows the new value.
    if (m_toggle)
        setValue(!m_value);
}

bool tlmSimpleButton::CallPopup() {
    // Refuses when the button is disabled, not shown itself, or without a menu.
    if (!Enabled() || !isOwnVisible() || !m_popupMenu)
        return false;
    // A short flash of the pressed picture: with no PictureDown the flash shows no picture,
    // and that look stays until the menu closes.
    const Picture kept = m_pictures[PicNormal];
    m_pictures[PicNormal] = m_pictures[PicDown];
    setState(StatePressed);
    Refresh();
    pause(50);
    m_pictures[PicNormal] = kept;
    Refresh();
    QPointer<tlmPopupMenu> menu = m_popupMenu;
    menu->raise();
    menu->show();
    return true;
}

bool tlmSimpleButton::isInside(const QPointF& p) const {
    // The edges count as inside, so x == width() is inside.
    return p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height();
}

void tlmSimpleButton::BeginMouseTracking() {
    // Starting to track clears m_pressFlag, so a button already held when the pointer enters is
    // not a press made here.
    if (!isTrackingMouse()) {
        m_pressFlag = false;
        beginMouseTracking();
    }
}

void tlmSimpleButton::EndMouseTracking() {
    m_pressFlag = false;
    endMouseTracking();
}

void tlmSimpleButton::mouseLeft() {
    // With its menu up, the pointer goes to the menu and the present look stays.
    if (!menuShown())
        setState(StateNormal);
    else
        m_popupMenu->takeMouse();
    EndMouseTracking();
}

void tlmSimpleButton::mousePressEvent(QMouseEvent* e) {
    if (!Enabled())
        return;
    const QPointF pos = e->position();
    const int button = vbButton(e->button());
    const int shift = host::shiftState(e->modifiers());
    // Menu or MouseDown handlers may delete the button; self then turns null and the rest is
    // skipped.
    QPointer<tlmSimpleButton> self(this);
    if (isInside(pos)) {
        // Only button code 1 presses.
        if (button == 1)
            setState(StatePressed);
        if (m_popupMenu) {
            QPointer<tlmPopupMenu> menu = m_popupMenu;
            menu->raise();
            // The menu toggles only when this press set Pressed, so a second press closes an open
            // menu; a press outside hides it.
            if (State() == StatePressed)
                menu->setVisible(!menu->isVisible());
        }
    } else if (m_popupMenu) {
        m_popupMenu->hide();
    }
    if (!self)
        return;
    emit MouseDown(button, shift, static_cast<float>(pos.x()), static_cast<float>(pos.y()));
    // Marks the press as made here, which a release needs before it counts as a click.
    if (self)
        m_pressFlag = true;
}

void tlmSimpleButton::mouseMoveEvent(QMouseEvent* e) {
    if (!Enabled()) {
        // A disabled button only passes State 0 on to its contained controls.
        setOnContained(this, "State", 0);
        return;
    }
    // Outside the button the pointer goes to the menu when there is one, keeping the look;
    // otherwise the look returns to normal.
    if (!isInside(e->position())) {
        if (m_popupMenu)
            m_popupMenu->takeMouse();
        else
            setState(StateNormal);
        return;
    }
    BeginMouseTracking();
    // A pressed push button keeps its look until release. Otherwise button code 1 held after a
    // press made here means Pressed, anything else Hovered.
    if (State() != StatePressed || m_toggle)
        setState(vbButtons(e->buttons()) == 1 && m_pressFlag ? StatePressed : StateHovered);
}

void tlmSimpleButton::mouseReleaseEvent(QMouseEvent* e) {
    // A release in the normal state is ignored, as after the pointer has left.
    if (!Enabled() || State() == StateNormal)
        return;
    const int button = vbButton(e->button());
    const int shift = host::shiftState(e->modifiers());
    const QPointF pos = e->position();
    // Only a completed press of code 1 flips a toggle.
    if (button == 1 && m_toggle && m_pressFlag)
        m_value = !m_value; // the look follows from the state change below
    // A toggle returns to normal, a push button to hovered unless its menu is up.
    if (m_toggle)
        setState(StateNormal);
    else if (!menuShown())
        setState(StateHovered);
    // Taken before m_pressFlag is cleared.
    const bool click = button == 1 && m_pressFlag;
    m_pressFlag = false;
    // Click handlers may delete the button, so MouseUp is sent only if it still exists.
    QPointer<tlmSimpleButton> self(this);
    if (click)
        emit Click();
    if (self)
        emit MouseUp(button, shift, static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void tlmSimpleButton::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click only reports the double click.
    if (Enabled())
        emit DblClick();
}

void tlmSimpleButton::keyPressEvent(QKeyEvent* e) {
    const int vk = host::virtualKey(e);
    // Space and Return press the button and m_keys records the press; other keys go to the base.
    // Repeated presses reach setState, which ignores the same state.
    if (Enabled() && (vk == host::VK_SPACE || vk == host::VK_RETURN)) {
        m_keys.press(e);
        setState(StatePressed);
        e->accept();
        return;
    }
    tlmControl::keyPressEvent(e);
}

void tlmSimpleButton::keyReleaseEvent(QKeyEvent* e) {
    const int vk = host::virtualKey(e);
    if (Enabled() && (vk == host::VK_SPACE || vk == host::VK_RETURN)) {
        e->accept();
        // A key held on from a window that took its press (a dialog that closed on Enter)
        // clicks nothing, and a held key clicks once.
        const std::optional<host::KeyStroke> stroke = m_keys.release(e);
        if (e->isAutoRepeat())
            return;
        // setValue redoes the look with the new value before the state returns to normal.
        if (stroke && m_toggle)
            setValue(!m_value);
        setState(StateNormal);
        if (stroke)
            emit Click();
        return;
    }
    tlmControl::keyReleaseEvent(e);
}

void tlmSimpleButton::focusInEvent(QFocusEvent* e) {
    // Focus shows the hovered look through ApplyState directly, so no State notice is sent.
    if (State() == StateNormal)
        ApplyState(StateHovered);
    tlmControl::focusInEvent(e);
}

void tlmSimpleButton::focusOutEvent(QFocusEvent* e) {
    // A key pressed here and let go elsewhere is no press for a later release here.
    m_keys.clear();
    if (!menuShown())
        setState(StateNormal);
    tlmControl::focusOutEvent(e);
}

void tlmSimpleButton::hideEvent(QHideEvent* e) {
    // A button shown again starts normal and untracked.
    setState(StateNormal);
    EndMouseTracking();
    tlmControl::hideEvent(e);
}

void tlmSimpleButton::resizeEvent(QResizeEvent* e) {
    // The base runs first; then the captions are refitted and the mask reshaped to the new size.
    tlmControl::resizeEvent(e);
    FitCaptions();
    ApplyTabRegion();
    Refresh();
}

void tlmSimpleButton::InitProperties() {
    setId(0);
    // Untoggled pictures become empty pixmaps, which stop ApplyState's fallback at the first slot;
    // toggled ones are unset.
    for (PictureSlot s : {PicNormal, PicOver, PicDown, PicDisabled})
        m_pictures[s] = QPixmap();
    for (PictureSlot s : {PicToggleNormal, PicToggleOver, PicToggleDown, PicToggleDisabled})
        m_pictures[s] = std::nullopt;
    m_pictureAlignH = m_pictureAlignV = m_captionAlignH = m_captionAlignV = 2;
    m_capPad = {};
    m_picPad = {};
    // The default caption is the object name.
    setCaption(objectName());
    for (int i = 0; i < ColorSlotCount; ++i) {
        // The toggled text and back rows are zeroed rather than taken from the table.
        const bool toggledRow = i < ShadowNormal && (i / 4) % 2 == 1;
        m_colors[i] = toggledRow ? 0 : kDefaultColors[i];
    }
    setEnabled(true);
    storeShowTips(true);
    storeState(StateNormal);
    m_toggle = m_transparent = m_onglet = false;
    m_borderSize = 1;
    m_lightOrigin = 0;
    m_mousePointer = 0;
    // Both fonts take the present drawing font, and FontToggle follows Font.
    m_font = m_fontToggle = font();
    m_fontToggleFollows = true;
    ApplyTabRegion();
}

void tlmSimpleButton::ReadProperties(const host::PropertyBag& bag) {
    setId(bag.readInt(QStringLiteral("ControlID"), 0));
    for (PictureSlot s : kPictureOrder)
        m_pictures[s] = readPicture(bag, QLatin1String(kPictureKeys[s]));
    m_pictureAlignV = bag.readInt(QStringLiteral("PictureAlignV"), 2);
    m_pictureAlignH = bag.readInt(QStringLiteral("PictureAlignH"), 2);
    static const char* const picPads[] = {"PicturePaddingLeft", "PicturePaddingTop",
                                          "PicturePaddingRight", "PicturePaddingBottom"};
    for (int i = 0; i < 4; ++i)
        m_picPad[i] = static_cast<qint16>(bag.readInt(QLatin1String(picPads[i]), 0));
    m_caption = bag.readString(QStringLiteral("Caption"));
    m_captionToggle = bag.readString(QStringLiteral("CaptionToggle"));
    m_captionAlignV = bag.readInt(QStringLiteral("CaptionAlignV"), 2);
    m_captionAlignH = bag.readInt(QStringLiteral("CaptionAlignH"), 2);
    static const char* const capPads[] = {"CaptionPaddingLeft", "CaptionPaddingTop",
                                          "CaptionPaddingRight", "CaptionPaddingBottom"};
    for (int i = 0; i < 4; ++i)
        m_capPad[i] = static_cast<qint16>(bag.readInt(QLatin1String(capPads[i]), 0));

    const QFont hostFont = containerFont();
    m_font = readFont(bag, QStringLiteral("Font"), hostFont);
    // Without a FontToggle key, FontToggle follows Font and defaults to it.
    m_fontToggleFollows = !bag.contains(QStringLiteral("FontToggle"));
    m_fontToggle = readFont(bag, QStringLiteral("FontToggle"), m_font);
    setDrawingFont(m_font);

    // Families 0 and 8 are the text and back rows: the untoggled colours use the table defaults,
    // the toggled ones default to their twins just read.
    for (int family : {0, 8}) {
        for (int i = 0; i < 4; ++i)
            m_colors[family + i] =
                bag.readColor(QLatin1String(kColorKeys[family + i]), kDefaultColors[family + i]);
        // An absent toggled colour is its twin's value just read.
        for (int i = 0; i < 4; ++i)
            m_colors[family + 4 + i] =
                bag.readColor(QLatin1String(kColorKeys[family + 4 + i]), m_colors[family + i]);
    }
    for (int i = ShadowNormal; i < ColorSlotCount; ++i)
        m_colors[i] = bag.readColor(QLatin1String(kColorKeys[i]), kDefaultColors[i]);

    m_toggle = bag.readBool(QStringLiteral("Toggle"), false);
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    const int state = bag.readInt(QStringLiteral("State"), 0);
    // Colours, pictures, fonts, Toggle and Enabled are read first because ApplyState picks from
    // them.
    ApplyState(state);

    storeShowTips(bag.readBool(QStringLiteral("ShowTips"), true));
    m_lightOrigin = bag.readInt(QStringLiteral("LightOrigin"), 0);
    m_borderSize = static_cast<qint16>(bag.readInt(QStringLiteral("BorderSize"), 1));
    m_mousePointer = static_cast<qint16>(bag.readInt(QStringLiteral("MousePointer"), 0));
    m_transparent = bag.readBool(QStringLiteral("Transparent"), false);

    // A button stored pressed comes back on (its look was chosen before).
    m_value = state == StatePressed;
    // Reading a layout drops any menu link.
    m_popupMenu = nullptr;

    m_onglet = bag.readBool(QStringLiteral("Onglet"), false);
    if (m_onglet)
        ApplyTabRegion();
    FitCaptions();
    invalidateSurface();
}

void tlmSimpleButton::WriteProperties(host::PropertyBag& bag) const {
    // Keys and defaults mirror ReadProperties: a toggled colour is written against its twin and
    // FontToggle against Font, and the pictures follow kPictureOrder.
    bag.write(QStringLiteral("ControlID"), id(), 0);
    for (PictureSlot s : kPictureOrder)
        writePicture(bag, QLatin1String(kPictureKeys[s]), m_pictures[s]);
    bag.write(QStringLiteral("PictureAlignV"), m_pictureAlignV, 2);
    bag.write(QStringLiteral("PictureAlignH"), m_pictureAlignH, 2);
    static const char* const picPads[] = {"PicturePaddingLeft", "PicturePaddingTop",
                                          "PicturePaddingRight", "PicturePaddingBottom"};
    for (int i = 0; i < 4; ++i)
        bag.write(QLatin1String(picPads[i]), m_picPad[i], 0);
    bag.write(QStringLiteral("Caption"), m_caption, QString());
    bag.write(QStringLiteral("CaptionToggle"), m_captionToggle, QString());
    bag.write(QStringLiteral("CaptionAlignV"), m_captionAlignV, 2);
    bag.write(QStringLiteral("CaptionAlignH"), m_captionAlignH, 2);
    static const char* const capPads[] = {"CaptionPaddingLeft", "CaptionPaddingTop",
                                          "CaptionPaddingRight", "CaptionPaddingBottom"};
    for (int i = 0; i < 4; ++i)
        bag.write(QLatin1String(capPads[i]), m_capPad[i], 0);

    const QFont hostFont = containerFont();
    writeFont(bag, QStringLiteral("Font"), m_font, hostFont);
    writeFont(bag, QStringLiteral("FontToggle"), m_fontToggle, m_font);

    for (int family : {0, 8}) {
        for (int i = 0; i < 4; ++i)
            bag.write(QLatin1String(kColorKeys[family + i]), m_colors[family + i],
                      kDefaultColors[family + i]);
        for (int i = 0; i < 4; ++i)
            bag.write(QLatin1String(kColorKeys[family + 4 + i]), m_colors[family + 4 + i],
                      m_colors[family + i]);
    }
    for (int i = ShadowNormal; i < ColorSlotCount; ++i)
        bag.write(QLatin1String(kColorKeys[i]), m_colors[i], kDefaultColors[i]);

    bag.write(QStringLiteral("Toggle"), m_toggle, false);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("State"), State(), 0);
    bag.write(QStringLiteral("ShowTips"), ShowTips(), true);
    bag.write(QStringLiteral("LightOrigin"), m_lightOrigin, 0);
    bag.write(QStringLiteral("BorderSize"), m_borderSize, 1);
    bag.write(QStringLiteral("MousePointer"), m_mousePointer, 0);
    bag.write(QStringLiteral("Transparent"), m_transparent, false);
    bag.write(QStringLiteral("Onglet"), m_onglet, false);
}

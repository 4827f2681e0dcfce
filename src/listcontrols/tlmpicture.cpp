/*
 * Shows one picture in a control that works in twips, sizing it from its HIMETRIC size, the zoom
 * factor, ShrinkToFit and Stretch, then placing it by alignment and panning offsets. Property
 * setters, menu actions, mouse drags and resizes all end in Relayout or PanBy, which recompute
 * m_PicWidth/m_PicHeight and m_OffsetX/m_OffsetY, and paintSurface draws from those fields alone.
 * Multi-step changes hold painting off with RedrawSuspended, which turns m_redraw off and restores
 * it on scope exit, so one Refresh follows at the end. Full screen saves the geometry, covers the
 * parent widget, and adds a caption and credit line around the picture.
 */
#include "listcontrols/tlmpicture.h"

#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "host/units.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

using host::roundHalfEven;

constexpr double kTextGap = 50;  // twips between the picture and its caption or credit line
constexpr double kDragStep = 50; // twips the pointer moves on both axes before a drag applies
// Factor applied per menu zoom step; the limits are checked before stepping, so one step can pass
// them: from 1, zooming in gives 1.5, 2.25, 3.375, and zooming out ends at about 0.198 after
// 0.296.
constexpr float kZoomStep = 1.5f;
constexpr float kZoomMax = 3.0f;
constexpr float kZoomMin = 0.2f;

// Colours come from the parent's palette when there is a parent, so a new control matches its
// host; a parentless control uses its own palette.
host::ColorRef ambientFore(const QWidget* w) {
    const QWidget* host = w->parentWidget() ? w->parentWidget() : w;
    return host::fromQColor(host->palette().color(QPalette::WindowText));
}

host::ColorRef ambientBack(const QWidget* w) {
    const QWidget* host = w->parentWidget() ? w->parentWidget() : w;
    return host::fromQColor(host->palette().color(QPalette::Window));
}

} // namespace

tlmPicture::tlmPicture(QWidget* parent) : tlmControl(parent) {
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    // Twips per screen pixel on each axis; every pixel length from Qt is multiplied by these
    // before it is compared with picture sizes or offsets.
    m_UnitX = host::twipsPerPixelX();
    m_UnitY = host::twipsPerPixelY();

    m_mnuPicture = new QMenu(QStringLiteral("Picture"), this);
    m_zoomIn = m_mnuPicture->addAction(QStringLiteral("Zoom avant"));
    m_zoomOut = m_mnuPicture->addAction(QStringLiteral("Zoom arrière"));
    m_zoomAll = m_mnuPicture->addAction(QStringLiteral("Afficher tout"));
    m_zoomAll->setEnabled(false);
    m_mnuPicture->addSeparator();
    m_fullScreenItem = m_mnuPicture->addAction(QStringLiteral("Plein écran"));
    m_fullScreenItem->setCheckable(true);
    // The lambdas pass the menu index that mnuPicture_Zoom switches on: 0 zooms in, 1 zooms out, 2
    // returns to factor 1.
    connect(m_zoomIn, &QAction::triggered, this, [this] { mnuPicture_Zoom(0); });
    connect(m_zoomOut, &QAction::triggered, this, [this] { mnuPicture_Zoom(1); });
    connect(m_zoomAll, &QAction::triggered, this, [this] { mnuPicture_Zoom(2); });
    connect(m_fullScreenItem, &QAction::triggered, this, [this] { mnuPicture_FullScreen(); });

    InitProperties();
    // Created disabled; the first show enables it.
    setEnabled(false);
}

tlmPicture::~tlmPicture() = default;

// ---- simple properties ----

void tlmPicture::setForeColor(ColorRef c) {
    m_foreColor = c;
    PropertyChanged(QStringLiteral("ForeColor"));
}

void tlmPicture::setCaption(const QString& s) {
    if (s == m_caption)
        return;
    m_caption = s;
    // The caption is only painted in full screen, so only then does a change need a repaint.
    if (!s.isEmpty() && m_fullScreen)
        Refresh();
    PropertyChanged(QStringLiteral("Caption"));
}

void tlmPicture::setCopyright(const QString& s) {
    if (s == m_copyright)
        return;
    m_copyright = s;
    if (!s.isEmpty() && m_fullScreen)
        Refresh();
    PropertyChanged(QStringLiteral("Copyright"));
}

void tlmPicture::setBackColor(ColorRef c) {
    m_backColor = c;
    PropertyChanged(QStringLiteral("BackColor"));
    Refresh();
}

void tlmPicture::setRedraw(bool on) {
    if (on == m_redraw)
        return;
    m_redraw = on;
    PropertyChanged(QStringLiteral("Redraw"));
    if (on)
        Refresh();
}

bool tlmPicture::SwapRedraw(bool value) {
    // Returns the old value so RedrawSuspended can put it back; nested suspensions each restore
    // the value they found, and the outermost brings back the caller's setting.
    const bool previous = m_redraw;
    m_redraw = value;
    return previous;
}

tlmPicture::RedrawSuspended::RedrawSuspended(tlmPicture& picture)
    : m_picture(picture), m_previous(picture.SwapRedraw(false)) {}

tlmPicture::RedrawSuspended::~RedrawSuspended() {
    m_picture.m_redraw = m_previous;
}

void tlmPicture::setStretch(bool on) {
    // Setting the present value again must leave a panned picture where the reader put it.
    if (on == m_stretch)
        return;
    // Stretch and Autosize exclude each other: a stretched picture follows the control's size,
    // while Autosize makes the control follow the picture.
    if (on)
        m_autosize = false;
    m_stretch = on;
    m_OffsetX = m_OffsetY = 0;
    PropertyChanged(QStringLiteral("Stretch"));
    Refresh();
}

void tlmPicture::setShrinkToFit(bool on) {
    if (on == m_shrinkToFit)
        return;
    m_shrinkToFit = on;
    // Relayout recomputes the drawn size, since fitScale now gives a different scale at zoom 1.
    if (m_picture)
        Relayout(0, 0);
}

void tlmPicture::setMenu(bool on) {
    if (on == m_menu)
        return;
    m_menu = on;
    PropertyChanged(QStringLiteral("Menu"));
}

void tlmPicture::setFontProperty(const QFont& f) {
    setFont(f);
    PropertyChanged(QStringLiteral("Font"));
    Refresh();
}

void tlmPicture::setBackStyle(int v) {
    m_backStyle = v;
    PropertyChanged(QStringLiteral("BackStyle"));
    Refresh();
}

void tlmPicture::setBorderStyle(int v) {
    m_borderStyle = v;
    PropertyChanged(QStringLiteral("BorderStyle"));
    Refresh();
}

void tlmPicture::setMarginH(int v) {
    if (v == m_marginH)
        return;
    m_marginH = v;
    PropertyChanged(QStringLiteral("MarginH"));
    Refresh();
}

void tlmPicture::setMarginV(int v) {
    if (v == m_marginV)
        return;
    m_marginV = v;
    PropertyChanged(QStringLiteral("MarginV"));
    Refresh();
}

// ---- sizes ----

void tlmPicture::naturalSize(qint32& w, qint32& h) const {
    // HIMETRIC to twips, rounded down; e.g. 10000 HIMETRIC gives floor(5670.0) = 5670 twips.
    w = qint32(std::floor(host::himetricToTwips(m_himW)));
    h = qint32(std::floor(host::himetricToTwips(m_himH)));
}

void tlmPicture::zoomedSize(float z, qint32& w, qint32& h) const {
    // Example: 10000 HIMETRIC wide, zoom 1.5 and a fit scale of 1 give floor(1.5 × 10000 × 0.567)
    // = 8505 twips.
    const double s = double(z) * fitScale();
    w = qint32(std::floor(s * m_himW * 0.567));
    h = qint32(std::floor(s * m_himH * 0.567));
}

double tlmPicture::fitScale() const {
    if (!m_shrinkToFit || m_stretch || !m_picture || m_himW <= 0 || m_himH <= 0)
        return 1.0;
    const double w = m_himW * 0.567, h = m_himH * 0.567;
    const double W = widthTwips(), H = heightTwips();
    if (W <= 0 || H <= 0)
        return 1.0;
    // The smallest of 1 and the two ratios keeps the proportions and never enlarges: a 10000 ×
    // 5000 HIMETRIC picture (5670 × 2835 twips) in a 3000 × 3000 twip control gets min(1, 0.529,
    // 1.058) = 0.529.
    return std::min({1.0, W / w, H / h});
}

// ---- alignment ----

void tlmPicture::applyAlignH(int v) {
    if (!m_picture)
        return;
    // Room is negative when the picture is larger, so right or centre alignment then gives a
    // negative offset; e.g. 3000 twips of control and 6000 of picture, centred, give -1500.
    const double room = widthTwips() - m_PicWidth;
    // 0 is left, 1 right, 2 centred; any other value leaves the offset as it was.
    if (v == 0)
        m_OffsetX = 0;
    else if (v == 1)
        m_OffsetX = roundHalfEven(room);
    else if (v == 2)
        m_OffsetX = roundHalfEven(room / 2);
}

void tlmPicture::applyAlignV(int v) {
    if (!m_picture)
        return;
    const double room = heightTwips() - m_PicHeight;
    if (v == 0)
        m_OffsetY = 0;
    else if (v == 1)
        m_OffsetY = roundHalfEven(room);
    else if (v == 2)
        m_OffsetY = roundHalfEven(room / 2);
}

void tlmPicture::setAlignH(int v) {
    applyAlignH(v);
    m_alignH = v;
    PropertyChanged(QStringLiteral("AlignH"));
    // Relayout calls this under RedrawSuspended, so m_redraw is false then and the repaint waits
    // for Relayout's own.
    if (m_redraw)
        Refresh();
}

void tlmPicture::setAlignV(int v) {
    applyAlignV(v);
    m_alignV = v;
    PropertyChanged(QStringLiteral("AlignV"));
    if (m_redraw)
        Refresh();
}

// ---- zoom and layout ----

void tlmPicture::setZoomFactor(float z) {
    // A factor of 0 or less has no size to show; without a picture there is nothing to size.
    if (!(z > 0) || !std::isfinite(z) || !m_picture)
        return;
    const float f = m_zoom;
    qint32 rx = 0, ry = 0;
    // Measures how far the picture sits from the centred position, in natural-size twips (divided
    // by the current scale), so Relayout can rescale it for the new zoom.
    if (z != f) {
        const double shown = shownScale();
        // Worked case with centre alignment: control 3000, picture 6000 at offset -3000 gives rx =
        // (-3000 + 1500) / 1 = -1500; at zoom 1.5 the picture is 9000, centred at -3000, and PanBy
        // moves it to -3000 - 2250 = -5250, keeping the point at the control's centre at 0.75 of
        // the picture's width.
        rx = roundHalfEven((m_OffsetX - (widthTwips() - m_PicWidth) / 2) / shown);
        ry = roundHalfEven((m_OffsetY - (heightTwips() - m_PicHeight) / 2) / shown);
    }
    // Runs even when the factor is unchanged, so setting the same factor recomputes the drawn size
    // without a Zoom event.
    zoomedSize(z, m_PicWidth, m_PicHeight);
    if (z == f)
        return;
    // m_zoom must change before Relayout, because PanBy multiplies rx and ry by the new shown
    // scale.
    m_zoom = z;
    PropertyChanged(QStringLiteral("ZoomFactor"));
    Relayout(rx, ry);
    emit Zoom(f, z);
}

void tlmPicture::Relayout(qint32 dx, qint32 dy) {
    {
        const RedrawSuspended suspended(*this);
        // The size at zoom 1 follows the control's while a large picture is made to fit.
        if (m_shrinkToFit && m_picture)
            zoomedSize(m_zoom, m_PicWidth, m_PicHeight);
        if (m_stretch) {
            const int wh = width(), hh = height();
            if (m_PicWidth <= 0 || m_PicHeight <= 0 || wh <= 0 || hh <= 0) {
                m_PicWidth = m_PicHeight = 0;
            } else {
                const double r = double(m_PicWidth) / m_PicHeight;
                // A picture narrower in proportion than the control fills the height, otherwise
                // the width; e.g. 4000 × 2000 twips in a 100 × 100 pixel control at 15 twips a
                // pixel becomes 1500 × 750.
                if (r < double(wh) / hh) {
                    m_PicHeight = roundHalfEven(double(m_UnitY) * hh);
                    m_PicWidth = roundHalfEven(r * m_PicHeight);
                } else {
                    m_PicWidth = roundHalfEven(double(m_UnitX) * wh);
                    m_PicHeight = roundHalfEven(m_PicWidth / r);
                }
            }
        }
        // Alignment runs before PanBy, so the pan offset is always added to a freshly aligned
        // position.
        setAlignH(m_alignH);
        setAlignV(m_alignV);
        PanBy(dx, dy);
    }
    // The open hand shows when a drag can move the picture on at least one axis.
    if (widthTwips() < m_PicWidth || heightTwips() < m_PicHeight)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
    if (m_redraw)
        Refresh();
}

void tlmPicture::PanBy(qint32 dx, qint32 dy) {
    bool changed = false;
    // Only a picture larger than the control moves on an axis: one that fits keeps its place
    // (left, top, centred or right), so a pan never throws it to the far edge.
    if (dx != 0 && m_OffsetX <= 0 && m_PicWidth > widthTwips()) {
        // dx is in natural-size twips, so it is scaled to the shown size, then clamped to [control
        // - picture, 0] so no gap opens at either edge; e.g. control 3000, picture 9000 and offset
        // -3000 with a shift of -4000 give -7000, clamped to -6000.
        qint32 x = roundHalfEven(shownScale() * dx + m_OffsetX);
        if (x > 0)
            x = 0;
        const qint32 least = roundHalfEven(widthTwips() - m_PicWidth);
        if (x < least)
            x = least;
        changed |= x != m_OffsetX;
        m_OffsetX = x;
    }
    if (dy != 0 && m_OffsetY <= 0 && m_PicHeight > heightTwips()) {
        qint32 y = roundHalfEven(shownScale() * dy + m_OffsetY);
        if (y > 0)
            y = 0;
        const qint32 least = roundHalfEven(heightTwips() - m_PicHeight);
        if (y < least)
            y = least;
        changed |= y != m_OffsetY;
        m_OffsetY = y;
    }
    // Skips the repaint while hidden or suspended; callers holding RedrawSuspended repaint once
    // themselves.
    if (changed && isVisible() && m_redraw)
        Refresh();
}

void tlmPicture::setPicture(const Picture& p) {
    qint32 w = 0, h = 0;
    if (p && !p->isNull()) {
        const QSizeF s = p->deviceIndependentSize();
        // The device-independent size is used rather than the pixel count, so a high-DPI pixmap is
        // sized in logical pixels.
        w = host::pixelsToHimetric(qRound(s.width()));
        h = host::pixelsToHimetric(qRound(s.height()));
    }
    setPicture(p, w, h);
}

void tlmPicture::setPicture(const Picture& p, qint32 himetricWidth, qint32 himetricHeight) {
    // Cleared first so a missing picture leaves a zero size for Relayout and painting.
    m_PicWidth = m_PicHeight = 0;
    m_picture = p;
    m_himW = p ? himetricWidth : 0;
    m_himH = p ? himetricHeight : 0;
    PropertyChanged(QStringLiteral("Picture"));
    {
        const RedrawSuspended suspended(*this);
        if (m_picture) {
            naturalSize(m_PicWidth, m_PicHeight);
            if (m_autosize)
                resize(roundHalfEven(double(m_PicWidth) / m_UnitX),
                       roundHalfEven(double(m_PicHeight) / m_UnitY));
        }
        // Set before Relayout so ShrinkToFit computes the fitted size at zoom 1.
        m_zoom = 1.0f; // a new picture starts at its natural size, without a Zoom event
        unsetCursor();
        Relayout(0, 0);
    }
    if (m_redraw)
        Refresh();
}

void tlmPicture::setAutosize(bool a) {
    if (a == m_autosize)
        return;
    {
        const RedrawSuspended suspended(*this);
        if (a) {
            // Autosize and Stretch exclude each other, so Stretch is switched off first.
            setStretch(false);
            if (m_picture) {
                qint32 w = 0, h = 0;
                naturalSize(w, h);
                resize(roundHalfEven(double(w) / m_UnitX), roundHalfEven(double(h) / m_UnitY));
            }
        }
        m_autosize = a;
        m_OffsetX = m_OffsetY = 0;
    }
    PropertyChanged(QStringLiteral("Autosize"));
    if (m_redraw)
        Refresh();
}

// ---- full screen ----

void tlmPicture::setFullScreen(bool s) {
    if (s == m_fullScreen)
        return;
    {
        const RedrawSuspended suspended(*this);
        // The geometry is saved only on entry, so leaving full screen restores the place held
        // before it.
        if (s)
            m_saved = geometry();
        emit BeforeFullScreen(s);
        // The flag is saved and restored instead of just cleared, so a nested call made from a
        // BeforeFullScreen handler does not clear it for the outer one.
        const bool switching = m_switchingFullScreen;
        m_switchingFullScreen = true;
        if (s) {
            const QWidget* host = parentWidget();
            // Fills the parent's area from its origin; without a parent the size stays as it is.
            setGeometry(0, 0, host ? host->width() : width(), host ? host->height() : height());
            raise();
        } else {
            setGeometry(m_saved);
            lower();
        }
        m_switchingFullScreen = switching;
        m_fullScreen = s;
        PropertyChanged(QStringLiteral("FullScreen"));
        Relayout(0, 0);
    }
    if (m_redraw)
        Refresh();
    // Keeps the menu check mark in step when full screen is set from code or ended by a resize.
    m_fullScreenItem->setChecked(s);
    emit AfterFullScreen(s);
}

void tlmPicture::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    // Full screen survives resizes only while the window is maximised or minimised. Dropped, it
    // is left as the menu leaves it: the picture back at its place and behind the host's
    // other controls (else it hides them, without its caption), and the host told.
    const Qt::WindowStates st = window()->windowState();
    if (m_fullScreen && !m_switchingFullScreen &&
        !(st & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        setFullScreen(false);
        // setFullScreen(false) already lays out and repaints, so a second Relayout is skipped.
        return;
    }
    Relayout(0, 0);
}

void tlmPicture::showEvent(QShowEvent* e) {
    // Pairs with the setEnabled(false) at construction: the control takes input only once shown.
    setEnabled(true);
    tlmControl::showEvent(e);
}

// ---- menu ----

void tlmPicture::mnuPicture_Zoom(int index) {
    {
        const RedrawSuspended suspended(*this);
        const float f = m_zoom;
        // Each step multiplies or divides the factor; past the limit the factor stays and
        // setZoomFactor is not called.
        if (index == 0 && f < kZoomMax)
            setZoomFactor(float(double(f) * kZoomStep));
        else if (index == 1 && f > kZoomMin)
            setZoomFactor(float(double(f) / kZoomStep));
        else if (index == 2)
            setZoomFactor(1.0f);
        // m_RefX/m_RefY were set at the right click as the clicked point's distance from the
        // centre in natural-size twips; PanBy rescales that at the new zoom and shifts the picture
        // so the clicked point moves to the centre, as far as the edges allow.
        PanBy(m_RefX, m_RefY);
    }
    updateMenuStates();
    if (m_redraw)
        Refresh();
}

void tlmPicture::updateMenuStates() {
    m_zoomIn->setEnabled(m_zoom < kZoomMax);
    m_zoomOut->setEnabled(m_zoom > kZoomMin);
    // A tolerance rather than an exact test, since steps of 1.5 in float may not return exactly to
    // 1.
    m_zoomAll->setEnabled(m_zoom < 0.98f || m_zoom > 1.02f);
}

void tlmPicture::mnuPicture_FullScreen() {
    setFullScreen(!m_fullScreen);
}

QList<tlmPicture::MenuRow> tlmPicture::menuRows() const {
    QList<MenuRow> rows;
    // A snapshot of text and states for each action, in menu order, separators included, so tests
    // can check the menu without opening it.
    for (const QAction* a : m_mnuPicture->actions())
        rows.append({a->text(), a->isEnabled(), a->isChecked(), a->isSeparator()});
    return rows;
}

void tlmPicture::openMenu(const QPoint& localPos) {
    // The check mark is refreshed before showing, since full screen may have changed without the
    // menu.
    m_fullScreenItem->setChecked(m_fullScreen);
    m_mnuPicture->move(mapToGlobal(localPos));
    // Runs synchronously inside mousePressEvent, so the chosen action has run before MouseDown is
    // emitted.
    host::modalRunner().run(m_mnuPicture);
}

// ---- mouse and keys ----

void tlmPicture::mousePressEvent(QMouseEvent* e) {
    const int button = vbButton(e->button());
    const int shift = host::shiftState(e->modifiers());
    const double X = e->position().x() * m_UnitX;
    const double Y = e->position().y() * m_UnitY;
    if (button & 1) {
        // The gap between the offset and the pointer; during a drag, X + m_RefX is the offset that
        // keeps the grabbed point under the pointer.
        m_RefX = roundHalfEven(m_OffsetX - X);
        m_RefY = roundHalfEven(m_OffsetY - Y);
    }
    if ((button & 2) && m_menu) {
        // Distance from the pointer to the centre, divided by the shown scale so mnuPicture_Zoom
        // can rescale it after the zoom changes.
        m_RefX = roundHalfEven((widthTwips() / 2 - X) / shownScale());
        m_RefY = roundHalfEven((heightTwips() / 2 - Y) / shownScale());
        openMenu(e->position().toPoint());
    }
    emit MouseDown(button, shift, float(X), float(Y));
}

void tlmPicture::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const double X = e->position().x() * m_UnitX;
    const double Y = e->position().y() * m_UnitY;
    // Both axes must differ by more than kDragStep; e.g. pressed at X = 1000 with offset -500
    // (m_RefX = -1500), a move to 1040 gives a gap of 40 and is ignored.
    if (!(std::abs(X + m_RefX - m_OffsetX) > kDragStep &&
          std::abs(Y + m_RefY - m_OffsetY) > kDragStep))
        return;
    bool changed = false;
    const double x = X + m_RefX;
    // Strict bounds: an offset exactly at 0 or at control minus picture is not applied, and an
    // axis where the picture fits never satisfies both tests.
    if (x < 0 && x > widthTwips() - m_PicWidth) {
        const qint32 v = roundHalfEven(x);
        changed |= v != m_OffsetX;
        m_OffsetX = v;
    }
    const double y = Y + m_RefY;
    if (y < 0 && y > heightTwips() - m_PicHeight) {
        const qint32 v = roundHalfEven(y);
        changed |= v != m_OffsetY;
        m_OffsetY = v;
    }
    if (changed && m_redraw)
        Refresh();
}

void tlmPicture::mouseReleaseEvent(QMouseEvent* e) {
    const int button = vbButton(e->button());
    emit MouseUp(button, host::shiftState(e->modifiers()), float(e->position().x() * m_UnitX),
                 float(e->position().y() * m_UnitY));
    // A release outside the control still sends MouseUp but no Click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
}

void tlmPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

void tlmPicture::keyReleaseEvent(QKeyEvent* e) {
    // Auto-repeat releases are skipped so one physical release sends one KeyUp.
    if (e->isAutoRepeat())
        return;
    emit KeyUp(host::virtualKey(e), host::shiftState(e->modifiers()));
}

// ---- painting ----

double tlmPicture::textHeightTwips(const QString&) const {
    // The string is not used: every line has the font's height, in twips.
    return QFontMetricsF(font()).height() * host::twipsPerPixelY();
}

double tlmPicture::textWidthTwips(const QString& s) const {
    return QFontMetricsF(font()).horizontalAdvance(s) * host::twipsPerPixelX();
}

QRectF tlmPicture::pictureRect() const {
    const double tx = host::twipsPerPixelX(), ty = host::twipsPerPixelY();
    // The picture is inset by the margins on both sides, so its drawn size is the layout size less
    // two margins per axis.
    return QRectF((m_marginH + m_OffsetX) / tx, (m_marginV + m_OffsetY) / ty,
                  (m_PicWidth - 2.0 * m_marginH) / tx, (m_PicHeight - 2.0 * m_marginV) / ty);
}

QRectF tlmPicture::captionRect() const {
    if (!m_fullScreen || m_caption.isEmpty() || !m_picture)
        return QRectF();
    const double tx = host::twipsPerPixelX(), ty = host::twipsPerPixelY();
    const double x = m_marginH + std::max(m_OffsetX, 0);
    // One text line plus kTextGap above the picture's top edge, or above the top margin while the
    // picture is panned up (offset below 0).
    const double y = m_marginV + std::max(m_OffsetY, 0) - textHeightTwips(m_caption) - kTextGap;
    return QRectF(x / tx, y / ty, textWidthTwips(m_caption) / tx, textHeightTwips(m_caption) / ty);
}

QRectF tlmPicture::copyrightRect() const {
    if (!m_fullScreen || m_copyright.isEmpty() || !m_picture)
        return QRectF();
    const double tx = host::twipsPerPixelX(), ty = host::twipsPerPixelY();
    // Right-aligned: the text's right end sits at the right margin, moved in by any positive
    // horizontal offset.
    const double x =
        widthTwips() - m_marginH - std::max(m_OffsetX, 0) - textWidthTwips(m_copyright);
    const double y = heightTwips() - m_marginV - std::max(m_OffsetY, 0) + kTextGap;
    return QRectF(x / tx, y / ty, textWidthTwips(m_copyright) / tx,
                  textHeightTwips(m_copyright) / ty);
}

void tlmPicture::paintSurface(QPainter& p) {
    if (m_backStyle != 0)
        p.fillRect(rect(), host::toQColor(m_backColor));
    if (m_borderStyle == 1)
        host::gdiFrameRect(p, rect(), Qt::black);
    if (!m_picture || m_picture->isNull() || !m_redraw || !isVisible())
        return;
    const double tx = host::twipsPerPixelX(), ty = host::twipsPerPixelY();
    // The clip spans the area inside the margins; QRect's corner form includes its bottom-right
    // pixel, hence the -1: a 100 pixel wide control with 150 twip margins at 15 twips a pixel
    // clips to x 10 through 89.
    const QRect clip(QPoint(roundHalfEven(m_marginH / tx), roundHalfEven(m_marginV / ty)),
                     QPoint(roundHalfEven((widthTwips() - m_marginH) / tx) - 1,
                            roundHalfEven((heightTwips() - m_marginV) / ty) - 1));
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = pictureRect();
    // A margin larger than half the drawn size gives zero or negative size, and nothing is drawn.
    if (target.width() > 0 && target.height() > 0)
        p.drawPixmap(target, *m_picture, QRectF(QPointF(0, 0), m_picture->size()));
    p.restore();

    p.save();
    p.setFont(font());
    p.setPen(host::toQColor(m_foreColor));
    p.setBackgroundMode(Qt::TransparentMode);
    if (const QRectF r = captionRect(); !r.isEmpty())
        p.drawText(r.topLeft() + QPointF(0, QFontMetricsF(font()).ascent()), m_caption);
    if (const QRectF r = copyrightRect(); !r.isEmpty())
        p.drawText(r.topLeft() + QPointF(0, QFontMetricsF(font()).ascent()), m_copyright);
    p.restore();
}

// ---- persisted layout ----

void tlmPicture::InitProperties() {
    // Defaults taken from the host: the container's font and the parent's colours.
    setFont(containerFont());
    m_foreColor = ambientFore(this);
    m_backColor = ambientBack(this);
    m_alignH = m_alignV = 0;
    m_OffsetX = m_OffsetY = 0;
    m_marginH = m_marginV = 0;
    m_autosize = m_stretch = false;
    m_zoom = 1.0f;
    m_fullScreen = false;
    m_caption.clear();
    m_copyright.clear();
    m_menu = true;
    m_redraw = true;
}

void tlmPicture::ReadProperties(const host::PropertyBag& bag) {
    m_backColor = bag.readColor(QStringLiteral("BackColor"), ambientBack(this));
    m_foreColor = bag.readColor(QStringLiteral("ForeColor"), ambientFore(this));
    setFont(readFont(bag, QStringLiteral("Font"), containerFont()));
    m_backStyle = bag.readInt(QStringLiteral("BackStyle"), 1);
    m_borderStyle = bag.readInt(QStringLiteral("BorderStyle"), 0);
    m_autosize = bag.readBool(QStringLiteral("Autosize"), false);
    m_alignH = bag.readInt(QStringLiteral("AlignH"), 0);
    m_alignV = bag.readInt(QStringLiteral("AlignV"), 0);
    m_marginH = bag.readInt(QStringLiteral("MarginH"), 0);
    m_marginV = bag.readInt(QStringLiteral("MarginV"), 0);
    m_zoom = float(bag.readDouble(QStringLiteral("ZoomFactor"), 1.0));
    m_stretch = bag.readBool(QStringLiteral("Stretch"), false);
    m_menu = bag.readBool(QStringLiteral("Menu"), true);
    m_caption = bag.readString(QStringLiteral("Caption"));
    m_copyright = bag.readString(QStringLiteral("Copyright"));
    // Read last, so the layout it runs uses the alignment, margins and Stretch read above.
    setPicture(readPicture(bag, QStringLiteral("Picture")));
    m_redraw = true;
    // Units read again in case the screen's resolution differs from the one at construction.
    m_UnitX = host::twipsPerPixelX();
    m_UnitY = host::twipsPerPixelY();
}

void tlmPicture::WriteProperties(host::PropertyBag& bag) const {
    // Each key and default here matches ReadProperties, so values written here read back the same.
    bag.write(QStringLiteral("BackColor"), m_backColor, ambientBack(this));
    bag.write(QStringLiteral("ForeColor"), m_foreColor, ambientFore(this));
    writeFont(bag, QStringLiteral("Font"), font(), containerFont());
    bag.write(QStringLiteral("BackStyle"), m_backStyle, 1);
    bag.write(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.write(QStringLiteral("Autosize"), m_autosize, false);
    bag.write(QStringLiteral("AlignH"), m_alignH, 0);
    bag.write(QStringLiteral("AlignV"), m_alignV, 0);
    bag.write(QStringLiteral("MarginH"), m_marginH, 0);
    bag.write(QStringLiteral("MarginV"), m_marginV, 0);
    bag.write(QStringLiteral("ZoomFactor"), double(m_zoom), 1.0);
    bag.write(QStringLiteral("Stretch"), m_stretch, false);
    bag.write(QStringLiteral("Menu"), m_menu, true);
    bag.write(QStringLiteral("Caption"), m_caption, QString());
    bag.write(QStringLiteral("Copyright"), m_copyright, QString());
    writePicture(bag, QStringLiteral("Picture"), m_picture);
}

/*
 * Implements the machinery shared by the owner-drawn controls. It keeps a cached off-screen look
 * that paintEvent blits, and Refresh, resizes and enable changes mark that look stale. It also
 * keeps the visual State with its property-change notices, runs the click sequence behind keyboard
 * shortcuts, and owns an optional mouse-leave tracker that calls back into mouseLeft. Derived
 * controls supply paintSurface and hook the virtuals, and the static helpers convert persisted
 * fonts, pictures, pointer codes and picture sizes for them.
 */
#include "controls/tlmcontrol.h"

#include "host/keys.h"

#include "core/mousetrack.h"
#include "host/controls.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "host/units.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <iterator>

tlmControl::tlmControl(QWidget* parent) : QWidget(parent) {}

tlmControl::~tlmControl() {
    // The tracker is detached here, while the widget still exists, rather than left to the
    // member's own destruction.
    endMouseTracking();
}

void tlmControl::setState(int s) {
    if (s == m_state)
        return;
    m_state = s;
    PropertyChanged(QStringLiteral("State"));
    Refresh();
}

bool tlmControl::Enabled() const {
    return !testAttribute(Qt::WA_ForceDisabled);
}

void tlmControl::setShowTips(bool on) {
    // The tool tip takes the tag text as it is at this call; a later change of the tag reaches the
    // tool tip only when setShowTips runs again.
    host::setToolTipText(this, on ? tagText() : QString());
    PropertyChanged(QStringLiteral("ShowTips"));
    m_showTips = on;
}

void tlmControl::setId(int id) {
    if (id == m_id)
        return;
    m_id = id;
    PropertyChanged(QStringLiteral("ID"));
}

bool tlmControl::isOwnVisible() const {
    // Qt keeps a child of a not yet shown or hidden container un-hidden: it shows with its
    // container. A child placed into a shown container, or a window not yet shown, is hidden.
    return !isHidden();
}

bool tlmControl::CallClick() {
    if (!Enabled() || !isOwnVisible())
        return false;
    setState(StatePressed);
    // setState repaints only when the state changes, so this explicit Refresh puts the pressed
    // look on screen even when the control was already in the pressed state.
    Refresh();
    pause(100);
    clickToggles();
    // Click is emitted after the state is back to normal and after clickToggles, so receivers see
    // the normal state and any flipped value.
    setState(StateNormal);
    emit Click();
    return true;
}

void tlmControl::Refresh() {
    // The stale mark is set even when the control is hidden, so the first paint after showing
    // recomposes the look.
    m_surfaceStale = true;
    if (isVisible())
        repaint();
}

void tlmControl::InitProperties() {}

void tlmControl::ReadProperties(const host::PropertyBag&) {}

void tlmControl::WriteProperties(host::PropertyBag&) const {}

void tlmControl::setOnContained(QWidget* container, const char* name, const QVariant& value) {
    if (!container)
        return;
    // Only direct children are visited; widgets nested deeper are not reached by this call.
    const auto children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* c : children) {
        if (host::hasNamedProperty(c, name))
            host::setNamedProperty(c, name, value);
    }
}

QSize tlmControl::pictureSizeInPixels(const QPixmap& pm) {
    // A null pixmap (the empty picture) measures 0 x 0.
    if (pm.isNull())
        return QSize(0, 0);
    // The device-independent size is used, so a high-DPI pixmap counts at its logical size. Each
    // axis goes from pixels to HIMETRIC to twips and is then divided by that axis's twips per
    // pixel, with halves rounded to even.
    const QSizeF logical = pm.deviceIndependentSize();
    const double wTwips = host::himetricToTwips(host::pixelsToHimetric(qRound(logical.width())));
    const double hTwips = host::himetricToTwips(host::pixelsToHimetric(qRound(logical.height())));
    return QSize(host::roundHalfEven(wTwips / host::twipsPerPixelX()),
                 host::roundHalfEven(hTwips / host::twipsPerPixelY()));
}

QFont tlmControl::readFont(const host::PropertyBag& bag, const QString& key, const QFont& def) {
    // A stored QFont is returned as it is, and a string is parsed as QFont's text form, the one
    // writeFont writes. A string that does not parse, or any other type, yields def.
    const QVariant v = bag.read(key, def);
    if (v.typeId() == QMetaType::QFont)
        return v.value<QFont>();
    QFont f;
    if (v.typeId() == QMetaType::QString && f.fromString(v.toString()))
        return f;
    return def;
}

void tlmControl::writeFont(host::PropertyBag& bag, const QString& key, const QFont& f,
                           const QFont& def) {
    bag.write(key, f.toString(), def.toString());
}

tlmControl::Picture tlmControl::readPicture(const host::PropertyBag& bag, const QString& key) {
    const QVariant v = bag.read(key);
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>();
    if (v.typeId() == QMetaType::QImage)
        return QPixmap::fromImage(v.value<QImage>());
    return std::nullopt;
}

void tlmControl::writePicture(host::PropertyBag& bag, const QString& key, const Picture& p) {
    // No picture removes the key, which readPicture then reads back as no picture; an empty
    // picture is written as its pixmap value.
    if (p)
        bag.write(key, QVariant::fromValue(*p));
    else
        bag.remove(key);
}

QString tlmControl::tagText() const {
    return host::tag(this);
}

void tlmControl::pause(int ms) {
    host::sleepMs(ms);
}

void tlmControl::drawTextAt(QPainter& p, const QPointF& topLeft, const QString& text,
                            const QFont& f, const QColor& c) {
    p.save();
    p.setFont(f);
    p.setPen(c);
    // The baseline lies one ascent below topLeft, for example a top of 2 with an ascent of 11
    // gives baseline 13. The metrics use the painter's device so that the ascent matches its
    // resolution.
    p.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(f, p.device()).ascent()), text);
    p.restore();
}

bool tlmControl::standardPointerShape(int code, Qt::CursorShape* shape) {
    // Entry 0 is never returned. Code 0 and anything outside 1..15 give false without touching
    // *shape; for example code 7 gives Qt::SizeVerCursor and code 16 gives false.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    if (code <= 0 || code >= static_cast<int>(std::size(shapes)))
        return false;
    if (shape)
        *shape = shapes[code];
    return true;
}

QColor tlmControl::containerBackground() const {
    // Without a parent, the control's own palette background is used.
    const QWidget* parent = parentWidget();
    if (!parent)
        return palette().color(backgroundRole());
    return parent->palette().color(parent->backgroundRole());
}

QFont tlmControl::containerFont() const {
    return parentWidget() ? parentWidget()->font() : font();
}

void tlmControl::setShape(const QRegion& region) {
    if (region.isEmpty())
        setMask(QRegion(-1, -1, 1, 1)); // a shape that lies wholly outside the control
    else
        setMask(region);
}

const QPixmap& tlmControl::surface() {
    // The look is recomposed when it is marked stale or when the pixmap's logical size no longer
    // matches the widget's size.
    if (m_surfaceStale || m_surface.deviceIndependentSize().toSize() != size())
        composeSurface();
    return m_surface;
}

void tlmControl::enabledChanged(bool) {
    Refresh();
}

void tlmControl::PropertyChanged(const QString& name) {
    emit propertyChanged(name);
}

void tlmControl::beginMouseTracking() {
    // The tracker and its MouseLeave connection are made only on first use, and later calls only
    // re-arm it, so the slot is connected once per tracker.
    if (!m_tracker) {
        m_tracker = std::make_unique<cMouseTrack>();
        connect(m_tracker.get(), &cMouseTrack::MouseLeave, this, &tlmControl::onTrackerLeave);
        m_tracker->AttachMouseTracking(this, -1);
    }
    m_tracker->StartMouseTracking();
}

void tlmControl::endMouseTracking() {
    if (!m_tracker)
        return;
    m_tracker->DetachMouseTracking();
    // After the reset, hasMouseTracker is false and the next beginMouseTracking builds, connects
    // and attaches a fresh tracker.
    m_tracker.reset();
}

bool tlmControl::hasMouseTracker() const {
    return m_tracker != nullptr;
}

bool tlmControl::isTrackingMouse() const {
    return m_tracker && m_tracker->Tracking();
}

void tlmControl::onTrackerLeave() {
    mouseLeft();
}

// lookColumn and stateOfLook are inverse for normal, hovered and pressed. The disabled column has
// no state, and states other than 0, 1 and 2 have no column.
int tlmControl::lookColumn(int state) {
    switch (state) {
    case StateNormal:
        return LookNormal;
    case StateHovered:
        return LookOver;
    case StatePressed:
        return LookDown;
    default:
        return LookNone;
    }
}

int tlmControl::stateOfLook(int column) {
    switch (column) {
    case LookNormal:
        return StateNormal;
    case LookOver:
        return StateHovered;
    case LookDown:
        return StatePressed;
    default:
        return -1;
    }
}

int tlmControl::vbButton(Qt::MouseButton b) {
    return host::vbButton(b);
}

int tlmControl::vbButtons(Qt::MouseButtons b) {
    return host::vbButtons(b);
}

void tlmControl::composeSurface() {
    // Each composition starts from a new pixmap from offscreenFor, so nothing of the previous look
    // stays under the new one.
    m_surface = host::offscreenFor(this);
    // The stale mark is cleared before painting, so a mark set during paintSurface survives until
    // the next paint.
    m_surfaceStale = false;
    QPainter p(&m_surface);
    paintSurface(p);
}

void tlmControl::paintEvent(QPaintEvent*) {
    const QPixmap& pm = surface();
    QPainter p(this);
    p.drawPixmap(0, 0, pm);
}

void tlmControl::resizeEvent(QResizeEvent* e) {
    m_surfaceStale = true;
    QWidget::resizeEvent(e);
}

void tlmControl::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        // Qt also sends EnabledChange when an ancestor's enabled state changes. Comparing the own
        // flag with the stored one lets through only changes of this control's own setting.
        const bool own = Enabled();
        if (own != m_ownEnabled) {
            m_ownEnabled = own;
            // State is written directly, with no State notice and no repaint; enabledChanged,
            // whose default refreshes, then draws the new look.
            if (!own)
                m_state = StateNormal;
            PropertyChanged(QStringLiteral("Enabled"));
            enabledChanged(own);
        }
    }
    QWidget::changeEvent(e);
}

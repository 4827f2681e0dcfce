/*
 * Draws one picture-skinned menu entry and keeps its persisted layout. Each setter stores its
 * value, repaints with Refresh and reports the property through PropertyChanged. Four state
 * pictures are kept apart from the one painted now: applyState, enabledChanged and setPicture
 * decide which one becomes current, falling back when a slot is empty. ReadProperties fills every
 * field first and only then sets Enabled and State, because those two choose the current picture
 * from the pictures just read.
 */
#include "listcontrols/tlmmenuitem.h"

#include "host/form.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Indexed by PictureSlot, so this array must keep the enum's order; the same names serve as bag
// keys and as PropertyChanged names.
const char* const kPictureKeys[tlmMenuItem::PictureSlotCount] = {"Picture", "PictureOver",
                                                                 "PictureDown", "PictureDisabled"};

// The order in which layouts list the pictures.
constexpr tlmMenuItem::PictureSlot kPictureOrder[] = {
    tlmMenuItem::PicOver, tlmMenuItem::PicDown, tlmMenuItem::PicDisabled, tlmMenuItem::PicNormal};

// The control's own back colour: the system's button face.
constexpr host::ColorRef kBackColor = 0x8000000F;

} // namespace

tlmMenuItem::tlmMenuItem(QWidget* parent) : tlmControl(parent) {
    // Starts from an empty property bag rather than from InitProperties.
    ReadProperties(host::PropertyBag());
}

tlmMenuItem::~tlmMenuItem() = default;

void tlmMenuItem::setCaption(const QString& s) {
    // An unchanged caption neither repaints nor raises PropertyChanged.
    if (s == m_caption)
        return;
    m_caption = s;
    Refresh();
    PropertyChanged(QStringLiteral("Caption"));
}

void tlmMenuItem::setFont(const QFont& f) {
    QWidget::setFont(f);
    Refresh();
    PropertyChanged(QStringLiteral("Font"));
}

void tlmMenuItem::setForeColor(ColorRef c) {
    m_foreColor = c;
    Refresh();
    PropertyChanged(QStringLiteral("ForeColor"));
}

// skipSame drops a write of the present value; when it is false every write repaints and notifies,
// even an equal one.
void tlmMenuItem::setLayoutInt(int& field, int v, const char* name, bool skipSame) {
    if (skipSame && field == v)
        return;
    field = v;
    Refresh();
    PropertyChanged(QLatin1String(name));
}

void tlmMenuItem::setCaptionOffsetX(int v) {
    // The offset is cut to 16 bits before it is stored: 40000 becomes -25536, and -1 stays -1.
    setLayoutInt(m_offsetX, static_cast<qint16>(v), "CaptionOffsetX", false);
}
void tlmMenuItem::setCaptionOffsetY(int v) {
    setLayoutInt(m_offsetY, static_cast<qint16>(v), "CaptionOffsetY", false);
}
void tlmMenuItem::setCaptionAlignV(int v) {
    // Alignments skip an unchanged value, unlike the offsets.
    setLayoutInt(m_alignV, v, "CaptionAlignV", true);
}
void tlmMenuItem::setCaptionAlignH(int v) {
    setLayoutInt(m_alignH, v, "CaptionAlignH", true);
}

void tlmMenuItem::setPicture(PictureSlot slot, const Picture& p) {
    // The picture is always stored, but it becomes the painted one only when its slot matches what
    // the control shows now.
    m_pictures[slot] = p;
    const bool enabled = Enabled();
    bool applies = false;
    switch (slot) {
    case PicNormal:
        applies = enabled && State() == StateNormal;
        break;
    case PicOver:
        applies = enabled && State() == StateHovered;
        break;
    case PicDown:
        applies = enabled && State() == StatePressed;
        break;
    case PicDisabled:
        // The disabled picture applies whatever State is.
        applies = !enabled;
        break;
    default:
        break;
    }
    if (applies)
        setCurrentPicture(p);
    PropertyChanged(QLatin1String(kPictureKeys[slot]));
}

void tlmMenuItem::setCurrentPicture(const Picture& p) {
    m_current = p;
    PropertyChanged(QStringLiteral("CurrentPicture"));
    Refresh();
}

void tlmMenuItem::applyState(int s) {
    // Picks the picture of a state and records the state. Only StateNormal always replaces the
    // picture, even with an empty one; pressed and hovered keep the present picture when their
    // slot is empty.
    switch (s) {
    case StateNormal:
        setCurrentPicture(m_pictures[PicNormal]);
        break;
    case StatePressed:
        if (m_pictures[PicDown])
            setCurrentPicture(m_pictures[PicDown]);
        break;
    case StateHovered:
        // With no hover picture the pressed one stands in; with neither, the present picture
        // stays.
        if (m_pictures[PicOver])
            setCurrentPicture(m_pictures[PicOver]);
        else if (m_pictures[PicDown])
            setCurrentPicture(m_pictures[PicDown]);
        break;
    default:
        break; // the picture stays
    }
    // The state is stored even when no picture changed, and for values outside the three known
    // states.
    storeState(s);
}

void tlmMenuItem::setState(int s) {
    // Re-setting the present state repaints nothing and raises no PropertyChanged.
    if (s == State())
        return;
    applyState(s);
    PropertyChanged(QStringLiteral("State"));
}

// Enabling shows the picture of the stored State; disabling shows the disabled picture, or the
// normal one when that slot is empty.
void tlmMenuItem::enabledChanged(bool enabled) {
    // Disabling has already put State back to 0.
    if (enabled)
        applyState(State());
    else
        setCurrentPicture(m_pictures[PicDisabled] ? m_pictures[PicDisabled]
                                                  : m_pictures[PicNormal]);
}

int tlmMenuItem::Index() const {
    const int i = host::controlIndex(this);
    // A negative index from controlIndex is reported as 0.
    return i < 0 ? 0 : i;
}

void tlmMenuItem::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    p.fillRect(QRect(0, 0, W, H), host::toQColor(kBackColor));
    if (m_current && !m_current->isNull())
        p.drawPixmap(QRect(QPoint(0, 0), pictureSizeInPixels(*m_current)), *m_current);
    if (m_caption.isEmpty())
        return;
    const QFont f = font();
    const QFontMetricsF fm(f, this);
    const int w = host::roundHalfEven(fm.horizontalAdvance(m_caption));
    const int h = host::roundHalfEven(fm.height());
    double x = 0, y = 0;
    // Widths are rounded half to even. Unknown alignment values leave the caption at 0.
    switch (m_alignH) {
    case 0:
        x = m_offsetX;
        break;
    case 1:
        // For right alignment the offset is measured inward from the right edge.
        x = W - w - m_offsetX;
        break;
    case 2:
        // Centred: W 100, w 40, offset 5 gives x = 5 + 30 = 35.
        x = m_offsetX + (W - w) / 2.0;
        break;
    default:
        break;
    }
    switch (m_alignV) {
    case 0:
        y = m_offsetY;
        break;
    case 1:
        y = H - h - m_offsetY;
        break;
    case 2:
        y = m_offsetY + (H - h) / 2.0;
        break;
    default:
        break;
    }
    drawTextAt(p, QPointF(x, y), m_caption, f, host::toQColor(m_foreColor));
}

void tlmMenuItem::InitProperties() {
    // The default caption is the control's object name.
    m_caption = objectName();
    setEnabled(true);
    QWidget::setFont(containerFont());
    m_foreColor = 0x80000012;
    storeState(StateNormal);
    m_offsetX = m_offsetY = 0;
    for (Picture& pic : m_pictures)
        pic = QPixmap(); // empty pictures: set, painting nothing
    m_alignV = m_alignH = 2;
    invalidateSurface();
}

void tlmMenuItem::ReadProperties(const host::PropertyBag& bag) {
    m_caption = bag.readString(QStringLiteral("Caption"));
    const QFont hostFont = containerFont();
    QWidget::setFont(readFont(bag, QStringLiteral("Font"), hostFont));
    m_foreColor = bag.readColor(QStringLiteral("ForeColor"), 0x80000012);
    // Pictures are read in the layout's listing order, not in slot order.
    for (PictureSlot s : kPictureOrder)
        m_pictures[s] = readPicture(bag, QLatin1String(kPictureKeys[s]));
    m_offsetY = static_cast<qint16>(bag.readInt(QStringLiteral("CaptionOffsetY"), 0));
    m_offsetX = static_cast<qint16>(bag.readInt(QStringLiteral("CaptionOffsetX"), 0));
    m_alignV = bag.readInt(QStringLiteral("CaptionAlignV"), 2);
    m_alignH = bag.readInt(QStringLiteral("CaptionAlignH"), 2);
    // Through their setters, so that the current picture follows them.
    const bool enabled = bag.readBool(QStringLiteral("Enabled"), true);
    // When the flag already matches, enabledChanged is called directly, so the current picture is
    // still picked from the pictures just read.
    if (enabled == Enabled())
        enabledChanged(enabled);
    else
        setEnabled(enabled);
    // A stored State equal to the present one is skipped here; an enabled control already had its
    // picture applied just above.
    setState(bag.readInt(QStringLiteral("State"), 0));
    invalidateSurface();
}

void tlmMenuItem::WriteProperties(host::PropertyBag& bag) const {
    // Each value is written together with the same default that ReadProperties uses for it.
    bag.write(QStringLiteral("Caption"), m_caption, QString());
    bag.write(QStringLiteral("CaptionOffsetX"), m_offsetX, 0);
    bag.write(QStringLiteral("CaptionOffsetY"), m_offsetY, 0);
    bag.write(QStringLiteral("CaptionAlignV"), m_alignV, 2);
    bag.write(QStringLiteral("CaptionAlignH"), m_alignH, 2);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    const QFont hostFont = containerFont();
    writeFont(bag, QStringLiteral("Font"), font(), hostFont);
    bag.write(QStringLiteral("ForeColor"), m_foreColor, 0x80000012u);
    for (PictureSlot s : kPictureOrder)
        writePicture(bag, QLatin1String(kPictureKeys[s]), m_pictures[s]);
    bag.write(QStringLiteral("State"), State(), 0);
}

/*
 * Shows a picture cut to the shape of a mask. shapeRegion removes every white run of each
 * MaskPicture row from the control's rectangle, and applyShape installs that region, or clears the
 * mask when there is none; this happens on each mask change, resize and load. Painting draws
 * Picture at the origin and, with HasLines set, the two rules converted from twips to pixels. The
 * mouse handlers forward each event with its position turned into twips. ReadProperties rebuilds
 * the rules from their design values on every load, then reshapes and repaints.
 */
#include "controls/tlmmaskpicture.h"

#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

// The rules as designed, in twips at 15 twips a pixel.
const std::array<QLine, 2> kDesignLines = {QLine(-15, 315, 2760, 315), QLine(0, 645, 1980, 645)};
constexpr host::ColorRef kLineColor = 0xD1A982;

} // namespace

// Mouse tracking lets MouseMove fire with no button held. Loading an empty bag gives every field
// its default.
tlmMaskPicture::tlmMaskPicture(QWidget* parent) : tlmControl(parent) {
    setMouseTracking(true);
    ReadProperties(host::PropertyBag());
}

tlmMaskPicture::~tlmMaskPicture() = default;

// Every setter ends here, so a change shows without the host asking for a repaint.
void tlmMaskPicture::showChange() {
    invalidateSurface();
    update();
}

void tlmMaskPicture::setHasLines(bool on) {
    m_hasLines = on;
    PropertyChanged(QStringLiteral("HasLines"));
    showChange();
}

void tlmMaskPicture::setPicture(const Picture& p) {
    m_picture = p;
    PropertyChanged(QStringLiteral("Picture"));
    showChange();
}

// Only the mask affects the shape, so only this setter reapplies it. Picture and HasLines only
// repaint.
void tlmMaskPicture::setMaskPicture(const Picture& p) {
    m_mask = p;
    PropertyChanged(QStringLiteral("MaskPicture"));
    applyShape();
    showChange();
}

QLine tlmMaskPicture::linePixels(int index) const {
    // at() throws std::out_of_range for an index other than 0 or 1.
    const QLine& l = m_lines.at(static_cast<size_t>(index));
    return QLine(host::twipsToPixelsX(l.x1()), host::twipsToPixelsY(l.y1()),
                 host::twipsToPixelsX(l.x2()), host::twipsToPixelsY(l.y2()));
}

QRegion tlmMaskPicture::shapeRegion() const {
    QRegion region(rect());
    if (!m_mask || m_mask->isNull())
        return region;
    // RGB32 lets each row be read as a QRgb array whatever the source format. The alpha byte is
    // masked off below, so only the colour decides.
    const QImage img = m_mask->toImage().convertToFormat(QImage::Format_RGB32);
    // The white runs of each row leave the shape.
    QRegion white;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        // A row of pixels white, white, black, white adds the rects (0,y,2,1) and (3,y,1,1). Mask
        // pixels beyond the control subtract nothing that is there, and control pixels beyond a
        // smaller mask stay in the shape.
        while (x < img.width()) {
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < img.width() && (line[x] & 0xFFFFFF) == 0xFFFFFF)
                ++x;
            white += QRect(start, y, x - start, 1);
        }
    }
    return region.subtracted(white);
}

void tlmMaskPicture::applyShape() {
    // With no mask, or an empty one, the whole rectangle shows and takes the mouse.
    if (!m_mask || m_mask->isNull())
        clearMask();
    else
        setShape(shapeRegion());
}

void tlmMaskPicture::paintSurface(QPainter& p) {
    if (m_picture && !m_picture->isNull())
        p.drawPixmap(0, 0, *m_picture);
    if (!m_hasLines)
        return;
    const QColor c = host::toQColor(kLineColor);
    // The count matches the two entries of m_lines.
    for (int i = 0; i < 2; ++i) {
        const QLine l = linePixels(i);
        host::gdiLine(p, l.x1(), l.y1(), l.x2(), l.y2(), c);
    }
}

void tlmMaskPicture::mousePressEvent(QMouseEvent* e) {
    emit MouseDown(vbButton(e->button()), host::shiftState(e->modifiers()),
                   static_cast<float>(host::pixelsToTwipsX(e->position().x())),
                   static_cast<float>(host::pixelsToTwipsY(e->position().y())));
}

void tlmMaskPicture::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(vbButtons(e->buttons()), host::shiftState(e->modifiers()),
                   static_cast<float>(host::pixelsToTwipsX(e->position().x())),
                   static_cast<float>(host::pixelsToTwipsY(e->position().y())));
}

void tlmMaskPicture::mouseReleaseEvent(QMouseEvent* e) {
    emit MouseUp(vbButton(e->button()), host::shiftState(e->modifiers()),
                 static_cast<float>(host::pixelsToTwipsX(e->position().x())),
                 static_cast<float>(host::pixelsToTwipsY(e->position().y())));
}

void tlmMaskPicture::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    // The shape is rebuilt after the base handler because it starts from the new rect().
    applyShape();
}

void tlmMaskPicture::ReadProperties(const host::PropertyBag& bag) {
    m_picture = readPicture(bag, QStringLiteral("Picture"));
    m_mask = readPicture(bag, QStringLiteral("MaskPicture"));
    // Going through the setter also reports HasLines as changed and repaints during the load.
    setHasLines(bag.readBool(QStringLiteral("HasLines"), false));
    // The rules keep their place in pixels on any screen: their design twips are rescaled
    // by twips-per-pixel / 15 (always from the design values, so loading twice is harmless).
    const double factor = host::twipsPerPixelX() / 15.0;
    // At 12 twips a pixel the factor is 0.8, so the design point (-15,315) becomes (-12,252).
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QLine& d = kDesignLines[i];
        m_lines[i] = QLine(qRound(d.x1() * factor), qRound(d.y1() * factor),
                           qRound(d.x2() * factor), qRound(d.y2() * factor));
    }
    applyShape();
    showChange();
}

void tlmMaskPicture::WriteProperties(host::PropertyBag& bag) const {
    writePicture(bag, QStringLiteral("Picture"), m_picture);
    writePicture(bag, QStringLiteral("MaskPicture"), m_mask);
    bag.write(QStringLiteral("HasLines"), m_hasLines, false);
}

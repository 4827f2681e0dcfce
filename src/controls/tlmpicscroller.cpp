/*
 * Scrolls a vertical strip upward: Picture, then Picture2, then Picture again from its top.
 * setScrolling creates a CTimer whose ThatTime calls Tick about every 1000/PixelsPerSecond ms.
 * Each tick advances m_offset, in twips, by one pixel's height in twips, modulo the strip's
 * height, and refreshes. paintSurface turns the offset into up to three pieces, and turning
 * scrolling off destroys the timer and puts the strip back at its top.
 */
#include "controls/tlmpicscroller.h"

#include "core/ctimer.h"
#include "host/error.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

tlmPicScroller::tlmPicScroller(QWidget* parent) : tlmControl(parent) {
    ReadProperties(host::PropertyBag());
}

tlmPicScroller::~tlmPicScroller() = default;

// Goes from device-independent pixels through himetric to twips, floored. A missing or null
// picture counts as 0, so sums and checks skip it.
int tlmPicScroller::heightTwips(const Picture& p) {
    if (!p || p->isNull())
        return 0;
    const int px = qRound(p->deviceIndependentSize().height());
    return static_cast<int>(std::floor(host::himetricToTwips(host::pixelsToHimetric(px))));
}

int tlmPicScroller::widthTwips(const Picture& p) {
    if (!p || p->isNull())
        return 0;
    const int px = qRound(p->deviceIndependentSize().width());
    return static_cast<int>(std::floor(host::himetricToTwips(host::pixelsToHimetric(px))));
}

int tlmPicScroller::pictureHeightTwips() const {
    return heightTwips(m_picture);
}

int tlmPicScroller::picture2HeightTwips() const {
    return heightTwips(m_picture2);
}

int tlmPicScroller::intervalFor(int pixelsPerSecond) {
    // 10 pixels a second gives 100 ms; 3 gives 333.
    return host::roundHalfEven(1000.0 / pixelsPerSecond);
}

int tlmPicScroller::timerInterval() const {
    return m_timer ? m_timer->Interval() : 0;
}

void tlmPicScroller::setScrolling(bool on) {
    if (on) {
        // Without Picture, or at speed 0, no timer is made, yet m_scrolling is still recorded as
        // on. An existing timer is reused and only its interval changes.
        if (m_picture && m_pixelsPerSecond != 0) {
            if (!m_timer) {
                m_timer = std::make_unique<CTimer>();
                connect(m_timer.get(), &CTimer::ThatTime, this, &tlmPicScroller::Tick);
            }
            m_timer->setInterval(intervalFor(m_pixelsPerSecond));
        }
    } else {
        // Destroying the timer ends the ticks, and offset 0 shows the strip from its top.
        m_timer.reset();
        m_offset = 0;
        Refresh();
    }
    m_scrolling = on;
}

void tlmPicScroller::setPixelsPerSecond(int v) {
    // The value is cut to 16 bits: 70000 becomes 4464, and 65536 becomes 0 and is rejected before
    // anything is stored.
    v = static_cast<qint16>(v);
    if (v == 0)
        throw host::Error(kErrDivisionByZero, QStringLiteral("Division par zéro"),
                          QStringLiteral("tlmPicScroller.PixelsPerSecond"));
    m_pixelsPerSecond = v;
    // A running timer takes the new speed at once. A stopped one gets it from setScrolling.
    if (m_timer)
        m_timer->setInterval(intervalFor(v));
}

void tlmPicScroller::setPicture(const Picture& p) {
    m_picture = p;
    PropertyChanged(QStringLiteral("Picture"));
    invalidateSurface();
}

void tlmPicScroller::setPicture2(const Picture& p) {
    m_picture2 = p;
    PropertyChanged(QStringLiteral("Picture2"));
    invalidateSurface();
}

void tlmPicScroller::Tick() {
    if (!m_picture || !isVisible())
        return;
    const int total = heightTwips(m_picture) + heightTwips(m_picture2);
    // An empty strip has nowhere to go: the offset stays.
    if (total > 0)
        m_offset = (m_offset + host::twipsPerPixelY()) % total;
    Refresh();
}

void tlmPicScroller::drawPiece(QPainter& p, const QPixmap& pm, double sourceTop, double height,
                               double targetTop) const {
    // Twips of the control to pixels; the picture shows at its twips size on this screen.
    const double tppx = host::twipsPerPixelX(), tppy = host::twipsPerPixelY();
    const double shownW = widthTwips(pm) / tppx, shownH = heightTwips(pm) / tppy;
    if (shownW <= 0 || shownH <= 0 || height <= 0)
        return;
    const QSizeF pmSize = pm.deviceIndependentSize();
    // kx and ky map shown pixels to the pixmap's own pixels, so a picture whose twips size differs
    // from its pixel size is scaled.
    const double kx = pmSize.width() / shownW, ky = pmSize.height() / shownH;
    // What lies beyond the picture's edges shows nothing.
    const double top = sourceTop / tppy;
    const double h = std::min(height / tppy, shownH - top);
    const double w = std::min(static_cast<double>(width()), shownW);
    if (h <= 0 || w <= 0)
        return;
    p.drawPixmap(QRectF(0, targetTop / tppy, w, h), pm, QRectF(0, top * ky, w * kx, h * ky));
}

void tlmPicScroller::paintSurface(QPainter& p) {
    if (!m_picture || m_picture->isNull())
        return;
    // With H 1500, h1 3000 and offset 2000, rest1 is 500: Picture shows from 2000 for 1000 twips,
    // then Picture2 fills 500. If h2 were 300, rest2 would be 200 and Picture would restart at
    // 1300.
    const double H = height() * static_cast<double>(host::twipsPerPixelY());
    const int h1 = heightTwips(m_picture), h2 = heightTwips(m_picture2);
    // A present but null Picture2 has h2 0, so rest2 equals rest1 and Picture follows itself
    // directly.
    const bool second = m_picture2.has_value();
    const double rest1 = std::max(0.0, H + m_offset - h1);
    const double rest2 = std::max(0.0, second ? rest1 - h2 : rest1);
    drawPiece(p, *m_picture, m_offset, H - rest1, 0);
    if (second && !m_picture2->isNull() && rest1 > 0)
        drawPiece(p, *m_picture2, 0, rest1, H - rest1);
    if (rest2 > 0)
        drawPiece(p, *m_picture, 0, rest2, H - rest2);
}

void tlmPicScroller::ReadProperties(const host::PropertyBag& bag) {
    m_picture = readPicture(bag, QStringLiteral("Picture"));
    m_picture2 = readPicture(bag, QStringLiteral("Picture2"));
    // A stored speed of 0 could never run: the default speed stays instead.
    const int pps = static_cast<qint16>(bag.readInt(QStringLiteral("PixelsPerSecond"), 10));
    m_pixelsPerSecond = pps != 0 ? pps : 10;
    // The speed is loaded first so a started timer gets its interval. The offset is reset
    // afterwards because starting does not reset it.
    setScrolling(bag.readBool(QStringLiteral("Scrolling"), false));
    m_offset = 0;
    invalidateSurface();
}

void tlmPicScroller::WriteProperties(host::PropertyBag& bag) const {
    writePicture(bag, QStringLiteral("Picture"), m_picture);
    writePicture(bag, QStringLiteral("Picture2"), m_picture2);
    bag.write(QStringLiteral("Scrolling"), m_scrolling, false);
    bag.write(QStringLiteral("PixelsPerSecond"), m_pixelsPerSecond, 10);
}

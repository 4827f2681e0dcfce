/*
 * Pixel-exact drawing helpers over QPainter, plus offscreen pixmaps sized for a device pixel
 * ratio. Lines, boxes and frames are painted as filled one-pixel rectangles, so the result does
 * not depend on pen, antialiasing or transform.
 */
#include "host/gdi.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace host {

void gdiLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& color) {
    // Bresenham over integer pixels: QPainter's cosmetic lines include the last point
    // and depend on antialiasing and transforms; this does not.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
    // The loop stops on reaching (x2,y2) without painting it, and equal endpoints paint nothing.
    // From (0,0) to (3,1) it paints (0,0), (1,0) and (2,1).
    while (x != x2 || y != y2) {
        p.fillRect(QRect(x, y, 1, 1), color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    p.restore();
}

void gdiBox(QPainter& p, int left, int top, int right, int bottom, const QColor& color) {
    // Corners are inclusive and may come in any order: gdiBox(p,5,5,2,2,c) fills the 4×4 square
    // from (2,2) to (5,5).
    const QRect r = QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
    p.fillRect(r, color);
}

void gdiFrame(QPainter& p, int left, int top, int right, int bottom, const QColor& color) {
    const QRect r = QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

void gdiFillRect(QPainter& p, const QRect& r, const QColor& color) {
    if (r.width() > 0 && r.height() > 0)
        p.fillRect(r, color);
}

void gdiFrameRect(QPainter& p, const QRect& r, const QColor& color) {
    if (r.width() > 0 && r.height() > 0)
        gdiFrame(p, r.left(), r.top(), r.right(), r.bottom(), color);
}

QPixmap offscreen(const QSize& logicalSize, qreal devicePixelRatio) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // An empty size becomes 1×1 and a non-positive ratio counts as 1. At ratio 1.5, a 10×7 size
    // gives 15×11 device pixels.
    const QSize s = logicalSize.expandedTo(QSize(1, 1));
    QPixmap pm(QSize(qRound(s.width() * dpr), qRound(s.height() * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap offscreenFor(const QWidget* w) {
    return offscreen(w->size(), w->devicePixelRatioF());
}

QPixmap blackTransparent(const QPixmap& src) {
    if (src.isNull())
        return src;
    QPixmap out = src;
    out.setMask(src.createMaskFromColor(Qt::black));
    return out;
}

} // namespace host

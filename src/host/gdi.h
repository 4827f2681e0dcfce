#pragma once
// Drawing with the rules the controls' geometry is written in: a line leaves out
// its end point; a box, outlined or filled, covers both corners.
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class QPainter;
class QWidget;

namespace host {

// Line from (x1, y1) up to but not including (x2, y2), one pixel wide.
void gdiLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& color);

// Filled box from (left, top) to (right, bottom), both corners included.
void gdiBox(QPainter& p, int left, int top, int right, int bottom, const QColor& color);

// One-pixel outline whose outer edge runs through both corners.
void gdiFrame(QPainter& p, int left, int top, int right, int bottom, const QColor& color);

// Windows RECT (right and bottom exclusive) filled / framed, as FillRect / FrameRect do.
void gdiFillRect(QPainter& p, const QRect& r, const QColor& color);
void gdiFrameRect(QPainter& p, const QRect& r, const QColor& color);

// An off-screen surface the size of w, at its device pixel ratio, cleared to
// transparent; draw in logical pixels and blit it in paintEvent.
QPixmap offscreenFor(const QWidget* w);
QPixmap offscreen(const QSize& logicalSize, qreal devicePixelRatio);

// "Black is transparent" pictures: a copy with every pure black pixel masked out.
QPixmap blackTransparent(const QPixmap& src);

} // namespace host

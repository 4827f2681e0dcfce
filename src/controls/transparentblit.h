#pragma once
// Icons with a transparent background: pure black (&H000000) source pixels let the
// destination show through. One routine for every caller (menu rows, thumbnails,
// caption icons, the almanac and link assistant pictures).
#include "host/colors.h"

#include <QPixmap>

class QPainter;

// Copies width x height pixels of src, always from its top-left corner, to (x, y)
// of dest. Only exact black is transparent; source pixels beyond src's size count
// as black. xSrc and ySrc shift the finished picture within its box at the last
// step only (every caller passes 0, 0): what shifts in from outside the box is left
// as the destination was. colour is accepted and never read. When outObject is
// given, it is released (set to a null picture) once drawn. The painter's state is
// left as it was; nothing is cached between calls.
void DrawTransparentBitmap(QPainter& dest, int x, int y, int width, int height, const QPixmap& src,
                           int xSrc = 0, int ySrc = 0, host::ColorRef colour = 0,
                           QPixmap* outObject = nullptr);

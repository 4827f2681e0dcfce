#pragma once
// COLORREF values (&HBBGGRR) as the layouts keep them, and their QColor.
#include <QColor>
#include <QtGlobal>

namespace host {

using ColorRef = quint32;

// True when the high byte marks a system colour index (&H80000000 | index).
inline bool isSystemColor(ColorRef c) {
    return (c & 0xFF000000u) == 0x80000000u;
}

// The one conversion used everywhere: system colours through the palette,
// others byte by byte (&HEFDED6 -> RGB(0xD6, 0xDE, 0xEF)).
QColor toQColor(ColorRef c);

// Plain RGB back to &HBBGGRR.
inline ColorRef fromQColor(const QColor& q) {
    return static_cast<ColorRef>(q.red()) | (static_cast<ColorRef>(q.green()) << 8) |
           (static_cast<ColorRef>(q.blue()) << 16);
}

inline constexpr ColorRef rgb(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}

// How much two colours stand apart as the screen shows them, from 1 (the same) to 21 (black
// on white): relative luminances, lighter plus 0.05 over darker plus 0.05.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace host

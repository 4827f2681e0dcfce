#pragma once
// Numbers as the layouts and controls expect them: twips, halves-to-even
// rounding, HIMETRIC picture sizes.
#include <QtGlobal>
#include <cmath>

namespace host {

// Whole number nearest to v, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline qint32 roundHalfEven(double v) {
    return static_cast<qint32>(std::nearbyint(v));
}

// Screen twips per pixel. 15 on Qt's logical pixels; tests may set 12 (120 dpi).
int twipsPerPixelX();
int twipsPerPixelY();
void setTwipsPerPixel(int x, int y);

// Whole-pixel conversions of the layout values (designed in twips).
inline int twipsToPixelsX(double twips) {
    return roundHalfEven(twips / twipsPerPixelX());
}
inline int twipsToPixelsY(double twips) {
    return roundHalfEven(twips / twipsPerPixelY());
}
inline double pixelsToTwipsX(double px) {
    return px * twipsPerPixelX();
}
inline double pixelsToTwipsY(double px) {
    return px * twipsPerPixelY();
}

// HIMETRIC x 0.567 = twips.
inline double himetricToTwips(double himetric) {
    return himetric * 0.567;
}
// The HIMETRIC value stored for a picture of px pixels, so that the conversion back
// to pixels (at 15 twips a pixel) gives the exact pixel size again.
inline qint32 pixelsToHimetric(int px) {
    return static_cast<qint32>(std::ceil(px * 15.0 / 0.567));
}

// RAII override of the twips-per-pixel values for tests.
class TwipsPerPixelOverride {
public:
    TwipsPerPixelOverride(int x, int y);
    ~TwipsPerPixelOverride();
    TwipsPerPixelOverride(const TwipsPerPixelOverride&) = delete;
    TwipsPerPixelOverride& operator=(const TwipsPerPixelOverride&) = delete;

private:
    int m_oldX, m_oldY;
};

} // namespace host

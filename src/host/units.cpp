/*
 * Holds the twips-per-pixel pair shared by every conversion, 15 by default; a zero or negative
 * value falls back to 15, and the override restores the earlier pair.
 */
#include "host/units.h"

namespace host {
namespace {
int g_tppx = 15;
int g_tppy = 15;
} // namespace

int twipsPerPixelX() {
    return g_tppx;
}
int twipsPerPixelY() {
    return g_tppy;
}
void setTwipsPerPixel(int x, int y) {
    g_tppx = x > 0 ? x : 15;
    g_tppy = y > 0 ? y : 15;
}

TwipsPerPixelOverride::TwipsPerPixelOverride(int x, int y) : m_oldX(g_tppx), m_oldY(g_tppy) {
    setTwipsPerPixel(x, y);
}
TwipsPerPixelOverride::~TwipsPerPixelOverride() {
    setTwipsPerPixel(m_oldX, m_oldY);
}

} // namespace host

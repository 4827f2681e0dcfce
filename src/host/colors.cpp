/*
 * Turns the stored colour values into QColor and measures how far two colours stand apart. A value
 * whose high byte is 0x80 is resolved through the application's palette by its low byte; any other
 * value is read as red, green and blue from the low byte up. contrastRatio linearises each
 * channel, weights the channels into one luminance per colour and divides the lighter by the
 * darker.
 */
#include "host/colors.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Windows system colour indexes (COLOR_*) to the palette role that plays the same part.
QColor systemColor(int index) {
    // The palette is read on each call, so a palette changed later shows in the next conversion.
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0: // COLOR_SCROLLBAR
        return pal.color(QPalette::Button);
    case 1: // COLOR_BACKGROUND (desktop)
        return pal.color(QPalette::Dark);
    case 2:  // COLOR_ACTIVECAPTION
    case 13: // COLOR_HIGHLIGHT
        return pal.color(QPalette::Highlight);
    case 3:  // COLOR_INACTIVECAPTION
    case 16: // COLOR_BTNSHADOW
        return pal.color(QPalette::Mid);
    case 4: // COLOR_MENU
        return pal.color(QPalette::Window);
    case 5: // COLOR_WINDOW
        return pal.color(QPalette::Base);
    case 6: // COLOR_WINDOWFRAME
        return pal.color(QPalette::Shadow);
    case 7: // COLOR_MENUTEXT
    case 8: // COLOR_WINDOWTEXT
        return pal.color(QPalette::WindowText);
    case 9:  // COLOR_CAPTIONTEXT
    case 14: // COLOR_HIGHLIGHTTEXT
        return pal.color(QPalette::HighlightedText);
    case 10: // COLOR_ACTIVEBORDER
    case 11: // COLOR_INACTIVEBORDER
    case 15: // COLOR_BTNFACE
        return pal.color(QPalette::Button);
    case 12: // COLOR_APPWORKSPACE
        return pal.color(QPalette::Dark);
    case 17: // COLOR_GRAYTEXT
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: // COLOR_BTNTEXT
        return pal.color(QPalette::ButtonText);
    case 19: // COLOR_INACTIVECAPTIONTEXT
        return pal.color(QPalette::Disabled, QPalette::WindowText);
    case 20: // COLOR_BTNHIGHLIGHT
        return pal.color(QPalette::Light);
    case 21: // COLOR_3DDKSHADOW
        return pal.color(QPalette::Shadow);
    case 22: // COLOR_3DLIGHT
        return pal.color(QPalette::Midlight);
    case 23: // COLOR_INFOTEXT
        return pal.color(QPalette::ToolTipText);
    case 24: // COLOR_INFOBK
        return pal.color(QPalette::ToolTipBase);
    // Any index past 24 falls back to the window colour rather than failing.
    default:
        return pal.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(ColorRef c) {
    // Only the low byte picks the entry: 0x8000000F gives index 15, the button colour; the middle
    // bytes are ignored.
    if (isSystemColor(c))
        return systemColor(static_cast<int>(c & 0xFF));
    // The high byte of a plain value is masked away: 0x000000FF is pure red whatever stands above
    // it.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // Channels up to 0.03928 are scaled linearly, the rest follow the power curve: 0.5
            // gives (0.555 / 1.055)^2.4, about 0.214.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so white gives 1 and black 0.
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The argument order does not matter: black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace host

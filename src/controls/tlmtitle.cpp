/*
 * Draws a label whose caption wraps at blanks into lines that fit between the horizontal offsets,
 * with as many lines as fit between the vertical offsets. When the text needs more lines than
 * that, the last line shown ends in "..." and the full caption becomes the tool tip. breakLines
 * turns the caption into line end offsets, layoutCaption turns those into the trimmed lines shown,
 * and paintSurface draws the back, the two-colour frame and the lines. A left press followed by a
 * release inside the label emits Click. The settings are persisted with the same defaults that
 * InitProperties sets.
 */
#include "controls/tlmtitle.h"

#include "host/form.h"
#include "host/gdi.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

// Added to the last line shown when the caption does not fit in the box.
const QString kMore = QStringLiteral("...");

// Blanks trimmed from both ends (only blanks: other white space is text).
QString trimBlanks(const QString& s) {
    // Example: "  ab c " gives "ab c", and a tab at either end stays where it is.
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

// The greatest number of leading characters of text whose extent is at most maxWidth.
int fittingPrefix(const QString& text, const QFontMetricsF& fm, int maxWidth) {
    // A binary search over prefix lengths, which assumes a longer prefix is never narrower.
    // Example with "abcdef" where 3 characters fit: mid 3 fits so lo is 3, mid 5 fails so hi is 4,
    // mid 4 fails so hi is 3, and the result is 3.
    int lo = 0, hi = static_cast<int>(text.size());
    // A negative width, from offsets larger than half the width, lets no characters fit.
    if (maxWidth < 0)
        return 0;
    while (lo < hi) {
        // Rounding mid up keeps it above lo, so the loop cannot stall once hi is lo + 1.
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Where a line of text that fits `fit` characters ends at a blank: the greatest count not
// above fit that is followed by a blank, or 0 (the blank then starts the next line).
int backToBlank(const QString& text, int fit) {
    // Reads text.at(fit), so fit must be below the length, and callers only call it when fewer
    // than all characters fit. Example: "ab cd" with fit 4 steps from 'd' to 'c' to the blank and
    // returns 2.
    while (fit > 0 && text.at(fit) != QLatin1Char(' '))
        --fit;
    return fit;
}

} // namespace

tlmTitle::tlmTitle(QWidget* parent) : tlmControl(parent) {
    // Created in code, the label is one placed anew: enabled, so that its window hears its
    // clicks (a stored layout without the key would load it disabled).
    InitProperties();
}

tlmTitle::~tlmTitle() = default;

void tlmTitle::setBackColor(ColorRef c) {
    m_backColor = c;
    PropertyChanged(QStringLiteral("BackColor"));
    Refresh();
}

void tlmTitle::setForeColor(ColorRef c) {
    if (c == m_foreColor)
        return;
    m_foreColor = c;
    PropertyChanged(QStringLiteral("ForeColor"));
    Refresh();
}

void tlmTitle::setBorderColor(ColorRef c) {
    if (c == m_borderColor)
        return;
    m_borderColor = c;
    PropertyChanged(QStringLiteral("BorderColor"));
    Refresh();
}

void tlmTitle::setShadowColor(ColorRef c) {
    if (c == m_shadowColor)
        return;
    m_shadowColor = c;
    PropertyChanged(QStringLiteral("ShadowColor"));
    Refresh();
}

void tlmTitle::setBorderSize(int v) {
    m_borderSize = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("BorderSize"));
    Refresh();
}

// The setters below take effect at the next repaint.

void tlmTitle::setBackStyle(int v) {
    m_backStyle = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("BackStyle"));
    invalidateSurface();
}

void tlmTitle::setCaptionOffsetX(int v) {
    m_offsetX = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("CaptionOffsetX"));
    invalidateSurface();
}

void tlmTitle::setCaptionOffsetY(int v) {
    m_offsetY = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("CaptionOffsetY"));
    invalidateSurface();
}

void tlmTitle::setFont(const QFont& f) {
    QWidget::setFont(f);
    PropertyChanged(QStringLiteral("Font"));
    invalidateSurface();
}

void tlmTitle::setCaption(const QString& s) {
    m_caption = s;
    PropertyChanged(QStringLiteral("Caption"));
    Refresh();
}

void tlmTitle::setAlignH(int v) {
    if (v == m_alignH)
        return;
    m_alignH = v;
    PropertyChanged(QStringLiteral("AlignH"));
    Refresh();
}

void tlmTitle::setAlignV(int v) {
    if (v == m_alignV)
        return;
    m_alignV = v;
    PropertyChanged(QStringLiteral("AlignV"));
    invalidateSurface();
}

void tlmTitle::enabledChanged(bool) {
    // No look of its own for the disabled label, and no repaint.
}

// Returns end offsets counted from the caption start. Example: "ab cd ef" where four characters
// fit: the first line breaks back to the blank at 2; the rest " cd ef" fits " cd " and breaks back
// to 3, giving 5; " ef" fits whole, giving 8. The result is [2, 5, 8], and trimming later shows
// "ab", "cd" and "ef".
QList<int> tlmTitle::breakLines(const QString& caption, const QFontMetricsF& fm, int maxWidth) {
    QList<int> ends;
    QString rest = caption;
    // fit starts at 0 so that the first mid(fit) keeps the whole caption.
    int fit = 0, previousEnd = 0;
    do {
        rest = rest.mid(fit);
        const int len = static_cast<int>(rest.size());
        fit = fittingPrefix(rest, fm, maxWidth);
        if (fit < len) {
            const int atBlank = backToBlank(rest, fit);
            // The blank found becomes the first character of the next line, and trimming removes
            // it there.
            if (atBlank > 0) {
                fit = atBlank;
            } else {
                // No blank to break at: the rest is one word (after the blanks it starts
                // with, which are never drawn) too wide for the line with them. Measure it
                // without them; a word wider than the whole line is broken where it stops
                // fitting. A line always takes at least one character, so no text is ever
                // dropped: what does not fit in the box is cut with its sign.
                int blanks = 0;
                while (blanks < len && rest.at(blanks) == QLatin1Char(' '))
                    ++blanks;
                const QString word = rest.mid(blanks);
                int wordFit = fittingPrefix(word, fm, maxWidth);
                if (wordFit < word.size()) {
                    const int inWord = backToBlank(word, wordFit);
                    // Example: a word so wide that not even its first letter fits gives wordFit 0,
                    // which becomes 1 here, so one letter is taken and the loop keeps moving.
                    wordFit = inWord > 0 ? inWord : std::max(wordFit, 1);
                }
                fit = blanks + wordFit;
            }
        }
        // The ends add up, so each one is an offset into the whole caption and not into rest.
        previousEnd += fit;
        ends << previousEnd;
        // Stopping here, once rest is used up, is what normally ends the loop.
        if (fit == len)
            break;
    } while (fit > 0);
    return ends;
}

// At least 1, so layoutCaption can divide the usable height by it without risk of dividing by
// zero.
int tlmTitle::lineHeight() const {
    const QFontMetricsF fm(font(), this);
    return std::max(1, host::roundHalfEven(fm.height()));
}

// Example: height 40, offset Y 0 and line height 16 give 2 lines available; a caption needing 3
// lines is cut, 2 are shown and the second ends in "...".
tlmTitle::Layout tlmTitle::layoutCaption() const {
    Layout out;
    if (m_caption.isEmpty())
        return out;
    const QFontMetricsF fm(font(), this);
    const int h = lineHeight();
    const int maxWidth = host::roundHalfEven(width() - 2.0 * m_offsetX);
    const QList<int> ends = breakLines(m_caption, fm, maxWidth);
    out.needed = static_cast<int>(ends.size());
    // Integer division drops part lines, so only whole lines count as available.
    const int available = host::roundHalfEven(height() - 2.0 * m_offsetY) / h;
    out.cut = out.needed > available;
    // Offsets larger than half the height make available negative, and the clamp then shows no
    // line.
    out.shown = out.cut ? std::max(available, 0) : out.needed;
    int start = 0;
    for (int j = 0; j < out.shown; ++j) {
        // Each line loses its leading and trailing blanks, including the blank breakLines left at
        // the start of a line.
        QString line = trimBlanks(m_caption.mid(start, ends[j] - start));
        if (out.cut && j == out.shown - 1)
            line += kMore;
        out.lines << line;
        start = ends[j];
    }
    return out;
}

// The frame is drawn in shadow on the left and top edges and in border on the bottom and right
// edges, over the back colour, which is filled only when BackStyle is not 0.
void tlmTitle::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    if (m_backStyle != 0)
        p.fillRect(QRect(0, 0, W, H), host::toQColor(m_backColor));
    if (m_borderSize > 0) {
        const QColor shadow = host::toQColor(m_shadowColor);
        const QColor border = host::toQColor(m_borderColor);
        host::gdiLine(p, 0, 0, 0, H - 1, shadow);
        host::gdiLine(p, 0, H - 1, W - 1, H - 1, border);
        host::gdiLine(p, 1, 0, W, 0, shadow);
        host::gdiLine(p, W - 1, 1, W - 1, H, border);
    }
    if (m_caption.isEmpty())
        return; // the tool tip stays as it was

    const Layout lay = layoutCaption();
    // The full caption goes into the tool tip only when lines were cut; otherwise the tool tip is
    // cleared.
    host::setToolTipText(this, lay.cut ? m_caption : QString());
    if (lay.shown <= 0)
        return;

    const QFont f = font();
    const QFontMetricsF fm(f, this);
    const int h = lineHeight();
    double y = 0;
    // AlignV 0 puts the block of lines at the top offset, 1 at the bottom offset and 2 in the
    // middle; any other value leaves y at 0, which the clamp below raises to the offset.
    switch (m_alignV) {
    case 0:
        y = m_offsetY;
        break;
    case 1:
        y = H - m_offsetY - lay.shown * h;
        break;
    case 2:
        y = (H - lay.shown * h) / 2.0;
        break;
    default:
        break;
    }
    // A block taller than the box starts at the top offset, so the first lines stay visible and
    // the overflow falls off the bottom.
    if (y < m_offsetY)
        y = m_offsetY;
    const QColor fore = host::toQColor(m_foreColor);
    for (const QString& line : lay.lines) {
        const double w = fm.horizontalAdvance(line);
        double x = 0;
        // AlignH 0 aligns each line on its own to the left offset, 1 to the right offset and 2 to
        // the centre, where the offset is ignored; other values draw at x 0.
        switch (m_alignH) {
        case 0:
            x = m_offsetX;
            break;
        case 1:
            x = W - m_offsetX - w;
            break;
        case 2:
            x = (W - w) / 2.0;
            break;
        default:
            break;
        }
        drawTextAt(p, QPointF(x, y), line, f, fore);
        y += h;
    }
}

void tlmTitle::mousePressEvent(QMouseEvent* e) {
    // Only a left press is remembered, so a press with another button cannot lead to a Click.
    m_pressed = e->button() == Qt::LeftButton;
    tlmControl::mousePressEvent(e);
}

void tlmTitle::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs a left press on the label and a left release still inside its rectangle, so
    // dragging out before letting go emits nothing.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->pos());
    m_pressed = false;
    if (click)
        emit Click();
}

void tlmTitle::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

// The values here match the defaults that ReadProperties and WriteProperties pass, except that the
// caption starts as the object name and the label is enabled.
void tlmTitle::InitProperties() {
    m_backColor = 0xAAAAAA;
    m_foreColor = 0;
    m_borderColor = 0x444444;
    m_shadowColor = 0xEFEFEF;
    m_borderSize = 0;
    setEnabled(true);
    m_backStyle = 1;
    m_offsetX = m_offsetY = 0;
    QWidget::setFont(containerFont());
    m_caption = objectName();
    m_alignH = 0;
    m_alignV = 2;
    invalidateSurface();
}

void tlmTitle::ReadProperties(const host::PropertyBag& bag) {
    m_backColor = bag.readColor(QStringLiteral("BackColor"), 0xAAAAAA);
    m_foreColor = bag.readColor(QStringLiteral("ForeColor"), 0);
    // A stored layout without the Enabled key loads the label disabled, which differs from
    // InitProperties.
    setEnabled(bag.readBool(QStringLiteral("Enabled"), false));
    m_backStyle = static_cast<qint16>(bag.readInt(QStringLiteral("BackStyle"), 1));
    const QFont hostFont = containerFont();
    // Without a stored font the label takes the font of its container.
    QWidget::setFont(readFont(bag, QStringLiteral("Font"), hostFont));
    m_borderSize = static_cast<qint16>(bag.readInt(QStringLiteral("BorderSize"), 0));
    m_borderColor = bag.readColor(QStringLiteral("BorderColor"), 0x444444);
    m_shadowColor = bag.readColor(QStringLiteral("ShadowColor"), 0xEFEFEF);
    m_offsetY = static_cast<qint16>(bag.readInt(QStringLiteral("CaptionOffsetY"), 0));
    m_offsetX = static_cast<qint16>(bag.readInt(QStringLiteral("CaptionOffsetX"), 0));
    m_caption = bag.readString(QStringLiteral("Caption"));
    m_alignH = bag.readInt(QStringLiteral("AlignH"), 0);
    m_alignV = bag.readInt(QStringLiteral("AlignV"), 2);
    invalidateSurface();
}

// Each key is written with the same default that ReadProperties uses for it, so the two stay
// paired key by key.
void tlmTitle::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("BackColor"), m_backColor, 0xAAAAAAu);
    bag.write(QStringLiteral("ForeColor"), m_foreColor, 0u);
    bag.write(QStringLiteral("Enabled"), Enabled(), false);
    bag.write(QStringLiteral("BackStyle"), m_backStyle, 1);
    const QFont hostFont = containerFont();
    writeFont(bag, QStringLiteral("Font"), font(), hostFont);
    bag.write(QStringLiteral("BorderSize"), m_borderSize, 0);
    bag.write(QStringLiteral("BorderColor"), m_borderColor, 0x444444u);
    bag.write(QStringLiteral("ShadowColor"), m_shadowColor, 0xEFEFEFu);
    bag.write(QStringLiteral("CaptionOffsetY"), m_offsetY, 0);
    bag.write(QStringLiteral("CaptionOffsetX"), m_offsetX, 0);
    bag.write(QStringLiteral("Caption"), m_caption, QString());
    bag.write(QStringLiteral("AlignH"), m_alignH, 0);
    bag.write(QStringLiteral("AlignV"), m_alignV, 2);
}

/*
 * Tests for the tlmTitle caption control, each built on a Scene that places one title of 200 by 60
 * pixels in a shown window, with a 13-pixel Arial font, a white back colour and a black fore
 * colour. Layout tests call layoutCaption directly and compare its lines, cut flag and needed and
 * shown counts against widths measured with the title's own font metrics. Drawing tests grab the
 * widget image and treat any pixel that differs from the back colour as ink. The remaining tests
 * check the tool tip, the click signals, and how properties are read, defaulted, written and
 * round-tripped.
 */
#include "controls/tlmtitle.h"

#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "support/testing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using testing_support::grabImage;
using T = tlmTitle;

namespace {

// Wraps host::toQColor so that grabbed pixels are compared with the same conversion of each
// ColorRef.
QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// inkRows and inkColumns count any pixel that differs from kBack as ink, so drawing tests must
// keep the back colour at kBack.
constexpr host::ColorRef kBack = 0xFFFFFF, kFore = 0x000000;

struct Scene {
    QWidget window;
    T* title;
    Scene() {
        window.resize(400, 200);
        // The window is the parent, so the title is destroyed with the window and needs no delete.
        title = new T(&window);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        title->setFont(f);
        title->setBackColor(kBack);
        title->setForeColor(kFore);
        title->setGeometry(10, 10, 200, 60);
        window.show();
        // Waiting for exposure makes later grabs render real pixels rather than an unshown widget.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Metrics are built from the title's font and paint device, so measured widths match the text
    // the title lays out.
    QFontMetricsF fm() const { return QFontMetricsF(title->font(), title); }
    int width(const QString& s) const {
        // Rounds up so that a box sized from this value is never narrower than the text: an
        // advance of 57.2 gives 58.
        return static_cast<int>(std::ceil(fm().horizontalAdvance(s)));
    }
    // Rounded to the nearest pixel; the tests use it as the spacing between successive lines.
    int lineHeight() const { return static_cast<int>(std::nearbyint(fm().height())); }
};

// Rows of img that hold ink (anything but the back colour) between columns x0 and x1.
QList<int> inkRows(const QImage& img, int x0 = 0, int x1 = -1) {
    // A negative x1 means up to the image's right edge.
    if (x1 < 0)
        x1 = img.width();
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (img.pixelColor(x, y) != qc(kBack)) {
                rows << y;
                // Stops at the first ink pixel, so each row is added once and the rows come out in
                // ascending order.
                break;
            }
    return rows;
}

// First and last column with ink in rows y0..y1 (exclusive).
std::pair<int, int> inkColumns(const QImage& img, int y0, int y1) {
    // Both stay at -1 when the band holds no ink.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (img.pixelColor(x, y) != qc(kBack)) {
                if (first < 0)
                    first = x;
                last = x;
                // One ink pixel is enough to mark a column; last ends at the rightmost such
                // column.
                break;
            }
    return {first, last};
}

} // namespace

// Lines break at blanks where the next word no longer fits; the box width of each case is
// the measured width of the text that must just fit, plus a margin smaller than any letter.
TEST(Title, WrapsCaptionsAtBlanksOnATableOfWidths) {
    Scene s;
    T* t = s.title;
    // The inset of 3 is applied on both sides, which is why each box below is 2 * 3 wider than its
    // text.
    t->setCaptionOffsetX(3);
    struct Case {
        QString caption;
        QString widest; // the longest line that must fit
        QStringList lines;
    };
    const Case cases[] = {
        {"Atlas", "Atlas", {"Atlas"}},
        {"Histoire de la France", "Histoire de la", {"Histoire de la", "France"}},
        {"Histoire de la France", "Histoire de la France", {"Histoire de la France"}},
        // The rest after a break starts with its blank, which is measured with the line.
        {"La France moderne en Europe", " moderne en", {"La France", "moderne en", "Europe"}},
        // A word that fits alone, though not with the blank before it.
        {"HHHH HHHH", "HHHH", {"HHHH", "HHHH"}},
        {"Un  deux   trois", "Un  deux", {"Un  deux", "trois"}}, // inner blanks kept
    };
    for (const Case& c : cases) {
        // A height of 200 keeps every case from being cut vertically; only the width decides where
        // lines break.
        t->resize(s.width(c.widest) + 2 * 3, 200);
        t->setCaption(c.caption);
        const T::Layout lay = t->layoutCaption();
        EXPECT_EQ(lay.lines, c.lines) << c.caption.toStdString();
        EXPECT_FALSE(lay.cut);
        // The first line can never be wider than the rounded-up width of the text that had to fit.
        EXPECT_LE(s.fm().horizontalAdvance(c.lines.first()), s.width(c.widest));
        for (const QString& line : lay.lines) {
            EXPECT_FALSE(line.startsWith(' ')) << line.toStdString();
            EXPECT_FALSE(line.endsWith(' ')) << line.toStdString();
        }
        t->Refresh();
        // After a refresh, a caption that fits leaves the tool tip empty.
        EXPECT_EQ(host::toolTipText(t), QString());
    }
}

// A word wider than the whole line is broken where it stops fitting: nothing of the caption
// is lost, and every line fits.
TEST(Title, AWordWiderThanTheLineIsBrokenNotDropped) {
    Scene s;
    T* t = s.title;
    const QString caption = QStringLiteral("Le anticonstitutionnellement dit");
    // The box is exactly as wide as "anticonsti", so the long word must break after those ten
    // letters.
    const int maxWidth = s.width(QStringLiteral("anticonsti"));
    t->resize(maxWidth, 300);
    t->setCaption(caption);
    const T::Layout lay = t->layoutCaption();
    EXPECT_FALSE(lay.cut);
    ASSERT_GE(lay.lines.size(), 3);
    EXPECT_EQ(lay.lines[0], QStringLiteral("Le"));
    EXPECT_EQ(lay.lines[1], QStringLiteral("anticonsti"));
    // With the blanks removed, the joined lines equal the caption, so no letter is lost in the
    // breaks.
    EXPECT_EQ(lay.lines.join(QString()).remove(' '), QString(caption).remove(' '));
    for (const QString& line : lay.lines)
        EXPECT_LE(s.fm().horizontalAdvance(line), maxWidth) << line.toStdString();

    // In a box of one line the rest is signalled.
    t->resize(maxWidth, s.lineHeight());
    t->Refresh();
    const T::Layout one = t->layoutCaption();
    EXPECT_TRUE(one.cut);
    EXPECT_EQ(one.lines, QStringList({"Le..."}));
    EXPECT_EQ(host::toolTipText(t), caption);

    // Even a box narrower than one letter moves on, one character a line.
    t->resize(1, 40 * s.lineHeight());
    const T::Layout tiny = t->layoutCaption();
    EXPECT_GT(tiny.needed, 20);
    EXPECT_FALSE(tiny.cut);
    EXPECT_EQ(tiny.lines.join(QString()), QString(caption).remove(' '));
}

TEST(Title, ACutCaptionEndsWithDotsAndShowsItselfInTheToolTip) {
    Scene s;
    T* t = s.title;
    const int h = s.lineHeight();
    // Two lines plus one pixel fit in the height, so the third line of "Premier mot / second mot /
    // <troisième>" is dropped.
    t->resize(s.width(QStringLiteral("Premier mot")) + 1, 2 * h + 1);
    t->setCaption(QStringLiteral("Premier mot second mot <troisième>"));
    const T::Layout lay = t->layoutCaption();
    EXPECT_EQ(lay.needed, 3);
    EXPECT_EQ(lay.shown, 2);
    EXPECT_TRUE(lay.cut);
    // The dots are appended to the last line that is shown.
    EXPECT_EQ(lay.lines, QStringList({"Premier mot", "second mot..."}));
    // The tool tip is the whole caption, as plain text.
    EXPECT_EQ(host::toolTipText(t), QStringLiteral("Premier mot second mot <troisième>"));

    // An empty caption draws nothing and leaves the tool tip as it was.
    t->setCaption(QString());
    EXPECT_EQ(host::toolTipText(t), QStringLiteral("Premier mot second mot <troisième>"));
    // No pixel differs from the back colour, so nothing was drawn.
    EXPECT_TRUE(inkRows(grabImage(t)).isEmpty());

    // A caption that fits clears it.
    t->setCaption(QStringLiteral("Mot"));
    EXPECT_EQ(host::toolTipText(t), QString());
}

TEST(Title, ABoxLowerThanOneLineDrawsNothingAndShowsTheToolTip) {
    Scene s;
    T* t = s.title;
    t->setCaptionOffsetY(4);
    // With the inset of 4 taken at both top and bottom, h + 7 leaves h - 1 pixels, one short of a
    // full line.
    t->resize(200, s.lineHeight() + 7);
    t->setCaption(QStringLiteral("Court"));
    EXPECT_TRUE(inkRows(grabImage(t)).isEmpty());
    EXPECT_EQ(host::toolTipText(t), QStringLiteral("Court"));
}

TEST(Title, VerticalAlignmentPlacesTheBlock) {
    Scene s;
    T* t = s.title;
    const int h = s.lineHeight();
    t->setCaptionOffsetY(4);
    // The box is two pixels wider than "HHHH", so the caption always wraps into two lines of HHHH.
    t->resize(s.width(QStringLiteral("HHHH")) + 2, 60);
    t->setCaption(QStringLiteral("HHHH HHHH"));
    // alignV 0 places the block at the top inset, 1 at the bottom less the inset, 2 in the centre;
    // with h = 15 the expected tops are 4, 26 and 15.
    const struct {
        int alignV;
        int top;
    } cases[] = {
        {0, 4},
        {1, 60 - 4 - 2 * h},
        {2, (60 - 2 * h) / 2},
    };
    for (const auto& c : cases) {
        t->setAlignV(c.alignV);
        const QList<int> rows = inkRows(grabImage(t));
        ASSERT_FALSE(rows.isEmpty()) << c.alignV;
        EXPECT_GE(rows.first(), c.top) << c.alignV;
        EXPECT_LT(rows.last(), c.top + 2 * h) << c.alignV;
        // Both lines have ink.
        EXPECT_TRUE(rows.contains(rows.first() + h)) << c.alignV;
    }
}

TEST(Title, CentredLinesAreCentredEachOnItsOwnWidth) {
    Scene s;
    T* t = s.title;
    const int h = s.lineHeight();
    // The box fits "HHHHHHHH" with 6 pixels to spare, so "HH HHHHHHHH" breaks after "HH".
    const int W = s.width(QStringLiteral("HHHHHHHH")) + 6;
    t->resize(W, 2 * h);
    t->setAlignV(0);
    t->setAlignH(2);
    t->setCaption(QStringLiteral("HH HHHHHHHH"));
    const QImage img = grabImage(t);
    for (const auto& [text, y0] :
         {std::pair{QStringLiteral("HH"), 0}, std::pair{QStringLiteral("HHHHHHHH"), h}}) {
        const double w = s.fm().horizontalAdvance(text);
        const auto [first, last] = inkColumns(img, y0, y0 + h);
        // The tolerance covers glyph side bearings and pixel rounding at both ends of the ink.
        EXPECT_NEAR(first, (W - w) / 2, 2.5) << text.toStdString();
        EXPECT_NEAR(last + 1, (W + w) / 2, 2.5) << text.toStdString();
    }
    // Right alignment keeps the inset.
    t->setCaptionOffsetX(7);
    t->setAlignH(1);
    const auto [first, last] = inkColumns(grabImage(t), h, 2 * h);
    // With right alignment, the last ink column stops at the inset of 7 from the right edge.
    EXPECT_NEAR(last + 1, W - 7, 2.5);
}

TEST(Title, BorderLinesInShadowAndBorderColours) {
    Scene s;
    T* t = s.title;
    // With a border size of 1 on a 30 by 20 box, the top and left edges take the shadow colour and
    // the bottom and right edges take the border colour; the top-right pixel is shadow and the
    // bottom-left pixel is border.
    t->resize(30, 20);
    t->setShadowColor(0x00FF00);
    t->setBorderColor(0xFF0000);
    QImage img = grabImage(t);
    EXPECT_EQ(img.pixelColor(0, 5), qc(kBack)); // BorderSize 0: none
    t->setBorderSize(1);
    img = grabImage(t);
    const QColor shadow = qc(0x00FF00), border = qc(0xFF0000);
    EXPECT_EQ(img.pixelColor(0, 0), shadow);
    EXPECT_EQ(img.pixelColor(0, 18), shadow);
    EXPECT_EQ(img.pixelColor(0, 19), border);
    EXPECT_EQ(img.pixelColor(15, 0), shadow);
    EXPECT_EQ(img.pixelColor(29, 0), shadow);
    EXPECT_EQ(img.pixelColor(29, 1), border);
    EXPECT_EQ(img.pixelColor(29, 19), border);
    EXPECT_EQ(img.pixelColor(15, 19), border);
    // Just inside the one-pixel border, the back colour shows.
    EXPECT_EQ(img.pixelColor(1, 1), qc(kBack));
}

TEST(Title, TransparentBackStyleShowsTheContainer) {
    Scene s;
    T* t = s.title;
    // The window fills itself with its palette colour, so a transparent title lets 0x123456 show
    // through.
    s.window.setAutoFillBackground(true);
    QPalette pal = s.window.palette();
    pal.setColor(QPalette::Window, qc(0x123456));
    s.window.setPalette(pal);
    t->setBackColor(0xFFFFFF);
    t->setBackStyle(0);
    t->Refresh();
    // The pixel at (1, 1) inside the title is sampled, which keeps it clear of the widget's edge.
    EXPECT_EQ(grabImage(&s.window).pixelColor(t->x() + 1, t->y() + 1), qc(0x123456));
    t->setBackStyle(1);
    t->Refresh();
    EXPECT_EQ(grabImage(&s.window).pixelColor(t->x() + 1, t->y() + 1), qc(0xFFFFFF));
}

TEST(Title, ClicksAndDoubleClicksAreReported) {
    Scene s;
    T* t = s.title;
    QSignalSpy click(t, &T::Click), dbl(t, &T::DblClick);
    // Events are sent to the window handle, so the point is mapped into window coordinates.
    const QPoint at = t->mapTo(&s.window, QPoint(5, 5));
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(click.count(), 1);
    QTest::mouseDClick(s.window.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dbl.count(), 1);
}

TEST(Title, LayoutReadsDisabledWhenTheKeyIsAbsentAndRoundTrips) {
    Scene s;
    T* t = s.title;
    host::PropertyBag empty;
    // The log is cleared first so that only the reads made by ReadProperties are recorded, in the
    // order they were made.
    empty.clearReadLog();
    t->ReadProperties(empty);
    EXPECT_EQ(empty.readLog(),
              QStringList({"backcolor", "forecolor", "enabled", "backstyle", "font", "bordersize",
                           "bordercolor", "shadowcolor", "captionoffsety", "captionoffsetx",
                           "caption", "alignh", "alignv"}));
    // When no key is present, the defaults are a back colour of 0xAAAAAA, disabled, alignV 2 and
    // an empty caption.
    EXPECT_EQ(t->BackColor(), 0xAAAAAAu);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(t->AlignV(), 2);
    EXPECT_EQ(t->Caption(), QString());
    host::PropertyBag written;
    t->WriteProperties(written);
    // Values read as defaults are written back as nothing.
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();

    // A label placed anew is enabled and captioned with its name.
    t->setObjectName(QStringLiteral("lblTitle"));
    // InitProperties enables the label and copies its object name into the caption.
    t->InitProperties();
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(t->Caption(), QStringLiteral("lblTitle"));
    t->setCaptionOffsetX(22);
    t->setForeColor(0x7D4123);
    host::PropertyBag bag;
    t->WriteProperties(bag);
    // Enabled is written once it differs from its absent-key default.
    EXPECT_TRUE(bag.contains(QStringLiteral("Enabled")));
    auto* copy = new T(&s.window);
    copy->ReadProperties(bag);
    EXPECT_TRUE(copy->Enabled());
    EXPECT_EQ(copy->CaptionOffsetX(), 22);
    EXPECT_EQ(copy->ForeColor(), 0x7D4123u);
    EXPECT_EQ(copy->Caption(), QStringLiteral("lblTitle"));
    host::PropertyBag again;
    copy->WriteProperties(again);
    // A second write by the copy produces the same keys, so reading followed by writing loses
    // nothing.
    EXPECT_EQ(again.keys(), bag.keys());
}

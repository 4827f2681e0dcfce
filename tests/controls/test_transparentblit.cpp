#include "controls/transparentblit.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QColor kBack(0x20, 0x40, 0x60);

// A 4 x 3 picture: a black column at x = 0, near-black (1, 0, 0) at x = 1, red and
// green columns at x = 2 and 3.
QPixmap picture() {
    QImage img(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        img.setPixelColor(0, y, QColor(0, 0, 0));
        img.setPixelColor(1, y, QColor(1, 0, 0));
        img.setPixelColor(2, y, QColor(255, 0, 0));
        img.setPixelColor(3, y, QColor(0, 255, 0));
    }
    return QPixmap::fromImage(img);
}

QImage destination() {
    QImage img(12, 10, QImage::Format_RGB32);
    img.fill(kBack);
    return img;
}

QImage draw(const QPixmap& src, int x, int y, int w, int h, int xSrc = 0, int ySrc = 0) {
    QImage img = destination();
    QPainter p(&img);
    DrawTransparentBitmap(p, x, y, w, h, src, xSrc, ySrc, 0x00FFFFFF);
    return img;
}

} // namespace

TEST(TransparentBlit, OnlyExactBlackIsTransparent) {
    const QImage img = draw(picture(), 5, 4, 4, 3);
    for (int y = 4; y < 7; ++y) {
        EXPECT_EQ(img.pixelColor(5, y), kBack) << y;           // black: destination shows
        EXPECT_EQ(img.pixelColor(6, y), QColor(1, 0, 0)) << y; // near-black is opaque
        EXPECT_EQ(img.pixelColor(7, y), QColor(255, 0, 0)) << y;
        EXPECT_EQ(img.pixelColor(8, y), QColor(0, 255, 0)) << y;
    }
    // Nothing outside the box is touched.
    EXPECT_EQ(img.pixelColor(9, 4), kBack);
    EXPECT_EQ(img.pixelColor(6, 7), kBack);
    EXPECT_EQ(img.pixelColor(6, 3), kBack);
}

TEST(TransparentBlit, AllBlackLeavesTheDestinationAndNoBlackCopiesUnchanged) {
    QPixmap black(5, 5);
    black.fill(Qt::black);
    EXPECT_EQ(draw(black, 1, 1, 5, 5), destination());

    QPixmap white(3, 3);
    white.fill(Qt::white);
    const QImage img = draw(white, 2, 2, 3, 3);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            EXPECT_EQ(img.pixelColor(x, y), inside ? QColor(Qt::white) : kBack) << x << "," << y;
        }
}

TEST(TransparentBlit, SourceIsReadFromItsCornerAndTheOffsetShiftsOnlyTheResult) {
    // A box smaller than the picture takes its top-left part; beyond the picture is
    // transparent.
    QImage img = draw(picture(), 0, 0, 3, 2);
    EXPECT_EQ(img.pixelColor(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(3, 1), kBack);
    img = draw(picture(), 0, 0, 6, 5);
    EXPECT_EQ(img.pixelColor(4, 0), kBack);
    EXPECT_EQ(img.pixelColor(2, 4), kBack);

    // xSrc = 2: the box's columns 2 and 3 land at 5 and 6; the rest of the box stays.
    img = draw(picture(), 5, 4, 4, 3, 2, 0);
    EXPECT_EQ(img.pixelColor(5, 4), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(6, 4), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(7, 4), kBack);
    EXPECT_EQ(img.pixelColor(8, 4), kBack);
}

TEST(TransparentBlit, ReleasesTheOutObjectAndLeavesThePainterAsItWas) {
    QImage img = destination();
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Xor);
    p.setOpacity(0.5);
    QPixmap out = picture();
    DrawTransparentBitmap(p, 0, 0, 4, 3, out, 0, 0, 0, &out);
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_Xor);
    EXPECT_DOUBLE_EQ(p.opacity(), 0.5);
    p.end();
    EXPECT_EQ(img.pixelColor(2, 0), QColor(255, 0, 0)); // drawn opaque whatever the painter said

    // Nothing to draw: the out object is still released.
    QImage other = destination();
    QPainter q(&other);
    QPixmap out2 = picture();
    DrawTransparentBitmap(q, 0, 0, 0, 3, out2, 0, 0, 0, &out2);
    EXPECT_TRUE(out2.isNull());
}

/*
 * Checks the host resource lookups: strings by number with empty results for absent numbers,
 * bitmaps with their sizes and a cache that avoids a second load, icons and cursors, and lookups
 * that miss without touching the caller's value. The type bitmaps 100 to 152 are checked to differ
 * pixel for pixel and to lose their black background under blackTransparent.
 */
#include "host/gdi.h"
#include "host/resources.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace host;

TEST(Resources, StringTableHoldsTheFrenchTexts) {
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {1001, "Disque 2 : Encyclopédie"},
        {1006, "Disque 6 : Entretiens et Animations"},
        {1500, "Accueil"},
        {1520, "Médiathèque"},
        {1600, "Les auteurs Talmora"},
        {1610, "Chronologie"},
        {2020, "Retourner à la page d'accueil Médiathèque"},
        {2110, "Retourner à la page d'accueil Chronologie"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resString(c.id), QString::fromUtf8(c.text)) << c.id;
    // Every section has a name; the home and encyclopedia modes have no button tip.
    for (int mode = 0; mode <= 110; mode += 10)
        EXPECT_TRUE(hasResString(1500 + mode)) << mode;
    // Absent numbers, the negative one included, give false from hasResString and an empty string.
    for (int id : {1000, 1007, 1620, 2000, 2010, -1}) {
        EXPECT_FALSE(hasResString(id)) << id;
        EXPECT_TRUE(resString(id).isEmpty()) << id;
    }
}

TEST(Resources, BitmapsHaveTheirSizesAndAreCached) {
    const struct {
        int id;
        QSize size;
    } cases[] = {{103, {16, 16}},  {201, {134, 22}},  {205, {218, 102}}, {300, {27, 25}},
                 {316, {27, 25}},  {1021, {180, 21}}, {1113, {180, 21}}, {2009, {16, 16}},
                 {2016, {16, 16}}, {3200, {16, 20}},  {3201, {16, 20}},  {404, {320, 240}}};
    for (const auto& c : cases) {
        const QPixmap pm = resBitmap(c.id);
        ASSERT_FALSE(pm.isNull()) << c.id;
        EXPECT_EQ(pm.size(), c.size) << c.id;
    }
    // 103 was already loaded by the loop above, so two more lookups leave the load count unchanged
    // and share one cacheKey.
    const int loads = resourceLoadCount();
    const QPixmap a = resBitmap(103);
    const QPixmap b = resBitmap(103);
    EXPECT_EQ(resourceLoadCount(), loads); // served from the cache
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
}

TEST(Resources, MissingNumbersGiveNothingAndAreAskedAgain) {
    for (int id : {124, 102, 153, 1011, 999999, -5}) {
        EXPECT_TRUE(resBitmap(id).isNull()) << id;
        EXPECT_FALSE(hasResBitmap(id)) << id;
    }
    EXPECT_TRUE(resIcon(777).isNull());
    QCursor c(Qt::IBeamCursor);
    // A missing cursor returns false and leaves the caller's cursor as it was.
    EXPECT_FALSE(resCursor(5, &c));
    EXPECT_EQ(c.shape(), Qt::IBeamCursor);
}

TEST(Resources, EveryExpectedNumberExists) {
    // Besides this list: 100 to 152 except 102 and 124 (absent in the test above), 300 to 306 and
    // 310 to 316, mode+1001 to mode+1003 for modes 20 to 110 (1021 to 1113), and 2001 to 2016.
    QList<int> ids = {201, 202, 203, 204, 205, 404, 3200, 3201};
    for (int t = 0; t <= 52; ++t)
        if (t != 2 && t != 24)
            ids << 100 + t;
    for (int t = 0; t <= 6; ++t)
        ids << 300 + t << 310 + t;
    for (int mode = 20; mode <= 110; mode += 10)
        ids << mode + 1001 << mode + 1002 << mode + 1003;
    for (int n = 1; n <= 16; ++n)
        ids << 2000 + n;
    for (int id : ids)
        EXPECT_TRUE(hasResBitmap(id)) << id;
    for (int id : {1, 401, 501, 502, 504, 505, 506, 516})
        EXPECT_FALSE(resIcon(id).isNull()) << id;
    QCursor hand;
    ASSERT_TRUE(resCursor(101, &hand));
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    // Resource 101 loads as a bitmap cursor with its hot spot at (6,1).
    EXPECT_EQ(hand.hotSpot(), QPoint(6, 1));
}

TEST(Resources, TypeIconsAreDistinctAndBlackIsTheirBackground) {
    QSet<QByteArray> seen;
    for (int t = 0; t <= 52; ++t) {
        const QPixmap pm = resBitmap(100 + t);
        if (pm.isNull())
            continue;
        // Converted to RGB32 so the raw bytes compare equal only for identical pixels, whatever
        // the source format.
        const QImage img = pm.toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()),
                               static_cast<qsizetype>(img.sizeInBytes()));
        EXPECT_FALSE(seen.contains(bytes)) << "type " << t << " looks like another type";
        seen.insert(bytes);
        // The corner is background: cut out by the black-is-transparent rule, while the
        // drawing itself keeps some opaque pixels.
        const QImage cut = blackTransparent(pm).toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x)
                opaque += qAlpha(cut.pixel(x, y)) ? 1 : 0;
        // More than 20 opaque pixels keeps a drawing; fewer than 16×16 shows something was cut
        // out.
        EXPECT_GT(opaque, 20) << t;
        EXPECT_LT(opaque, 16 * 16) << t;
    }
    // 51 of the 53 numbers exist, and at least 50 distinct images must come out of them.
    EXPECT_GE(seen.size(), 50);
}

/*
 * Tests for tlmMenuItem, drawn in a real window and checked by sampling its pixels. Scene puts one
 * item in a shown window and reads back the colour it paints. The tests cover which picture each
 * state and the enabled flag show, where the caption's first ink falls for each horizontal
 * alignment and offset, the order and round trip of property reads and writes, and what
 * InitProperties gives a newly placed item.
 */
#include "listcontrols/tlmmenuitem.h"

#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "support/testing.h"

#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using testing_support::solidPixmap;
using MI = tlmMenuItem;

namespace {

// The item is parented to the window, so the window owns it. The test waits for the window to be
// exposed so that later grabs show painted content.
struct Scene {
    QWidget window;
    MI* item;
    Scene() {
        window.resize(200, 100);
        item = new MI(&window);
        item->setGeometry(10, 10, 100, 20);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Pixel (2,2) lies inside the 100x20 solid pictures, so it gives the picture's colour and not
    // the caption's.
    QColor shown() { return grabImage(item).pixelColor(2, 2); }
};

} // namespace

TEST(MenuItem, EachStateShowsItsPictureWithFallbacks) {
    Scene s;
    MI* m = s.item;
    m->setPicture(solidPixmap(100, 20, Qt::red));
    EXPECT_EQ(s.shown(), QColor(Qt::red));
    // Hovered without PictureOver nor PictureDown: the previous picture stays.
    m->setState(2);
    EXPECT_EQ(s.shown(), QColor(Qt::red));
    // Setting PictureDown while hovered does not change what is shown.
    m->setPictureDown(solidPixmap(100, 20, Qt::blue));
    EXPECT_EQ(s.shown(), QColor(Qt::red));
    m->setState(0);
    // Going back through state 0 makes the item pick the hover picture again, and PictureDown now
    // fills that place.
    m->setState(2); // now PictureDown stands in for PictureOver
    EXPECT_EQ(s.shown(), QColor(Qt::blue));
    m->setPictureOver(solidPixmap(100, 20, Qt::green)); // applies at once while hovered
    EXPECT_EQ(s.shown(), QColor(Qt::green));
    m->setState(1);
    EXPECT_EQ(s.shown(), QColor(Qt::blue));
    // State 5 is stored and read back, but no picture change comes with it.
    m->setState(5); // no look: the picture stays
    EXPECT_EQ(m->State(), 5);
    EXPECT_EQ(s.shown(), QColor(Qt::blue));
    m->setState(0);
    EXPECT_EQ(s.shown(), QColor(Qt::red));
}

TEST(MenuItem, DisablingShowsTheDisabledPictureOrThePicture) {
    Scene s;
    MI* m = s.item;
    m->setPicture(solidPixmap(100, 20, Qt::red));
    m->setPictureOver(solidPixmap(100, 20, Qt::green));
    m->setState(2);
    m->setEnabled(false);
    // Turning the item off also sets the state back to 0.
    EXPECT_EQ(m->State(), 0);
    EXPECT_EQ(s.shown(), QColor(Qt::red));
    m->setPictureDisabled(solidPixmap(100, 20, Qt::gray)); // applies at once while disabled
    EXPECT_EQ(s.shown(), QColor(Qt::gray));
    // The state is applied even while disabled.
    m->setState(2);
    EXPECT_EQ(s.shown(), QColor(Qt::green));
    m->setEnabled(true);
    EXPECT_EQ(s.shown(), QColor(Qt::green)); // the present state again
}

TEST(MenuItem, CaptionIsPlacedByAlignmentAndOffsets) {
    Scene s;
    MI* m = s.item;
    m->setPicture(solidPixmap(100, 20, Qt::white));
    m->setForeColor(0x000000);
    m->setCaption(QStringLiteral("Fichier"));
    const QFontMetricsF fm(m->font(), m);
    const int w = qRound(fm.horizontalAdvance(m->Caption()));
    auto firstInk = [&] {
        const QImage img = grabImage(m);
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y) != QColor(Qt::white))
                    return x;
        return -1;
    };
    // x is the expected first inked column. If the caption is 40 px wide, right alignment gives
    // 100-40-5=55 and centred gives 4+30=34. EXPECT_NEAR allows 2 px for rounding and glyph
    // bearing.
    const struct {
        int alignH, offset;
        double x;
    } cases[] = {
        {0, 5, 5},
        {1, 5, 100 - w - 5},
        {2, 4, 4 + (100 - w) / 2.0}, // the inset counts in the centred place
    };
    for (const auto& c : cases) {
        m->setCaptionOffsetX(c.offset);
        m->setCaptionAlignH(c.alignH);
        EXPECT_NEAR(firstInk(), c.x, 2.0) << c.alignH;
    }
    m->setCaption(QString());
    EXPECT_EQ(firstInk(), -1);
}

TEST(MenuItem, LayoutReadsInOrderAndAppliesEnabledAndState) {
    Scene s;
    MI* m = s.item;
    host::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), QStringLiteral("Édition"));
    bag.write(QStringLiteral("Picture"), QVariant::fromValue(solidPixmap(100, 20, Qt::red)));
    bag.write(QStringLiteral("PictureDown"), QVariant::fromValue(solidPixmap(100, 20, Qt::blue)));
    bag.write(QStringLiteral("State"), 1);
    bag.write(QStringLiteral("CaptionAlignH"), 0);
    bag.clearReadLog();
    m->ReadProperties(bag);
    // Keys are read in lowercase and in this fixed order, with state last after enabled.
    EXPECT_EQ(bag.readLog(),
              QStringList({"caption", "font", "forecolor", "pictureover", "picturedown",
                           "picturedisabled", "picture", "captionoffsety", "captionoffsetx",
                           "captionalignv", "captionalignh", "enabled", "state"}));
    EXPECT_EQ(m->State(), 1);
    EXPECT_EQ(s.shown(), QColor(Qt::blue));
    // The bag holds no ForeColor, so this is the default the item reads when the key is missing.
    EXPECT_EQ(m->ForeColor(), 0x80000012u);
    host::PropertyBag again;
    m->WriteProperties(again);
    // Only the keys that were read in are written back, and missing values are not added.
    EXPECT_EQ(again.keys(), bag.keys());

    host::PropertyBag empty;
    m->ReadProperties(empty);
    // An empty bag leaves no normal picture at all, not even the red one from before.
    EXPECT_FALSE(m->picture(MI::PicNormal).has_value());
    host::PropertyBag written;
    m->WriteProperties(written);
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();
}

TEST(MenuItem, NewPlacementHasEmptyPicturesAndItsNameAsCaption) {
    Scene s;
    MI* m = s.item;
    m->setObjectName(QStringLiteral("mnuFichier"));
    host::setControlIndex(m, 3);
    m->InitProperties();
    EXPECT_EQ(m->Caption(), QStringLiteral("mnuFichier"));
    EXPECT_EQ(m->Index(), 3);
    // InitProperties gives every slot a present but null pixmap, which is not the same as the
    // no-value result of reading an empty bag.
    for (int i = 0; i < MI::PictureSlotCount; ++i) {
        ASSERT_TRUE(m->picture(static_cast<MI::PictureSlot>(i)).has_value());
        EXPECT_TRUE(m->picture(static_cast<MI::PictureSlot>(i))->isNull());
    }
    // An index of -1 reads back as 0.
    host::setControlIndex(m, -1);
    EXPECT_EQ(m->Index(), 0);
}

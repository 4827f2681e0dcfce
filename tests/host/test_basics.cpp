#include "host/colors.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPainter>
#include <gtest/gtest.h>

using namespace host;

TEST(Colors, ColorRefIsBlueGreenRed) {
    const QColor c = toQColor(0xEFDED6);
    EXPECT_EQ(c.red(), 0xD6);
    EXPECT_EQ(c.green(), 0xDE);
    EXPECT_EQ(c.blue(), 0xEF);
    EXPECT_EQ(fromQColor(c), 0xEFDED6u);
}

TEST(Colors, SystemColorComesFromPalette) {
    EXPECT_TRUE(isSystemColor(0x80000012));
    EXPECT_EQ(toQColor(0x80000012), QApplication::palette().color(QPalette::ButtonText));
    // &H80 in the high byte only: &H00800012 is an ordinary colour.
    EXPECT_FALSE(isSystemColor(0x00800012));
}

TEST(Units, HalvesToEven) {
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(Units, TwipsOverrideRestores) {
    EXPECT_EQ(twipsPerPixelX(), 15);
    {
        TwipsPerPixelOverride o(12, 12);
        EXPECT_EQ(twipsToPixelsX(1545), 129); // 128.75
    }
    EXPECT_EQ(twipsToPixelsX(1545), 103);
}

TEST(Units, HimetricGivesBackThePixels) {
    for (int px : {1, 16, 32, 100, 393, 1024}) {
        const double twips = himetricToTwips(pixelsToHimetric(px));
        EXPECT_EQ(static_cast<int>(twips / 15), px) << px;
    }
}

TEST(Gdi, LineExcludesItsEndPointAndBoxIncludesBothCorners) {
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        gdiLine(p, 1, 1, 5, 1, Qt::red);
        gdiBox(p, 2, 4, 4, 6, Qt::blue);
    }
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(img.pixelColor(x, 1), QColor(Qt::red)) << x;
    EXPECT_EQ(img.pixelColor(5, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(2, 4), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(4, 6), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(5, 6), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(4, 7), QColor(Qt::white));
}

TEST(Gdi, DiagonalLineStopsBeforeItsEnd) {
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        gdiLine(p, 0, 0, 4, 4, Qt::black);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(img.pixelColor(i, i), QColor(Qt::black)) << i;
    EXPECT_EQ(img.pixelColor(4, 4), QColor(Qt::white));
}

TEST(PropertyBag, KeysIgnoreCaseAndDefaultsAreNotWritten) {
    PropertyBag bag;
    bag.write("BackColor", 0xFF00u, 0xEFDED6u);
    EXPECT_TRUE(bag.contains("backcolor"));
    EXPECT_EQ(bag.readColor("BACKCOLOR", 0), 0xFF00u);
    bag.write("backColor", 0xEFDED6u, 0xEFDED6u);
    EXPECT_FALSE(bag.contains("BackColor"));
    EXPECT_EQ(bag.readColor("BackColor", 0xEFDED6u), 0xEFDED6u);
    EXPECT_EQ(bag.readInt("Missing", 7), 7);
}

TEST(PropertyBag, RecordsReadOrderAndRoundTripsText) {
    PropertyBag bag;
    bag.write("Caption", QStringLiteral("Ligne 1\nLigne 2 = \\ fin"));
    bag.write("Value", 3);
    bag.clearReadLog();
    bag.readString("Caption");
    bag.readInt("value", 0);
    bag.readBool("Toggle", false);
    EXPECT_EQ(bag.readLog(), QStringList({"caption", "value", "toggle"}));
    const PropertyBag back = PropertyBag::fromText(bag.toText());
    EXPECT_EQ(back.readString("caption"), QStringLiteral("Ligne 1\nLigne 2 = \\ fin"));
    EXPECT_EQ(back.readInt("VALUE", 0), 3);
}

TEST(Keys, ReleaseCountsOnlyAfterItsPressAndIgnoresRepeat) {
    KeyTracker t;
    QKeyEvent relEsc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(t.release(&relEsc)); // released without a press seen here

    QKeyEvent pressEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(t.press(&pressEsc), VK_ESCAPE);
    QKeyEvent repeatRel(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    EXPECT_FALSE(t.release(&repeatRel));
    EXPECT_TRUE(t.release(&relEsc));
    EXPECT_FALSE(t.release(&relEsc)); // once only
}

TEST(Keys, VirtualKeyTable) {
    const struct { int qt; int vk; } cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_PageUp, 33},
        {Qt::Key_Down, 40},   {Qt::Key_A, 65},      {Qt::Key_W, 87},      {Qt::Key_Z, 90},
        {Qt::Key_F1, 112},    {Qt::Key_Launch0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(virtualKey(c.qt), c.vk) << c.qt;
    EXPECT_EQ(shiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

TEST(Errors, NumberingAndCode) {
    EXPECT_EQ(static_cast<quint32>(makeErrorNumber(603)), 0x8004025Bu);
    EXPECT_EQ(hresultCode(makeErrorNumber(1206)), 1206);
    EXPECT_EQ(hresultCode(5), 5);
}

TEST(Errors, GuardedHandlerNeverThrows) {
    QList<Error> seen;
    setErrorSink([&](const Error& e) { seen.append(e); });
    EXPECT_NO_THROW(guarded([] { throw Error(makeErrorNumber(101), "absent"); }, "test"));
    EXPECT_NO_THROW(guarded([] { throw std::runtime_error("boom"); }));
    EXPECT_NO_THROW(guarded([] { throw 42; }));
    setErrorSink(nullptr);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].code(), 101);
    EXPECT_EQ(seen[0].source(), "test");
}

TEST(Errors, RetryStepIsBounded) {
    int runs = 0;
    const Error e = retryStep([&] { ++runs; throw Error(makeErrorNumber(2000), "vue"); },
                              [](const Error&) { return true; }, 3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(e.code(), 2000);

    runs = 0;
    const Error ok = retryStep([&] { if (++runs < 2) throw Error(makeErrorNumber(2000), "x"); },
                               [](const Error&) { return true; });
    EXPECT_FALSE(ok.isSet());
    EXPECT_EQ(runs, 2);
}

/*
 * Tests of the host layer's small helpers: colour values and system colours, unit conversion and
 * its rounding, line and box drawing end points, the property bag, key press and release pairing,
 * virtual key codes, error numbers and the error handlers. Most tests build their own objects and
 * read results straight back. Two of them touch shared state and put it back before they end: the
 * twips override is undone when its scope closes, and the error sink is cleared before the test's
 * assertions run.
 */
#include "host/colors.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/units.h"
#include "support/testing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace host;

// The integer holds blue, green and red from high byte to low, so in 0xEFDED6 the low byte D6 is
// red, DE is green and EF is blue. Converting back must give the same integer.
TEST(Colors, ColorRefIsBlueGreenRed) {
    const QColor c = toQColor(0xEFDED6);
    EXPECT_EQ(c.red(), 0xD6);
    EXPECT_EQ(c.green(), 0xDE);
    EXPECT_EQ(c.blue(), 0xEF);
    EXPECT_EQ(fromQColor(c), 0xEFDED6u);
}

// A high byte of 0x80 marks a system colour, which is looked up in the application palette; this
// value is expected to resolve to the ButtonText colour.
TEST(Colors, SystemColorComesFromPalette) {
    EXPECT_TRUE(isSystemColor(0x80000012));
    EXPECT_EQ(toQColor(0x80000012), QApplication::palette().color(QPalette::ButtonText));
    // &H80 in the high byte only: &H00800012 is an ordinary colour.
    EXPECT_FALSE(isSystemColor(0x00800012));
}

// A tie goes to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Values just off
// a tie, such as 2.4999 and 2.5001, round to the nearest integer as usual.
TEST(Units, HalvesToEven) {
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

// Assumes a default of 15 twips per pixel. Inside the scope 1545 / 12 = 128.75 rounds to 129; once
// the override is destroyed, 1545 / 15 gives exactly 103 again.
TEST(Units, TwipsOverrideRestores) {
    EXPECT_EQ(twipsPerPixelX(), 15);
    {
        TwipsPerPixelOverride o(12, 12);
        EXPECT_EQ(twipsToPixelsX(1545), 129); // 128.75
    }
    EXPECT_EQ(twipsToPixelsX(1545), 103);
}

// The twips are divided by 15 and truncated, so a pixel count is recovered only if the round trip
// through himetric loses less than one twip below the exact value.
TEST(Units, HimetricGivesBackThePixels) {
    for (int px : {1, 16, 32, 100, 393, 1024}) {
        const double twips = himetricToTwips(pixelsToHimetric(px));
        EXPECT_EQ(static_cast<int>(twips / 15), px) << px;
    }
}

// The painter lives in its own scope so that it finishes drawing into the image before any pixel
// is read. The line from x 1 to x 5 colours only x 1 to 4. The box colours both of its corners,
// and the pixels just past them stay white.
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

// The diagonal from (0,0) to (4,4) colours (i,i) for i from 0 to 3 and leaves its end point (4,4)
// unpainted.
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

// Key lookup ignores case. Writing a value equal to its default stores nothing, and it also
// removes a value written earlier under the same key. A missing key reads back as the default that
// is passed in.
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

// clearReadLog empties the log so that only the three reads below are recorded. Each read is
// logged with its key in lower case and in call order, even when the key, like Toggle, was never
// written. The text round trip must keep the newline, the equals sign and the backslash in the
// caption.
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

// release gives a value only for a release that follows a press seen by the same tracker. A
// release marked as auto-repeat is ignored, and a second release of the same press gives nothing.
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

// A person lets go of a chord in either order: the last release, the letter's, is read with
// the modifiers it went down with. Each event carries the modifiers a keyboard reports with
// it; a press that went to another window is left out.
TEST(Keys, AReleaseIsReadWithTheModifiersOfItsPress) {
    // In the expected strokes, Ctrl alone gives a shift state of 2 and Ctrl with Shift gives 3.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrlShift = ctrl | shift;
    struct Move {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers held;
        bool repeat = false;
    };
    // Each case ends on the release being read. seen is what release returns, since it needs a
    // press seen by the tracker. any is what anyRelease returns; it also reads a release whose
    // press went elsewhere, as in the another-window case. In the S-then-Ctrl case the stroke
    // takes the modifiers of the S press, which are none, even though Ctrl is held at the release.
    const QEvent::Type down = QEvent::KeyPress;
    const QEvent::Type up = QEvent::KeyRelease;
    const struct {
        const char* name;
        std::vector<Move> moves; // the last one is the release read
        std::optional<KeyStroke> seen, any;
    } cases[] = {
        {"Ctrl+S, S let go first",
         {{down, Qt::Key_Control, {}}, {down, Qt::Key_S, ctrl}, {up, Qt::Key_S, ctrl}},
         KeyStroke{'S', 2},
         KeyStroke{'S', 2}},
        {"Ctrl+S, Ctrl let go first",
         {{down, Qt::Key_Control, {}},
          {down, Qt::Key_S, ctrl},
          {up, Qt::Key_Control, ctrl},
          {up, Qt::Key_S, {}}},
         KeyStroke{'S', 2},
         KeyStroke{'S', 2}},
        {"Ctrl+Shift+S, Shift let go first",
         {{down, Qt::Key_Control, {}},
          {down, Qt::Key_Shift, ctrl},
          {down, Qt::Key_S, ctrlShift},
          {up, Qt::Key_Shift, ctrlShift},
          {up, Qt::Key_S, ctrl}},
         KeyStroke{'S', 3},
         KeyStroke{'S', 3}},
        {"Ctrl+Shift+S, both let go first",
         {{down, Qt::Key_Control, {}},
          {down, Qt::Key_Shift, ctrl},
          {down, Qt::Key_S, ctrlShift},
          {up, Qt::Key_Control, ctrlShift},
          {up, Qt::Key_Shift, shift},
          {up, Qt::Key_S, {}}},
         KeyStroke{'S', 3},
         KeyStroke{'S', 3}},
        {"S held, then Ctrl",
         {{down, Qt::Key_S, {}}, {down, Qt::Key_Control, {}}, {up, Qt::Key_S, ctrl}},
         KeyStroke{'S', 0},
         KeyStroke{'S', 0}},
        {"Ctrl+S held, Ctrl let go during the repeats",
         {{down, Qt::Key_Control, {}},
          {down, Qt::Key_S, ctrl},
          {up, Qt::Key_S, ctrl, true},
          {down, Qt::Key_S, ctrl, true},
          {up, Qt::Key_Control, ctrl},
          {up, Qt::Key_S, {}, true},
          {down, Qt::Key_S, {}, true},
          {up, Qt::Key_S, {}}},
         KeyStroke{'S', 2},
         KeyStroke{'S', 2}},
        {"Ctrl+S pressed in another window",
         {{up, Qt::Key_S, ctrl}},
         std::nullopt,
         KeyStroke{'S', 2}},
        {"an auto-repeat release",
         {{down, Qt::Key_S, ctrl}, {up, Qt::Key_S, ctrl, true}},
         std::nullopt,
         std::nullopt},
        {"Ctrl and the keypad's *",
         {{down, Qt::Key_Control, {}},
          {down, Qt::Key_Asterisk, ctrl | Qt::KeypadModifier},
          {up, Qt::Key_Control, ctrl},
          {up, Qt::Key_Asterisk, Qt::KeypadModifier}},
         KeyStroke{VK_MULTIPLY, 2},
         KeyStroke{VK_MULTIPLY, 2}},
    };
    // Two optional strokes match when both are empty, or both are set with the same key and the
    // same shift state.
    const auto same = [](const std::optional<KeyStroke>& a, const std::optional<KeyStroke>& b) {
        return a.has_value() == b.has_value() && (!a || (a->key == b->key && a->shift == b->shift));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh trackers for each case, so no press from one case is left pending in the next.
        KeyTracker seen;
        KeyTracker any;
        std::optional<KeyStroke> lastSeen, lastAny;
        for (const Move& m : c.moves) {
            QKeyEvent e(m.type, m.key, m.held, QString(), m.repeat);
            if (m.type == down) {
                seen.press(&e);
                any.press(&e);
            } else {
                lastSeen = seen.release(&e);
                lastAny = any.anyRelease(&e);
            }
        }
        EXPECT_TRUE(same(lastSeen, c.seen));
        EXPECT_TRUE(same(lastAny, c.any));
        // Read once: the same release again went down elsewhere.
        const Move& last = c.moves.back();
        // Sending the last release a second time must give nothing: its press was used up by the
        // first release, or, in the another-window case, was never seen.
        QKeyEvent again(up, last.key, last.held, QString(), last.repeat);
        EXPECT_FALSE(seen.release(&again));
    }
}

// A key held down comes as its press, repeats, then its release. The repeats come marked
// (presses alone, or a release and a press, as an X display marks them) or, on a busy display,
// unmarked: a release and a press of the same moment. However they come, a window that saw
// the press reads one release; one that did not reads none (at most one for the windows that
// read every release, which cannot tell an unmarked first repeat from a lone release).
TEST(Keys, AHeldKeyIsReadOnceHoweverItsRepeatsCome) {
    // The three ways the repeats of a held key can arrive: marked presses alone, marked release
    // and press pairs, or unmarked pairs.
    enum class How { MarkedPresses, MarkedPairs, UnmarkedPairs };
    const struct {
        const char* name;
        How how;
        bool pressedHere;
        int seen, anyAtMost;
    } cases[] = {
        {"marked presses, pressed here", How::MarkedPresses, true, 1, 1},
        {"marked pairs, pressed here", How::MarkedPairs, true, 1, 1},
        {"unmarked pairs, pressed here", How::UnmarkedPairs, true, 1, 1},
        {"marked presses, pressed elsewhere", How::MarkedPresses, false, 0, 0},
        {"marked pairs, pressed elsewhere", How::MarkedPairs, false, 0, 0},
        {"unmarked pairs, pressed elsewhere", How::UnmarkedPairs, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyTracker seen, any;
        int seenActs = 0, anyActs = 0;
        // Timestamps in milliseconds. The first repeat comes 660 after the press and each later
        // one 40 apart. Within an unmarked pair, the release and the press carry the same
        // timestamp. The final release comes 25 after the last repeat.
        quint64 at = 1000;
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, Qt::Key_Insert, Qt::NoModifier, QString(), repeat);
            e.setTimestamp(at);
            if (type == QEvent::KeyPress) {
                seen.press(&e);
                any.press(&e);
                return;
            }
            // has_value adds 1 for each release a tracker reads and 0 for each it ignores.
            seenActs += seen.release(&e).has_value();
            anyActs += any.anyRelease(&e).has_value();
        };
        if (c.pressedHere)
            send(QEvent::KeyPress, false);
        for (int i = 0; i < 20; ++i) {
            at += i == 0 ? 660 : 40;
            if (c.how != How::MarkedPresses)
                send(QEvent::KeyRelease, c.how == How::MarkedPairs);
            send(QEvent::KeyPress, c.how != How::UnmarkedPairs);
        }
        at += 25;
        send(QEvent::KeyRelease, false);
        EXPECT_EQ(seenActs, c.seen);
        EXPECT_LE(anyActs, c.anyAtMost);
        // When the press happened here, the tracker that reads every release must also read
        // exactly one, not just at most one.
        if (c.pressedHere)
            EXPECT_EQ(anyActs, 1);

        // The key pressed again, by a person this time: read again.
        at += 300;
        send(QEvent::KeyPress, false);
        at += 100;
        send(QEvent::KeyRelease, false);
        EXPECT_EQ(seenActs, c.seen + 1);
    }
}

// Keys without a mapping, such as Key_Launch0, give 0. Return and the keypad Enter share code 13.
TEST(Keys, VirtualKeyTable) {
    const struct {
        int qt;
        int vk;
    } cases[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27},
                 {Qt::Key_PageUp, 33}, {Qt::Key_Down, 40},  {Qt::Key_A, 65},
                 {Qt::Key_W, 87},      {Qt::Key_Z, 90},     {Qt::Key_F1, 112},
                 {Qt::Key_Launch0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(virtualKey(c.qt), c.vk) << c.qt;
    // The keypad flag adds nothing to the shift state: Ctrl with keypad gives 2, the same as Ctrl
    // alone.
    EXPECT_EQ(shiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

// 603 is 0x25B, so its error number is 0x80040000 + 0x25B = 0x8004025B. libraryCodeOrNumber takes
// the code back out of such a number and returns a plain number like 5 as it is.
TEST(Errors, NumberingAndCode) {
    EXPECT_EQ(static_cast<quint32>(makeErrorNumber(603)), 0x8004025Bu);
    EXPECT_EQ(libraryCodeOrNumber(makeErrorNumber(1206)), 1206);
    EXPECT_EQ(libraryCodeOrNumber(5), 5);
}

// guarded catches a library Error, a standard exception and a thrown non-exception alike, and
// passes each one to the sink, three in all. The sink is cleared before any assertion, because a
// failing ASSERT returns early and would otherwise leave a sink that refers to the destroyed local
// list.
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

// With a predicate that always allows a retry and a limit of 3, the step runs exactly three times
// and the last Error is returned.
TEST(Errors, RetryStepIsBounded) {
    int runs = 0;
    const Error e = retryStep(
        [&] {
            ++runs;
            throw Error(makeErrorNumber(2000), "vue");
        },
        [](const Error&) { return true; }, 3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(e.code(), 2000);

    runs = 0;
    // Without an explicit limit the step runs a second time and succeeds there, so the returned
    // Error is unset.
    const Error ok = retryStep(
        [&] {
            if (++runs < 2)
                throw Error(makeErrorNumber(2000), "x");
        },
        [](const Error&) { return true; });
    EXPECT_FALSE(ok.isSet());
    EXPECT_EQ(runs, 2);
}

// 0x80000012 read as a signed 32-bit value is 2147483666 - 4294967296 = -2147483630. The integer
// and its decimal text both count as equal to the unsigned default, so neither is written.
TEST(PropertyBag, SignedColourEqualsItsUnsignedDefaultButFractionsStayFractions) {
    PropertyBag bag;
    // A system colour read back as a signed Long is still its default: not written.
    bag.write("ForeColor", static_cast<qint32>(0x80000012), 0x80000012u);
    EXPECT_FALSE(bag.contains("forecolor"));
    bag.write("ForeColor", QStringLiteral("-2147483630"), 0x80000012u);
    EXPECT_FALSE(bag.contains("forecolor"));
    // 1.5 is not 2, though 1.5 made whole would be.
    bag.write("Ratio", 1.5, 2);
    EXPECT_TRUE(bag.contains("ratio"));
    EXPECT_DOUBLE_EQ(bag.readDouble("Ratio", 0), 1.5);
    bag.write("Value", true, false);
    // Max equals its default and is not stored, so only ratio and value remain as keys.
    bag.write("Max", 100, 100);
    EXPECT_EQ(bag.keys(), QStringList({"ratio", "value"}));
    EXPECT_TRUE(bag.readBool("VALUE", false));
}

// The keypad flag changes the code for plus, minus and the digits. Enter and Home keep the same
// code as on the main keyboard.
TEST(Keys, KeypadKeysAreToldApartFromTheMainKeyboard) {
    const struct {
        int qt;
        Qt::KeyboardModifiers mods;
        int vk;
    } cases[] = {{Qt::Key_Plus, Qt::NoModifier, 187},     {Qt::Key_Plus, Qt::KeypadModifier, 107},
                 {Qt::Key_Minus, Qt::NoModifier, 189},    {Qt::Key_Minus, Qt::KeypadModifier, 109},
                 {Qt::Key_5, Qt::KeypadModifier, 101},    {Qt::Key_5, Qt::NoModifier, 53},
                 {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Home, Qt::KeypadModifier, 36}};
    for (const auto& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.qt, c.mods);
        EXPECT_EQ(virtualKey(&e), c.vk) << c.qt << " " << c.mods;
    }
}

namespace {
// Paints like the owner-drawn controls: compose off screen, then blit.
class LineWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override {
        // Everything is composed on a pixmap and then drawn to the widget in one call. The box
        // covers the whole widget in white, so any pixel a shape leaves alone reads white.
        QPixmap pm = offscreenFor(this);
        {
            QPainter p(&pm);
            gdiBox(p, 0, 0, width() - 1, height() - 1, Qt::white);
            gdiLine(p, 2, 3, 9, 3, Qt::red);   // horizontal
            gdiLine(p, 4, 10, 4, 5, Qt::blue); // upwards
            gdiFrame(p, 12, 2, 16, 6, Qt::green);
        }
        QPainter(this).drawPixmap(0, 0, pm);
    }
};
} // namespace

// grabImage renders the widget through its paint event. The horizontal line reaches x 8 but not
// its end at x 9. The upward line runs from y 10 to y 6, and its end at y 5 stays white. The frame
// colours all four corners but leaves its inside white.
TEST(Gdi, EndPointsOnAGrabbedWidget) {
    LineWidget w;
    w.resize(20, 12);
    const QImage img = testing_support::grabImage(&w);
    EXPECT_EQ(img.pixelColor(2, 3), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(8, 3), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(9, 3), QColor(Qt::white)); // end point left out
    EXPECT_EQ(img.pixelColor(4, 10), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(4, 6), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(4, 5), QColor(Qt::white));
    for (const QPoint& corner : {QPoint(12, 2), QPoint(16, 2), QPoint(12, 6), QPoint(16, 6)})
        EXPECT_EQ(img.pixelColor(corner), QColor(Qt::green)) << corner.x() << "," << corner.y();
    EXPECT_EQ(img.pixelColor(14, 4), QColor(Qt::white)); // outline only
    EXPECT_EQ(img.pixelColor(17, 4), QColor(Qt::white));
}

// At density 2 the pixmap holds twice as many device pixels while its logical size stays 10 by 6,
// and drawing coordinates stay logical. Device pixels that nothing painted keep alpha 0, which is
// what the last two checks read.
TEST(Gdi, OffscreenAtTwiceTheDensityKeepsLogicalGeometry) {
    QPixmap pm = offscreen(QSize(10, 6), 2.0);
    EXPECT_EQ(pm.size(), QSize(20, 12));
    EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(10, 6));
    {
        QPainter p(&pm);
        gdiLine(p, 1, 1, 5, 1, Qt::red);
    }
    const QImage img = pm.toImage();
    // Logical pixels 1..4 cover device pixels 2..9; the end point (device 10, 11) stays empty.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(9, 3), QColor(Qt::red));
    EXPECT_EQ(qAlpha(img.pixel(10, 2)), 0);
    EXPECT_EQ(qAlpha(img.pixel(1, 2)), 0);
}

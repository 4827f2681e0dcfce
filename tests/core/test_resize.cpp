#include "core/resize.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(Resize, WindowStaysBetweenItsMinimumAnd5000) {
    QWidget w;
    w.resize(800, 600);
    tlmResize r;
    r.setSizeXMin(600);
    r.setSizeYMin(400);
    r.SubClass(&w);
    w.show();
    const struct {
        QSize asked, got;
    } cases[] = {
        {{100, 100}, {600, 400}},   {{599, 1000}, {600, 1000}},   {{700, 450}, {700, 450}},
        {{6000, 300}, {5000, 400}}, {{5001, 5001}, {5000, 5000}},
    };
    for (const auto& c : cases) {
        // The limits are on the whole window, frame included.
        const QSize frame = w.frameGeometry().size() - w.size();
        w.resize(c.asked - frame);
        EXPECT_EQ(w.frameGeometry().size(), c.got) << c.asked.width() << "x" << c.asked.height();
    }
    EXPECT_EQ(r.minTrackSize(), QSize(600, 400));
    EXPECT_EQ(r.maxTrackSize(), QSize(5000, 5000));
}

TEST(Resize, HooksOnceAndUnhooksWhenDestroyed) {
    QWidget w, other;
    w.setMinimumSize(10, 20);
    {
        tlmResize r;
        r.SubClass(nullptr);
        EXPECT_EQ(r.hookedWindow(), nullptr);
        r.setSizeXMin(300);
        r.setSizeYMin(200);
        r.SubClass(&w);
        r.SubClass(&other); // already hooked: nothing
        EXPECT_EQ(r.hookedWindow(), &w);
        EXPECT_EQ(other.minimumSize(), QSize(0, 0));
        EXPECT_EQ(w.minimumSize(), QSize(300, 200));
        r.setSizeXMin(350); // a new limit applies from now on
        EXPECT_EQ(w.minimumSize(), QSize(350, 200));
    }
    EXPECT_EQ(w.minimumSize(), QSize(10, 20));
    EXPECT_EQ(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // The window going first leaves nothing to undo.
    auto* gone = new QWidget;
    tlmResize r;
    r.SubClass(gone);
    delete gone;
    EXPECT_EQ(r.hookedWindow(), nullptr);
}

// The client's own least width holds whatever the frame; the whole-window minimum still
// holds where it asks for more.
TEST(Resize, TheClientKeepsTheWidthItsContentNeeds) {
    QWidget w;
    w.resize(800, 600);
    tlmResize r;
    r.setSizeXMin(600);
    r.setSizeYMin(400);
    r.setClientXMin(781);
    r.SubClass(&w);
    w.show();
    w.resize(100, 100);
    EXPECT_EQ(w.width(), 781);
    EXPECT_EQ(w.frameGeometry().height(), 400);
    r.setClientXMin(200);
    w.resize(100, 100);
    EXPECT_EQ(w.frameGeometry().width(), 600);
}

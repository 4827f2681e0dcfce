/*
 * Tests that cMouseTrack raises MouseLeave once per arming when the pointer leaves a control, when
 * the control is hidden, when its window loses activation, or when a button held during a drag-out
 * is released outside. HoverControl copies the owner-drawn pattern: it makes the tracker on its
 * first move, re-arms it on any move that finds it disarmed, and in the leave handler resets its
 * state and detaches. Scene lays out that control beside a plain widget and hovers it, so each
 * test starts from an armed tracker. The remaining tests drive a bare tracker to check arming,
 * attaching twice, detaching, null controls and control destruction.
 */
#include "core/mousetrack.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A control that hovers the way the owner-drawn controls do: tracker made on the
// first move, armed on each move, dropped when the pointer leaves.
class HoverControl : public QWidget {
public:
    using QWidget::QWidget;
    // 2 while hovered, 0 after a leave; the tests read only these two values.
    int state = 0;
    int leaves = 0;
    std::unique_ptr<cMouseTrack> track;

protected:
    // Accepting presses and releases keeps them from propagating to the parent window.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent*) override {
        if (!track) {
            track = std::make_unique<cMouseTrack>();
            // The handler detaches, so the next move finds Tracking() false and attaches and
            // starts again; that is how a second leave becomes possible.
            QObject::connect(track.get(), &cMouseTrack::MouseLeave, this, [this] {
                ++leaves;
                state = 0;
                track->DetachMouseTracking();
            });
            // Attaching alone does not arm, as the bare-tracker test shows, so the block below
            // also runs on this first move and starts tracking.
            track->AttachMouseTracking(this, -1);
        }
        if (!track->Tracking()) {
            track->AttachMouseTracking(this, -1);
            track->StartMouseTracking();
        }
        state = 2;
    }
};

// The control covers x 10 to 60 and y 10 to 40; the other widget covers x 100 to 150. So (30, 20)
// is over the control, (120, 20) over the other widget, and (5, 5) over neither.
struct Scene {
    QWidget window;
    HoverControl* control;
    QWidget* other;
    Scene() {
        window.resize(200, 100);
        control = new HoverControl(&window);
        control->setGeometry(10, 10, 50, 30);
        // Without mouse tracking, moves with no button held would not reach mouseMoveEvent, and
        // the tracker would never be made.
        control->setMouseTracking(true);
        other = new QWidget(&window);
        other->setGeometry(100, 10, 50, 30);
        window.show();
        // The deactivation test needs this window active first, so that activating another window
        // is a real change.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void hover() {
        // Starting outside the control makes the move to (30, 20) a real entry.
        QTest::mouseMove(window.windowHandle(), QPoint(5, 5));
        QTest::mouseMove(window.windowHandle(), QPoint(30, 20));
        QTest::mouseMove(window.windowHandle(), QPoint(32, 22));
        ASSERT_EQ(control->state, 2);
        ASSERT_TRUE(control->track && control->track->Tracking());
    }
};

} // namespace

TEST(MouseTrack, ControlLosesHoverWhenThePointerLeaves) {
    Scene s;
    s.hover();
    // Moving onto the other widget gives exactly one leave. The detach in the handler then leaves
    // Tracking() false.
    QTest::mouseMove(s.window.windowHandle(), QPoint(120, 20));
    EXPECT_EQ(s.control->state, 0);
    EXPECT_EQ(s.control->leaves, 1);
    EXPECT_FALSE(s.control->track->Tracking());

    // Back and away again: a second leave once re-armed by the move.
    QTest::mouseMove(s.window.windowHandle(), QPoint(30, 20));
    EXPECT_EQ(s.control->state, 2);
    QTest::mouseMove(s.window.windowHandle(), QPoint(120, 20));
    EXPECT_EQ(s.control->leaves, 2);
}

TEST(MouseTrack, ControlLosesHoverWhenHidden) {
    Scene s;
    s.hover();
    s.control->hide();
    EXPECT_EQ(s.control->state, 0);
    EXPECT_EQ(s.control->leaves, 1);
}

TEST(MouseTrack, ControlLosesHoverWhenItsWindowIsDeactivated) {
    Scene s;
    s.hover();
    QWidget otherWindow;
    otherWindow.resize(50, 50);
    otherWindow.show();
    QApplication::setActiveWindow(&otherWindow);
    EXPECT_FALSE(s.window.isActiveWindow());
    EXPECT_EQ(s.control->state, 0);
    EXPECT_EQ(s.control->leaves, 1);
}

TEST(MouseTrack, LeaveOnlyWhileArmedAndArmingTwiceArmsOnce) {
    QWidget window;
    window.resize(100, 100);
    auto* w = new QWidget(&window);
    window.show();
    cMouseTrack t;
    QSignalSpy leaves(&t, &cMouseTrack::MouseLeave);
    t.AttachMouseTracking(w, -1);
    EXPECT_FALSE(t.Tracking());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    EXPECT_EQ(leaves.count(), 0); // not armed
    // Starting twice arms once. The first leave disarms, so the second leave emits nothing.
    t.StartMouseTracking();
    t.StartMouseTracking();
    QApplication::sendEvent(w, &leave);
    QApplication::sendEvent(w, &leave);
    EXPECT_EQ(leaves.count(), 1);
}

TEST(MouseTrack, DetachAndDestructionUnhookTheControl) {
    QWidget window;
    auto* w = new QWidget(&window);
    {
        cMouseTrack t;
        t.AttachMouseTracking(w);
        EXPECT_TRUE(MSubclass::isHooked(w));
        EXPECT_TRUE(MSubclass::isHooked(&window));
        t.DetachMouseTracking();
        EXPECT_FALSE(MSubclass::isHooked(w));
        EXPECT_FALSE(MSubclass::isHooked(&window));
        t.AttachMouseTracking(w);
        t.AttachMouseTracking(w);                // re-attaching replaces the attachment
        // Attaching twice replaces the first attachment rather than adding to it, so the count
        // stays 5 and does not reach 10.
        EXPECT_EQ(MSubclass::windowCount(w), 5); // leave, hide and three button releases
    }
    EXPECT_FALSE(MSubclass::isHooked(w));

    cMouseTrack t;
    // A null control is ignored, and starting afterwards does not arm.
    t.AttachMouseTracking(nullptr);
    EXPECT_EQ(t.control(), nullptr);
    t.StartMouseTracking();
    EXPECT_FALSE(t.Tracking());
}

TEST(MouseTrack, ControlDestroyedBeforeItsTracker) {
    cMouseTrack t;
    auto* window = new QWidget;
    auto* w = new QWidget(window);
    t.AttachMouseTracking(w);
    t.StartMouseTracking();
    // Deleting the window also deletes w, its child. The tracker drops its control, so the detach
    // that follows has nothing to unhook.
    delete window;
    EXPECT_EQ(t.control(), nullptr);
    t.DetachMouseTracking(); // nothing left to undo
    EXPECT_FALSE(t.Tracking());
}

TEST(MouseTrack, DragOutWithAButtonHeldLeavesOnlyAtTheRelease) {
    Scene s;
    s.hover();
    QTest::mousePress(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(32, 22));
    // While the button is held, leaving the control raises nothing; the leave comes only at the
    // release.
    QTest::mouseMove(s.window.windowHandle(), QPoint(120, 20));
    EXPECT_EQ(s.control->leaves, 0);
    QTest::mouseRelease(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
    EXPECT_EQ(s.control->leaves, 1);
    EXPECT_EQ(s.control->state, 0);
    QTest::mouseMove(s.window.windowHandle(), QPoint(121, 20));
    EXPECT_EQ(s.control->leaves, 1); // the platform's own late leave finds it disarmed

    // Released over the control: still hovering, still armed.
    s.hover();
    QTest::mousePress(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(32, 22));
    QTest::mouseMove(s.window.windowHandle(), QPoint(120, 20));
    // Coming back over the control before releasing means the release finds the pointer inside, so
    // no leave is raised and the tracker stays armed.
    QTest::mouseMove(s.window.windowHandle(), QPoint(33, 22));
    QTest::mouseRelease(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(33, 22));
    EXPECT_EQ(s.control->leaves, 1);
    EXPECT_TRUE(s.control->track->Tracking());
}

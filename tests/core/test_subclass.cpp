/*
 * Tests MSubclass, which routes Qt events sent to a widget to ISubclass sinks registered per
 * window and message number with AttachMessage. messageOf maps each event to a message number, and
 * sinks are called in attach order. The sinks' MsgResponse values decide whether the widget's own
 * handler runs before them, after them or not at all. The tests also check the bookkeeping through
 * messageCount, windowCount and isHooked, the error codes for refused attaches, and dispatch that
 * survives sinks being detached, sinks being destroyed or the window being deleted while a message
 * is delivered.
 */
#include "core/subclass.h"
#include "host/error.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace MSubclass;

namespace {

// A window whose own handling of a key press shows in the log.
class LoggingWindow : public QWidget {
public:
    // The log is borrowed, not owned; it must outlive the window.
    explicit LoggingWindow(QStringList* log) : m_log(log) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        m_log->append(QStringLiteral("window"));
        // The key press counts as handled by the window itself, and "window" in the log marks
        // where in the dispatch this ran.
        e->accept();
    }

private:
    QStringList* m_log;
};

class Sink : public ISubclass {
public:
    // A default response of 2 means, in the table below, that the window's handling runs before
    // this sink.
    Sink(QString name, QStringList* log, qint32 response = 2)
        : name(std::move(name)), log(log), response(response) {}
    qint32 MsgResponse() const override { return response; }
    void setMsgResponse(qint32 v) override { response = v; }
    // Always returns true. onCall lets a test detach or destroy things in the middle of a
    // dispatch.
    bool WindowProc(QWidget*, qint32 msg, QEvent*) override {
        log->append(name);
        lastMsg = msg;
        if (onCall)
            onCall();
        return true;
    }
    QString name;
    QStringList* log;
    qint32 response;
    qint32 lastMsg = 0;
    std::function<void()> onCall;
};

// A sink that is a QObject too, with QObject as its second base.
class ObjectSink : public ISubclass, public QObject {
public:
    explicit ObjectSink(QStringList* log) : log(log) {}
    qint32 MsgResponse() const override { return 2; }
    void setMsgResponse(qint32) override {}
    // Logs "object"; the destruction test expects this never to appear after delete.
    bool WindowProc(QWidget*, qint32, QEvent*) override {
        log->append(QStringLiteral("object"));
        return true;
    }
    QStringList* log;
};

void pressKey(QWidget* w) {
    // A key press is delivered as WM_KEYDOWN to the sinks.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w, &e);
}

// Fails the test if f returns normally. It checks both the number, as makeErrorNumber(code), and
// the source; exceptions of other types are not caught here.
void expectError(const std::function<void()>& f, int code) {
    try {
        f();
        ADD_FAILURE() << "no error raised, expected " << code;
    } catch (const host::Error& e) {
        EXPECT_EQ(e.number(), host::makeErrorNumber(code));
        EXPECT_EQ(e.source(), host::windowProcSource());
    }
}

} // namespace

// The response values mean 2 = window before, 1 = window after, 0 = window not called. Only the
// first sink's 2 can put the window before, only the last sink's 1 can put it after, and the
// window runs at most once. For example, {1, 2} gives just A, B, because the first sink does not
// say 2 and the last does not say 1.
TEST(Subclass, WindowHandlingRunsBeforeAfterOrNotAtAllAsTheSinksSay) {
    const struct {
        std::vector<int> responses;
        QStringList expected;
    } cases[] = {
        {{2}, {"window", "A"}},
        {{1}, {"A", "window"}},
        {{0}, {"A"}},
        {{2, 2}, {"window", "A", "B"}},
        {{1, 1}, {"A", "B", "window"}},
        {{2, 1}, {"window", "A", "B"}},         // at most once
        {{1, 2}, {"A", "B"}},                   // first not before, last not after
        {{0, 0, 1}, {"A", "B", "C", "window"}}, // only the last sink decides "after"
    };
    for (const auto& c : cases) {
        QStringList log;
        LoggingWindow w(&log);
        std::vector<std::unique_ptr<Sink>> sinks;
        const char* names[] = {"A", "B", "C"};
        for (size_t i = 0; i < c.responses.size(); ++i) {
            sinks.push_back(std::make_unique<Sink>(names[i], &log, c.responses[i]));
            // Every sink subscribes to the same message on the same window, so the attach order is
            // the call order.
            AttachMessage(sinks.back().get(), &w, WM_KEYDOWN);
        }
        pressKey(&w);
        EXPECT_EQ(log, c.expected) << log.join(',').toStdString();
    }
}

TEST(Subclass, UnsubscribedMessageGoesToTheWindowUnchanged) {
    QStringList log;
    LoggingWindow w(&log);
    Sink a("A", &log, 0);
    // The subscription is for WM_KEYUP only, so the key press goes straight to the window.
    AttachMessage(&a, &w, WM_KEYUP);
    pressKey(&w);
    EXPECT_EQ(log, QStringList{"window"});
}

TEST(Subclass, MessagesMapToTheirEventsByButton) {
    QStringList log;
    LoggingWindow w(&log);
    Sink a("A", &log, 2);
    AttachMessage(&a, &w, WM_RBUTTONUP);
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
    // A left-button release maps to no subscribed message here; only the right-button release maps
    // to WM_RBUTTONUP.
    QApplication::sendEvent(&w, &left);
    EXPECT_TRUE(log.isEmpty());
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &right);
    EXPECT_EQ(log, QStringList{"A"});
    EXPECT_EQ(a.lastMsg, WM_RBUTTONUP);

    const struct {
        QEvent::Type type;
        qint32 msg;
    } plain[] = {{QEvent::Leave, WM_MOUSELEAVE},
                 {QEvent::Hide, WM_SHOWWINDOW},
                 {QEvent::WindowDeactivate, WM_ACTIVATE},
                 {QEvent::Resize, WM_SIZE},
                 {QEvent::Enter, 0}};
    for (const auto& p : plain) {
        QEvent e(p.type);
        // QEvent::Enter maps to 0: no message number for it.
        EXPECT_EQ(messageOf(&e), p.msg) << p.type;
    }
}

TEST(Subclass, DetachingTheFirstOfThreeKeepsTheOthersInOrder) {
    QStringList log;
    LoggingWindow w(&log);
    Sink a("A", &log, 0), b("B", &log, 0), c("C", &log, 0);
    for (Sink* s : {&a, &b, &c})
        AttachMessage(s, &w, WM_KEYDOWN);
    DetachMessage(&a, &w, WM_KEYDOWN);
    EXPECT_EQ(messageCount(&w, WM_KEYDOWN), 2);
    // windowCount counts subscriptions on the window over all its messages: three sinks, one
    // detached, leaves 2.
    EXPECT_EQ(windowCount(&w), 2);
    pressKey(&w);
    EXPECT_EQ(log, (QStringList{"B", "C"}));
}

TEST(Subclass, LastDetachUnhooksTheWindowAndUnknownDetachesChangeNothing) {
    QStringList log;
    LoggingWindow w(&log);
    Sink a("A", &log, 0), stranger("X", &log, 0);
    AttachMessage(&a, &w, WM_KEYDOWN);
    AttachMessage(&a, &w, WM_KEYUP);
    // One sink on two messages also counts 2.
    EXPECT_EQ(windowCount(&w), 2);

    DetachMessage(&stranger, &w, WM_KEYDOWN); // never subscribed
    DetachMessage(&a, &w, WM_MOUSEMOVE);      // message never subscribed
    LoggingWindow other(&log);
    DetachMessage(&a, &other, WM_KEYDOWN); // window never hooked
    EXPECT_EQ(windowCount(&w), 2);
    EXPECT_EQ(messageCount(&w, WM_KEYDOWN), 1);

    DetachMessage(&a, &w, WM_KEYDOWN);
    DetachMessage(&a, &w, WM_KEYUP);
    // Removing the last subscription unhooks the window, and events reach it unchanged.
    EXPECT_FALSE(isHooked(&w));
    EXPECT_EQ(windowCount(&w), 0);
    pressKey(&w);
    EXPECT_EQ(log, QStringList{"window"});
}

TEST(Subclass, AttachErrors) {
    QStringList log;
    LoggingWindow w(&log);
    Sink a("A", &log);
    expectError([&] { AttachMessage(&a, nullptr, WM_KEYDOWN); }, kErrInvalidWindow);
    // 99999 maps to no event, so the attach is refused with kErrCantSubclass and the window stays
    // unhooked.
    expectError([&] { AttachMessage(&a, &w, 99999); }, kErrCantSubclass);
    EXPECT_FALSE(isHooked(&w));
    AttachMessage(&a, &w, WM_KEYDOWN);
    // The same sink, window and message twice is refused with kErrAlreadyHandled.
    expectError([&] { AttachMessage(&a, &w, WM_KEYDOWN); }, kErrAlreadyHandled);
    // The refused subscription left the counts as they were.
    EXPECT_EQ(windowCount(&w), 1);
    EXPECT_EQ(messageCount(&w, WM_KEYDOWN), 1);
}

TEST(Subclass, DetachingInsideAHandlerIsSafe) {
    QStringList log;
    LoggingWindow w(&log);
    Sink a("A", &log, 1), b("B", &log, 1), c("C", &log, 1);
    for (Sink* s : {&a, &b, &c})
        AttachMessage(s, &w, WM_KEYDOWN);

    // A drops B and itself: B is not called, C still is, the window last.
    a.onCall = [&] {
        DetachMessage(&b, &w, WM_KEYDOWN);
        DetachMessage(&a, &w, WM_KEYDOWN);
    };
    pressKey(&w);
    EXPECT_EQ(log, (QStringList{"A", "C", "window"}));

    // The last sink drops itself while being called: the window is unhooked and the
    // message still reaches it once.
    log.clear();
    // C is now the only sink; it detaches itself, yet the message still reaches the window after
    // it, because C answered 1.
    c.onCall = [&] { DetachMessage(&c, &w, WM_KEYDOWN); };
    pressKey(&w);
    EXPECT_EQ(log, (QStringList{"C", "window"}));
    EXPECT_FALSE(isHooked(&w));
}

TEST(Subclass, SinkDestroyedWhileAttachedIsDetachedNotCalled) {
    QStringList log;
    LoggingWindow w(&log);
    auto a = std::make_unique<Sink>("A", &log, 0);
    auto b = std::make_unique<Sink>("B", &log, 0);
    AttachMessage(a.get(), &w, WM_KEYDOWN);
    AttachMessage(b.get(), &w, WM_KEYDOWN);
    AttachMessage(b.get(), &w, WM_KEYUP);

    // Destroyed by an earlier sink during the same message.
    a->onCall = [&] { b.reset(); };
    pressKey(&w);
    EXPECT_EQ(log, QStringList{"A"});
    EXPECT_EQ(windowCount(&w), 1);

    a.reset();
    EXPECT_FALSE(isHooked(&w));

    // A QObject sink: its QObject part goes first, and it is not called meanwhile.
    auto* o = new ObjectSink(&log);
    AttachMessage(o, &w, WM_KEYDOWN);
    log.clear();
    // Only the window's handling follows: the deleted sink is gone from the dispatch.
    delete o;
    pressKey(&w);
    EXPECT_EQ(log, QStringList{"window"});
    EXPECT_FALSE(isHooked(&w));
}

TEST(Subclass, WindowDestroyedWhileHookedOrInsideASink) {
    QStringList log;
    Sink a("A", &log, 1);
    auto* w = new LoggingWindow(&log);
    AttachMessage(&a, w, WM_KEYDOWN);
    // Deleting the window removes its subscriptions; the later detach on it finds nothing.
    delete w;
    EXPECT_FALSE(isHooked(w));
    DetachMessage(&a, w, WM_KEYDOWN); // nothing left: no effect

    // A sink that destroys the window: its own handling, due after, never runs.
    auto* w2 = new LoggingWindow(&log);
    AttachMessage(&a, w2, WM_KEYDOWN);
    // A answers 1, so the window's handler would run after A, but A deletes the window first, so
    // only "A" is logged.
    a.onCall = [&] { delete w2; };
    log.clear();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(w2, &e);
    EXPECT_EQ(log, QStringList{"A"});
    EXPECT_FALSE(isHooked(w2));
}

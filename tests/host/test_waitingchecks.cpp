// The shared waiting checks: a wait that runs out is a GoogleTest failure that says what was
// awaited, and a condition met by the event loop meanwhile passes.
#include "support/testing.h"

#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {
QString g_text = QStringLiteral("Ban");
bool g_wentOn = false;

void waitForATextThatNeverComes() {
    ASSERT_EVENTUALLY_EQ(g_text, QStringLiteral("Banane"), 50);
    g_wentOn = true;
}
} // namespace

TEST(WaitingChecks, AConditionNeverMetFailsNamingIt) {
    const int moves = 2;
    EXPECT_NONFATAL_FAILURE(EXPECT_EVENTUALLY(moves == 3, 50), "moves == 3");
    EXPECT_NONFATAL_FAILURE(EXPECT_EVENTUALLY_EQ(moves, 3, 50), "moves is 2, not 3");
}

TEST(WaitingChecks, AnAssertingWaitThatRunsOutEndsTheTestWithBothValues) {
    g_wentOn = false;
    EXPECT_FATAL_FAILURE(waitForATextThatNeverComes(), R"(g_text is "Ban", not "Banane")");
    EXPECT_FALSE(g_wentOn);
}

TEST(WaitingChecks, AConditionMetByTheEventLoopWhileWaitingPasses) {
    int moves = 2;
    QTimer::singleShot(20, [&] { moves = 3; });
    EXPECT_EVENTUALLY_EQ(moves, 3, 2000);
    QTimer::singleShot(20, [&] { moves = 4; });
    ASSERT_EVENTUALLY(moves == 4, 2000);
}

// A geometry check that fails says the numbers, in a plain check and in a wait alike.
TEST(WaitingChecks, AFailingGeometryIsPrintedAsItsNumbers) {
    const QSize size(320, 240);
    const QPoint point(12, -3);
    const QRect rect(1, 2, 30, 40);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(size, QSize(320, 241)), "QSize(320 x 240)");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(point, QPoint(0, 0)), "QPoint(12, -3)");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(rect, QRect()), "QRect(1, 2, 30 x 40)");
    EXPECT_NONFATAL_FAILURE(EXPECT_EVENTUALLY_EQ(size, QSize(1, 1), 50), "QSize(320 x 240)");
}

// The FIFO watchdog of the tests' support: it fails a test only when a step really waited on
// a FIFO, never because a busy machine made a step slow.
#include "support/testing.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using testing_support::FifoWatchdog;

TEST(FifoWatchdog, FiresOnlyWhenSomebodyWaitedOnAFifo) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("tube"));
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    for (const bool drain : {false, true}) {
        SCOPED_TRACE(drain ? "drain" : "release");
        {
            // A step slower than the watch that never opens the FIFO.
            FifoWatchdog watchdog({fifo}, 1, drain);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_FALSE(watchdog.fired());
        }
        {
            // A step that blocks on it until the watch lets it go.
            FifoWatchdog watchdog({fifo}, 1, drain);
            const int fd = ::open(QFile::encodeName(fifo).constData(),
                                  (drain ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            if (drain)
                ASSERT_EQ(::write(fd, "x", 1), 1);
            ::close(fd);
            EXPECT_TRUE(watchdog.fired());
        }
    }
}

#include "core/singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()); // asking again keeps it
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

// A lock file whose owner cannot be read back (an empty or damaged file) is stale once it
// is a few seconds old, so a start after a crash is never refused for good; a younger one
// may be a start in progress and is respected.
TEST(SingleInstance, LockWithoutAReadableOwnerIsTakenOverOnceOld) {
    struct Case {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("\x01\x02 pas un verrou \xff\n\n")},
        {"no process number", QByteArray("abc\ntalmora\nmachine\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("talmora.lock");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        {
            SingleInstance fresh(dir.path());
            EXPECT_FALSE(fresh.acquire());
        }
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                      QFileDevice::FileModificationTime));
        }
        SingleInstance next(dir.path());
        EXPECT_TRUE(next.acquire());
        // And the lock now names its owner: another start is refused.
        SingleInstance other(dir.path());
        EXPECT_FALSE(other.acquire());
    }
}

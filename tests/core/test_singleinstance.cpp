#include "core/singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// acquire() on a thread of its own, given a generous time: a lock that blocks it is a
// failure of the test, not a test that never ends (a thread still blocked is left behind).
struct Outcome {
    bool finished = false;
    bool acquired = false;
    QString refusal;
};

Outcome acquireWithin(const QString& folder, int seconds) {
    auto done = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> result = done->get_future();
    std::thread([folder, done] {
        SingleInstance lock(folder);
        Outcome o;
        o.acquired = lock.acquire();
        o.refusal = lock.refusal();
        o.finished = true;
        done->set_value(o);
    }).detach();
    if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready)
        return Outcome{};
    return result.get();
}

} // namespace

// Whatever stands at the lock's path, acquiring neither waits nor fails in silence: the
// reader starts, or the refusal says in French what to remove.
TEST(SingleInstance, ForeignThingsAtTheLockPathAreRefusedAtOnceWithTheirPath) {
    enum Kind { Folder, Fifo, FifoHelperLock, LinkToFifo, OtherMachine };
    for (Kind kind : {Folder, Fifo, FifoHelperLock, LinkToFifo, OtherMachine}) {
        SCOPED_TRACE(kind);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("talmora.lock");
        QString blocking = path;
        switch (kind) {
        case Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case FifoHelperLock: {
            // A damaged lock, old enough to be taken over, beside a FIFO at the path of
            // the helper lock the takeover uses.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("?");
            f.close();
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                      QFileDevice::FileModificationTime));
            blocking = path + ".rmlock";
            ASSERT_EQ(::mkfifo(QFile::encodeName(blocking).constData(), 0600), 0);
            break;
        }
        case LinkToFifo:
            blocking = QDir(dir.path()).filePath("tube");
            ASSERT_EQ(::mkfifo(QFile::encodeName(blocking).constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(blocking, path));
            break;
        case OtherMachine: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("4242\ntalmora\nune-autre-machine-" + QSysInfo::machineHostName().toUtf8() +
                    "\n");
            break;
        }
        }
        const Outcome o = acquireWithin(dir.path(), 20);
        ASSERT_TRUE(o.finished) << "blocked";
        EXPECT_FALSE(o.acquired);
        EXPECT_TRUE(o.refusal.contains(QStringLiteral("ne peut pas démarrer")))
            << o.refusal.toStdString();
        EXPECT_TRUE(o.refusal.contains(kind == FifoHelperLock ? blocking : path))
            << o.refusal.toStdString();
        EXPECT_TRUE(o.refusal.contains(QStringLiteral("upprimez"))) << o.refusal.toStdString();
        if (kind == OtherMachine) {
            EXPECT_TRUE(o.refusal.contains("une-autre-machine-")) << o.refusal.toStdString();
        }
        // Once the thing named is removed, the reader starts.
        if (kind == Folder)
            ASSERT_TRUE(QDir(path).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(kind == FifoHelperLock ? blocking : path));
        SingleInstance next(dir.path());
        EXPECT_TRUE(next.acquire());
        EXPECT_TRUE(next.refusal().isEmpty());
    }
}

// A folder where no lock can be made is said, not taken for another reader running.
TEST(SingleInstance, UnwritableFolderIsSaid) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    SingleInstance lock(dir.path());
    EXPECT_FALSE(lock.acquire());
    EXPECT_TRUE(lock.refusal().contains(dir.path())) << lock.refusal().toStdString();
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

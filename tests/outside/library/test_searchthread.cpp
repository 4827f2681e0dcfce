// The searches a window waits for run on a thread with a connection of its own: it reads the
// window's file and no other, a search the base's reopening cuts is not lost without a
// word, and a search given up leaves the connection as warm as it was.
#include "smallbase.h"

#include "outside/library/basedata.h"
#include "outside/library/errors.h"
#include "outside/library/searchthread.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

using namespace outside;
using namespace smallbase;

namespace {

// A second base whose only text holds a word the small base lacks.
void buildOther(const QString& db) {
    BaseWriter w(db);
    w.addDocument(DocumentRecord::of(Home, 0, "Accueil B"));
    w.addDocument(DocumentRecord::of(Water, 20, "Glacier de B"));
    w.addTopic(Water, TopicKind::Text, QString(), "<p>Le glacier avance lentement.</p>");
    w.finish();
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The window's wait: its events run until the ranking ends.
bool waitRunning(SearchRun& run) {
    return run.waitAnswering();
}

QVector<qint32> idsOf(const std::shared_ptr<DocumentList>& list) {
    QVector<qint32> ids;
    for (qint32 i = 0; list && i < list->Count(); ++i)
        ids << list->ItemID(i);
    return ids;
}

// What a search on the thread gives: its ids, or the code it raised.
struct Answer {
    QVector<qint32> ids;
    int code = 0;
    bool givenUp = false;
};

Answer searchOnTheThread(const BasePtr& base, const QString& expr) {
    Answer a;
    a.code = codeOf([&] {
        const auto list = SearchObject(base, nullptr).Search(expr, QString(), waitRunning);
        a.givenUp = !list;
        a.ids = idsOf(list);
    });
    return a;
}

// Holds each ranking until given up, or lets it run. Its state outlives it: a ranking given
// up may still be leaving the hook when the search has returned.
class HoldUntilGivenUp {
public:
    HoldUntilGivenUp() {
        SearchThread::setBeforeSearchForTests([state = m_state](const std::atomic<bool>& givenUp) {
            if (!state->hold)
                return;
            ++state->held;
            while (!givenUp && state->hold)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    ~HoldUntilGivenUp() { SearchThread::setBeforeSearchForTests({}); }
    void letRun() { m_state->hold = false; }
    int held() const { return m_state->held; }

private:
    struct State {
        std::atomic<bool> hold{true};
        std::atomic<int> held{0};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

// Two small bases renamed over each other under an open base: the thread never answers
// with the other file's ids, which the window would read in its own.
TEST(SearchThreadFile, TheThreadReadsOnlyTheWindowsFile) {
    struct Case {
        const char* name;
        bool threadOpenedBefore; // a search ran on the thread before the rename
        bool givenUpBefore;      // ... and one was given up
    };
    for (const Case& c :
         {Case{"first search after the rename", false, false}, Case{"after a search", true, false},
          Case{"after a given-up search", true, true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        build(dir.path());
        const QString db = dir.filePath("talmora.db");
        const QString other = dir.filePath("other.db");
        buildOther(other);
        auto base = std::make_shared<BaseData>();
        base->open(db);
        if (c.threadOpenedBefore) {
            ASSERT_EQ(searchOnTheThread(base, "glacier").code, code::NothingFound);
        }
        if (c.givenUpBefore) {
            HoldUntilGivenUp hold;
            SearchRun* waiting = nullptr;
            QTimer::singleShot(0, [&] {
                EXPECT_EVENTUALLY(hold.held() == 1, 30000);
                if (waiting)
                    waiting->cancel();
            });
            const auto list =
                SearchObject(base, nullptr).Search("volcan", QString(), [&](SearchRun& run) {
                    waiting = &run;
                    return run.waitAnswering();
                });
            EXPECT_FALSE(list);
        }

        // The other base takes the path, and the small one the other's.
        const QString away = dir.filePath("away.db");
        ASSERT_TRUE(renameOver(db, away));
        ASSERT_TRUE(renameOver(other, db));
        ASSERT_TRUE(renameOver(away, other));
        ASSERT_TRUE(base->replacedOnDisc());

        const Answer glacier = searchOnTheThread(base, "glacier");
        EXPECT_TRUE(glacier.ids.isEmpty()) << "the other file's ids: " << glacier.ids.size();
        // A connection already open reads the window's file still; one opened now would
        // read the other, and is refused so that the window opens it again itself.
        EXPECT_EQ(glacier.code, c.threadOpenedBefore ? code::NothingFound : code::NotATitle);

        // Opened again, as the window does when told: the new file, on a new thread.
        base->open(db);
        EXPECT_EQ(searchOnTheThread(base, "glacier").ids, QVector<qint32>{Water});
    }
}

// A search cut by the base's reopening (the window's locate, while it waited) is said to
// its caller, which runs it again, instead of ending as if the reader had given it up.
TEST(SearchThreadFile, ASearchCutByAReopeningIsSaidNotGivenUp) {
    QTemporaryDir dir;
    build(dir.path());
    const QString db = dir.filePath("talmora.db");
    auto base = std::make_shared<BaseData>();
    base->open(db);
    HoldUntilGivenUp hold;
    QTimer::singleShot(0, [&] {
        EXPECT_EVENTUALLY(hold.held() == 1, 30000);
        base->open(db);
    });
    const Answer cut = searchOnTheThread(base, "volcan");
    EXPECT_EQ(cut.code, code::NotATitle);
    EXPECT_FALSE(cut.givenUp && cut.code == 0) << "dropped as given up";
    // Run again, it finds.
    hold.letRun();
    EXPECT_TRUE(searchOnTheThread(base, "volcan").ids.contains(Volcano));
}

// The connection that searches is opened once: the reads ahead at idle and a search given
// up in the middle of its ranking leave it open and in use.
TEST(SearchThreadConnection, ReadsAheadAndGiveUpsKeepTheOneConnection) {
    QTemporaryDir dir;
    build(dir.path());
    auto base = std::make_shared<BaseData>();
    base->open(dir.filePath("talmora.db"));
    base->warmSearchesWhenIdle();
    for (int round = 0; round < 2; ++round) {
        HoldUntilGivenUp hold;
        SearchRun* waiting = nullptr;
        QTimer::singleShot(0, [&] {
            EXPECT_EVENTUALLY(hold.held() == 1, 30000);
            if (waiting)
                waiting->cancel();
        });
        EXPECT_FALSE(SearchObject(base, nullptr).Search("volcan", QString(), [&](SearchRun& run) {
            waiting = &run;
            return run.waitAnswering();
        }));
    }
    EXPECT_TRUE(searchOnTheThread(base, "volcan").ids.contains(Volcano));
    EXPECT_EQ(base->searchThread().openings(), 1);
}

// Once the wait is over, a give-up comes too late: the answer stands, and the thread that
// waited hears of the end once, from whatever loop ran then.
TEST(SearchThreadWait, ACancelAfterTheWaitEndedDoesNothing) {
    QTemporaryDir dir;
    build(dir.path());
    auto base = std::make_shared<BaseData>();
    base->open(dir.filePath("talmora.db"));
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "ended in a loop" : "ended within a glance");
        std::optional<HoldUntilGivenUp> hold;
        if (held) {
            hold.emplace();
            QTimer::singleShot(0, [&] {
                EXPECT_EVENTUALLY(hold->held() == 1, 30000);
                hold->letRun();
            });
        }
        int ends = 0;
        bool cancelledAfter = true;
        const auto list =
            SearchObject(base, nullptr).Search("volcan", QString(), [&](SearchRun& run) {
                const bool done = run.waitAnswering([&] { ++ends; });
                run.cancel();
                cancelledAfter = run.cancelled();
                return done;
            });
        EXPECT_TRUE(list && idsOf(list).contains(Volcano));
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(cancelledAfter);
    }
}

#pragma once
// The thread a base's searches run on when the window that asks them must keep answering,
// over a connection of its own to the same file (a connection serves one thread at a time).
// Not part of the library's interface: SearchObject::Search takes a wait and uses it.
#include "outside/library/basedata.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace outside {

class SearchThread {
public:
    // A job runs on the thread with the thread's base, opened at its first job (opening it
    // may raise, as a read does). It says its own end to whoever waits for it.
    using Job = std::function<void(const std::function<BaseData&()>& base)>;

    // The thread reads titlePath only while it leads to the file of identity, the one the
    // window's connection holds: another file found there is refused as unusable (2002),
    // and the window opens it again itself.
    SearchThread(QString titlePath, std::optional<FileIdentity> identity);
    // Gives every job up, lets each end (each says so) and waits for them: the base goes
    // with the thread. A job given up this way, not by its asker, finds its cut flag set.
    ~SearchThread();
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // Runs job after those queued; cancelled is the job's own flag: once set, the job's
    // reads of the base stop at their next step (they raise), and the statement they
    // stopped is reset for the next job. cut, when given, is set before cancelled when
    // the thread itself ends the job (the base opened again).
    void post(Job job, std::shared_ptr<std::atomic<bool>> cancelled,
              std::shared_ptr<std::atomic<bool>> cut = {});

    // Reads ahead, on the thread's own connection, what a search reads (the ranking data,
    // then the pages of the index), a slice at a time while no search waits: the first
    // search of a run finds it as warm as the later ones.
    void warmWhenIdle();

    // For the tests: run before each ranking of a search, on the thread that ranks, with
    // the flag that gives it up, so that a search of the small sample base can last as long
    // as a test needs. Empty: nothing.
    static void setBeforeSearchForTests(std::function<void(const std::atomic<bool>&)> hook);
    static void beforeSearch(const std::atomic<bool>& cancelled);
    // For the tests: the connections the thread has opened so far.
    int openings() const { return m_openings.load(); }

private:
    struct Queued {
        Job job;
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<std::atomic<bool>> cut;
    };
    void run();
    // True while a job other than the warm-up waits.
    bool searchWaits();

    const QString m_titlePath;
    const std::optional<FileIdentity> m_identity;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    bool m_stopping = false;
    // The running job's flags, read by the connection's progress handler.
    std::shared_ptr<std::atomic<bool>> m_current;
    std::shared_ptr<std::atomic<bool>> m_currentCut;
    std::atomic<int> m_openings{0};
    std::thread m_thread;
};

} // namespace outside

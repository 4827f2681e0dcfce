#pragma once
// The thread a base's searches run on when the window that asks them must keep answering,
// over a connection of its own to the same file (a connection serves one thread at a time).
// Not part of the library's interface: SearchObject::Search takes a wait and uses it.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace outside {

class BaseData;

class SearchThread {
public:
    // A job runs on the thread with the thread's base, opened at its first job (opening it
    // may raise, as a read does). It says its own end to whoever waits for it.
    using Job = std::function<void(const std::function<BaseData&()>& base)>;

    explicit SearchThread(QString titlePath);
    // Gives every job up, lets each end (each says so) and waits for them: the base goes
    // with the thread.
    ~SearchThread();
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // Runs job after those queued; cancelled is the job's own flag: once set, the job's
    // reads of the base stop at their next step (they raise), and the connection is opened
    // afresh for the next job, so that nothing half read is kept.
    void post(Job job, std::shared_ptr<std::atomic<bool>> cancelled);

    // For the tests: run before each ranking of a search, on the thread that ranks, with
    // the flag that gives it up, so that a search of the small sample base can last as long
    // as a test needs. Empty: nothing.
    static void setBeforeSearchForTests(std::function<void(const std::atomic<bool>&)> hook);
    static void beforeSearch(const std::atomic<bool>& cancelled);

private:
    struct Queued {
        Job job;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    void run();

    const QString m_titlePath;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    bool m_stopping = false;
    // The running job's flag, read by the connection's progress handler.
    std::shared_ptr<std::atomic<bool>> m_current;
    std::thread m_thread;
};

} // namespace outside

#pragma once
// Per-document work spread over threads (the base writer, the content base builder). Each index
// writes only its own result, so what comes out does not depend on which thread took which index
// nor on how many there are.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace outside {

// One per core when threads is 0 or less.
inline int workerCount(int threads) {
    if (threads > 0)
        return threads;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace detail {

// Threads that run the tasks given, in order, each on the first free thread. Destroying them
// lets the tasks already given finish.
class TaskThreads {
public:
    explicit TaskThreads(int threads = 0) { grow(threads); }
    ~TaskThreads() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    TaskThreads(const TaskThreads&) = delete;
    TaskThreads& operator=(const TaskThreads&) = delete;

    // At least this many threads from now on.
    void grow(int threads) {
        std::lock_guard lock(m_mutex);
        while (static_cast<int>(m_threads.size()) < threads)
            m_threads.emplace_back([this] { work(); });
    }

    void post(const std::function<void()>& task, int copies = 1) {
        {
            std::lock_guard lock(m_mutex);
            for (int i = 0; i < copies; ++i)
                m_tasks.push_back(task);
        }
        m_wake.notify_all();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// The threads that help parallelFor, started once and kept: a caller that runs batch after
// batch would otherwise start and stop threads for each, and every thread would make its
// caches again (a compressor's tables are megabytes).
inline TaskThreads& helperThreads() {
    static TaskThreads helpers;
    return helpers;
}

} // namespace detail

// Runs work(i) once for every i in [0, n) on up to `threads` threads, the caller's among
// them. The first exception thrown (by the lowest index when several fail, so that the
// message is the same whatever the number of threads) is rethrown once all have stopped.
// The caller takes indices too, so that it never waits for a helper busy elsewhere: a
// helper that comes late finds nothing left to do.
template <typename Work> void parallelFor(int n, int threads, Work&& work) {
    threads = std::min(threads, n);
    if (threads <= 1) {
        for (int i = 0; i < n; ++i)
            work(i);
        return;
    }
    struct State {
        int n = 0;
        std::atomic<int> next{0};
        std::atomic<int> firstFailed{0};
        std::vector<std::exception_ptr> failures;
        std::function<void(int)> work; // only called for an index taken before the last
        std::mutex mutex;
        std::condition_variable idle;
        int busy = 0; // threads between taking an index and being done with it
    };
    auto state = std::make_shared<State>();
    state->n = n;
    state->firstFailed = n;
    state->failures.resize(static_cast<size_t>(n));
    state->work = [&work](int i) { work(i); };
    auto run = [](State& s) {
        {
            std::lock_guard lock(s.mutex);
            ++s.busy;
        }
        for (int i = s.next++; i < s.n; i = s.next++) {
            // Indices past a failure need not run: their faults would not be reported.
            if (i > s.firstFailed.load())
                continue;
            try {
                s.work(i);
            } catch (...) {
                s.failures[static_cast<size_t>(i)] = std::current_exception();
                int seen = s.firstFailed.load();
                while (i < seen && !s.firstFailed.compare_exchange_weak(seen, i)) {
                }
            }
        }
        std::lock_guard lock(s.mutex);
        if (--s.busy == 0)
            s.idle.notify_all();
    };
    detail::helperThreads().grow(threads - 1);
    detail::helperThreads().post([state, run] { run(*state); }, threads - 1);
    run(*state);
    {
        std::unique_lock lock(state->mutex);
        state->idle.wait(lock, [&] { return state->busy == 0; });
    }
    if (state->firstFailed < n)
        std::rethrow_exception(state->failures[static_cast<size_t>(state->firstFailed.load())]);
}

// Threads kept for work that streams: tasks start in the order given, each on the first
// free thread, and whoever needs a result waits for its future (which carries what the
// task threw). Destroying the pool lets the tasks already given finish.
class WorkerPool {
public:
    explicit WorkerPool(int threads) : m_threads(std::max(1, threads)) {}

    template <typename Task> auto run(Task task) -> std::future<decltype(task())> {
        auto packaged = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
        auto result = packaged->get_future();
        m_threads.post([packaged] { (*packaged)(); });
        return result;
    }

private:
    detail::TaskThreads m_threads;
};

} // namespace outside

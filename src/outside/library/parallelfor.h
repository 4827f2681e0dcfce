#pragma once
// Per-document work spread over threads (the base writer, the content base builder). Each index
// writes only its own result, so what comes out does not depend on which thread took which index
// nor on how many there are.
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace outside {

// One per core when threads is 0 or less.
inline int workerCount(int threads) {
    if (threads > 0)
        return threads;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs work(i) once for every i in [0, n) on up to `threads` threads, the caller's among
// them. The first exception thrown (by the lowest index when several fail, so that the
// message is the same whatever the number of threads) is rethrown once all have stopped.
template <typename Work> void parallelFor(int n, int threads, Work&& work) {
    threads = std::min(threads, n);
    if (threads <= 1) {
        for (int i = 0; i < n; ++i)
            work(i);
        return;
    }
    std::atomic<int> next{0};
    std::atomic<int> firstFailed{n};
    std::vector<std::exception_ptr> failures(static_cast<size_t>(n));
    auto run = [&] {
        for (int i = next++; i < n; i = next++) {
            // Indices past a failure need not run: their faults would not be reported.
            if (i > firstFailed.load())
                continue;
            try {
                work(i);
            } catch (...) {
                failures[static_cast<size_t>(i)] = std::current_exception();
                int seen = firstFailed.load();
                while (i < seen && !firstFailed.compare_exchange_weak(seen, i)) {
                }
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads - 1));
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (auto& t : pool)
        t.join();
    if (firstFailed < n)
        std::rethrow_exception(failures[static_cast<size_t>(firstFailed.load())]);
}

} // namespace outside

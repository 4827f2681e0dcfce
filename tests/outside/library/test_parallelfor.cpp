// Work spread over threads: every index runs once whatever the threads, the fault reported
// is the same whatever the threads, and callers on several threads at once, or inside each
// other's work, all finish.
#include "outside/library/parallelfor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

using outside::parallelFor;
using outside::WorkerPool;

TEST(ParallelFor, RunsEveryIndexOnceWhateverTheThreads) {
    for (int threads : {1, 2, 8, 64}) {
        SCOPED_TRACE(threads);
        std::vector<std::atomic<int>> runs(1000);
        parallelFor(1000, threads, [&](int i) { ++runs[static_cast<size_t>(i)]; });
        for (const auto& r : runs)
            ASSERT_EQ(r.load(), 1);
    }
}

TEST(ParallelFor, ReportsTheLowestFailingIndexWhateverTheThreads) {
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        std::atomic<int> ran{0};
        try {
            parallelFor(500, threads, [&](int i) {
                ++ran;
                if (i == 70 || i == 71 || i == 400)
                    throw std::runtime_error(std::to_string(i));
            });
            FAIL() << "no fault reported";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "70");
        }
        EXPECT_GE(ran.load(), 71);
    }
}

// The base writer folds one batch on some threads while it counts the previous one on
// others, and counting may itself spread over threads.
TEST(ParallelFor, CallersAtOnceAndInsideEachOtherAllFinish) {
    std::atomic<long> sum{0};
    std::vector<std::future<void>> callers;
    for (int c = 0; c < 6; ++c)
        callers.push_back(std::async(std::launch::async, [&sum] {
            for (int round = 0; round < 20; ++round)
                parallelFor(16, 4,
                            [&sum](int) { parallelFor(10, 3, [&sum](int j) { sum += j; }); });
        }));
    for (auto& c : callers)
        c.get();
    EXPECT_EQ(sum.load(), 6L * 20 * 16 * 45);
}

TEST(WorkerPool, GivesEachTasksResultOrFault) {
    std::vector<std::future<int>> results;
    std::future<int> failing;
    {
        WorkerPool pool(3);
        for (int i = 0; i < 50; ++i)
            results.push_back(pool.run([i] { return i * i; }));
        failing = pool.run([]() -> int { throw std::runtime_error("en panne"); });
        // The pool goes before its results are taken: the tasks given still run.
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(results[static_cast<size_t>(i)].get(), i * i);
    EXPECT_THROW(failing.get(), std::runtime_error);
}

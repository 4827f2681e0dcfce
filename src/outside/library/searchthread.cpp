#include "outside/library/searchthread.h"

#include "outside/library/basedata.h"

namespace outside {

namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::atomic<bool>&)>& hook() {
    static std::function<void(const std::atomic<bool>&)> h;
    return h;
}

} // namespace

SearchThread::SearchThread(QString titlePath)
    : m_titlePath(std::move(titlePath)), m_thread([this] { run(); }) {}

SearchThread::~SearchThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_current)
            m_current->store(true);
        for (Queued& q : m_queue)
            q.cancelled->store(true);
    }
    m_wake.notify_all();
    m_thread.join();
}

void SearchThread::post(Job job, std::shared_ptr<std::atomic<bool>> cancelled) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            cancelled->store(true);
        m_queue.push_back({std::move(job), std::move(cancelled)});
    }
    m_wake.notify_all();
}

void SearchThread::setBeforeSearchForTests(std::function<void(const std::atomic<bool>&)> h) {
    const std::lock_guard lock(hookMutex());
    hook() = std::move(h);
}

void SearchThread::beforeSearch(const std::atomic<bool>& cancelled) {
    std::function<void(const std::atomic<bool>&)> h;
    {
        const std::lock_guard lock(hookMutex());
        h = hook();
    }
    if (h)
        h(cancelled);
}

void SearchThread::run() {
    std::unique_ptr<BaseData> base;
    const auto openBase = [&]() -> BaseData& {
        if (!base) {
            auto opened = std::make_unique<BaseData>();
            opened->open(m_titlePath);
            // Read only by this thread, which alone sets m_current.
            opened->stopReadsWhen([this] { return m_current && m_current->load(); });
            base = std::move(opened);
        }
        return *base;
    };
    for (;;) {
        Queued q;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            q = std::move(m_queue.front());
            m_queue.pop_front();
            m_current = q.cancelled;
        }
        q.job(openBase);
        // A search given up may have stopped in the middle of a read: what its base kept
        // of it is not trusted by the next one.
        const bool givenUp = q.cancelled->load();
        {
            const std::lock_guard lock(m_mutex);
            m_current.reset();
        }
        if (givenUp)
            base.reset();
    }
}

} // namespace outside

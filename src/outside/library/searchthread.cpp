#include "outside/library/searchthread.h"

#include "outside/library/basedata.h"
#include "outside/library/errors.h"
#include "outside/library/rank.h"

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

SearchThread::SearchThread(QString titlePath, std::optional<FileIdentity> identity)
    : m_titlePath(std::move(titlePath)), m_identity(identity), m_thread([this] { run(); }) {}

SearchThread::~SearchThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        const auto cutShort = [](const std::shared_ptr<std::atomic<bool>>& cancelled,
                                 const std::shared_ptr<std::atomic<bool>>& cut) {
            // A job its asker gave up already was not cut by the thread.
            if (cut && !cancelled->load())
                cut->store(true);
            cancelled->store(true);
        };
        if (m_current)
            cutShort(m_current, m_currentCut);
        for (Queued& q : m_queue)
            cutShort(q.cancelled, q.cut);
    }
    m_wake.notify_all();
    m_thread.join();
}

void SearchThread::post(Job job, std::shared_ptr<std::atomic<bool>> cancelled,
                        std::shared_ptr<std::atomic<bool>> cut) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping) {
            if (cut)
                cut->store(true);
            cancelled->store(true);
        }
        m_queue.push_back({std::move(job), std::move(cancelled), std::move(cut)});
    }
    m_wake.notify_all();
}

bool SearchThread::searchWaits() {
    const std::lock_guard lock(m_mutex);
    return !m_queue.empty();
}

void SearchThread::warmWhenIdle() {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    post(
        [this, cancelled](const std::function<BaseData&()>& base) {
            // A slice is a few milliseconds: a search posted meanwhile waits no longer.
            constexpr int kSliceMs = 2;
            try {
                RankData& rank = base().rankData();
                rank.warmUp();
                while (!cancelled->load()) {
                    if (searchWaits()) {
                        // After the searches that came: the rest is read when they are done.
                        warmWhenIdle();
                        return;
                    }
                    if (!rank.warmPages(kSliceMs))
                        return;
                }
            } catch (...) {
                // A base that cannot be read says so at the search itself.
            }
        },
        cancelled);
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
    const auto refuse = [this] {
        raise(code::NotATitle,
              QStringLiteral("La base documentaire a été remplacée sur le disque pendant la "
                             "lecture : ") +
                  m_titlePath);
    };
    const auto openBase = [&]() -> BaseData& {
        if (!base) {
            // Only the window's own file: a rebuilt base renamed over it would give ids that
            // the window reads in its own.
            if (!m_identity || FileIdentity::of(m_titlePath) != m_identity)
                refuse();
            auto opened = std::make_unique<BaseData>();
            opened->open(m_titlePath);
            ++m_openings;
            if (opened->identity() != m_identity || FileIdentity::of(m_titlePath) != m_identity)
                refuse();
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
            m_currentCut = q.cut;
        }
        q.job(openBase);
        const bool givenUp = q.cancelled->load();
        {
            const std::lock_guard lock(m_mutex);
            m_current.reset();
            m_currentCut.reset();
        }
        // A search given up stopped in the middle of a read: the statement it stopped is
        // reset, and the connection, warm, serves the next one.
        if (givenUp && base)
            base->resetStatements();
    }
}

} // namespace outside

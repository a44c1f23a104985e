#include "platform/Worker.h"

namespace platform {

ThreadWorker::ThreadWorker()
{
    m_pool.setMaxThreadCount(1); // one job at a time, in order
}

ThreadWorker::~ThreadWorker()
{
    m_pool.waitForDone();
}

void ThreadWorker::run(std::function<void()> job, std::function<void()> done)
{
    // The destructor waits for the job, so `home` outlives it; a call still queued to `home`
    // when it goes is dropped with it.
    QObject *home = &m_home;
    m_pool.start([home, job = std::move(job), done = std::move(done)]() mutable {
        job();
        if (done)
            QMetaObject::invokeMethod(home, std::move(done), Qt::QueuedConnection);
    });
}

void ManualWorker::run(std::function<void()> job, std::function<void()> done)
{
    m_jobs.emplace_back(std::move(job), std::move(done));
}

void ManualWorker::runAll()
{
    while (!m_jobs.empty()) {
        auto [job, done] = std::move(m_jobs.front());
        m_jobs.erase(m_jobs.begin());
        job();
        if (done)
            done();
    }
}

} // namespace platform

/*
 * Runs queued jobs on threads that start on demand and may end when idle. enqueue wakes or starts
 * a thread in work, which takes jobs from the front of the queue and releases m_mutex while one
 * runs. A thread cannot join itself, so on ending it leaves its iterator in m_finished for
 * joinFinished or shutdown.
 */
#include "WorkerPool.h"

namespace service {

WorkerPool::WorkerPool(Limits limits) : m_limits(limits) {}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> job)
{
    std::unique_lock lock(m_mutex);
    if (m_shutdown)
        return;
    // The new job counts in the test below: with one idle thread and one job already waiting the
    // size is 2, so another thread starts if the ceiling allows.
    m_jobs.push_back(std::move(job));
    // Idle threads may already be promised to jobs queued before this one.
    if (m_idle >= m_jobs.size() || m_threads.size() - m_finished.size() >= m_limits.ceiling) {
        m_wake.notify_one();
        return;
    }
    joinFinished(lock);
    m_threads.emplace_back();
    auto self = std::prev(m_threads.end());
    *self = std::thread([this, self] { work(self); });
}

void WorkerPool::work(std::list<std::thread>::iterator self)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        const bool woken = m_wake.wait_for(lock, m_limits.idleEnd, [this] { return m_shutdown || !m_jobs.empty(); });
        --m_idle;
        if (!m_jobs.empty()) {
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        if (m_shutdown)
            return;
        // With a core of 8, a ninth thread that times out ends, and the eight left keep waiting.
        if (!woken && m_threads.size() - m_finished.size() > m_limits.core) {
            m_finished.push_back(self); // joined by the next thread started, or at shutdown
            return;
        }
    }
}

void WorkerPool::joinFinished(std::unique_lock<std::mutex> &lock)
{
    std::vector<std::list<std::thread>::iterator> finished;
    finished.swap(m_finished);
    std::vector<std::thread> threads;
    for (auto it : finished) {
        threads.push_back(std::move(*it));
        m_threads.erase(it);
    }
    lock.unlock();
    for (auto &t : threads)
        t.join();
    lock.lock();
}

void WorkerPool::shutdown()
{
    std::unique_lock lock(m_mutex);
    m_shutdown = true;
    m_wake.notify_all();
    std::list<std::thread> threads;
    threads.swap(m_threads);
    m_finished.clear();
    lock.unlock();
    // Jobs still queued run first: each one owns a socket that only its job closes.
    for (auto &t : threads)
        t.join();
}

size_t WorkerPool::threadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_threads.size() - m_finished.size();
}

} // namespace service

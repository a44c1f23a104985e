#pragma once

// The threads that serve the service's connections. A kept-alive connection holds its thread
// from one request to the next, so a fixed pool as small as the machine's cores lets a few
// dozen phones (or a few slow clients) starve every other one. This pool starts a thread
// whenever a connection finds none free, up to a ceiling, and lets threads beyond a small core
// end after a while without work.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace service {

class WorkerPool final {
public:
    struct Limits {
        size_t core = 8;       // threads kept however idle
        size_t ceiling = 1024; // beyond it, connections wait for a free thread
        std::chrono::milliseconds idleEnd{30'000};
    };

    explicit WorkerPool(Limits limits);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void enqueue(std::function<void()> job);
    // Runs the jobs still queued, then ends every thread; later jobs are dropped.
    void shutdown();

    size_t threadCount() const;

private:
    void work(std::list<std::thread>::iterator self);
    void joinFinished(std::unique_lock<std::mutex> &lock);

    const Limits m_limits;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::list<std::thread> m_threads;
    std::vector<std::list<std::thread>::iterator> m_finished;
    size_t m_idle = 0;
    bool m_shutdown = false;
};

} // namespace service

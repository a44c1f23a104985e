#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <vector>

namespace platform {

// Work that need not hold up the event loop (loading the cache files at start): the job runs on
// another thread, and its result is taken up on the loop's thread by `done`, in a later turn of
// the loop. A job may use only what is safe off the loop's thread (Storage, Cipher, Log).
class Worker {
public:
    virtual ~Worker() = default;
    virtual void run(std::function<void()> job, std::function<void()> done) = 0;
};

// Threads of its own; `done` is a queued call to the thread that made the worker. Destroying the
// worker waits for the jobs already running and drops every `done` not yet delivered.
class ThreadWorker final : public Worker {
public:
    ThreadWorker();
    ~ThreadWorker() override;
    void run(std::function<void()> job, std::function<void()> done) override;

private:
    QThreadPool m_pool;
    QObject m_home; // of the loop's thread: calls queued to it run there
};

// Test double: jobs wait until the test runs them, on the test's own thread.
class ManualWorker final : public Worker {
public:
    void run(std::function<void()> job, std::function<void()> done) override;
    int pendingCount() const { return int(m_jobs.size()); }
    void runAll(); // every job and its done, oldest first, including jobs added meanwhile

private:
    std::vector<std::pair<std::function<void()>, std::function<void()>>> m_jobs;
};

} // namespace platform

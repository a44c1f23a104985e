#pragma once

#include "Containers.h"

#include <functional>
#include <memory>
#include <mutex>

namespace platform {
class Worker;
}

namespace store {

// Loads a new read buffer from the cache files away from the event loop and hands it back to the
// loop's thread. The loop's thread touches nothing the load uses until `done` runs: the buffer is
// new, and no chain reads the cache files' lists before it holds them.
class ReadBufferLoader {
public:
    using Done = std::function<void(std::unique_ptr<READ_BUFFER>)>;

    // Without a worker, a load runs whole inside start().
    ReadBufferLoader(Storage &storage, platform::Worker *worker);
    // Waits for a load already running; one not begun never begins, and its `done` never runs.
    ~ReadBufferLoader();

    void start(Done done);

private:
    struct Job {
        std::mutex running;
        bool cancelled = false; // under `running`
        std::unique_ptr<READ_BUFFER> buffer;
    };

    Storage &m_storage;
    platform::Worker *m_worker;
    std::shared_ptr<Job> m_job;
};

} // namespace store

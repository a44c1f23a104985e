/*
 * Splits a load into two steps sharing one Job: the first fills its buffer under the job's mutex,
 * the second takes the buffer out and passes it to `done`. Destroying the loader or starting again
 * takes that mutex to cancel, so both wait for a load in progress.
 */
#include "ReadBufferLoader.h"

#include "platform/Worker.h"

namespace store {

ReadBufferLoader::ReadBufferLoader(Storage &storage, platform::Worker *worker) : m_storage(storage), m_worker(worker)
{
}

ReadBufferLoader::~ReadBufferLoader()
{
    if (!m_job)
        return;
    const std::lock_guard wait(m_job->running);
    m_job->cancelled = true;
}

void ReadBufferLoader::start(Done done)
{
    if (m_job) {
        const std::lock_guard wait(m_job->running);
        m_job->cancelled = true; // the newer load's buffer is the one handed back
    }
    auto job = std::make_shared<Job>();
    m_job = job;
    // Captured apart from `this`, so neither step touches a loader that is already destroyed.
    Storage *storage = &m_storage;
    auto load = [job, storage] {
        const std::lock_guard hold(job->running);
        if (job->cancelled)
            return; // the storage may be gone
        auto buffer = std::make_unique<READ_BUFFER>(storage);
        buffer->Load();
        job->buffer = std::move(buffer);
    };
    auto handBack = [job, done = std::move(done)] {
        std::unique_ptr<READ_BUFFER> buffer;
        {
            const std::lock_guard hold(job->running);
            if (job->cancelled)
                return;
            buffer = std::move(job->buffer);
        }
        // The mutex is released first, because `done` may call start(), which locks it again.
        if (buffer && done)
            done(std::move(buffer));
    };
    if (!m_worker) {
        load();
        handBack();
        return;
    }
    m_worker->run(std::move(load), std::move(handBack));
}

} // namespace store

/*
 * Hands single frames from any thread to one decoding thread. m_busy is set when offer() accepts a
 * frame and cleared only after its text is posted, so m_frame holds at most one frame and
 * waitIdle() covers the whole job.
 */
#include "platform/media/DecodeWorker.h"

namespace platform::media {

// m_thread is the last member declared, so everything run() touches is built before the thread
// starts.
DecodeWorker::DecodeWorker(Decode decode, Found found)
    : m_decode(std::move(decode)), m_found(std::move(found)), m_thread([this] { run(); })
{
}

DecodeWorker::~DecodeWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool DecodeWorker::offer(const QVideoFrame &frame, quint64 reading)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_counts.offered;
        if (m_busy) {
            ++m_counts.dropped;
            return false;
        }
        m_busy = true;
        m_frame.emplace(frame, reading);
    }
    m_wake.notify_one();
    return true;
}

void DecodeWorker::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_busy; });
}

DecodeWorker::Counts DecodeWorker::counts() const
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

void DecodeWorker::run()
{
    for (;;) {
        std::optional<std::pair<QVideoFrame, quint64>> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_frame; });
            // Quitting comes before a waiting frame, which is then discarded; a decode already
            // under way is finished before the destructor's join returns.
            if (m_quit)
                return;
            job.swap(m_frame);
        }
        const quint64 reading = job->second;
        // Decoding runs without the lock, so offer() can refuse a frame at once instead of
        // waiting.
        const QString text = m_decode(job->first, reading);
        job.reset(); // the camera may reuse the buffer as soon as it is released
        if (!text.isEmpty())
            QMetaObject::invokeMethod(&m_receiver, [this, reading, text] { m_found(reading, text); }, Qt::QueuedConnection);
        {
            std::lock_guard lock(m_mutex);
            ++m_counts.decoded;
            m_busy = false;
        }
        m_idle.notify_all();
    }
}

} // namespace platform::media

// The replacements of files that Storage makes on the worker, away from the screen's thread.

#include "Storage.h"

#include "platform/Worker.h"

namespace store {

Storage::~Storage()
{
    finishBackgroundWrites();
}

void Storage::replaceInBackground(const QString &fileName, const QByteArray &bytes)
{
    if (!m_worker) {
        replace(fileName, bytes);
        return;
    }
    quint64 request = 0;
    {
        std::lock_guard lock(m_backgroundMutex);
        request = ++m_requests;
        m_pending[fileName] = {request, bytes};
        ++m_running;
    }
    m_worker->run(
        [this, fileName, bytes, request] {
            replace(fileName, bytes);
            std::lock_guard lock(m_backgroundMutex);
            // A newer replacement asked meanwhile keeps its own bytes for the reads.
            const auto it = m_pending.find(fileName);
            if (it != m_pending.end() && it->second.first == request)
                m_pending.erase(it);
            --m_running;
            m_backgroundDone.notify_all();
        },
        {});
}

void Storage::finishBackgroundWrites()
{
    std::unique_lock lock(m_backgroundMutex);
    m_backgroundDone.wait(lock, [this] { return m_running == 0; });
}

std::optional<QByteArray> Storage::pendingBytes(const QString &fileName) const
{
    std::lock_guard lock(m_backgroundMutex);
    const auto it = m_pending.find(fileName);
    return it == m_pending.end() ? std::nullopt : std::optional(it->second.second);
}

void Storage::cutOff()
{
    // What was asked before the kill is on its way to the disk, as a phone's would be by then.
    finishBackgroundWrites();
    m_cutOff = true;
}

} // namespace store

#pragma once

// How long the event loop's thread was kept from its events, for the benchmarks: a thread of its
// own posts a call to the loop every millisecond, once the one before has run, and keeps how late
// the latest ran. A block of the loop (a check, a file written, a frame built) delays the call
// posted as it began by about as long. Wakes the process a thousand times a second: only for
// scenario runs that ask for it.

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace scenario {

class BlockWatch {
public:
    BlockWatch();
    ~BlockWatch();

    // The longest delay since the last call (or the start), in milliseconds; starts over.
    double takeLongestMs();

private:
    void run();
    void answered(std::chrono::steady_clock::time_point postedAt);

    QObject m_loop; // of the loop's thread: the posted calls run there
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_waiting = false;         // a call is posted and has not run yet
    std::atomic<qint64> m_longestNs{0};
    std::thread m_thread;
};

} // namespace scenario

#pragma once

#include <QObject>
#include <QString>
#include <QVideoFrame>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::media {

// One worker thread that decodes camera frames. A frame offered while another is being decoded
// is dropped, not queued: the camera runs faster than the decoder, and only the newest picture
// matters. Each text found is handed to the thread that made the worker, through its event loop,
// with the reading the frame was offered for; frames without a code hand nothing.
class DecodeWorker {
public:
    using Decode = std::function<QString(const QVideoFrame &, quint64 reading)>;
    using Found = std::function<void(quint64 reading, const QString &text)>;

    struct Counts {
        quint64 offered = 0;
        quint64 dropped = 0;
        quint64 decoded = 0;
    };

    DecodeWorker(Decode decode, Found found);
    ~DecodeWorker();

    // From any thread. False when the frame was dropped because the worker is busy.
    bool offer(const QVideoFrame &frame, quint64 reading);
    // Blocks until the worker has no frame in hand; its text, if any, is already posted.
    void waitIdle();
    Counts counts() const;

private:
    void run();

    Decode m_decode;
    Found m_found;
    QObject m_receiver; // lives on the creating thread; posted texts die with it
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<std::pair<QVideoFrame, quint64>> m_frame;
    bool m_busy = false;
    bool m_quit = false;
    Counts m_counts;
    std::thread m_thread;
};

} // namespace platform::media

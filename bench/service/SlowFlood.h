#pragma once

// One host holding many slow connections to a service on loopback: each sends one byte of an
// endless request head every few seconds, and when the service closes it, it connects again at
// once. All of them on one thread of their own, from one loopback address.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class SlowFlood {
public:
    struct Figures {
        size_t opened = 0;
        size_t closedByService = 0;
        size_t bytesSent = 0;
        void add(const Figures &other)
        {
            opened += other.opened;
            closedByService += other.closedByService;
            bytesSent += other.bytesSent;
        }
    };

    SlowFlood(int port, std::string from, int connections, std::chrono::milliseconds every = std::chrono::seconds(3));
    ~SlowFlood();
    SlowFlood(const SlowFlood &) = delete;
    SlowFlood &operator=(const SlowFlood &) = delete;

    // Closes every connection; what happened until then.
    Figures stop();

private:
    void run();

    const int m_port;
    const std::string m_from;
    const int m_connections;
    const std::chrono::milliseconds m_every;
    std::atomic<bool> m_stop{false};
    Figures m_figures;
    std::thread m_thread;
};

#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace platform {
class Clock;
}

// Tells a hardware scanner's keys from a person's. A Bluetooth or built-in scanner that works as a
// keyboard sends a code's characters and then Enter, each key well under 50 ms after the last;
// nobody types that fast. A pause of 50 ms or more starts over, so a person's keys, however many,
// never make a reading.
class KeyBurst {
public:
    static constexpr std::chrono::milliseconds kMaxGap{50};
    static constexpr int kMinLength = 2; // shorter bursts are a person's two keys at once

    explicit KeyBurst(const platform::Clock &clock) : m_clock(clock) {}

    // One key press: the text it types (empty for a key that types nothing, such as Shift, which
    // scanners press for capitals) and whether it is Enter. The code read, when Enter ends a burst.
    std::optional<QString> press(const QString &text, bool enter);
    void clear();

private:
    bool quick(const QDateTime &now) const;

    const platform::Clock &m_clock;
    QString m_keys;
    QDateTime m_last;
};

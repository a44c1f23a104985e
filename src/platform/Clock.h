#pragma once

#include <QDateTime>

namespace platform {

// The device's local now. Tests use FakeClock, which a ManualScheduler moves along.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;          // local wall-clock time
    virtual int utcOffsetSeconds() const = 0;   // offset of now from UTC (west is negative)
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    int utcOffsetSeconds() const override;
};

class FakeClock final : public Clock {
public:
    // Wall-clock time as a plain value; utcOffset is the device's fixed offset from UTC.
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 5, 6), QTime(10, 0)), int utcOffsetSeconds = -3 * 3600);
    QDateTime now() const override { return m_now; }
    int utcOffsetSeconds() const override { return m_offset; }
    void set(const QDateTime &value) { m_now = value; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    void setUtcOffsetSeconds(int offset) { m_offset = offset; }

private:
    QDateTime m_now;
    int m_offset;
};

} // namespace platform

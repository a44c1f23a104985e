#pragma once

// Console logins that keep failing for one name from one address are turned away for a while, so
// a password cannot be guessed at the speed of the network. The pause is per address as well as
// per name: someone guessing elsewhere cannot lock the dispatcher at their desk out.

#include "records/DateTime.h"

#include <QString>

#include <map>
#include <mutex>
#include <string>

namespace service {

class LoginThrottle {
public:
    // Failures checked before the first pause, which the last of them starts; every later
    // failure doubles the pause.
    static constexpr int FreeFailures = 5;
    static constexpr qint64 FirstPauseSeconds = 30;
    static constexpr qint64 LongestPauseSeconds = 15 * 60;

    // Whole seconds before an attempt of `user` from `address` may be checked; 0 when it may now.
    qint64 wait(const std::string &address, const QString &user, const records::DateTime &now);
    void failed(const std::string &address, const QString &user, const records::DateTime &now);
    void succeeded(const std::string &address, const QString &user);

private:
    struct Entry {
        int failures = 0;
        qint64 lastFailure = 0; // ticks
        qint64 until = 0;       // ticks
    };
    static std::string keyOf(const std::string &address, const QString &user);
    void forgetOld(qint64 now);

    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace service

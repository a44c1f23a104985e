#pragma once

// Logins that keep failing for one name from one address are turned away for a while, so a
// password cannot be guessed at the speed of the network. The pause is per address as well as
// per name: someone guessing elsewhere cannot lock the dispatcher at their desk out. The counts
// are kept in the database, so every instance of the service shares them; each is kept under
// the hash of its address and name (a name field holds whatever was typed into it).

#include "records/DateTime.h"

#include <QString>

#include <string>

namespace service {

class Database;

class LoginThrottle {
public:
    // Failures checked before the first pause, which the last of them starts; every later
    // failure doubles the pause.
    static constexpr int FreeFailures = 5;
    static constexpr qint64 FirstPauseSeconds = 30;
    static constexpr qint64 LongestPauseSeconds = 15 * 60;

    explicit LoginThrottle(Database &db) : m_db(db) {}

    // Whole seconds before an attempt of `user` from `address` may be checked; 0 when it may now.
    qint64 wait(const std::string &address, const QString &user, const records::DateTime &now);
    void failed(const std::string &address, const QString &user, const records::DateTime &now);
    void succeeded(const std::string &address, const QString &user);

private:
    static QString keyOf(const std::string &address, const QString &user);
    void forgetOld(qint64 now);

    Database &m_db;
};

} // namespace service

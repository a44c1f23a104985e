#pragma once

// The platform part of a data root for live tests and benchmarks: the device's clock fixed at
// 6 May 2024 10:00 (for the stamps), Qt's timers, the real HTTP client or one around it, and the
// private data folder given.

#include "DataTestSupport.h"

#include "platform/QtHttpClient.h"
#include "platform/QtScheduler.h"

namespace datatest {

template <class Log = platform::CaptureLog, class Http = platform::QtHttpClient>
struct LivePlatform {
    explicit LivePlatform(const QString &dataDir) : storage(dataDir, keys, log) {}
    platform::FakeClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
    platform::QtScheduler scheduler;
    Log log;
    Http http;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, http, network, keys, closer};
    store::Storage storage;
};

} // namespace datatest

#pragma once

// The platform part of a composition root for benchmarks: manual time, a fake network, a quiet
// log and a private data folder on the real disk (the queue's cost is mostly its durable write).

#include "platform/AppCloser.h"
#include "platform/Clock.h"
#include "platform/FakeHttp.h"
#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "platform/ManualScheduler.h"
#include "platform/Reachability.h"
#include "platform/Services.h"
#include "store/Storage.h"

#include <QTemporaryDir>

namespace server::bench {

struct QuietLog final : platform::Log {
    void line(const QString &) override {}
};

struct StayOpen final : platform::AppCloser {
    void close() override {}
    bool closeRequested() const override { return false; }
};

struct BenchRig {
    QTemporaryDir dir;
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{&clock};
    QuietLog log;
    platform::FakeHttpClient http;
    platform::SwitchReachability network;
    platform::MemoryKeyStore keys;
    StayOpen closer;
    platform::Services services{clock, scheduler, log, http, network, keys, closer};
    store::Storage storage{dir.path() + QStringLiteral("/data"), keys, log};
};

} // namespace server::bench

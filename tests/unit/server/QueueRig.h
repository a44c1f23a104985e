#pragma once

// A queue on the test doubles, with the ways a test looks at what it sent and what its files hold.

#include "ServerRig.h"
#include "server/SessionManagement.h"

#include <QDir>
#include <QFile>

namespace server::testing {

using namespace std::chrono_literals;

inline const QString base = QStringLiteral("http://hospital.test/write");

inline platform::HttpResponse redirect(int status, const QString &location)
{
    platform::HttpResponse answer = platform::FakeHttpClient::response(status, {}, {});
    answer.location = location;
    return answer;
}

// "/Traslados/1" to "/Traslados/N".
inline QStringList transferCalls(int n)
{
    QStringList calls;
    for (int i = 1; i <= n; ++i)
        calls << QStringLiteral("/Traslados/%1").arg(i);
    return calls;
}

struct Queue : ServerRig {
    std::unique_ptr<SessionManagement> session = fresh();

    std::unique_ptr<SessionManagement> fresh()
    {
        return std::make_unique<SessionManagement>(services, storage, base + QStringLiteral("/"));
    }
    // A write as the screens make one, not yet queued.
    static UpdateComponentRef makeWrite(const QString &call, const QString &payload = QStringLiteral("{\"idEstado\":2}"),
                                        const QString &method = QStringLiteral("PUT"))
    {
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = call;
        uc->method = method;
        uc->payload = payload;
        return uc;
    }
    UpdateComponentRef add(const QString &call, const QString &payload = QStringLiteral("{\"idEstado\":2}"),
                           const QString &method = QStringLiteral("PUT"))
    {
        UpdateComponentRef uc = makeWrite(call, payload, method);
        session->AddToExecutionQueue(uc);
        endTurn();
        return uc;
    }
    // The turn of the event loop that made a change ends: its writes reach the disk, then the
    // head goes out.
    void endTurn() { scheduler.runPending(); }
    // What a fresh start would find in the queue file.
    QStringList stored()
    {
        SERIALIZATION file(storage);
        file.Load();
        QStringList items;
        for (const auto &uc : file.data)
            items << uc->call + (uc->executing ? QStringLiteral(" (in flight)") : QString());
        return items;
    }
    QStringList sent() const
    {
        QStringList calls;
        for (const auto &request : http.requests())
            calls << request.url.mid(base.size());
        return calls;
    }
    // What the refused-writes file holds.
    QStringList refused()
    {
        SERIALIZATION file(storage, SERIALIZATION::refusedFileName);
        file.Load();
        QStringList items;
        for (const auto &uc : file.data)
            items << uc->method + ' ' + uc->call + ' ' + uc->payload;
        return items;
    }
    void tick() { scheduler.advance(200ms); }
    // The file drops an accepted write within 10 ms of the answer.
    void settle() { scheduler.advance(10ms); }
    static QString file() { return SERIALIZATION::fileName; }
};


} // namespace server::testing

#include "ServerRig.h"
#include "server/SessionManagement.h"

#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace server;
using namespace std::chrono_literals;

namespace {

const QString base = QStringLiteral("http://hospital.test/write");

struct Queue : server::testing::ServerRig {
    std::unique_ptr<SessionManagement> session = fresh();

    std::unique_ptr<SessionManagement> fresh()
    {
        return std::make_unique<SessionManagement>(services, storage, base + QStringLiteral("/"));
    }
    UpdateComponentRef add(const QString &call, const QString &payload = QStringLiteral("{\"idEstado\":2}"),
                           const QString &method = QStringLiteral("PUT"))
    {
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = call;
        uc->method = method;
        uc->payload = payload;
        session->AddToExecutionQueue(uc);
        return uc;
    }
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
    void tick() { scheduler.advance(200ms); }
    // The file drops an accepted write within 10 ms of the answer.
    void settle() { scheduler.advance(10ms); }
    static QString file() { return SERIALIZATION::fileName; }
};

} // namespace

TEST(ExecutionQueue, WritesGoOutOneAtATimeOldestFirst)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.add("/Traslados/7");
    EXPECT_TRUE(q.log.contains("EQ Add item to the queue: /Traslados/7"));
    q.tick();
    ASSERT_EQ(q.http.pendingCount(), 1);
    const platform::HttpRequest &request = q.http.pending();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.url, base + "/Traslados/7");
    EXPECT_EQ(request.body, "{\"idEstado\":2}");
    EXPECT_EQ(request.headerName, "Content-Type");
    EXPECT_EQ(request.headerValue, "application/json");
    EXPECT_EQ(request.timeout, 90s);
    EXPECT_TRUE(q.log.contains("EQ Process /Traslados/7"));

    q.add("/TrasladosObservaciones", "{\"idTraslado\":7}", "POST");
    q.add("/Mensajes", "{\"id\":0}", "POST");
    EXPECT_EQ(q.stored(), (QStringList{"/Traslados/7 (in flight)", "/TrasladosObservaciones", "/Mensajes"}));
    EXPECT_EQ(q.session->getSerialization().data.size(), 3u) << "the write in flight counts as pending";
    q.scheduler.advance(5s);
    EXPECT_EQ(q.http.pendingCount(), 1) << "nothing else while the head is in flight";

    const QStringList expectedFiles[] = {{"/TrasladosObservaciones (in flight)", "/Mensajes"}, {"/Mensajes (in flight)"}, {}};
    for (const QStringList &expected : expectedFiles) {
        const qsizetype before = q.log.lines().size();
        q.http.reply(server::testing::ok("accepted"));
        EXPECT_EQ(q.log.lines().mid(before, 2), (QStringList{"EQ EXECUTION OK : accepted", "EQ EXECUTION LIBERADO"}));
        EXPECT_EQ(q.http.pendingCount(), expected.isEmpty() ? 0 : 1) << "next write sent at once after a success";
        q.settle();
        EXPECT_EQ(q.stored(), expected);
    }
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/7", "/TrasladosObservaciones", "/Mensajes"}));
    EXPECT_EQ(q.http.requests()[1].method, "POST");
    EXPECT_TRUE(q.session->getSerialization().data.empty());
}

TEST(ExecutionQueue, EmptyPayloadIsSentAsBraces)
{
    for (const QString &payload : {QString(), QStringLiteral("")}) {
        Queue q;
        q.session->StartExecutionQueue();
        auto uc = q.add("/UsuariosCamilleros/3", payload);
        q.tick();
        ASSERT_EQ(q.http.pendingCount(), 1);
        EXPECT_EQ(q.http.pending().body, "{}");
        EXPECT_EQ(uc->payload, "{}");
    }
}

TEST(ExecutionQueue, FailedHeadIsRetriedWithinTwoTenthsAndHoldsTheRest)
{
    const std::function<void(platform::FakeHttpClient &)> failures[] = {
        [](auto &http) { http.replyStatus(500, "boom"); },
        [](auto &http) { http.replyStatus(404); },
        [](auto &http) { http.fail(QStringLiteral("Connection refused")); },
    };
    for (const auto &failure : failures) {
        Queue q;
        q.session->StartExecutionQueue();
        QStringList errors;
        auto head = q.add("/Traslados/1");
        head->onError = [&](const QString &error) { errors << error; };
        q.add("/Traslados/2");
        q.tick();
        q.backdate(Queue::file());
        for (int attempt = 1; attempt <= 3; ++attempt) {
            ASSERT_EQ(q.http.pendingCount(), 1);
            EXPECT_EQ(q.http.pending().url, base + "/Traslados/1");
            failure(q.http);
            ASSERT_EQ(errors.size(), attempt);
            EXPECT_TRUE(q.log.contains("EQ EXECUTION ERROR : " + errors.back()));
            EXPECT_EQ(q.log.lines().back(), "EQ EXECUTION LIBERADO");
            EXPECT_FALSE(head->executing);
            EXPECT_TRUE(q.untouchedSinceBackdate(Queue::file())) << "a failure does not rewrite the file";
            q.scheduler.runPending();
            EXPECT_EQ(q.http.pendingCount(), 0);
            q.tick();
        }
        q.http.reply(server::testing::ok());
        q.scheduler.runPending();
        EXPECT_EQ(q.sent(), (QStringList{"/Traslados/1", "/Traslados/1", "/Traslados/1", "/Traslados/1", "/Traslados/2"}));
    }
}

TEST(ExecutionQueue, RestartSendsWhatWasLeftInItsOrderInFlightIncluded)
{
    for (bool inFlight : {true, false}) {
        SCOPED_TRACE(inFlight ? "first write in flight" : "all pending");
        Queue q;
        q.session->StartExecutionQueue();
        q.add("/Traslados/1");
        if (inFlight)
            q.tick();
        q.add("/Traslados/2");
        q.session.reset(); // the process ends without an answer
        EXPECT_EQ(q.stored(), (QStringList{inFlight ? "/Traslados/1 (in flight)" : "/Traslados/1", "/Traslados/2"}));

        q.session = q.fresh();
        q.session->StartExecutionQueue();
        EXPECT_EQ(q.stored(), (QStringList{"/Traslados/1", "/Traslados/2"}));
        if (inFlight)
            q.http.reply(0, server::testing::ok()); // the old run's answer reaches nobody
        ASSERT_EQ(q.http.pendingCount(), 1) << "first check at start";
        EXPECT_EQ(q.http.pending().url, base + "/Traslados/1");
        q.http.reply(server::testing::ok());
        q.http.reply(server::testing::ok());
        q.settle();
        EXPECT_TRUE(q.stored().isEmpty());
        EXPECT_EQ(q.sent().mid(inFlight ? 1 : 0), (QStringList{"/Traslados/1", "/Traslados/2"}));
    }
}

TEST(ExecutionQueue, QuittingRightAfterASuccessDoesNotSendTheAcceptedWriteAgain)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    q.add("/Traslados/2");
    q.tick();
    q.http.reply(server::testing::ok());
    q.session.reset(); // before the file has caught up
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/2 (in flight)"});

    q.session = q.fresh();
    q.session->StartExecutionQueue();
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/1", "/Traslados/2", "/Traslados/2"}));
}

TEST(ExecutionQueue, WriteAddedBeforeTheStartQueuesBehindTheLastRunsWrites)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    q.session = q.fresh();
    q.add("/Traslados/2");
    EXPECT_EQ(q.stored(), (QStringList{"/Traslados/1", "/Traslados/2"}));
    q.session->StartExecutionQueue();
    EXPECT_EQ(q.http.pending().url, base + "/Traslados/1");
}

TEST(ExecutionQueue, EveryStartWritesTheQueueFile)
{
    Queue q;
    ASSERT_FALSE(QFile::exists(q.path(Queue::file())));
    q.session->StartExecutionQueue();
    EXPECT_TRUE(QFile::exists(q.path(Queue::file())));
    EXPECT_TRUE(q.stored().isEmpty());
    EXPECT_FALSE(q.bytes(Queue::file()).contains("idEstado"));
    q.add("/Traslados/1");
    EXPECT_FALSE(q.bytes(Queue::file()).contains("idEstado")) << "payloads are sealed at rest";
}

TEST(ExecutionQueue, UnreadableFileIsSetAsideAndTheQueueStartsEmpty)
{
    QByteArray otherKey;
    {
        Queue writer;
        platform::MemoryKeyStore otherKeys(QByteArray(32, '\x07'));
        store::Storage otherStorage(writer.dir.path() + "/other", otherKeys, writer.log);
        SERIALIZATION file(otherStorage);
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = "/Traslados/1";
        uc->payload = "{}";
        file.data.push_back(uc);
        otherKey = file.encode();
    }
    const QByteArray damaged[] = {QByteArray("\x00\x01not json", 10), R"({"format":1,"data":[{"call":1}]})", otherKey};
    for (const QByteArray &content : damaged) {
        Queue q;
        q.write(Queue::file(), content);
        q.session->StartExecutionQueue();
        EXPECT_EQ(q.bytes(Queue::file() + ".corrupt"), content);
        EXPECT_TRUE(q.log.contains("EQ queue file damaged"));
        EXPECT_TRUE(q.session->getSerialization().data.empty());
        EXPECT_TRUE(q.stored().isEmpty());
        q.tick();
        EXPECT_TRUE(q.http.requests().isEmpty());
    }
}

TEST(ExecutionQueue, CallbacksHearTheOutcomeAndAThrowingOneDoesNotStopTheQueue)
{
    Queue q;
    q.session->StartExecutionQueue();
    auto first = q.add("/Mensajes", "{\"id\":1}", "POST");
    first->onOk = [](const QString &body) { throw std::runtime_error(("handler broke on " + body).toStdString()); };
    q.add("/Mensajes", "{\"id\":2}", "POST");
    q.tick();
    q.http.reply(server::testing::ok("B1"));
    EXPECT_TRUE(q.log.contains("handler broke on B1"));
    q.settle();
    ASSERT_EQ(q.http.pendingCount(), 1);
    EXPECT_EQ(q.http.pending().body, "{\"id\":2}");
    EXPECT_EQ(q.stored(), QStringList{"/Mensajes (in flight)"});
}

TEST(ExecutionQueue, RequestThatCannotBeFormedFailsAndIsRetried)
{
    Queue q;
    q.session->ServiceUrlSP = "not a url";
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    q.tick();
    q.tick();
    EXPECT_TRUE(q.http.requests().isEmpty());
    EXPECT_EQ(q.log.count("EQ EXECUTION ERROR : The request cannot be formed"), 2);
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/1"});
}

TEST(ExecutionQueue, ClientThatNeverAnswersIsGivenUpAndItsLateAnswerIgnored)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    q.tick();
    q.scheduler.advance(100s);
    EXPECT_TRUE(q.log.contains("EQ EXECUTION ERROR : No answer from the HTTP client"));
    q.tick();
    ASSERT_EQ(q.http.pendingCount(), 2);
    q.http.reply(0, server::testing::ok()); // the abandoned attempt
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/1"});
    q.http.reply(0, server::testing::ok());
    q.settle();
    EXPECT_TRUE(q.stored().isEmpty());
}

TEST(ExecutionQueue, TheAcceptedLineNeverCarriesASecretOfTheAnswer)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.add("/UsuariosCamilleros/1", "{\"idUsuario\":1}");
    q.tick();
    q.http.reply(server::testing::ok(R"({"idUsuario":1,"password":"camilla1","pushNotificationID":"fcm-123"})"));
    EXPECT_TRUE(q.log.contains(R"(EQ EXECUTION OK : {"idUsuario":1,"password":"***","pushNotificationID":"***"})"));
    EXPECT_FALSE(q.log.contains("camilla1"));
}

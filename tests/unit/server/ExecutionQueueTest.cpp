/*
 * Drives an execution queue of HTTP writes by hand: a fake client holds each request until the
 * test answers it, and a manual scheduler stands in for time. Writes go in through `add`, travel
 * once `StartExecutionQueue` has run, and end accepted, retried at the head, or moved to a file of
 * refused writes. The checks compare the queue's file, the log, the requests sent and the state's
 * signals, which must agree after each step. Replacing the session on the same rig plays a
 * restart, since files, client and log belong to the rig.
 */
#include "QueueRig.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace server;
using namespace server::testing;
using namespace std::chrono_literals;

// Follows three writes through the whole path: the request's exact shape, the file while the head
// travels, then one acceptance after another until nothing is left.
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
    // The client itself gets 90 s to answer;
    // ClientThatNeverAnswersIsGivenUpAndItsLateAnswerIgnored goes 100 s, past this limit, to reach
    // the queue's own watchdog.
    EXPECT_EQ(request.timeout, 90s);
    EXPECT_TRUE(q.log.contains("EQ Process /Traslados/7"));

    q.add("/TrasladosObservaciones", "{\"idTraslado\":7}", "POST");
    q.add("/Mensajes", "{\"id\":0}", "POST");
    EXPECT_EQ(q.stored(), (QStringList{"/Traslados/7", "/TrasladosObservaciones", "/Mensajes"}));
    EXPECT_EQ(q.session->getSerialization().data.size(), 3u) << "the write in flight counts as pending";
    q.scheduler.advance(5s);
    EXPECT_EQ(q.http.pendingCount(), 1) << "nothing else while the head is in flight";

    // What the file must hold after the first, second and third answer. The empty last entry also
    // tells the loop to expect no further request.
    const QStringList expectedFiles[] = {{"/TrasladosObservaciones", "/Mensajes"}, {"/Mensajes"}, {}};
    for (const QStringList &expected : expectedFiles) {
        // Marks the end of the log so that the two lines read below belong to this answer: the
        // outcome comes first, then the release of the queue.
        const qsizetype before = q.log.lines().size();
        q.http.reply(server::testing::ok(R"({"id":1})"));
        EXPECT_EQ(q.log.lines().mid(before, 2), (QStringList{R"(EQ EXECUTION OK : {"id":1})", "EQ EXECUTION LIBERADO"}));
        EXPECT_EQ(q.http.pendingCount(), expected.isEmpty() ? 0 : 1) << "next write sent at once after a success";
        // The next request leaves before the file is checked: after a success the file catches up
        // a little later, so it is read only once things have settled.
        q.settle();
        EXPECT_EQ(q.stored(), expected);
    }
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/7", "/TrasladosObservaciones", "/Mensajes"}));
    EXPECT_EQ(q.http.requests()[1].method, "POST");
    EXPECT_TRUE(q.session->getSerialization().data.empty());
}

// On a phone every timer that fires costs battery: the pump sets none while the queue is empty,
// a new write goes out at once, and while it travels only the watchdog of a silent client waits.
TEST(ExecutionQueue, ThePumpSleepsWhileNoWriteWaits)
{
    // The scheduler's count of waiting timers is the measure here. It must be exact at each stage,
    // because a leftover timer would wake the phone for nothing.
    Queue q;
    q.session->StartExecutionQueue();
    EXPECT_EQ(q.scheduler.pendingCount(), 0);
    q.add("/Traslados/1");
    ASSERT_EQ(q.http.pendingCount(), 1) << "sent as it is added";
    EXPECT_EQ(q.scheduler.pendingCount(), 1);

    q.http.replyStatus(503);
    // Still one timer, though its purpose has changed: the answer must have cancelled the
    // watchdog, or it would be counted beside the retry and make two.
    EXPECT_EQ(q.scheduler.pendingCount(), 1) << "the retry";
    q.tick();
    ASSERT_EQ(q.http.pendingCount(), 1);
    q.http.reply(server::testing::ok());
    q.settle();
    EXPECT_EQ(q.scheduler.pendingCount(), 0);
    q.scheduler.advance(60s);
    // Two sends in all, the first attempt and its retry: a whole idle minute adds no third.
    EXPECT_EQ(q.log.count("EQ Process "), 2);
}

// Covers both the null and the empty string, which Qt tells apart. The component's own payload is
// replaced as well as the request's body, so what is held and what is sent agree.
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
    // None of these is the service refusing the write itself, so it is retried without end.
    const std::function<void(platform::FakeHttpClient &)> failures[] = {
        [](auto &http) { http.replyStatus(500, "boom"); },
        [](auto &http) { http.replyStatus(503); },
        [](auto &http) { http.replyStatus(408); },
        [](auto &http) { http.replyStatus(429); },
        [](auto &http) { http.reply(redirect(302, "https://portal.test/login")); },
        [](auto &http) { http.replyStatus(200, "<html>portal</html>"); },
        [](auto &http) { http.fail(QStringLiteral("Connection refused")); },
    };
    // A new rig for each failure, so that neither the log nor a count of attempts carries over
    // from one kind to the next.
    for (const auto &failure : failures) {
        Queue q;
        q.session->StartExecutionQueue();
        QStringList errors;
        auto head = q.add("/Traslados/1");
        // The handler is called at each failed attempt rather than once at the end, and gets the
        // same text that goes to the log.
        head->onError = [&](const QString &error) { errors << error; };
        q.add("/Traslados/2");
        q.tick();
        // Sets the file's time back so that any later rewrite shows. A failure changes nothing
        // that must be stored, and a head retried without end would otherwise wear the storage.
        q.backdate(Queue::file());
        // Four failures, one more than the three refusals that set a write aside, to show that
        // these answers do not count towards that limit. The fifth attempt is accepted, hence five
        // sends of /Traslados/1 before /Traslados/2.
        for (int attempt = 1; attempt <= 4; ++attempt) {
            ASSERT_EQ(q.http.pendingCount(), 1);
            EXPECT_EQ(q.http.pending().url, base + "/Traslados/1");
            failure(q.http);
            ASSERT_EQ(errors.size(), attempt);
            EXPECT_TRUE(q.log.contains("EQ EXECUTION ERROR : " + errors.back()));
            EXPECT_EQ(q.log.lines().back(), "EQ EXECUTION LIBERADO");
            EXPECT_FALSE(head->executing);
            EXPECT_TRUE(q.untouchedSinceBackdate(Queue::file())) << "a failure does not rewrite the file";
            // Running what is already due must send nothing: the retry waits for its pause, and a
            // request found here would mean a busy loop against a failing service.
            q.scheduler.runPending();
            EXPECT_EQ(q.http.pendingCount(), 0);
            q.tick();
        }
        q.http.reply(server::testing::ok());
        q.scheduler.runPending();
        EXPECT_EQ(q.sent(), (QStringList{"/Traslados/1", "/Traslados/1", "/Traslados/1", "/Traslados/1", "/Traslados/1",
                                         "/Traslados/2"}));
        EXPECT_TRUE(q.refused().isEmpty());
    }
}

// The status alone does not decide. A 200 carrying a web page comes from something between the
// phone and the service, and dropping the write on it would lose it; a 204 or an empty body is
// acceptance, as there is nothing to contradict the status.
TEST(ExecutionQueue, OnlyATwoHundredWithAnEmptyOrJsonBodyIsAcceptance)
{
    struct Case {
        platform::HttpResponse answer;
        bool accepted;
        QString logged;
    };
    const Case cases[] = {
        {server::testing::ok(), true, "EQ EXECUTION OK : "},
        {platform::FakeHttpClient::response(204, {}, {}), true, "EQ EXECUTION OK : "},
        {platform::FakeHttpClient::response(201, R"({"id":4})", {}), true, R"(EQ EXECUTION OK : {"id":4})"},
        {server::testing::ok(" [1]\n"), true, "EQ EXECUTION OK : "},
        // A captive portal, or a move to https: the write never reached the service.
        {redirect(302, "https://portal.hospital.test/login?from=x"), false,
         "EQ EXECUTION ERROR : HTTP status 302, redirect not followed, Location: https://portal.hospital.test/login?from=x"},
        {redirect(301, "https://hospital.test/write/Traslados/7"), false,
         "HTTP status 301, redirect not followed, Location: https://hospital.test/write/Traslados/7"},
        {redirect(307, {}), false, "HTTP status 307, redirect not followed, Location: none"},
        {server::testing::ok("<html><head><title>Bienvenido a la red WiFi</title></head></html>"), false,
         "EQ EXECUTION ERROR : HTTP status 200 with a body that is not JSON: <html><head><title>Bienvenido a la red WiFi"},
    };
    for (const Case &c : cases) {
        // The expected log text doubles as the case's name, and is matched as a part of a line, so
        // some cases give only its beginning or its end.
        SCOPED_TRACE(c.logged.toStdString());
        Queue q;
        q.session->StartExecutionQueue();
        q.add("/Traslados/7");
        q.tick();
        q.http.reply(c.answer);
        q.settle();
        EXPECT_TRUE(q.log.contains(c.logged));
        EXPECT_EQ(q.stored(), c.accepted ? QStringList{} : QStringList{"/Traslados/7"});
        q.tick();
        // One request pending after a failure is the same write again, since the rig holds no
        // other.
        EXPECT_EQ(q.http.pendingCount(), c.accepted ? 0 : 1) << "sent again after a failure";
    }
}

// (A 409 to a write of a transfer's state is no refusal: QueueOutcomeTest.)
TEST(ExecutionQueue, WriteRefusedThreeTimesInARowIsKeptAsideAndTheNextGoesOn)
{
    // Statuses that speak about the write itself, so repeating it is unlikely to help. Compare
    // 408, 429 and the 5xx in FailedHeadIsRetriedWithinTwoTenthsAndHoldsTheRest, which are retried
    // without limit.
    for (int status : {400, 404, 409, 422}) {
        SCOPED_TRACE(status);
        Queue q;
        QSignalSpy counted(&q.session->state(), &ExecutionQueueState::refusedChanged);
        q.add("/UsuariosCamilleros/99", R"({"idUsuario":99,"turnoActivo":true})");
        q.add("/Mensajes", R"({"id":0})", "POST");
        // Started after both writes are queued, so the start itself sends the head and the loop's
        // first round finds a request without a tick.
        q.session->StartExecutionQueue();
        for (int refusal = 1; refusal <= 3; ++refusal) {
            ASSERT_EQ(q.http.pendingCount(), 1);
            EXPECT_EQ(q.http.pending().url, base + "/UsuariosCamilleros/99");
            q.http.replyStatus(status);
            // After the first and second refusal the write is still stored and needs a tick to go
            // again. After the third there is no tick, which lets the checks below prove that the
            // next write leaves by itself.
            if (refusal < 3) {
                EXPECT_EQ(q.stored(), (QStringList{"/UsuariosCamilleros/99", "/Mensajes"}));
                q.tick();
            }
        }
        ASSERT_EQ(q.http.pendingCount(), 1) << "the next write goes out at once";
        EXPECT_EQ(q.http.pending().url, base + "/Mensajes");
        // Read without settling, unlike after a success: by the time the third refusal has been
        // handled, the write has already left the queue's file for the refused one.
        EXPECT_EQ(q.stored(), QStringList{"/Mensajes"});
        EXPECT_EQ(q.refused(), QStringList{R"(PUT /UsuariosCamilleros/99 {"idUsuario":99,"turnoActivo":true})"});
        EXPECT_FALSE(q.bytes(SERIALIZATION::refusedFileName).contains("turnoActivo")) << "sealed like the queue";
        EXPECT_TRUE(q.log.contains(QStringLiteral("EQ EXECUTION REFUSED : PUT /UsuariosCamilleros/99 refused 3 times in a row"))) << q.log.lines().join('\n').toStdString();
        EXPECT_TRUE(q.log.contains(QString::number(status)));
        EXPECT_TRUE(q.log.contains("moved to " + q.path(SERIALIZATION::refusedFileName)));
        EXPECT_EQ(q.session->state().refused(), 1);
        EXPECT_EQ(counted.count(), 1);

        q.http.reply(server::testing::ok());
        // The new session learns of the refused write from its file, as nothing in memory passes
        // from the old session to this one.
        q.session = q.fresh();
        q.session->StartExecutionQueue();
        EXPECT_EQ(q.session->state().refused(), 1) << "the count outlives a restart";
        EXPECT_EQ(q.refused().size(), 1);
    }
}

TEST(ExecutionQueue, OnlyRefusalsInARowSetAWriteAside)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.add("/Traslados/99");
    q.tick();
    // The run of refusals goes 1, 2, back to 0 at the 503, then 1, 2. Four refusals in total leave
    // the write in place; the 404 after the loop makes the third in a row and sets it aside.
    for (int status : {404, 404, 503, 404, 404}) {
        q.http.replyStatus(status);
        q.tick();
    }
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/99"});
    EXPECT_EQ(q.http.pendingCount(), 1);
    q.http.replyStatus(404);
    EXPECT_TRUE(q.stored().isEmpty());
    EXPECT_EQ(q.refused().size(), 1);
}

// A write leaves the queue only once it is kept elsewhere. If the refused file cannot be written,
// the head stays and blocks the rest, which is preferred to losing it.
TEST(ExecutionQueue, RefusedWriteThatCannotBeKeptAsideStaysAtTheHead)
{
    Queue q;
    q.session->StartExecutionQueue();
    ASSERT_TRUE(QDir().mkpath(q.path(SERIALIZATION::refusedFileName))); // a folder where the file goes
    q.add("/Traslados/99");
    q.tick();
    for (int refusal = 1; refusal <= 4; ++refusal) {
        q.http.replyStatus(404);
        q.tick();
    }
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/99"});
    EXPECT_EQ(q.http.pendingCount(), 1);
    // Refusals one and two are below the limit. The third tries the move and fails, and the fourth
    // tries it again, so the line appears twice: a failed move does not start the count afresh.
    EXPECT_EQ(q.log.count("EQ refused write /Traslados/99 stays at the head"), 2);
    EXPECT_EQ(q.session->state().refused(), 0);
}

TEST(ExecutionQueue, RestartSendsWhatWasLeftInItsOrderInFlightIncluded)
{
    // The order of start and add makes the difference: a started queue sends the first write as it
    // is added, while one not started only stores it.
    for (bool inFlight : {true, false}) {
        SCOPED_TRACE(inFlight ? "first write in flight" : "all pending");
        Queue q;
        if (inFlight)
            q.session->StartExecutionQueue(); // the first write goes out as it is added
        q.add("/Traslados/1");
        q.add("/Traslados/2");
        q.session.reset(); // the process ends without an answer
        EXPECT_EQ(q.stored(), (QStringList{"/Traslados/1", "/Traslados/2"}));

        q.session = q.fresh();
        q.session->StartExecutionQueue();
        EXPECT_EQ(q.stored(), (QStringList{"/Traslados/1", "/Traslados/2"}));
        // This also takes the old request out of the client's pending list, so the count below
        // sees the new session's request alone. The answer arrives after its session is destroyed
        // and must touch nothing of it.
        if (inFlight)
            q.http.reply(0, server::testing::ok()); // the old run's answer reaches nobody
        ASSERT_EQ(q.http.pendingCount(), 1) << "first check at start";
        EXPECT_EQ(q.http.pending().url, base + "/Traslados/1");
        q.http.reply(server::testing::ok());
        q.http.reply(server::testing::ok());
        q.settle();
        EXPECT_TRUE(q.stored().isEmpty());
        // With a write in flight at the end, /Traslados/1 is sent twice, as its fate is unknown to
        // the new run. The first entry, sent by the old run, is skipped before comparing.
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
    // There is no settle before this, so the check below shows that ending the session brings the
    // file up to date. Otherwise the next start would read /Traslados/1 again and repeat a write
    // the service had accepted.
    q.session.reset(); // before the file has caught up
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/2"});

    q.session = q.fresh();
    q.session->StartExecutionQueue();
    // The second /Traslados/2 is expected: the first one had left at once after the success and
    // was never answered, so the new run must send it again.
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/1", "/Traslados/2", "/Traslados/2"}));
}

TEST(ExecutionQueue, WriteAddedBeforeTheStartQueuesBehindTheLastRunsWrites)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    q.session = q.fresh();
    // Added while the new session has not started. It must join what the file already holds:
    // writing only this session's own list would erase /Traslados/1.
    q.add("/Traslados/2");
    EXPECT_EQ(q.stored(), (QStringList{"/Traslados/1", "/Traslados/2"}));
    q.session->StartExecutionQueue();
    EXPECT_EQ(q.http.pending().url, base + "/Traslados/1");
}

TEST(ExecutionQueue, EveryStartWritesTheQueueFile)
{
    Queue q;
    // Building a session does not create the file; starting it does, even with nothing to store.
    ASSERT_FALSE(QFile::exists(q.path(Queue::file())));
    q.session->StartExecutionQueue();
    EXPECT_TRUE(QFile::exists(q.path(Queue::file())));
    EXPECT_TRUE(q.stored().isEmpty());
    EXPECT_FALSE(q.bytes(Queue::file()).contains("idEstado"));
    q.add("/Traslados/1");
    // Called without a payload, `add` uses one containing idEstado, so finding that word in the
    // raw bytes would mean the payload is stored readable.
    EXPECT_FALSE(q.bytes(Queue::file()).contains("idEstado")) << "payloads are sealed at rest";
}

// A file that cannot be read must neither stop the start nor be lost: its content goes to a copy
// with the suffix .corrupt, and a new empty queue file takes its place.
TEST(ExecutionQueue, UnreadableFileIsKeptAsideAndTheQueueStartsEmpty)
{
    QByteArray otherKey;
    {
        // Builds a well-formed queue file sealed under a different key, to tell a wrong key apart
        // from broken bytes. The other storage refers to the writer's folder and log, so the
        // writer is declared first and outlives it.
        Queue writer;
        platform::MemoryKeyStore otherKeys(QByteArray(32, '\x07'));
        store::Storage otherStorage(writer.dir.path() + "/other", otherKeys, writer.log);
        SERIALIZATION file(otherStorage);
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = "/Traslados/1";
        uc->method = "PUT";
        uc->payload = "{}";
        file.data.push_back(uc);
        // The encoded bytes are taken directly rather than saved, so that each damaged case can be
        // put in place the same way, over the queue file of a new rig.
        otherKey = file.encode();
    }
    const struct {
        QByteArray content;
        QByteArray kept;
    } damaged[] = {
        {QByteArray("\x00\x01not json", 10), QByteArray("\x00\x01not json", 10)},
        {R"({"format":1,"data":[{"call":1}]})", R"({"call":1})"},
        {otherKey, otherKey.mid(otherKey.indexOf('\n') + 1).trimmed()},
    };
    for (const auto &d : damaged) {
        Queue q;
        q.write(Queue::file(), d.content);
        q.session->StartExecutionQueue();
        // What is set aside is the damaged content rather than its wrapping. Bytes with no
        // structure are kept whole, the JSON file gives just the bad entry {"call":1}, and the
        // file under another key gives what follows its first line. A newline ends each.
        EXPECT_EQ(q.bytes(Queue::file() + ".corrupt"), d.kept + '\n');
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
    // The exception must end in the log. If it escaped into the client's callback, the queue could
    // stay marked as busy and the second write would never leave.
    first->onOk = [](const QString &body) { throw std::runtime_error(("handler broke on " + body).toStdString()); };
    q.add("/Mensajes", "{\"id\":2}", "POST");
    q.tick();
    q.http.reply(server::testing::ok(R"({"id":11})"));
    EXPECT_TRUE(q.log.contains(R"(handler broke on {"id":11})"));
    q.settle();
    ASSERT_EQ(q.http.pendingCount(), 1);
    EXPECT_EQ(q.http.pending().body, "{\"id\":2}");
    // The first write is gone although its handler threw: the service's acceptance decides, not
    // what the handler makes of it.
    EXPECT_EQ(q.stored(), QStringList{"/Mensajes"});
}

TEST(ExecutionQueue, RequestThatCannotBeFormedFailsAndIsRetried)
{
    Queue q;
    q.session->ServiceUrlSP = "not a url";
    q.session->StartExecutionQueue();
    q.add("/Traslados/1");
    q.tick();
    EXPECT_TRUE(q.http.requests().isEmpty());
    // One failure when the write is added and tried at once, the second on the tick's retry. It
    // counts as a failure and not as a refusal by the service, so the write stays stored.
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
    // Two requests are open at the client: the abandoned one at index 0 and the new attempt behind
    // it.
    ASSERT_EQ(q.http.pendingCount(), 2);
    q.http.reply(0, server::testing::ok()); // the abandoned attempt
    // The late success must not remove the head, because the queue now waits for a different
    // attempt. Once it is answered, the live request moves to index 0, and the next reply reaches
    // that one.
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

    // A long answer is quoted by its first kilobyte only, a secret cut off there masked all the same.
    q.add("/UsuariosCamilleros/1", "{\"idUsuario\":1}");
    q.tick();
    // Places the cut inside the password. The opening {"a":1, is 7 bytes, the padding 999 and
    // "password":" 12, together 1018, so a first kilobyte of 1024 bytes ends after "camill". The
    // masking must therefore work on a value with no closing quote.
    const QByteArray padding(1024 - 25, ' ');
    q.http.reply(server::testing::ok("{\"a\":1," + padding + "\"password\":\"camilla1\",\"b\":\"" + QByteArray(50'000, 'x') + "\"}"));
    // The last match is taken because the short answer above has already logged an accepted line.
    const QString line = q.log.lines().filter("EQ EXECUTION OK : ").last();
    EXPECT_LT(line.size(), 1100);
    EXPECT_TRUE(line.endsWith(" bytes)"));
    // Checks for the first three letters, as a search for the whole password would miss the part
    // left by the cut.
    EXPECT_FALSE(q.log.contains("cam"));
}

// A full disk: the reserve still lets a change through; once a write could not be stored, every
// change is refused until it is on disk, which the next question tries again.
TEST(ExecutionQueue, ChangesAreRefusedWhileAWriteIsInMemoryOnly)
{
    Queue q;
    q.session->StartExecutionQueue();
    q.storage.simulateFullDisk(true);
    EXPECT_TRUE(q.session->canStoreWrites()) << "the reserve is room";
    q.add("/Traslados/1"); // the reserve given up, and still no room
    EXPECT_FALSE(q.session->canStoreWrites());
    EXPECT_TRUE(q.stored().isEmpty());
    q.storage.simulateFullDisk(false);
    EXPECT_TRUE(q.session->canStoreWrites());
    // The write went out although it was not on disk, so the copy stored now carries the mark of a
    // write in flight.
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/1 (in flight)"});
}

TEST(ExecutionQueue, StatusFollowsThePendingWritesAndTheLastAcceptance)
{
    Queue q;
    q.add("/UsuariosCamilleros/1");
    q.session = q.fresh(); // a restart finds the last run's write
    std::vector<int> counts;
    std::vector<std::pair<bool, bool>> ends;
    // Connected after the restart, since the state belongs to the session and the old one's is
    // gone, and before the start, so that the count of 1 read from the file is heard too.
    QObject::connect(&q.session->state(), &ExecutionQueueState::pendingChanged, [&](int n) { counts.push_back(n); });
    QObject::connect(&q.session->state(), &ExecutionQueueState::sendEnded,
                     [&](bool accepted, bool answered) { ends.emplace_back(accepted, answered); });
    q.session->StartExecutionQueue();
    q.add("/UsuariosCamilleros/10");
    q.add("/UsuariosCamilleros/1");
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.session->state().pending(), 3) << "the write in flight counts";
    // Two of the three match: the one from the last run and the last one added. A comparison by
    // prefix would also take /UsuariosCamilleros/10 and give 3.
    EXPECT_EQ(q.session->pendingFor("/UsuariosCamilleros/1"), 2) << "the call exactly, not a prefix";
    EXPECT_FALSE(q.session->state().lastAccepted().isValid());

    q.http.replyStatus(500);
    q.tick();
    q.http.fail();
    // The pairs read accepted, answered. The 500 is an answer that did not accept the write; the
    // broken connection is no answer at all, so a listener can tell a failing service from a
    // missing network.
    EXPECT_EQ(ends, (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}}));
    EXPECT_EQ(counts.size(), 3u) << "a failure leaves the count";

    q.tick();
    // The clock moves while the request is open, so the time recorded must be that of the answer
    // and not that of the send.
    q.clock.advanceMs(60'000);
    q.http.reply(server::testing::ok());
    EXPECT_EQ(q.session->state().pending(), 2);
    EXPECT_EQ(q.session->state().lastAccepted(), q.clock.now());
    EXPECT_EQ(ends.back(), std::make_pair(true, true));
    EXPECT_EQ(q.session->pendingFor("/UsuariosCamilleros/1"), 1);
    // Each acceptance sends the next write at once, so two replies in a row empty the queue
    // without a tick, and the count falls by one at a time to 0.
    q.http.reply(server::testing::ok());
    q.http.reply(server::testing::ok());
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 2, 1, 0}));
}

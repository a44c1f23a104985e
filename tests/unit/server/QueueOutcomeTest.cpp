// Answers that are neither acceptance nor a retry: a 409 to a write of a transfer's state
// (superseded by the service's record), and a 401 (held until a login brings new credentials).
#include "QueueRig.h"
#include "server/TransferStateWrite.h"
#include "server/WriteOutcome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace server;
using namespace server::testing;
using namespace std::chrono_literals;

namespace {

// Payload defaults to an empty JSON object, so a row that gives only a method and a path offers no
// transfer number in its body. PUT /Traslados/2147483647 still has to yield its number, which can
// then come only from the path.
UpdateComponent write(const QString &method, const QString &call, const QString &payload = QStringLiteral("{}"))
{
    UpdateComponent uc;
    uc.method = method;
    uc.call = call;
    uc.payload = payload;
    return uc;
}

// The text lets a failing EXPECT_STREQ print the verdict as a word. The switch has no default, so
// a compiler that warns about unhandled enumerators points here when a verdict is added. Until
// then the new one comes out as "?", which matches no row.
const char *verdictName(WriteOutcome::Verdict verdict)
{
    switch (verdict) {
    case WriteOutcome::Verdict::Accepted: return "accepted";
    case WriteOutcome::Verdict::Failed: return "failed";
    case WriteOutcome::Verdict::Refused: return "refused";
    case WriteOutcome::Verdict::Superseded: return "superseded";
    case WriteOutcome::Verdict::Held: return "held";
    }
    return "?";
}

} // namespace

// Judges single answers through judgeWrite alone, with no queue involved. "Refused" here is the
// verdict on one answer; how many of them it takes before the queue gives a write up is tested
// further down.
TEST(QueueOutcome, EachAnswerToEachKindOfWrite)
{
    struct Case {
        int status;
        UpdateComponent uc;
        const char *verdict;
        // Compared on each row, so an empty value is a demand too: a refused, held, failed or
        // accepted outcome must not carry a transfer number.
        std::optional<qint32> idTraslado;
    };
    // The three forms of a state write. The two PUTs name the transfer at the end of the path, the
    // POST to /TrasladosPausados only in its body.
    const UpdateComponent estado = write("PUT", "/Traslados/7", R"({"idTraslado":7,"idEstado":4})");
    const UpdateComponent destino = write("PUT", "/Traslados/UpdateDestino/7", R"({"idTraslado":7})");
    const UpdateComponent pausa = write("POST", "/TrasladosPausados", R"({"idTraslado":7,"idEstado":4})");
    // The number must be whole and fit a qint32: 2147483647 is the largest that does, while
    // 99999999999, "7x" and an empty end of path are refused. In a body it must be a JSON number,
    // so "7" in quotes does not count. The method matters as well: POST /Traslados/7 is no state
    // write.
    const Case cases[] = {
        {409, estado, "superseded", 7},
        {409, destino, "superseded", 7},
        {409, pausa, "superseded", 7},
        {409, write("PUT", "/Traslados/2147483647"), "superseded", 2147483647},
        // Not a write of a transfer's state: the refused-writes rule.
        {409, write("POST", "/TrasladosObservaciones", R"({"idTraslado":7})"), "refused", {}},
        {409, write("POST", "/UsuariosCamillerosObservaciones", R"({"idTraslado":7})"), "refused", {}},
        {409, write("PUT", "/UsuariosCamilleros/3"), "refused", {}},
        {409, write("POST", "/TrasladosPausados", R"({"idEstado":4})"), "refused", {}},
        {409, write("POST", "/TrasladosPausados", R"({"idTraslado":"7"})"), "refused", {}},
        {409, write("POST", "/TrasladosPausados", "not json"), "refused", {}},
        {409, write("POST", "/Traslados/7"), "refused", {}},
        {409, write("PUT", "/Traslados/7x"), "refused", {}},
        {409, write("PUT", "/Traslados/99999999999"), "refused", {}},
        {409, write("PUT", "/Traslados/"), "refused", {}},
        // A 401 holds any write; the others keep their meaning for state writes too.
        {401, estado, "held", {}},
        {401, write("POST", "/Mensajes"), "held", {}},
        // A write for a bearer the device's token does not speak for: repeating it cannot change that.
        {403, estado, "refused", {}},
        {404, estado, "refused", {}},
        {503, estado, "failed", {}},
        {200, estado, "accepted", {}},
    };
    for (const Case &c : cases) {
        // The last three texts go in with one arg() call, which fills their places in a single
        // pass, so a percent sign inside a payload could not be taken for a place to fill.
        SCOPED_TRACE(QStringLiteral("%1 to %2 %3 %4").arg(c.status).arg(c.uc.method, c.uc.call, c.uc.payload).toStdString());
        const WriteOutcome outcome = judgeWrite(platform::FakeHttpClient::response(c.status, "{}", {}), c.uc);
        EXPECT_STREQ(verdictName(outcome.verdict), c.verdict);
        EXPECT_EQ(outcome.idTraslado, c.idTraslado);
    }
    // The std::string on the right makes this compare text; two bare char pointers would be
    // compared by address.
    EXPECT_EQ(verdictName(judgeWrite(platform::HttpResponse{}, estado).verdict), std::string("failed"))
        << "no answer at all";
}

// Seven writes wait when the head gets its 409. The four state writes of transfer 7 go, the sent
// one and three behind it; the observation about 7 and both writes of transfer 8 stay in their
// order.
TEST(QueueOutcome, SupersededWriteTakesTheTransfersLaterStateWritesWithIt)
{
    Queue q;
    // A spy records only what is emitted after it is built, so it has to exist before the answer
    // arrives.
    QSignalSpy superseded(&q.session->state(), &ExecutionQueueState::superseded);
    q.add("/Traslados/7", R"({"idTraslado":7,"idEstado":5})");
    q.add("/TrasladosObservaciones", R"({"idTraslado":7})", "POST");
    q.add("/Traslados/UpdateDestino/7", R"({"idTraslado":7})");
    q.add("/Traslados/8", R"({"idTraslado":8,"idEstado":2})");
    q.add("/TrasladosPausados", R"({"idTraslado":7,"idEstado":5})", "POST");
    q.add("/TrasladosPausados", R"({"idTraslado":8,"idEstado":2})", "POST");
    q.add("/Traslados/7", R"({"idTraslado":7,"idEstado":6})");
    q.session->StartExecutionQueue();

    // The service's record travels in the body of the 409 and must reach the listeners of
    // superseded byte for byte.
    const QByteArray record = R"({"idTraslado":7,"idEstado":11,"idUsuarioCamillero":3})";
    q.http.replyStatus(409, record);
    EXPECT_EQ(q.stored(), (QStringList{"/TrasladosObservaciones", "/Traslados/8", "/TrasladosPausados"}))
        << "on disk at once; the bearer's record of what happened stays";
    // One signal for four dropped writes. The assertion stops the test here because the next lines
    // index the first emission.
    ASSERT_EQ(superseded.count(), 1);
    EXPECT_EQ(superseded[0][0].value<qint32>(), 7);
    EXPECT_EQ(superseded[0][1].toByteArray(), record);
    // The log tells the write the service turned down from those that never left the device. The
    // second PUT /Traslados/7 is not named here, but the count of 4 below includes it.
    for (const char *dropped : {"PUT /Traslados/7 dropped, never accepted (HTTP status 409)",
                                "PUT /Traslados/UpdateDestino/7 dropped, never sent", "POST /TrasladosPausados dropped, never sent"})
        EXPECT_TRUE(q.log.contains(QStringLiteral("EQ EXECUTION SUPERSEDED : ") + dropped)) << dropped;
    EXPECT_EQ(q.log.count("EQ EXECUTION SUPERSEDED : "), 4);
    EXPECT_EQ(q.session->state().pending(), 3);
    EXPECT_TRUE(q.refused().isEmpty());
    EXPECT_EQ(q.session->state().refused(), 0);

    // Later writes of the same transfer are judged afresh: the walk may write again after it.
    q.add("/Traslados/7", R"({"idTraslado":7,"idEstado":11})");
    // Four answers for the three survivors and the write just added. The scheduler is not advanced
    // between them, so each acceptance has to send the next write by itself.
    for (int i = 0; i < 4; ++i)
        q.http.reply(ok());
    q.settle();
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/7", "/TrasladosObservaciones", "/Traslados/8", "/TrasladosPausados",
                                     "/Traslados/7"}));
    // Both transfers use the same path for a pause, so only the body shows that the one sent is
    // transfer 8's.
    EXPECT_EQ(q.http.requests()[3].body, R"({"idTraslado":8,"idEstado":2})");
    EXPECT_TRUE(q.stored().isEmpty());
}

// Both writes end in 3, but the first names a user. Were its number taken for a transfer's, the
// 409 would drop the write of transfer 3 behind it.
TEST(QueueOutcome, AConflictOnAnyOtherWriteIsStillARefusal)
{
    Queue q;
    QSignalSpy superseded(&q.session->state(), &ExecutionQueueState::superseded);
    q.add("/UsuariosCamilleros/3", R"({"idUsuario":3})");
    q.add("/Traslados/3", R"({"idTraslado":3})");
    q.session->StartExecutionQueue();
    // The third 409 moves the write to the refused file. Each tick lets the 200 ms retry wait
    // pass, so that the next round has a request to answer.
    for (int refusal = 0; refusal < 3; ++refusal) {
        q.http.replyStatus(409);
        q.tick();
    }
    EXPECT_EQ(q.refused().size(), 1);
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/3"});
    EXPECT_EQ(superseded.count(), 0);
}

// The head gets a 401, the bearer adds a third write during the hold, and the login sends the
// three in the order they were made.
TEST(QueueOutcome, HeldQueueKeepsEveryWriteAndSendsNothingUntilALogin)
{
    Queue q;
    QSignalSpy held(&q.session->state(), &ExecutionQueueState::heldChanged);
    q.add("/Traslados/7", R"({"idTraslado":7,"idEstado":3})");
    q.add("/Mensajes", R"({"id":0})", "POST");
    q.session->StartExecutionQueue();
    q.http.replyStatus(401);
    EXPECT_TRUE(q.session->state().held());
    EXPECT_EQ(held.count(), 1);
    EXPECT_TRUE(q.log.contains("EQ EXECUTION HELD : "));

    q.add("/Traslados/7", R"({"idTraslado":7,"idEstado":4})"); // the bearer goes on meanwhile
    // Ten minutes is far beyond the longest retry wait, so a retry timer left running would have
    // fired by now.
    q.scheduler.advance(10min);
    EXPECT_EQ(q.http.requests().size(), 1) << "nothing sent while held";
    EXPECT_EQ(q.stored(), (QStringList{"/Traslados/7", "/Mensajes", "/Traslados/7"}));
    EXPECT_EQ(q.session->state().pending(), 3);
    EXPECT_EQ(q.session->state().refused(), 0);

    // Sends the head again within the call: the loop below finds a request pending without any
    // scheduler step.
    q.session->resumeAfterLogin();
    EXPECT_FALSE(q.session->state().held());
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(q.http.pendingCount(), 1);
        q.http.reply(ok());
    }
    q.settle();
    // The first path appears twice, once for the attempt that got the 401 and once for its repeat.
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/7", "/Traslados/7", "/Mensajes", "/Traslados/7"}));
    EXPECT_EQ(q.http.requests()[3].body, R"({"idTraslado":7,"idEstado":4})");
    EXPECT_TRUE(q.stored().isEmpty());
    EXPECT_TRUE(q.refused().isEmpty());
}

TEST(QueueOutcome, HoldsThatAreNeverRefusals)
{
    // Many 401s in a row are no refusal; a 404 after the login counts from one again.
    Queue q;
    q.add("/Traslados/7");
    q.session->StartExecutionQueue();
    // Five rounds exceed the three refusals that cost a write its place. Each resume puts the head
    // out again, which gives the next 401 something to answer.
    for (int i = 0; i < 5; ++i) {
        q.http.replyStatus(401);
        q.session->resumeAfterLogin();
    }
    // Two 404s stay one short of the third that would move the write. If even one of the 401s had
    // counted, the second 404 would be that third.
    q.http.replyStatus(404);
    q.tick();
    q.http.replyStatus(404);
    q.tick();
    EXPECT_TRUE(q.refused().isEmpty());
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/7"});
    q.session->resumeAfterLogin(); // not held: changes nothing
    // The pending request is the retry sent by the last tick. A resume that sent the head
    // regardless would make it two.
    EXPECT_EQ(q.http.pendingCount(), 1);
}

/*
 * Sends GETs through DataManagement and checks that the answer reaches the right callback and
 * leaves the right log lines. A request waits in the rig's fake client until the test answers it,
 * so the state before, during and after a read can be inspected. The first two tests run the same
 * table of answers, with and without callbacks, on a new rig for each row so that log counts start
 * at zero. The rest cover reads that overlap, throw, outlive their controller, have an unusable
 * path or exceed their size cap.
 */
#include "ServerRig.h"
#include "server/DataManagement.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace server;
using server::testing::ServerRig;

namespace {

// Has no trailing slash. The first test hands the controller one with a slash, the others this
// one, and the requested URL has to come out the same.
const QString base = QStringLiteral("http://hospital.test/api");
const QString path = QStringLiteral("/Sitios?fechaModificacion=2020-01-01T00:00:00.000");

// Lists instead of flags, so that a callback run twice shows as a second entry.
struct Outcome {
    QStringList completed;
    QStringList errors;
};

struct ReadCase {
    const char *name;
    std::function<void(platform::FakeHttpClient &)> answer;
    std::optional<QString> body; // onComplete's text, or nothing when onError must run instead
};

// The line runs at status 400: a 304 completes with its body, while a 404 is an error even with
// one. The empty 200 still completes, and since Qt compares a null and an empty QString as equal,
// either passes. The last two rows fail without any status.
const ReadCase readCases[] = {
    {"ok with body", [](auto &http) { http.replyStatus(200, "[{\"idSitio\":1}]"); }, QStringLiteral("[{\"idSitio\":1}]")},
    {"ok empty", [](auto &http) { http.replyStatus(200, ""); }, QString()},
    {"redirect below 400", [](auto &http) { http.replyStatus(304, "x"); }, QStringLiteral("x")},
    {"not found with body", [](auto &http) { http.replyStatus(404, "missing"); }, std::nullopt},
    {"server error", [](auto &http) { http.replyStatus(500, "[]"); }, std::nullopt},
    {"refused", [](auto &http) { http.fail(QStringLiteral("Connection refused")); }, std::nullopt},
    {"time-out", [](auto &http) { http.fail(QStringLiteral("Operation timed out")); }, std::nullopt},
};

} // namespace

TEST(ReadRoutine, EachOutcomeCallsOneCallbackOnceAndLogsUrlNotBody)
{
    for (const ReadCase &c : readCases) {
        SCOPED_TRACE(c.name);
        // Declared before the controller, so it is destroyed after it and the services outlive
        // their user.
        ServerRig rig;
        DataManagement data(rig.services, base + QStringLiteral("/"));
        Outcome outcome;
        data.GetData(
            path, [&](const QString &body) { outcome.completed << body; },
            [&](const QString &error) { outcome.errors << error; });

        // The request must go out within GetData itself, as the scheduler has not moved yet. The
        // assertion also guards the call to pending() below.
        ASSERT_EQ(rig.http.pendingCount(), 1);
        const platform::HttpRequest &request = rig.http.pending();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.url, base + path); // trailing "/" of the setting dropped, path verbatim
        EXPECT_EQ(request.timeout, std::chrono::seconds(20)); // a slow read ties up a connection
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_TRUE(request.headerName.isEmpty());
        EXPECT_TRUE(outcome.completed.isEmpty() && outcome.errors.isEmpty()) << "nothing before the answer";

        c.answer(rig.http);
        // Ten times the 20 s time-out passes, so a late second callback or log line would turn up
        // in the counts below.
        rig.scheduler.advance(std::chrono::seconds(200));

        ASSERT_EQ(rig.log.lines().size(), 2) << rig.log.lines().join('\n').toStdString();
        EXPECT_EQ(rig.log.lines()[0], "Calling: " + base + path);
        // Tests whether a text is expected, not whether it is empty: the "ok empty" row takes this
        // branch.
        if (c.body) {
            EXPECT_EQ(outcome.completed, QStringList{*c.body});
            EXPECT_TRUE(outcome.errors.isEmpty());
            EXPECT_EQ(rig.log.lines()[1], "OK: " + base + path);
        } else {
            EXPECT_TRUE(outcome.completed.isEmpty());
            ASSERT_EQ(outcome.errors.size(), 1);
            EXPECT_FALSE(outcome.errors[0].isEmpty());
            EXPECT_EQ(rig.log.lines()[1], "ERROR: " + outcome.errors[0]);
        }
    }
}

// Both callbacks are left out, so the result has to be logged without relying on either of them.
TEST(ReadRoutine, WithoutCallbacksStillLogsCallingAndOneResult)
{
    for (const ReadCase &c : readCases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        DataManagement data(rig.services, base);
        data.GetData(path);
        c.answer(rig.http);
        ASSERT_EQ(rig.log.lines().size(), 2);
        EXPECT_EQ(rig.log.lines()[0], "Calling: " + base + path);
        EXPECT_TRUE(rig.log.lines()[1].startsWith(c.body ? "OK: " : "ERROR: "));
    }
}

TEST(ReadRoutine, ReadsInFlightTogetherKeepTheirOwnCallbacks)
{
    ServerRig rig;
    DataManagement data(rig.services, base);
    QStringList seen;
    data.GetData("/a", [&](const QString &body) { seen << "a:" + body; }, [&](const QString &) { seen << "a:error"; });
    data.GetData("/b", [&](const QString &body) { seen << "b:" + body; }, [&](const QString &) { seen << "b:error"; });
    // Answers the second read first, by its index. Only "/a" is then left for fail() to hit, so
    // callbacks matched by order of sending would show up swapped.
    rig.http.reply(1, server::testing::ok("B"));
    rig.http.fail();
    EXPECT_EQ(seen, (QStringList{"b:B", "a:error"}));
}

// The exception must stop inside the read, with its text in the log. The second read shows that
// neither the controller nor the client is left stuck by it.
TEST(ReadRoutine, ThrowingCallbackIsLoggedAndTheClientGoesOn)
{
    ServerRig rig;
    DataManagement data(rig.services, base);
    data.GetData("/a", [](const QString &) { throw std::runtime_error("handler broke"); });
    rig.http.replyStatus(200, "{}");
    EXPECT_TRUE(rig.log.contains("handler broke"));

    QString later;
    data.GetData("/b", [&](const QString &body) { later = body; });
    rig.http.replyStatus(200, "fine");
    EXPECT_EQ(later, "fine");
}

// The inner scope destroys the controller while its request is pending. Both callbacks set the
// same flag, so reporting the loss as an error would fail the test as well.
TEST(ReadRoutine, AnswerAfterTheControllerIsGoneIsDropped)
{
    ServerRig rig;
    bool called = false;
    {
        DataManagement data(rig.services, base);
        data.GetData("/a", [&](const QString &) { called = true; }, [&](const QString &) { called = true; });
    }
    rig.http.replyStatus(200, "late");
    EXPECT_FALSE(called);
}

// The path is appended to the base, so its form decides what would be asked for: "/../" climbs out
// of /api, "#" starts a fragment that HTTP does not send, and a blank is not valid in a URL. The
// error arrives within GetData, as no answer is awaited.
TEST(ReadRoutine, APathThatLeadsAwayFromTheBaseIsNeverRequested)
{
    for (const char *away : {"@evil.example/x", "//evil.example/x", "/../admin/requests", "/Sitios#x", "/Si tios"}) {
        ServerRig rig;
        DataManagement data(rig.services, base);
        QStringList errors;
        data.GetData(QString::fromLatin1(away), nullptr, [&](const QString &error) { errors << error; });
        EXPECT_EQ(rig.http.pendingCount(), 0) << away;
        ASSERT_EQ(errors.size(), 1) << away;
        EXPECT_TRUE(errors[0].startsWith("The request cannot be formed")) << away;
    }
}

TEST(ReadRoutine, AnAnswerLongerThanItsCapFailsTheReadWhateverTheClientLetThrough)
{
    ServerRig rig;
    DataManagement data(rig.services, base);
    QList<QByteArray> bodies;
    QStringList errors;
    // Ten bytes against a cap of 10 pass, eleven fail, so the cap itself is still allowed. The
    // fake client hands over the eleven bytes uncut, which leaves the check to the read.
    for (const QByteArray &answer : {QByteArray("0123456789"), QByteArray("0123456789A")}) {
        data.GetBody(path, [&](const QByteArray &body) { bodies << body; }, [&](const QString &e) { errors << e; }, 10);
        EXPECT_EQ(data.readsInFlight(), 1);
        ASSERT_EQ(rig.http.pendingCount(), 1);
        EXPECT_EQ(rig.http.pending().maxAnswerBytes, 10) << "the client cuts it off as it arrives";
        rig.http.replyStatus(200, answer);
        // The count must return to zero after the failed read too, not only after the completed
        // one.
        EXPECT_EQ(data.readsInFlight(), 0);
    }
    EXPECT_EQ(bodies, QList<QByteArray>{"0123456789"});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(u"larger than 10 bytes")) << errors[0].toStdString();
    EXPECT_EQ(rig.log.count(QStringLiteral("ERROR: The answer from ") + base + path + QStringLiteral(" is larger than 10 bytes")), 1);
}

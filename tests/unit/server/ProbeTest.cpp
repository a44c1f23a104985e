/*
 * Drives UtilsManagement's two connection probes, its small helpers and the Connectivity state
 * against a fake network. A probe stores its actions and leaves a request waiting in the fake
 * client; the test then answers it and counts which action ran. The same answers, together with
 * the outcome of writes and the device's network switch, move the online state. Time comes from
 * the rig's clock, which the scheduler advances, so nothing here waits in real time.
 */
#include "ServerRig.h"
#include "server/DataManagement.h"
#include "server/UtilsManagement.h"

#include <gtest/gtest.h>

using namespace server;
using server::testing::ServerRig;

namespace {

const QString base = QStringLiteral("http://hospital.test/api");

// Both actions capture this, so a Counts must stay where it is for as long as a stored action can
// still run.
struct Counts {
    int available = 0;
    int unavailable = 0;
    UtilsManagement::Action onAvailable() { return [this] { ++available; }; }
    UtilsManagement::Action onUnavailable() { return [this] { ++unavailable; }; }
};

// The base address enters the rig through data alone, and the probe addresses checked below are
// built on it, although no test calls data itself.
struct Probe : ServerRig {
    DataManagement data{services, base};
    UtilsManagement utils{services, storage};
};

// One call of answer settles one waiting request; reachable is the verdict expected from it.
struct ProbeCase {
    const char *name;
    std::function<void(platform::FakeHttpClient &)> answer;
    bool reachable;
};

// The status decides, not the body: an empty 200 is reachable, while a 404 counts as unreachable
// although a server did answer.
const ProbeCase probeCases[] = {
    {"empty 200", [](auto &http) { http.replyStatus(200, ""); }, true},
    {"any body", [](auto &http) { http.replyStatus(200, "ignored"); }, true},
    {"404", [](auto &http) { http.replyStatus(404, ""); }, false},
    {"server down", [](auto &http) { http.fail(QStringLiteral("Connection refused")); }, false},
};

} // namespace

TEST(Probe, AskCheckConnectionAndCallTheMatchingActionOnce)
{
    for (const ProbeCase &c : probeCases) {
        SCOPED_TRACE(c.name);
        Probe rig;
        Counts loud, quiet;
        rig.utils.isInternetAvailable(loud.onAvailable(), loud.onUnavailable());
        rig.utils.isInternetAvailableInternal(quiet.onAvailable(), quiet.onUnavailable());
        // Both requests must be waiting before pending(0) and pending(1) are read, hence ASSERT
        // rather than EXPECT.
        ASSERT_EQ(rig.http.pendingCount(), 2);
        EXPECT_EQ(rig.http.pending(0).url, base + "/checkConnection");
        EXPECT_EQ(rig.http.pending(1).url, base + "/checkConnection");
        EXPECT_EQ(loud.available + loud.unavailable, 0);

        c.answer(rig.http);
        c.answer(rig.http);
        EXPECT_EQ(loud.available, c.reachable ? 1 : 0);
        EXPECT_EQ(loud.unavailable, c.reachable ? 0 : 1);
        EXPECT_EQ(quiet.available, c.reachable ? 1 : 0);
        EXPECT_EQ(quiet.unavailable, 0) << "the quiet probe never calls its second action";
    }
}

TEST(Probe, NetworkOffAnswersAtOnceWithoutARequest)
{
    Probe rig;
    rig.network.set(false);
    Counts loud, quiet;
    rig.utils.isInternetAvailable(loud.onAvailable(), loud.onUnavailable());
    EXPECT_EQ(loud.unavailable, 1) << "before returning";
    // With the network off the quiet probe drops the call altogether: neither action runs, now or
    // later.
    rig.utils.isInternetAvailableInternal(quiet.onAvailable(), quiet.onUnavailable());
    // A hundred seconds of fake time would bring out a delayed action or a retry.
    rig.scheduler.advance(std::chrono::seconds(100));
    EXPECT_EQ(quiet.available + quiet.unavailable, 0);
    EXPECT_EQ(loud.available, 0);
    EXPECT_TRUE(rig.http.requests().isEmpty());
}

TEST(Probe, AnswersCallTheActionsStoredByTheLastCall)
{
    Probe rig;
    Counts first, second;
    rig.utils.isInternetAvailable(first.onAvailable(), first.onUnavailable());
    rig.utils.isInternetAvailable(second.onAvailable(), second.onUnavailable());
    // Two requests are in flight but one pair of actions is stored, that of the second call. The
    // 200 therefore adds one to second.available and the failure one to second.unavailable.
    rig.http.replyStatus(200);
    rig.http.fail();
    EXPECT_EQ(first.available + first.unavailable, 0);
    EXPECT_EQ(second.available, 1);
    EXPECT_EQ(second.unavailable, 1);

    Counts quietFirst, quietSecond;
    rig.utils.isInternetAvailableInternal(quietFirst.onAvailable());
    rig.utils.isInternetAvailableInternal(quietSecond.onAvailable());
    // The quiet probe replaces its action in the same way, so both answers land on quietSecond.
    rig.http.replyStatus(200);
    rig.http.replyStatus(200);
    EXPECT_EQ(quietFirst.available, 0);
    EXPECT_EQ(quietSecond.available, 2);
}

TEST(Probe, ActionMayStartTheNextProbe)
{
    Probe rig;
    int rounds = 0;
    // The action starts a probe while it is itself running, so the stored action is replaced in
    // mid-call and the probe has to allow for that.
    std::function<void()> again = [&] {
        if (++rounds < 3)
            rig.utils.isInternetAvailableInternal(again);
    };
    rig.utils.isInternetAvailableInternal(again);
    // Answer 1 makes rounds 1 and sends a second request, answer 2 makes it 2 and sends a third,
    // answer 3 makes it 3 and sends none.
    for (int i = 0; i < 3; ++i)
        rig.http.replyStatus(200);
    EXPECT_EQ(rounds, 3);
}

TEST(Utils, TerminalIdIsStableOnTheDevice)
{
    Probe rig;
    const QString id = rig.utils.getTerminal();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(rig.utils.getTerminal(), id);
    // A second object on the same services and storage must give the same id, so the id cannot
    // live in one UtilsManagement alone.
    UtilsManagement again(rig.services, rig.storage);
    EXPECT_EQ(again.getTerminal(), id);
}

TEST(Utils, AgeHelpersMeasureFromTheClocksNow)
{
    Probe rig;
    rig.clock.set(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
    // Counts back from a fixed 6 May 2024, 10:00, not from the clock, so the same ago(10) is a day
    // older once the clock has moved a day.
    const auto ago = [](double days) {
        return records::DateTime::fromParts(2024, 5, 6, 10, 0, 0).addSeconds(-days * 86400);
    };
    EXPECT_EQ(UtilsManagement::getElapsedYears(ago(10)), QString::fromUtf8("10 días"));
    EXPECT_EQ(UtilsManagement::getElapsedYears(std::nullopt), "Edad desconocida");
    // Month and day decide: the year differs and 23:00 is still ahead at 10:00, yet it counts as a
    // birthday.
    EXPECT_TRUE(UtilsManagement::isBirthDay(records::DateTime::fromParts(1990, 5, 6, 23, 0, 0)));
    // 2.9 days is 250560 seconds; the part day is dropped, not rounded up to 3.
    EXPECT_EQ(UtilsManagement::getElapsedDays(ago(2.9)), 2);

    rig.scheduler.advance(std::chrono::hours(24)); // the fake clock moves with the scheduler
    EXPECT_EQ(UtilsManagement::getElapsedYears(ago(10)), QString::fromUtf8("11 días"));
    EXPECT_FALSE(UtilsManagement::isBirthDay(records::DateTime::fromParts(1990, 5, 6, 23, 0, 0)));
}

TEST(Connectivity, OnlineWhenTheDeviceHasANetworkAndTheServiceLastAnswered)
{
    Probe rig;
    Connectivity &state = rig.utils.connectivity();
    // Collects changes, so a step that leaves the state as it was adds no entry.
    std::vector<bool> seen;
    QObject::connect(&state, &Connectivity::onlineChanged, [&](bool online) { seen.push_back(online); });
    EXPECT_TRUE(state.online()) << "nothing is shown as lost on a guess";

    rig.utils.isInternetAvailableInternal([] {});
    rig.http.replyStatus(503);
    EXPECT_FALSE(state.online()) << "a failed quiet probe";
    rig.utils.isInternetAvailableInternal([] {});
    rig.http.replyStatus(200);
    EXPECT_TRUE(state.online());

    // A refused write is still an answer; only a write with no answer at all counts.
    state.noteWrite(false, true);
    EXPECT_TRUE(state.online());
    state.noteWrite(false, false);
    EXPECT_FALSE(state.online());
    state.noteWrite(true, true);
    EXPECT_TRUE(state.online());

    rig.network.set(false);
    EXPECT_FALSE(state.online()) << "the device lost its network";
    rig.network.set(true);
    EXPECT_TRUE(state.online()) << "the service answered last time";
    // The service had answered last time, so the network's return sends no probe.
    EXPECT_EQ(rig.http.pendingCount(), 0);
    // In order: the 503, the 200, the unanswered write, the accepted write, network off, network
    // on. The refused write is absent because the state stayed online.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST(Connectivity, NetworkBackAfterTheServiceStoppedAnsweringAsksItAtOnce)
{
    Probe rig;
    Counts quiet;
    rig.utils.isInternetAvailableInternal(quiet.onAvailable());
    rig.http.fail();
    rig.network.set(false);
    // The last probe failed, so the network's return sends a request that no caller asked for. The
    // state stays offline until that request is answered.
    rig.network.set(true);
    ASSERT_EQ(rig.http.pendingCount(), 1);
    EXPECT_EQ(rig.http.pending().url, base + "/checkConnection");
    EXPECT_FALSE(rig.utils.connectivity().online());
    rig.http.replyStatus(200);
    EXPECT_TRUE(rig.utils.connectivity().online());
    EXPECT_EQ(quiet.available, 0) << "no stored action is called";
}

/*
 * Checks when callbacks run in the fake HTTP client and the two push clients, and where the
 * desktop window facts take their sizes from. The fakes hold a callback until the test answers it,
 * while the desktop push client answers by itself once the event loop turns. The window facts put
 * a value set on them before the window's own, and use the primary screen when they have neither.
 */
#include "platform/DesktopPushClient.h"
#include "platform/FakeHttp.h"
#include "platform/FakePushClient.h"
#include "platform/WindowFacts.h"

#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(FakeHttpClient, KeepsRequestsUntilAnsweredAndAnswersInTheOrderAsked)
{
    platform::FakeHttpClient http;
    QStringList answers;
    // A std::function, because the lambda calls itself by name. The answer handler holds it by
    // reference, so it must outlive the pending requests; url is copied, since the handler runs
    // after the call that passed it has returned.
    std::function<void(const QString &)> send = [&](const QString &url) {
        platform::HttpRequest request;
        request.url = url;
        http.send(request, [&, url](const platform::HttpResponse &r) {
            answers << QStringLiteral("%1 %2 %3").arg(url).arg(r.status).arg(r.error);
            if (url == "/a")
                send("/c"); // an answer may send the next request
        });
    };
    send("/a");
    send("/b");
    ASSERT_EQ(http.pendingCount(), 2);

    // The index counts pending requests from the oldest, so 1 is "/b". replyStatus() then takes
    // the oldest one left, "/a", whose handler sends "/c" at once: the count goes 2, 1, 0 and back
    // to 1.
    http.reply(1, platform::FakeHttpClient::response(200, "b", "/b"));
    http.replyStatus(404);
    ASSERT_EQ(http.pendingCount(), 1);
    EXPECT_EQ(http.pending().url, "/c");
    http.fail("Connection refused");

    // A failed request reports status 0, and a plain 200 has no error text, which is why "/b 200 "
    // ends in a space.
    EXPECT_EQ(answers, QStringList({"/b 200 ", "/a 404 Error transferring /a - server replied: Not Found",
                                    "/c 0 Connection refused"}));
    // requests() also keeps the answered ones, in the order sent, so "/c" is at index 2 although
    // nothing is pending.
    ASSERT_EQ(http.requests().size(), 3);
    EXPECT_EQ(http.requests().at(2).url, "/c");
    EXPECT_EQ(http.pendingCount(), 0);
}

TEST(DesktopPushClient, ReportsNoPushServiceOnTheNextLoopTurn)
{
    platform::DesktopPushClient push;
    std::optional<platform::PushStatus> status;
    bool tokenAnswered = false;
    // Starts with a value, so that finding it empty at the end proves the callback delivered an
    // empty token.
    std::optional<QString> token = QStringLiteral("unset");
    QEventLoop loop;
    push.checkDependencies([&](platform::PushStatus s) { status = s; });
    push.requestToken([&](std::optional<QString> t) {
        tokenAnswered = true;
        token = t;
        loop.quit();
    });
    // Nothing may be answered inside the calls themselves; the callbacks wait for the loop.
    EXPECT_FALSE(status);
    // Ends the loop if no token answer ever comes, so a failure shows in the checks below and does
    // not hang the run.
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(status);
    EXPECT_EQ(platform::name(*status), "UnavailableOther");
    EXPECT_TRUE(tokenAnswered);
    EXPECT_FALSE(token);
}

TEST(FakePushClient, AnswersOnlyWhenToldAndDropsMessagesWithoutHandler)
{
    platform::FakePushClient push;
    QStringList seen;
    push.checkDependencies([&](platform::PushStatus s) { seen << platform::name(s); });
    // Without a handler the message is dropped and not kept for later: "T/B" is missing from the
    // final list.
    EXPECT_FALSE(push.deliverNotification("T", "B"));
    push.setMessageHandler([&](const platform::PushMessage &m) {
        seen << (m.notification ? m.notification->title + "/" + m.notification->body : "data " + m.data.value("k"));
    });
    push.setTokenHandler([&](const QString &t) { seen << "token " + t; });

    EXPECT_TRUE(push.completeCheck(platform::PushStatus::Available));
    // A check is answered once; the second completion finds no callback waiting and returns false.
    EXPECT_FALSE(push.completeCheck(platform::PushStatus::Available));
    EXPECT_TRUE(push.deliverNotification("Aviso", "Traslado nuevo"));
    EXPECT_TRUE(push.deliverMessage({std::nullopt, {{"k", "v"}}}));
    EXPECT_TRUE(push.deliverToken("abc"));
    push.clearHandlers();
    EXPECT_FALSE(push.deliverToken("def"));
    EXPECT_EQ(seen, QStringList({"Available", "Aviso/Traslado nuevo", "data v", "token abc"}));
}

TEST(DesktopWindowFacts, SizeFromTheAppThenTheWindowAndKeyboardOverride)
{
    QWindow window;
    window.resize(360, 640);
    platform::DesktopWindowFacts facts(&window);
    // The window is sized in logical units and screenSize() is in device pixels: at a ratio of 2,
    // 360x640 becomes 720x1280.
    const qreal ratio = window.devicePixelRatio();
    EXPECT_EQ(facts.screenSize(), QSize(qRound(360 * ratio), qRound(640 * ratio)));
    EXPECT_EQ(facts.keyboardHeight(), 0); // no on-screen keyboard here

    facts.setScreenSize(QSize(1080, 2220));
    facts.setKeyboardHeight(700);
    EXPECT_EQ(facts.screenSize(), QSize(1080, 2220));
    EXPECT_EQ(facts.keyboardHeight(), 700);

    // An empty optional removes the override. With the window gone as well, only the screen is
    // left to give a size.
    facts.setKeyboardHeight(std::nullopt);
    facts.setScreenSize(std::nullopt);
    facts.setWindow(nullptr);
    EXPECT_EQ(facts.keyboardHeight(), 0);
    EXPECT_FALSE(facts.screenSize().isEmpty()); // the primary screen
}

} // namespace

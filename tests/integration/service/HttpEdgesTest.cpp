// The service's HTTP edges on a server of the test's own, with the one limit under test made
// short and every other one long: what arrives too slowly, too much or from too many
// connections of one address is cut off, and everyone else is still served.

#include "RawConnection.h"
#include "TestCertificate.h"

#include "service/HttpServer.h"
#include "service/TlsContext.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using service::HttpServer;
using testsupport::RawConnection;

namespace {

// HTTP/1.1 keeps a connection alive unless told otherwise, and this request does not ask to close,
// so tests can send it twice on one connection.
const std::string Hello = "GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Sets the five waits to a minute, twice the 30 seconds the tests wait for a close. A close seen
// in time therefore comes from the limit a test shortened, not from one of these. Limits on size,
// connections and the pool keep their defaults.
HttpServer::Limits patient()
{
    HttpServer::Limits l;
    l.headTimeout = l.readTimeout = l.requestDeadline = l.idleTimeout = l.writeTimeout = 60s;
    return l;
}

// A running server with its routes. The handlers hold a pointer to this object, so it must not be
// copied or moved once built.
struct Edges {
    explicit Edges(HttpServer::Limits limits, std::shared_ptr<service::TlsContext> tls = nullptr)
        : server(limits, std::move(tls))
    {
        server.routes().Get("/hello", [this](const httplib::Request &, httplib::Response &res) {
            ++handled;
            res.set_content("hello", "text/plain");
        });
        server.routes().Post("/echo", [this](const httplib::Request &req, httplib::Response &res) {
            ++handled;
            res.set_content(req.body, "text/plain");
        });
        // The content is set after the drop on purpose of the check: the client must receive
        // nothing even though the handler filled in an answer.
        server.routes().Get("/no-answer", [](const httplib::Request &, httplib::Response &res) {
            HttpServer::dropCurrentConnection();
            res.set_content("never sent", "text/plain");
        });
        server.routes().Get("/then-close", [](const httplib::Request &, httplib::Response &res) {
            HttpServer::closeAfterAnswer();
            res.set_content("hello", "text/plain");
        });
        // Port 0 lets the system choose a free one, so tests do not clash over a fixed number. The
        // routes are added first because requests may arrive as soon as the server listens.
        port = server.listen("127.0.0.1", 0);
        EXPECT_GT(port, 0);
    }

    HttpServer server;
    // Atomic because the handlers run on the server's threads while the test reads it. Only /hello
    // and /echo count here.
    std::atomic<int> handled{0};
    int port = -1;
};

bool closedWithin(RawConnection &c, std::chrono::milliseconds patience, std::string *received = nullptr)
{
    return c.closedWithin(patience, received);
}

// One answer read off a kept-alive connection: true when its body, the last bytes, came.
bool answered(RawConnection &c, const std::string &body = "hello")
{
    std::string received;
    // Reads until the bytes end with the body, as the connection stays open and gives no end of
    // its own. The size check comes first: with 3 bytes received and a body of 5, the subtraction
    // would wrap round to a huge offset.
    while (received.size() < body.size() || received.compare(received.size() - body.size(), body.size(), body) != 0) {
        // Nothing within 30 seconds, or a closed connection, gives no bytes and counts as not
        // answered.
        const std::string bytes = c.receiveSome(30s);
        if (bytes.empty())
            return false;
        received += bytes;
    }
    return received.rfind("HTTP/1.1 200", 0) == 0;
}

// from is the local address to connect from, which lets a test appear as another host; null leaves
// the choice to the system.
bool servedOnAFreshConnection(int port, const char *from = nullptr)
{
    RawConnection c(port, from);
    return c.send(Hello) && answered(c);
}

// Log lines of the service, from whichever thread wrote them.
struct LogCapture {
    // Takes the place of the handler that was installed and keeps it for the destructor to put
    // back. Until then messages are collected here and not passed on.
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::take); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static bool saw(const std::string &text)
    {
        std::lock_guard lock(mutex);
        for (const auto &line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    static void take(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        std::lock_guard lock(mutex);
        lines.push_back(message.toStdString());
    }
    // Static because Qt calls a plain function that gets no object. The lines are not emptied when
    // a capture ends, so a later capture in the same process would still find them.
    static inline std::mutex mutex;
    static inline std::vector<std::string> lines;
    QtMessageHandler previous;
};

// shorten changes one limit of the patient set, so each row ends through that limit. It is a plain
// function pointer, so the lambdas given for it cannot capture anything.
struct LateRequest {
    const char *name;
    void (*shorten)(HttpServer::Limits &);
    std::string sent;     // at once
    std::string trickled; // then a byte at a time
};

class RequestsThatComeTooLate : public testing::TestWithParam<LateRequest> {};

TEST_P(RequestsThatComeTooLate, EndTheirConnectionAndNoOneElsesService)
{
    const LateRequest &c = GetParam();
    HttpServer::Limits limits = patient();
    c.shorten(limits);
    Edges e(limits);
    RawConnection slow(e.port);
    ASSERT_TRUE(slow.send(c.sent));
    // A row that trickles leaves the loop at the first close it sees, or when a send fails because
    // the other side is gone. Rows with nothing to trickle go straight to the wait below.
    bool closed = false;
    std::string received;
    // Each byte waits for the close it might bring instead of sleeping.
    for (size_t i = 0; i < c.trickled.size() && !closed; ++i)
        closed = closedWithin(slow, 50ms, &received) || !slow.send(c.trickled.substr(i, 1));
    closed = closed || closedWithin(slow, 30s, &received);
    EXPECT_TRUE(closed) << c.name;
    EXPECT_EQ(e.handled, 0) << c.name << ": the request reached its handler";
    // An error answer before the close is allowed; a 200 is not.
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), std::string::npos) << c.name << ": " << received;
    EXPECT_TRUE(servedOnAFreshConnection(e.port)) << c.name;
}

// At up to 50 ms a byte, 400 bytes last about 20 seconds, far past the 300 and 600 ms deadlines.
// They also fall short of the 1000 bytes postHead announces, so the body can never complete and
// reach the handler.
const std::string trickle(400, 'a');
const std::string postHead = "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\n";

// The tests are named by position, case0 onwards, so a row put in the middle renames those after
// it. In the last row the body of 100000 bytes runs over a limit of 8192, and size, not time, ends
// the connection.
INSTANTIATE_TEST_SUITE_P(
    HttpEdges, RequestsThatComeTooLate,
    testing::Values(
        LateRequest{"a connection that never sends", [](auto &l) { l.headTimeout = 300ms; }, "", ""},
        LateRequest{"a head trickling in past its deadline", [](auto &l) { l.headTimeout = 300ms; },
                    "GET /hello HTTP/1.1\r\nX-Slow: ", trickle},
        LateRequest{"silence within a head", [](auto &l) { l.readTimeout = 300ms; }, "GET /hello HTTP/1.1\r\n", ""},
        LateRequest{"a body trickling in past the request deadline", [](auto &l) { l.requestDeadline = 600ms; },
                    postHead, trickle},
        LateRequest{"silence within a body", [](auto &l) { l.readTimeout = 300ms; }, postHead + "abc", ""},
        LateRequest{"a request larger than a request may be", [](auto &l) { l.requestBytes = 8192; },
                    "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, 'a'), ""}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(HttpEdges, ATlsHandshakeCountsAsPartOfTheFirstHead)
{
    QTemporaryDir dir;
    const auto certificate = testsupport::TestCertificate::writeTo(dir.path());
    std::string why;
    auto tls = service::TlsContext::load(certificate.certFile, certificate.keyFile, why);
    ASSERT_TRUE(tls) << why;
    HttpServer::Limits limits = patient();
    limits.headTimeout = 300ms;
    Edges e(limits, tls);
    // Connects and sends no byte, so the handshake never begins; the 300 ms for the head must
    // already be running.
    RawConnection silent(e.port); // never says hello
    EXPECT_TRUE(closedWithin(silent, 30s));
    httplib::SSLClient secure("127.0.0.1", e.port);
    // With verification on, the client would first have to be told to accept the test's own
    // certificate.
    secure.enable_server_certificate_verification(false);
    const auto res = secure.Get("/hello");
    EXPECT_TRUE(res && res->status == 200);
}

TEST(HttpEdges, AnIdleKeptAliveConnectionCloses)
{
    HttpServer::Limits limits = patient();
    limits.idleTimeout = 300ms;
    Edges e(limits);
    RawConnection c(e.port);
    ASSERT_TRUE(c.send(Hello));
    ASSERT_TRUE(answered(c));
    // Answering this shows the connection was kept alive, so the close that follows comes from
    // idleness and not from the end of the first answer.
    ASSERT_TRUE(c.send(Hello)); // kept alive: a second request on it
    ASSERT_TRUE(answered(c));
    EXPECT_TRUE(closedWithin(c, 30s));
}

TEST(HttpEdges, OneAddressHoldsAtMostItsShareOfConnections)
{
    LogCapture log;
    HttpServer::Limits limits = patient();
    limits.connectionsPerAddress = 3;
    Edges e(limits);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(e.port));
        ASSERT_TRUE(held.back()->send(Hello));
        // Waiting for each answer makes sure the server has taken in all three connections before
        // the fourth arrives.
        ASSERT_TRUE(answered(*held.back()));
    }
    RawConnection beyond(e.port);
    // The result is not checked, since the server may have closed the connection before the bytes
    // go out.
    beyond.send(Hello);
    std::string received;
    EXPECT_TRUE(closedWithin(beyond, 30s, &received));
    EXPECT_EQ(received, "");
    EXPECT_TRUE(LogCapture::saw("closed at accept"));
    EXPECT_TRUE(servedOnAFreshConnection(e.port, "127.0.0.2")); // another host is not held back

    held.pop_back();
    const auto end = std::chrono::steady_clock::now() + 30s;
    // The server notices the closed connection in its own time. Connecting before its count falls
    // from 3 to 2 could get the new connection refused as one too many.
    while (e.server.openFrom("127.0.0.1") > 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    EXPECT_TRUE(servedOnAFreshConnection(e.port));
}

TEST(HttpEdges, ThePoolGrowsWithHeldConnectionsUpToItsCeiling)
{
    HttpServer::Limits limits = patient();
    // The 4 is the ceiling: four held connections take up every thread the pool may have.
    limits.pool = {1, 4, 60s};
    Edges e(limits);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) { // each keeps its thread between its requests
        held.push_back(std::make_unique<RawConnection>(e.port));
        ASSERT_TRUE(held.back()->send(Hello));
        ASSERT_TRUE(answered(*held.back())) << i;
    }
    RawConnection waiting(e.port);
    ASSERT_TRUE(waiting.send(Hello));
    EXPECT_FALSE(closedWithin(waiting, 200ms)); // no thread is free for it
    // The fifth request has been sent but has not reached a handler; it waits without being
    // refused.
    EXPECT_EQ(e.handled, 4);
    // Closing one held connection frees its thread, and the request already waiting is then
    // answered without being sent again.
    held.pop_back();
    EXPECT_TRUE(answered(waiting));
}

TEST(HttpEdges, AHandlerMayCloseWithoutAnsweringOrRightAfterItsAnswer)
{
    Edges e(patient());
    RawConnection dropped(e.port);
    ASSERT_TRUE(dropped.send("GET /no-answer HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    std::string received;
    EXPECT_TRUE(closedWithin(dropped, 30s, &received));
    EXPECT_EQ(received, "");

    RawConnection closing(e.port);
    ASSERT_TRUE(closing.send("GET /then-close HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_TRUE(answered(closing));
    // The idle limit is a minute here, so a close within 30 seconds is the handler's doing.
    EXPECT_TRUE(closedWithin(closing, 30s));
}

// Three connections stand for three different waits: between requests, in the middle of a head,
// and before the first byte.
TEST(HttpEdges, AStopEndsEveryWaitAtOnce)
{
    auto e = std::make_unique<Edges>(patient());
    RawConnection idle(e->port);
    ASSERT_TRUE(idle.send(Hello));
    ASSERT_TRUE(answered(idle));
    RawConnection halfAHead(e->port);
    ASSERT_TRUE(halfAHead.send("GET /hello HTTP/1.1\r\n"));
    RawConnection silent(e->port);
    const auto begin = std::chrono::steady_clock::now();
    e->server.halt();
    // Well short of the minute any of these waits would last.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 30s);
    for (RawConnection *c : {&idle, &halfAHead, &silent})
        EXPECT_TRUE(closedWithin(*c, 30s));
}

} // namespace

/*
 * Runs the Qt HTTP client against a small server in the same thread, so one event loop drives both
 * ends. exchange() sends a request, turns that loop until the answer and a little beyond, and
 * records how often and when the callback ran. With it the tests check that good answers, error
 * statuses, hang-ups, timeouts, unusable addresses and oversized bodies each end in one callback.
 * The path of the request chooses what the server does.
 */
#include "platform/QtHttpClient.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A tiny HTTP server on loopback. It reads one request and acts on its path: "/ok" and "/echo"
// answer 200, "/missing" 404, "/moved" 302 to a portal, "/close" hangs up, "/silent" never answers,
// "/huge" announces 200 MB and "/endless" says no length; both then send as fast as it is read.
class TinyServer {
public:
    TinyServer()
    {
        // Port 0 lets the system pick a free port, which url() then reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
        });
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path); }
    QByteArray lastRequest;

private:
    void onData(QTcpSocket *socket)
    {
        // A request can arrive in pieces. They are gathered per socket, and nothing is answered
        // until the whole request is there.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = buffer.left(headerEnd);
        qsizetype length = 0;
        // mid(15) skips the 15 characters of "content-length:", and trimmed() removes the '\r'
        // that splitting at '\n' leaves behind. Without such a header the length stays 0 and the
        // request ends with its blank line.
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line's "\r\n\r\n". With a header end at 100 and a body of 16 bytes,
        // the request is complete at 120.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        lastRequest = buffer;
        // The second word of the request line, "/ok" in "GET /ok HTTP/1.1". A path that matches no
        // branch, such as "/silent", leaves the connection open and unanswered.
        const QByteArray path = head.split(' ').value(1);
        if (path == "/ok")
            answer(socket, "200 OK", "hola");
        else if (path == "/echo")
            answer(socket, "200 OK", buffer);
        else if (path == "/missing")
            answer(socket, "404 Not Found", "no existe");
        else if (path == "/moved")
            answer(socket, "302 Found\r\nLocation: http://portal.test/login", "<html>portal</html>");
        else if (path == "/close")
            socket->disconnectFromHost();
        else if (path == "/huge" || path == "/endless")
            stream(socket, path == "/huge" ? "Content-Length: 209715200\r\n" : "");
    }
    void stream(QTcpSocket *socket, const QByteArray &length)
    {
        socket->write("HTTP/1.1 200 OK\r\n" + length + "Connection: close\r\n\r\n");
        const auto more = [this, socket] {
            const QByteArray chunk(1 << 20, '[');
            // A new 1 MiB chunk is written only while less than one chunk waits to be sent, so
            // streamed follows what the client really takes and does not jump to the full size.
            // The cap, 200 << 20, is the 209715200 bytes that "/huge" announces.
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < chunk.size()
                   && streamed < (qint64(200) << 20)) {
                socket->write(chunk);
                streamed += chunk.size();
            }
        };
        // Each time some bytes have left, the buffer is topped up again; the direct call below
        // starts it off.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

public:
    // Counts body bytes queued for sending, without the header.
    qint64 streamed = 0;

private:
    static void answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &body)
    {
        // status is pasted in as it is, so it may carry further header lines: "/moved" adds its
        // Location that way.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        // Qt sends what is still buffered before it closes the connection, so the body is not cut
        // short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

struct Exchange {
    int calls = 0;
    bool insideSend = false; // the answer came before send() returned
    platform::HttpResponse response;
};

// Runs the loop until the answer, then a little longer so that a second answer would show.
Exchange exchange(platform::HttpClient &client, const platform::HttpRequest &request)
{
    Exchange result;
    QEventLoop loop;
    bool sending = true;
    // sending is still true if the callback runs before send() returns, and that is what
    // insideSend records. The loop quits 100 ms after an answer, so a second callback in that time
    // raises calls to 2 and fails the test.
    client.send(request, [&](const platform::HttpResponse &r) {
        ++result.calls;
        result.insideSend = sending;
        result.response = r;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
    });
    sending = false;
    QTimer::singleShot(10s, &loop, &QEventLoop::quit); // only a broken client gets here
    // An answer that came inside send() is already recorded, so the loop is not needed to report
    // it.
    if (result.calls == 0)
        loop.exec();
    return result;
}

TEST(QtHttpClient, ReportsStatusBodyAndErrorExactlyOnce)
{
    struct Case {
        const char *path;
        // True when an HTTP answer arrived, whatever its status: "/missing" is completed although
        // it failed, "/close" is not and has status 0.
        bool completed;
        int status;
        QByteArray body;
        QString errorPart; // empty: no error text
        // Generous by default; only "/silent" is meant to run out of time, and a short limit keeps
        // that row quick.
        std::chrono::milliseconds timeout = 5s;
        QString location = {};
    };
    const Case cases[] = {
        {"/ok", true, 200, "hola", {}},
        {"/missing", true, 404, "no existe", "Not Found"},
        {"/moved", true, 302, "<html>portal</html>", {}, 5s, "http://portal.test/login"}, // handed back, not followed
        {"/close", false, 0, {}, "closed"},
        {"/silent", false, 0, {}, "within 200 ms", 200ms},
    };
    TinyServer server;
    platform::QtHttpClient client;
    for (const Case &c : cases) {
        platform::HttpRequest request;
        request.url = server.url(c.path);
        request.timeout = c.timeout;
        const Exchange got = exchange(client, request);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(got.calls, 1);
        EXPECT_FALSE(got.insideSend);
        EXPECT_EQ(got.response.completed, c.completed);
        EXPECT_EQ(got.response.status, c.status);
        EXPECT_EQ(got.response.body, c.body);
        EXPECT_EQ(got.response.location, c.location);
        // failed() covers both an error text and a missing answer. The 302 has neither, so a
        // redirect handed back does not count as a failure.
        EXPECT_EQ(got.response.failed(), !c.errorPart.isEmpty() || !c.completed);
        if (c.errorPart.isEmpty())
            EXPECT_TRUE(got.response.error.isEmpty()) << got.response.error.toStdString();
        else
            EXPECT_TRUE(got.response.error.contains(c.errorPart, Qt::CaseInsensitive)) << got.response.error.toStdString();
    }
}

TEST(QtHttpClient, SendsCustomMethodBodyAndHeader)
{
    TinyServer server;
    platform::QtHttpClient client;
    platform::HttpRequest request;
    request.method = QStringLiteral("PATCH");
    request.url = server.url("/echo");
    request.body = R"({"idTraslado":7})";
    request.headerName = "Content-Type";
    request.headerValue = "application/json";
    const Exchange got = exchange(client, request);
    ASSERT_EQ(got.calls, 1);
    EXPECT_EQ(got.response.status, 200);
    const QByteArray seen = server.lastRequest;
    EXPECT_TRUE(seen.startsWith("PATCH /echo HTTP/1.1\r\n")) << seen.toStdString();
    EXPECT_TRUE(seen.toLower().contains("content-type: application/json\r\n")) << seen.toStdString();
    // The body must follow the blank line directly and be the last thing sent.
    EXPECT_TRUE(seen.endsWith("\r\n\r\n" + request.body)) << seen.toStdString();
    // "/echo" returns the raw request, so this also shows that the client hands over a body with
    // line breaks in it unchanged.
    EXPECT_EQ(got.response.body, seen);
}

TEST(QtHttpClient, UnusableAddressFailsLaterNotInsideSend)
{
    platform::QtHttpClient client;
    // The first three cannot be used as HTTP addresses at all, while the last is well formed and
    // fails on connecting. The caller must see no difference: one callback, after send() has
    // returned, with an error text.
    for (const char *url : {"", "nota url", "ftp://127.0.0.1:1/x", "http://127.0.0.1:1/refused"}) {
        platform::HttpRequest request;
        request.url = QString::fromUtf8(url);
        const Exchange got = exchange(client, request);
        SCOPED_TRACE(url);
        EXPECT_EQ(got.calls, 1);
        EXPECT_FALSE(got.insideSend);
        EXPECT_FALSE(got.response.completed);
        EXPECT_FALSE(got.response.error.isEmpty());
    }
}

TEST(QtHttpClient, AnAnswerOverTheLimitIsCutOffAsItArrives)
{
    // "/huge" states its size in the header; "/endless" states none, so there the limit can only
    // be noticed by counting what arrives.
    for (const char *path : {"/huge", "/endless"}) {
        SCOPED_TRACE(path);
        // A new server for each path, so that streamed starts from 0.
        TinyServer server;
        platform::QtHttpClient client;
        // 4 << 20 is the 4194304 that the error text must name.
        client.setMaxAnswerBytes(qint64(4) << 20);
        platform::HttpRequest request;
        request.url = server.url(path);
        const Exchange got = exchange(client, request);
        EXPECT_EQ(got.calls, 1);
        EXPECT_TRUE(got.response.failed());
        EXPECT_TRUE(got.response.body.isEmpty());
        EXPECT_TRUE(got.response.error.contains("larger than 4194304 bytes")) << got.response.error.toStdString();
        // The bound lies well above the 4 MiB limit because socket buffers on both sides take in
        // data the client never reads, and well below the 200 MiB on offer.
        EXPECT_LT(server.streamed, qint64(64) << 20) << "the rest of the 200 MB was never asked for";
    }
}

} // namespace

#pragma once

// A hospital service on a slow Wi-Fi, on a free loopback port: a read (GET) is answered a byte at
// a time, one every `trickle`, so it holds its connection for as long as the client lets it; a
// write (any other method) is answered at once, and the time it arrived is kept. It serves on the
// thread that made it.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <mutex>
#include <vector>

namespace testsupport {

class TrickleServer {
public:
    using Clock = std::chrono::steady_clock;
    struct Arrival {
        QByteArray method;
        QByteArray path;
        Clock::time_point at;
    };

    explicit TrickleServer(std::chrono::milliseconds trickle = std::chrono::milliseconds(500)) : m_trickle(trickle)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    int port() const { return m_server.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // Any thread may look.
    std::vector<Arrival> writes() const
    {
        const std::lock_guard lock(m_mutex);
        return m_writes;
    }
    int readsOpen() const
    {
        const std::lock_guard lock(m_mutex);
        return m_readsOpen;
    }
    int readsSeen() const
    {
        const std::lock_guard lock(m_mutex);
        return m_readsSeen;
    }

private:
    void onData(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = buffer.left(headEnd);
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (buffer.size() < headEnd + 4 + length)
                return;
            buffer.remove(0, headEnd + 4 + length);
            const QList<QByteArray> words = head.left(head.indexOf('\r')).split(' ');
            const QByteArray method = words.value(0);
            if (method == "GET") {
                trickle(socket);
                return; // the connection is this read's until it ends
            }
            {
                const std::lock_guard lock(m_mutex);
                m_writes.push_back({method, words.value(1), Clock::now()});
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
        }
    }

    void trickle(QTcpSocket *socket)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_readsOpen;
            ++m_readsSeen;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        QObject::connect(socket, &QObject::destroyed, &m_server, [this] {
            const std::lock_guard lock(m_mutex);
            --m_readsOpen;
        });
        timer->start(m_trickle);
    }

    std::chrono::milliseconds m_trickle;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    mutable std::mutex m_mutex;
    std::vector<Arrival> m_writes;
    int m_readsOpen = 0;
    int m_readsSeen = 0;
    QTcpServer m_server; // goes first, with its connections
};

} // namespace testsupport

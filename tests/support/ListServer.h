#pragma once

// A hospital service on a free loopback port that answers each GET by the first path prefix it
// was given, with an answer made piece by piece as the client takes it in: a 50 MB answer never
// sits in this process whole, so what the client holds can be measured apart. Every other path
// answers 200 with "[]". It serves on the thread that made it.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class ListServer {
public:
    // The answer's pieces in order, by index; an empty piece ends it.
    using Pieces = std::function<QByteArray(qint64 index)>;

    ListServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    int port() const { return m_server.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // announceLength false: no Content-Length, the end of the answer is the end of the connection.
    void serve(const QByteArray &pathPrefix, Pieces pieces, bool announceLength = true)
    {
        m_answers.push_back({pathPrefix, std::move(pieces), announceLength});
    }
    // A JSON array of `count` records, `perPiece` at a time: record(first, n) gives the text of n
    // records from `first`, joined by commas.
    static Pieces array(qint64 count, qint64 perPiece, std::function<QByteArray(qint64 first, qint64 n)> records)
    {
        return [=](qint64 index) -> QByteArray {
            const qint64 pieces = (count + perPiece - 1) / perPiece;
            if (index > pieces || (count == 0 && index > 0))
                return {};
            if (count == 0)
                return "[]";
            if (index == pieces)
                return "]";
            const qint64 first = index * perPiece;
            QByteArray text = index == 0 ? "[" : ",";
            return text + records(first, std::min(perPiece, count - first));
        };
    }

private:
    struct Answer {
        QByteArray prefix;
        Pieces pieces;
        bool announceLength;
    };

    void onData(QTcpSocket *socket)
    {
        m_heads[socket] += socket->readAll();
        const QByteArray &request = m_heads[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        m_heads.remove(socket);
        Pieces pieces = [](qint64 index) { return index == 0 ? QByteArray("[]") : QByteArray(); };
        bool announce = true;
        for (const Answer &a : m_answers)
            if (path.startsWith(a.prefix)) {
                pieces = a.pieces;
                announce = a.announceLength;
                break;
            }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (announce) {
            qint64 length = 0;
            for (qint64 i = 0;; ++i) {
                const qint64 n = pieces(i).size();
                if (n == 0)
                    break;
                length += n;
            }
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        socket->write(head + "\r\n");
        auto next = std::make_shared<qint64>(0);
        const auto more = [socket, pieces, next] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20)) {
                const QByteArray piece = pieces((*next)++);
                if (piece.isEmpty()) {
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(piece);
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QHash<QTcpSocket *, QByteArray> m_heads;
    std::vector<Answer> m_answers;
    QTcpServer m_server; // goes first, with its connections
};

} // namespace testsupport

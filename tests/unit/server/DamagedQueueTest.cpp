// A phone whose storage was damaged between two runs: what the queue still delivers, in order, and
// what the bearer sees on the connection strip (what could not be read, until they have seen it).

#include "QueueRig.h"
#include "server/Connectivity.h"
#include "store/Containers.h"
#include "ui/common/ConnectionStrip.h"
#include "ui/kit/Label.h"
#include "ui/kit/Registry.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace server;
using namespace server::testing;

namespace {

const QStringList twelve = transferCalls(12);

// Takes the list by value, so twelve itself stays whole. The index counts from 0: without(twelve,
// 4) leaves out write 5.
QStringList without(QStringList calls, int index)
{
    calls.removeAt(index);
    return calls;
}

// The file's lines after its first, as the damage sees them.
struct Lines {
    QByteArray first;
    QList<QByteArray> rest;
    explicit Lines(const QByteArray &file)
    {
        // A file that ends in a newline splits into one extra, empty last piece. It is dropped
        // below and join puts the newline back, so such a file comes out byte for byte the same
        // when nothing is changed.
        rest = file.split('\n');
        first = rest.takeFirst();
        if (!rest.isEmpty() && rest.last().isEmpty())
            rest.removeLast();
    }
    QByteArray join() const { return first + '\n' + rest.join('\n') + '\n'; }
};

struct Device : Queue {
    server::Connectivity connectivity;
    kit::Registry registry;
    std::unique_ptr<ConnectionStrip> strip;
    // Holds a different key for use on the same data folder, as on a phone whose key was lost.
    platform::MemoryKeyStore otherKeys{QByteArray(32, '\x19')};

    // One write the service refused for good, then twelve writes that wait, none sent yet.
    Device()
    {
        SERIALIZATION refused(storage, SERIALIZATION::refusedFileName);
        auto uc = std::make_shared<UpdateComponent>();
        uc->call = QStringLiteral("/UsuariosCamilleros/9");
        uc->method = QStringLiteral("PUT");
        uc->payload = QStringLiteral("{\"idUsuario\":9}");
        refused.data = {uc};
        refused.Save();
        // mid(11) skips the 11 characters of "/Traslados/", leaving the id for the payload.
        for (const QString &call : twelve)
            add(call, QStringLiteral("{\"idTraslado\":%1,\"idEstado\":2}").arg(call.mid(11)));
        keyCheck();
    }
    // The start of the next run, as the application's composition does it.
    void start(store::Storage &on)
    {
        // The order matters: the files are checked against the key before the new session is built
        // on them, what was set aside is reported to the session before the strip is made from its
        // state, and the queue starts last.
        std::vector<store::SealedFile> sealed = store::sealedFiles();
        for (store::SealedFile &file : SERIALIZATION::sealedFiles())
            sealed.push_back(std::move(file));
        std::map<QString, QByteArray> setAside;
        on.setAsideIfKeyChanged(sealed, &setAside);
        // The strip was built on the old session's state, so it goes before that session is
        // replaced.
        strip.reset();
        session = std::make_unique<SessionManagement>(services, on, base);
        // A file that was not set aside has no entry, and the map's operator[] then gives empty
        // bytes.
        session->noteSetAsideWhole(setAside[SERIALIZATION::fileName], setAside[SERIALIZATION::refusedFileName]);
        strip = std::make_unique<ConnectionStrip>(registry, session->state(), connectivity, clock);
        session->StartExecutionQueue();
    }
    void keyCheck() { storage.setAsideIfKeyChanged(SERIALIZATION::sealedFiles()); }
    QStringList drain()
    {
        // Twelve writes need twelve replies; the limit of 40 ends the loop if something keeps
        // sending. The filter leaves only the transfer writes.
        for (int i = 0; i < 40 && http.pendingCount() > 0; ++i) {
            http.reply(ok());
            endTurn();
        }
        return sent().filter(QStringLiteral("/Traslados/"));
    }
    QString shown() const { return registry.get<kit::Label>(u"ConnectionStrip/lblConexion")->text(); }
};

using Damage = std::function<void(Device &)>;

Damage onLines(const QString &file, const std::function<void(Lines &)> &change)
{
    // Captures by copy, since file and change are references to arguments that may be gone when
    // the damage is applied.
    return [=](Device &d) {
        Lines lines(d.bytes(file));
        change(lines);
        d.write(file, lines.join());
    };
}

} // namespace

TEST(DamagedQueue, WhatIsStillDeliveredAndWhatTheBearerSees)
{
    const QString queue = SERIALIZATION::fileName;
    const QString keyCheck = QStringLiteral("/keycheck.dat");
    struct Case {
        const char *damage;
        Damage apply;
        QStringList delivered;
        QString seenAtStart; // the strip at the next start, before anything is sent
        QString seenAfter;   // once what could be sent is sent
        bool otherKey = false;
    };
    // The strip joins its counts in the order unread, waiting, refused, and leaves out those at
    // zero. With the key lost, the 12 changes can still be counted though not read; an empty queue
    // file leaves nothing to count and is told as 1. Cutting 30 bytes spoils only the last line,
    // so 11 of 12 are delivered. A line repeated or moved costs nothing, because delivery follows
    // the original order.
    const Case cases[] = {
        {"none", [](Device &) {}, twelve, "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
        {"a byte of the key check file", [&](Device &d) {
             // Flipping one bit with XOR changes the byte whatever it was.
             QByteArray bytes = d.bytes(keyCheck);
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
             d.write(keyCheck, bytes);
         }, twelve, "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
        {"the key check file gone", [&](Device &d) { QFile::remove(d.path(keyCheck)); }, twelve,
         "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
        {"the key check file damaged and the key lost", [&](Device &d) { d.write(keyCheck, "x"); }, {},
         "12 cambios no se pudieron leer · 1 cambio rechazado", "12 cambios no se pudieron leer · 1 cambio rechazado", true},
        {"the queue file empty", [&](Device &d) { d.write(queue, {}); }, {}, "1 cambio no se pudo leer · 1 cambio rechazado",
         "1 cambio no se pudo leer · 1 cambio rechazado"},
        {"the queue file cut inside its last line", [&](Device &d) { d.write(queue, d.bytes(queue).chopped(30)); },
         twelve.mid(0, 11), "1 cambio no se pudo leer · 11 cambios sin enviar · 1 cambio rechazado",
         "1 cambio no se pudo leer · 1 cambio rechazado"},
        {"write 5 deleted", onLines(queue, [](Lines &l) { l.rest.removeAt(4); }), without(twelve, 4),
         "1 cambio no se pudo leer · 11 cambios sin enviar · 1 cambio rechazado", "1 cambio no se pudo leer · 1 cambio rechazado"},
        {"write 5 twice", onLines(queue, [](Lines &l) { l.rest.insert(5, l.rest[4]); }), twelve,
         "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
        {"writes 5 and 6 swapped", onLines(queue, [](Lines &l) { l.rest.swapItemsAt(4, 5); }), twelve,
         "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
        {"the first and last writes swapped", onLines(queue, [](Lines &l) { l.rest.swapItemsAt(0, 11); }), twelve,
         "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
        {"a byte of the refused write", onLines(SERIALIZATION::refusedFileName, [](Lines &l) {
             // Picks another letter when the byte is already A, so the line is sure to differ.
             QByteArray &line = l.rest[0];
             line[line.size() - 5] = line[line.size() - 5] == 'A' ? 'B' : 'A';
         }), twelve, "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
        {"the refused-writes file empty", [](Device &d) { d.write(SERIALIZATION::refusedFileName, {}); }, twelve,
         "12 cambios sin enviar · 1 cambio rechazado", "1 cambio rechazado"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        Device d;
        c.apply(d);
        // Opens the same folder with the other key; only the case with otherKey set starts on it.
        store::Storage replaced(d.storage.dataDir(), d.otherKeys, d.log);
        d.start(c.otherKey ? replaced : d.storage);
        EXPECT_EQ(d.shown(), c.seenAtStart);
        EXPECT_EQ(d.drain(), c.delivered) << "in order, each once";
        EXPECT_EQ(d.shown(), c.seenAfter);

        // Until the bearer has seen it, a restart keeps telling.
        d.start(c.otherKey ? replaced : d.storage);
        EXPECT_EQ(d.shown(), c.seenAfter);
        // Acknowledging clears the unread count alone; the refusal stays, and the restart after it
        // shows that the acknowledgement outlives the session.
        d.session->acknowledgeUnread();
        EXPECT_EQ(d.shown(), "1 cambio rechazado");
        d.start(c.otherKey ? replaced : d.storage);
        EXPECT_EQ(d.shown(), "1 cambio rechazado") << "damage to the refused-writes file never hides a refusal";
    }
}

TEST(DamagedQueue, EachFindingIsLoggedWithTheLinesNumber)
{
    const struct {
        const char *damage;
        std::function<void(Lines &)> change;
        const char *logged;
    } cases[] = {
        {"deleted", [](Lines &l) { l.rest.removeAt(4); }, "line 5 missing, 1 not sent yet: lost"},
        {"three deleted", [](Lines &l) { l.rest.erase(l.rest.begin() + 2, l.rest.begin() + 5); },
         "lines 3 to 5 missing, 3 not sent yet: lost"},
        {"repeated", [](Lines &l) { l.rest.append(l.rest[6]); }, "line 7 is there twice: it is taken once"},
        {"moved", [](Lines &l) { l.rest.move(1, 8); }, "line 2 was found after line 9: it is put back in its place"},
        {"damaged", [](Lines &l) { l.rest[3][l.rest[3].size() - 3] ^= 0x01; }, "line 4 missing, 1 not sent yet: lost"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        Device d;
        onLines(SERIALIZATION::fileName, c.change)(d);
        d.start(d.storage);
        EXPECT_TRUE(d.log.contains(QStringLiteral("EQ queue file damaged: ") + c.logged)) << d.log.lines().join('\n').toStdString();
    }
}

// A write accepted and marked gone whose line is then lost costs nothing: no write is missed.
TEST(DamagedQueue, ALostLineOfAWriteAlreadySentIsNoLoss)
{
    Device d;
    d.session->StartExecutionQueue();
    d.http.reply(ok());
    d.endTurn();
    onLines(SERIALIZATION::fileName, [](Lines &l) { l.rest.removeAt(0); })(d);
    d.start(d.storage);
    EXPECT_TRUE(d.log.contains("EQ queue file damaged: line 1 missing, already sent"));
    EXPECT_EQ(d.session->state().unread(), 0);
    EXPECT_EQ(d.session->state().pending(), 11);
}

// The queue's file holds each write sealed on its own: a damaged byte costs the one write that
// holds it, an edited method or call is never sent, and the earlier form of the file still loads.

#include "QueueRig.h"
#include "server/QueueFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace server;
using namespace server::testing;

namespace {

const QStringList twelve = transferCalls(12);

// Twelve writes in the file, none sent yet; `damage` changes its bytes before the next start.
struct DamagedQueue : Queue {
    explicit DamagedQueue(const std::function<void(QByteArray &)> &damage)
    {
        for (const QString &call : twelve)
            add(call, QStringLiteral("{\"idTraslado\":%1,\"idEstado\":2}").arg(call.mid(11)));
        QByteArray file = bytes(SERIALIZATION::fileName);
        damage(file);
        write(SERIALIZATION::fileName, file);
        session = fresh();
        session->StartExecutionQueue();
    }
    // Every pending write answered at once; what went out, in order.
    QStringList drain()
    {
        for (int i = 0; i < 20 && http.pendingCount() > 0; ++i)
            http.reply(ok());
        return sent();
    }
};

// The byte at `offset` of the line of write `item` (0-based) turned into `to`; a negative offset
// counts back from the line's end, -1 being its newline.
std::function<void(QByteArray &)> damageLine(int item, int offset, char to)
{
    return [=](QByteArray &file) {
        qsizetype at = file.indexOf('\n') + 1;
        for (int i = 0; i < item; ++i)
            at = file.indexOf('\n', at) + 1;
        if (offset < 0)
            at = file.indexOf('\n', at) + offset + 1;
        else
            at += offset;
        file[at] = file[at] == to ? char(to + 1) : to;
    };
}

// The byte `offset` into field `field` (0-based, fields split by spaces) of write `item`'s line.
std::function<void(QByteArray &)> damageField(int item, int field, int offset, char to)
{
    return [=](QByteArray &file) {
        qsizetype at = file.indexOf('\n') + 1;
        for (int i = 0; i < item; ++i)
            at = file.indexOf('\n', at) + 1;
        for (int f = 0; f < field; ++f)
            at = file.indexOf(' ', at) + 1;
        at += offset;
        file[at] = file[at] == to ? char(to + 1) : to;
    };
}

TEST(QueueFile, ADamagedByteLosesOnlyTheWriteThatHoldsIt)
{
    const struct {
        const char *where;
        std::function<void(QByteArray &)> damage;
        int lost; // 0-based; -1: none
    } cases[] = {
        {"inside the sealed payload", damageLine(4, -10, 'A'), 4},
        {"the payload's last character", damageLine(7, -2, 'B'), 7},
        {"the call", damageField(2, 6, 4, '9'), 2},
        {"the method", damageField(0, 5, 1, 'O'), 0},
        {"the flags", damageField(11, 3, 0, '1'), 11},
        {"the author", damageField(3, 4, 0, '5'), 3},
        {"the number", damageField(6, 1, 0, '9'), 6},
        {"the predecessor's number", damageField(9, 2, 0, '3'), 9},
        {"the newline between two writes", damageLine(5, -1, 'Q'), -1}, // both still read
        {"the first line", [](QByteArray &file) { file[3] = '#'; }, -1},
    };
    for (const auto &c : cases) {
        DamagedQueue q(c.damage);
        QStringList expected = twelve;
        if (c.lost >= 0)
            expected.removeAt(c.lost);
        EXPECT_EQ(q.drain(), expected) << c.where;
        if (c.lost < 0)
            continue;
        EXPECT_TRUE(q.log.contains("EQ queue file damaged: a part of " + q.path(SERIALIZATION::fileName) + " is set aside"))
            << c.where;
        const QByteArray kept = q.bytes(SERIALIZATION::fileName + ".corrupt");
        EXPECT_EQ(kept.count('\n'), 1) << c.where << ": the damaged line, kept";
        EXPECT_FALSE(q.bytes(SERIALIZATION::fileName).contains(kept.trimmed())) << c.where;
    }
}

TEST(QueueFile, WritesTheApplicationNeverMakesAreSetAsideUnsent)
{
    const QString stealing = QStringLiteral("@127.0.0.2:8080/steal");
    const struct {
        const char *method;
        QString call;
    } edited[] = {
        {"PUT", stealing},
        {"PUT", QStringLiteral("//evil.example/x")},
        {"PUT", QStringLiteral("/../admin/faults")},
        {"PUT", QStringLiteral("http://evil.example/x")},
        {"DELETE\r\nX: y", QStringLiteral("/Traslados/1")},
        {"GET", QStringLiteral("/Traslados/1")},
    };
    for (const auto &e : edited) {
        // Sealed as the device would have: only the method or call is not one it makes.
        Queue writer;
        SERIALIZATION file(writer.storage);
        for (const auto &[method, call] : {std::pair{QStringLiteral("PUT"), QStringLiteral("/Traslados/1")},
                                           std::pair{QString::fromLatin1(e.method), e.call},
                                           std::pair{QStringLiteral("POST"), QStringLiteral("/Mensajes")}}) {
            auto uc = std::make_shared<UpdateComponent>();
            uc->method = method;
            uc->call = call;
            uc->payload = QStringLiteral("{\"password\":\"camilla1\"}");
            file.data.push_back(uc);
        }
        ASSERT_TRUE(file.Save());
        writer.session->StartExecutionQueue();
        writer.http.reply(ok());
        writer.http.reply(ok());
        EXPECT_EQ(writer.sent(), (QStringList{"/Traslados/1", "/Mensajes"})) << e.method << ' ' << e.call.toStdString();
        for (const auto &request : writer.http.requests())
            EXPECT_TRUE(request.url.startsWith(base + "/")) << request.url.toStdString();
        EXPECT_FALSE(writer.bytes(SERIALIZATION::fileName + ".corrupt").isEmpty());
    }

    // Added at run time (a fault of our own), it is caught before it is sent.
    Queue q;
    q.session->StartExecutionQueue();
    q.add(stealing);
    q.add("/Traslados/2");
    q.tick();
    EXPECT_EQ(q.sent(), QStringList{"/Traslados/2"});
    EXPECT_TRUE(q.log.contains("EQ write PUT " + stealing + " set aside, never sent"));
    EXPECT_EQ(q.stored(), QStringList{"/Traslados/2"});
}

TEST(QueueFile, TheEarlierFormLoadsAndIsRewrittenInTheCurrentOne)
{
    Queue q;
    const auto entry = [&](const QString &call, const QByteArray &sealed) {
        return QJsonObject{{"call", call}, {"method", "PUT"}, {"payload", QString::fromLatin1(sealed.toBase64())},
                           {"confirmed", false}, {"executing", true}};
    };
    const QJsonArray items{entry("/Traslados/1", q.storage.cipher().seal("{\"idEstado\":3}")),
                           entry("/Traslados/2", "not sealed at all"),
                           entry("/Traslados/3", q.storage.cipher().seal("{\"idEstado\":5}"))};
    q.write(SERIALIZATION::fileName, QJsonDocument(QJsonObject{{"format", 1}, {"data", items}}).toJson());
    q.session->StartExecutionQueue();
    EXPECT_EQ(q.sent(), QStringList{"/Traslados/1"});
    EXPECT_EQ(q.http.pending().body, "{\"idEstado\":3}");
    EXPECT_TRUE(q.bytes(SERIALIZATION::fileName).startsWith(queuefile::header()));
    EXPECT_TRUE(q.bytes(SERIALIZATION::fileName + ".corrupt").contains("/Traslados/2"));
    q.http.reply(ok());
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/1", "/Traslados/3"}));
}

} // namespace

// A phone updated with writes pending in the form before numbered lines sends them, in order, and
// its file is rewritten in the current form.
TEST(QueueFile, TheUnnumberedFormLoadsAndIsRewrittenNumbered)
{
    Queue q;
    QByteArray file = "camillero-queue 2\n";
    for (const char *call : {"/Traslados/1", "/Traslados/2", "/Mensajes"}) {
        const QByteArray clear = QByteArray("Q 0 ") + (call[1] == 'M' ? "POST " : "PUT ") + call;
        file += clear + ' ' + q.storage.cipher().seal(QByteArray("{\"from\":\"") + call + "\"}", clear).toBase64() + '\n';
    }
    q.write(SERIALIZATION::fileName, file);
    q.session->StartExecutionQueue();
    EXPECT_TRUE(q.bytes(SERIALIZATION::fileName).startsWith(queuefile::header() + "Q 1 0 0 0 PUT /Traslados/1 "));
    for (int i = 0; i < 3; ++i)
        q.http.reply(ok());
    EXPECT_EQ(q.sent(), (QStringList{"/Traslados/1", "/Traslados/2", "/Mensajes"}));
    EXPECT_EQ(q.http.requests()[2].body, "{\"from\":\"/Mensajes\"}");
    EXPECT_EQ(q.session->state().unread(), 0);
}

// A write of this author queued now.
static void queueAs(Queue &q, const QString &call, qint32 author)
{
    auto uc = std::make_shared<UpdateComponent>();
    uc->call = call;
    uc->method = QStringLiteral("PUT");
    uc->payload = QStringLiteral("{}");
    uc->author = author;
    q.session->AddToExecutionQueue(uc);
    q.endTurn();
}

// A phone updated with writes of the numbered form before authors were kept sends them with the
// token held (of the bearer logged in last), in order; a write's author comes back from the file.
TEST(QueueFile, NumberedLinesWithoutTheAuthorLoadAsOfNoneKnown)
{
    Queue q;
    QByteArray file = "camillero-queue 3\n";
    for (int i = 1; i <= 2; ++i) {
        const QByteArray clear = "Q " + QByteArray::number(i) + ' ' + QByteArray::number(i - 1) + " 0 PUT /Traslados/"
                                 + QByteArray::number(i);
        file += clear + ' ' + q.storage.cipher().seal("{\"idEstado\":2}", clear).toBase64() + '\n';
    }
    q.write(SERIALIZATION::fileName, file);
    q.session->StartExecutionQueue();
    queueAs(q, QStringLiteral("/Traslados/3"), 8);

    SERIALIZATION reloaded(q.storage);
    reloaded.Load();
    ASSERT_EQ(reloaded.data.size(), 3u);
    EXPECT_EQ(reloaded.data[0]->author, 0);
    EXPECT_EQ(reloaded.data[1]->author, 0);
    EXPECT_EQ(reloaded.data[2]->author, 8);
    EXPECT_EQ(reloaded.lostAtLoad(), 0);
    for (int i = 0; i < 3; ++i)
        q.http.reply(ok());
    EXPECT_EQ(q.sent(), transferCalls(3));
}

// Inside a line, an entry's start marks where a damaged newline ran two lines into one; no field of
// a write may look like one, whatever its call ends in.
TEST(QueueFile, AWriteReadsBackWholeWhateverItsCallEndsIn)
{
    Queue q;
    const QStringList calls = {"/Mensajes?estado=D", "/Traslados/Q", "/Sitios/P", "/Traslados/1]"};
    for (const QString &call : calls)
        queueAs(q, call, 7);
    SERIALIZATION reloaded(q.storage);
    reloaded.Load();
    QStringList read;
    for (const auto &uc : reloaded.data)
        read << uc->call + (uc->author == 7 ? QString() : QStringLiteral(" (another author)"));
    EXPECT_EQ(read, calls);
    EXPECT_FALSE(reloaded.damagedAtLoad());
}

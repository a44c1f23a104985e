// The walk's position is kept with the queue's writes: a kill after any press resumes at the very
// step, with every state code written once, whether the writes had reached the service or were
// still queued behind a failing one. Without a position of its own for the transfer the device
// resumes from the state code.
#include "StepsTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace stepstest;

namespace {

// The code the bearer reads for the step on screen.
QString codeFor(StepsRoot &root)
{
    const steps::Walk &w = root.walk();
    const QString paso = root.step();
    auto *gdm = &root.gdm;
    if (paso == u"MedioTransporte")
        return *gdm->getMedioTransporteByID(*w._traslado->idMedioTransporte)->codigo;
    if (paso == u"AccesorioCuidado") {
        const auto &asignado = w._trasladosAccesoriosCuidados[size_t(w._accesorioCuidadoIndex)];
        return *gdm->getAccesorioCuidadoByID(asignado->idAccesorioCuidado)->codigo;
    }
    if (paso == u"Origen" || paso == u"Retorno")
        return *gdm->getSitiosByID(w._traslado->idSitioOrigen)->codigo;
    if (paso == u"Destino")
        return *gdm->getSitiosByID(w._DestinoActual)->codigo;
    return QString::fromUtf8("ADM-1");
}

// One press of the walk: "next" when it is what goes on, the code of the step otherwise.
// False once the walk has ended.
bool press(StepsRoot &root)
{
    PasosManagement &p = root.pasos;
    if (p.panels().pnlFinalizadoCancelado()->shownInTree() || !root.walk()._traslado)
        return false;
    if (p.panels().btnProximo()->interactable())
        root.next();
    else
        root.scanCode(codeFor(root));
    root.scheduler.runPending(); // the turn ends: its writes reach the disk
    return true;
}

using Writes = QStringList; // "idEstado@idSitioActual" of each transfer state write, in order

Writes stateWrites(const std::vector<Write> &writes)
{
    Writes out;
    for (const Write &w : writes)
        if (w.call.startsWith(u"/Traslados/"))
            out << QStringLiteral("%1@%2").arg(w.payload[u"idEstado"].toInt()).arg(w.payload[u"idSitioActual"].toInt());
    return out;
}

struct Screen {
    QString step;
    bool confirming = false; // a reading confirmed, "next" to press
    bool inPaciente = false; // and that "next" writes that the patient is on the way
};

Screen screenOf(StepsRoot &root)
{
    PasosManagement &p = root.pasos;
    const bool confirming = p.panels().pnlLecturaCorrecta()->shown() || p.panels().pnlLecturaSalteada()->shown();
    return {root.step(), confirming, root.walk()._isInPaciente};
}

struct Reference {
    std::vector<Screen> screens; // after each press
    Writes writes;
};

Reference walkThrough(const Transfer &t)
{
    StepsRoot root;
    root.open(t);
    Reference r;
    while (press(root))
        r.screens.push_back(screenOf(root));
    r.writes = stateWrites(root.writes());
    return r;
}

void copyData(const StepsRoot &from, const StepsRoot &to)
{
    const QDir source(from.storage.dataDir());
    for (const QString &name : source.entryList(QDir::Files)) {
        const QString target = to.storage.dataDir() + u'/' + name;
        QFile::remove(target);
        QFile::copy(source.filePath(name), target);
    }
}

// The transfer as the service holds it once the writes of `writes` have reached it.
Transfer asTheServiceHolds(Transfer t, const Writes &writes)
{
    if (writes.isEmpty())
        return t;
    const QStringList last = writes.back().split(u'@');
    t.estado = last[0].toInt();
    t.actual = last[1].toInt() ? std::optional<qint32>(last[1].toInt()) : std::nullopt;
    return t;
}

void answerAll(StepsRoot &root, std::vector<Write> &delivered)
{
    while (root.http.pendingCount() > 0) {
        const QJsonObject payload = QJsonDocument::fromJson(root.http.pending().body).object();
        delivered.push_back({root.http.pending().url.section(QStringLiteral("/sp"), 1), root.http.pending().method, payload});
        root.http.reply(platform::FakeHttpClient::response(200, "{}", {}));
        root.scheduler.runPending();
    }
}

const struct Road {
    const char *name;
    Transfer transfer;
} roads[] = {
    {"round trip over two destinations, an accessory to read",
     {.accesorios = {Oxigeno}, .destinos = {RayosX, Laboratorio}, .idaYVuelta = true}},
    {"round trip whose last destination has no code", {.destinos = {RayosX, Tomografia}, .idaYVuelta = true}},
    {"one way over two destinations", {.destinos = {Laboratorio, RayosX}}},
};

} // namespace

TEST(WalkPosition, AKillAfterAnyPressResumesAtTheStepWithEachStateWrittenOnce)
{
    for (const Road &road : roads) {
        const Reference ref = walkThrough(road.transfer);
        ASSERT_GT(ref.screens.size(), 10u) << road.name;
        for (const bool delivered : {true, false}) {
            for (size_t kill = 1; kill + 1 < ref.screens.size(); ++kill) {
                SCOPED_TRACE(QStringLiteral("%1, %2, killed after press %3")
                                 .arg(QLatin1String(road.name), delivered ? u"writes delivered" : u"writes queued behind a 503")
                                 .arg(kill)
                                 .toStdString());
                std::vector<Write> reached; // what the service took, in order
                auto before = std::make_unique<StepsRoot>();
                if (delivered)
                    before->sm.StartExecutionQueue();
                before->open(road.transfer);
                for (size_t i = 0; i < kill; ++i) {
                    ASSERT_TRUE(press(*before));
                    if (delivered)
                        answerAll(*before, reached);
                }
                before->storage.cutOff(); // the kill
                const Writes queuedBefore = stateWrites(before->writes());
                const Writes sent = stateWrites(reached);

                StepsRoot after;
                copyData(*before, after);
                before.reset();
                after.open(asTheServiceHolds(road.transfer, sent + queuedBefore));
                // The step the walk stood at. A confirmation on screen comes back as the step its
                // "next" leads to, with the confirmation still shown when that "next" writes.
                const Screen &then = ref.screens[kill - 1];
                const Screen &following = ref.screens[kill];
                const Screen now = screenOf(after);
                EXPECT_EQ(now.step, then.confirming ? following.step : then.step);
                EXPECT_EQ(now.inPaciente, then.inPaciente);
                EXPECT_EQ(now.confirming, then.inPaciente);
                while (press(after)) {
                }
                EXPECT_EQ(sent + stateWrites(after.writes()), ref.writes);
            }
        }
    }
}

// The faults a resume from the state code alone had, and the fallback when the device holds no
// position of its own for the transfer (or one for another state).
TEST(WalkPosition, TheResumeTableHoldsOnlyWithoutAPositionOfTheDevicesOwn)
{
    struct Case {
        const char *what;
        Transfer transfer;
        const char *walkedTo; // the last state write before the restart
        bool forget;          // the position is not there (another device walked it)
        std::optional<qint32> serviceState; // the service moved the transfer on meanwhile
        const char *step;     // shown after the restart
        const char *nextWrite;
    };
    const Transfer roundTrip{.destinos = {RayosX, Laboratorio}, .idaYVuelta = true};
    const Transfer oneWay{.destinos = {RayosX}};
    const Case cases[] = {
        {"killed at 15 leaving the last destination of a round trip", roundTrip, "15@4", false, {}, "Retorno", "7@4"},
        {"killed at 4 before \"next\"", roundTrip, "4@0", false, {}, "Destino", "5@0"},
        {"restarted at 6 at a one-way transfer's last destination", oneWay, "6@2", false, {}, "PacienteEnd", "16@2"},
        {"the same without a position of the device's own", oneWay, "6@2", true, {}, "PacienteDestinoIn", "14@2"},
        {"a position for a state the service no longer holds", roundTrip, "15@4", false, 14, "PacienteDestinoOut", "15@4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto before = std::make_unique<StepsRoot>();
        before->open(c.transfer);
        while (stateWrites(before->writes()).value(stateWrites(before->writes()).size() - 1) != QLatin1String(c.walkedTo))
            ASSERT_TRUE(press(*before));
        const Writes written = stateWrites(before->writes());
        if (c.forget)
            before->sm.setWalkPosition(c.transfer.id, {});
        before->scheduler.runPending();
        before->storage.cutOff();
        StepsRoot after;
        copyData(*before, after);
        before.reset();
        Transfer held = asTheServiceHolds(c.transfer, written);
        if (c.serviceState)
            held.estado = *c.serviceState;
        after.open(held);
        EXPECT_EQ(after.step(), QString::fromUtf8(c.step));
        const qsizetype had = stateWrites(after.writes()).size();
        while (stateWrites(after.writes()).size() == had && press(after)) {
        }
        ASSERT_GT(stateWrites(after.writes()).size(), had);
        EXPECT_EQ(stateWrites(after.writes())[had], QString::fromUtf8(c.nextWrite));
    }
}

// The position's record is a file format: what a walk writes, byte for byte, and what an earlier
// build wrote resumes at the very step.
TEST(WalkPosition, TheRecordKeepsItsFormAndAnEarlierOneResumesAtItsStep)
{
    struct Case {
        const char *what;
        Transfer transfer;
        const char *walkedTo; // the state write the record was kept with
        const char *record;
        const char *step; // shown after the restart
        bool confirming;  // with the confirmation waiting for "next"
        qint32 accesorio; // the accessory asked for
    };
    const Transfer oneWay{.destinos = {RayosX}};
    const Case cases[] = {
        {"the wristband at the origin confirmed, \"next\" not pressed", oneWay, "4@0",
         R"({"accesorios":"","destino":2,"enCamino":true,"idEstado":4,"idSitioActual":null,"origen":1,"pasos":"111111001"})",
         "Destino", true, -1},
        {"a one-way transfer's last destination reached", oneWay, "6@2",
         R"({"accesorios":"","destino":2,"enCamino":false,"idEstado":6,"idSitioActual":2,"origen":1,"pasos":"111111011"})",
         "PacienteEnd", false, -1},
        {"an accessory read, one still to read", {.accesorios = {Oxigeno, Bomba}, .estado = 2}, "",
         R"({"accesorios":"01","destino":2,"enCamino":false,"idEstado":2,"idSitioActual":null,"origen":1,"pasos":"100001001"})",
         "AccesorioCuidado", false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray record(c.record);
        StepsRoot before;
        before.open(c.transfer);
        if (*c.walkedTo) {
            while (stateWrites(before.writes()).value(stateWrites(before.writes()).size() - 1) != QLatin1String(c.walkedTo))
                ASSERT_TRUE(press(before));
        } else {
            ASSERT_TRUE(press(before)); // the transport
            ASSERT_TRUE(press(before)); // its confirmation's "next"
            ASSERT_TRUE(press(before)); // the first accessory
        }
        EXPECT_EQ(before.sm.walkPosition(c.transfer.id), record);

        StepsRoot after;
        after.sm.setWalkPosition(c.transfer.id, record);
        Transfer held = c.transfer;
        const QStringList last = QString::fromUtf8(c.walkedTo).split(u'@');
        if (last.size() == 2) {
            held.estado = last[0].toInt();
            held.actual = last[1].toInt() ? std::optional<qint32>(last[1].toInt()) : std::nullopt;
        }
        after.open(held);
        const steps::Walk &walk = after.pasos.sequencer().walk();
        EXPECT_EQ(steps::stepName(walk._queEscanear), QString::fromUtf8(c.step));
        EXPECT_EQ(after.pasos.panels().pnlLecturaCorrecta()->shown(), c.confirming);
        EXPECT_EQ(walk._isInPaciente, c.confirming);
        EXPECT_EQ(walk._accesorioCuidadoIndex, c.accesorio);
    }
}

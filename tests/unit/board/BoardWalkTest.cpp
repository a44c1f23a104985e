// While the bearer walks a transfer the console still reaches them: each refresh period asks for
// the messages and what changed of the bearer's transfers, and when the service says the walked
// transfer has ended (its light answer, or a 409 to one of the walk's writes) the walk ends with
// the reason, nothing written.
#include "BoardTestSupport.h"

#include "records/Json.h"
#include "ui/kit/Image.h"

#include <gtest/gtest.h>

using namespace boardtest;
using namespace std::chrono_literals;

namespace {

struct Walk {
    Walk()
    {
        root.seedHospital();
        walked = root.addTraslado(1, 3, -10); // in progress: origin confirmed
        root.addTraslado(2, 0, 10); // waits behind it
        root.menu.init();
        root.clearWrites();
        drain(); // the board's first download: what is assigned now is not new
        root.clearWrites();
        // The step screen walks it (the stand-in keeps the board's calls; its panel is shown).
        steps::Walk walk = root.pasos.sequencer().walk();
        walk._traslado = walked;
        root.pasos.sequencer().restore(walk);
        root.pasos.panels().pnlPaso()->show();
        root.menu.setMenuActual(QStringLiteral("paso"));
        root.calls.clear();
    }
    // Answers every request out, each with an empty list, as a service with nothing new would.
    void drain()
    {
        while (root.http.pendingCount() > 0)
            root.http.replyStatus(200, "[]");
    }
    // One refresh period: its probe answered; what it then asks, by path and query.
    QStringList period()
    {
        const int before = int(root.http.requests().size());
        root.scheduler.advance(2s);
        root.answer(QStringLiteral("/checkConnection"), "OK");
        QStringList asked;
        for (int i = before; i < root.http.requests().size(); ++i)
            asked << root.http.requests()[i].url.section(u'/', 4).section(u'=', 0, 0);
        return asked;
    }
    QByteArray record(const Traslado &t) const { return records::json::write(t); }
    QByteArray answerWith(const std::vector<Ref<Traslado>> &list) const
    {
        QByteArray body = "[";
        for (const auto &t : list)
            body += (body.size() > 1 ? "," : "") + record(*t);
        return body + "]";
    }
    QString dialog(const char *part = "Text") const
    {
        return root.text(QStringLiteral("DialogManagement/pnlDialogSimple/%1").arg(QLatin1String(part)));
    }
    WalkRoot root; // now: 6 May 2024 10:00
    Ref<Traslado> walked;
};

} // namespace

TEST(BoardWalk, EachPeriodAsksOnlyForTheMessagesAndTheTransfersChangedSinceTheStamp)
{
    Walk w;
    auto &root = w.root;
    auto &walked = w.walked;
    const QString stamp = root.sm.lastUpdateTraslados();
    EXPECT_EQ(w.period(), (QStringList{"checkConnection", "Mensajes?idUsuario", "Traslados?idUsuario"}));
    EXPECT_TRUE(root.http.pending(1).url.endsWith(QStringLiteral("/Traslados?idUsuario=7&fechaModificacion=") + stamp));

    // An answer that changes nothing of the walk is not merged: the walk keeps its record.
    auto service = std::make_shared<Traslado>(*walked);
    auto other = std::make_shared<Traslado>(*root.gdm.getTrasladoById(2));
    other->observacion = QStringLiteral("cambió en la consola");
    w.drain();
    w.period();
    root.answer(QStringLiteral("/Traslados?"), w.answerWith({service, other}));
    EXPECT_EQ(root.gdm.getTrasladoById(1).get(), walked.get());
    EXPECT_FALSE(root.gdm.getTrasladoById(2)->observacion) << "the rest waits for the board";
    EXPECT_FALSE(root.shown("DialogManagement/pnlDialogSimple"));
    EXPECT_TRUE(root.pasos.panels().pnlPaso()->shown());
    EXPECT_TRUE(root.sound.played.isEmpty());

    // A write of the walk's still waiting: only the messages are asked for.
    walked->idEstado = 4;
    root.gdm.updateTraslado(*walked);
    w.drain();
    EXPECT_EQ(w.period(), (QStringList{"checkConnection", "Mensajes?idUsuario"}));
}

TEST(BoardWalk, TheServiceEndingTheWalkedTransferEndsTheWalkWithNothingWritten)
{
    enum class Source { LightLoad, Conflict };
    const struct {
        const char *what;
        qint32 estado;
        qint32 camillero;
        bool listed;
        const char *told;
    } cases[] = {
        {"cancelled at the console", 11, 7, true, "El traslado fue cancelado por la consola"},
        {"given to another bearer", 3, 8, true, "El traslado fue reasignado"},
        {"given to another bearer and cancelled", 11, 8, true, "El traslado fue cancelado por la consola"},
        {"closed otherwise", 13, 7, true, "El traslado ya fue cerrado"},
        {"finished by the service", 8, 7, true, "El traslado ya fue cerrado"},
        {"gone from the bearer's list", 3, 7, false, "El traslado ya no está disponible"},
    };
    for (Source source : {Source::LightLoad, Source::Conflict}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (source == Source::LightLoad ? ", light load" : ", 409"));
            Walk f;
            auto &r = f.root;
            auto service = std::make_shared<Traslado>(*f.walked);
            service->idEstado = c.estado;
            service->idUsuarioCamillero = c.camillero;
            auto other = std::make_shared<Traslado>(*r.gdm.getTrasladoById(2));
            if (source == Source::LightLoad) {
                f.period();
                r.answer(QStringLiteral("/Mensajes"), "[]");
                r.answer(QStringLiteral("/Traslados?"), c.listed ? f.answerWith({service, other}) : f.answerWith({other}));
            } else {
                emit r.sm.state().superseded(1, c.listed ? f.record(*service) : QByteArray("<html>"));
            }
            EXPECT_FALSE(r.pasos.panels().pnlPaso()->shown()) << "the walk has ended";
            EXPECT_FALSE(r.pasos.getTrasladoActual());
            ASSERT_TRUE(r.shown("DialogManagement/pnlDialogSimple"));
            EXPECT_EQ(f.dialog(), QString::fromUtf8(c.told));
            EXPECT_EQ(r.menu.getMenuActual(), u"menu");
            EXPECT_FALSE(r.menu.trasladoEnCurso());
            EXPECT_EQ(r.text("MenuManagement/lblEstadoCamillero"), u"DISPONIBLE");
            EXPECT_EQ(r.cardKinds(), QStringList{"S"}) << "the board no longer lists it";
            for (const Write &w : r.writes())
                EXPECT_EQ(w.call, u"/UsuariosCamilleros/7") << "only the bearer's status is written";

            // OK: the board reloads at once.
            const int before = int(r.http.requests().size());
            r.dialogs.onBtnOk();
            ASSERT_GT(r.http.requests().size(), before);
            EXPECT_TRUE(r.http.requests().back().url.endsWith(u"/checkConnection"));

            // The same end said again (the 409 after the light load saw it) is not told twice.
            emit r.sm.state().superseded(1, f.record(*service));
            EXPECT_FALSE(r.shown("DialogManagement/pnlDialogSimple"));
        }
    }
}

TEST(BoardWalk, ANewAssignmentRingsAndShowsTheBannerUntilTapped)
{
    Walk w;
    auto &root = w.root;
    auto &walked = w.walked;
    auto fresh = std::make_shared<Traslado>(*root.gdm.getTrasladoById(2));
    fresh->idTraslado = 9;
    const QByteArray answer = w.answerWith({std::make_shared<Traslado>(*walked), fresh});
    w.period();
    root.answer(QStringLiteral("/Traslados?"), answer);
    EXPECT_EQ(root.sound.played, QStringList{"nuevo"});
    EXPECT_TRUE(root.shown("PasosManagement/pnlPaso/btnNuevoTraslado"));
    EXPECT_EQ(root.text("PasosManagement/pnlPaso/btnNuevoTraslado/Text"), u"Nuevo traslado asignado");
    EXPECT_TRUE(root.pasos.panels().pnlPaso()->shown()) << "the walk goes on";

    w.drain();
    w.period();
    root.answer(QStringLiteral("/Traslados?"), answer);
    EXPECT_EQ(root.sound.played.size(), 1) << "heard once";
    root.scheduler.advance(30s);
    EXPECT_TRUE(root.shown("PasosManagement/pnlPaso/btnNuevoTraslado")) << "kept until tapped";
    ASSERT_TRUE(root.registry.get<kit::Button>(u"PasosManagement/pnlPaso/btnNuevoTraslado")->click());
    EXPECT_FALSE(root.shown("PasosManagement/pnlPaso/btnNuevoTraslado"));
}

TEST(BoardWalk, AnAnswerAskedBeforeOneOfTheWalksWritesIsDropped)
{
    Walk w;
    auto &root = w.root;
    auto &walked = w.walked;
    auto service = std::make_shared<Traslado>(*walked);
    service->idEstado = 11;
    w.period();
    walked->idEstado = 4;
    root.gdm.updateTraslado(*walked); // SIGUIENTE while the answer travels
    root.clearWrites();              // and accepted already
    root.answer(QStringLiteral("/Traslados?"), w.answerWith({service}));
    EXPECT_TRUE(root.pasos.panels().pnlPaso()->shown());
    EXPECT_FALSE(root.shown("DialogManagement/pnlDialogSimple"));
    EXPECT_TRUE(root.log.contains(QStringLiteral("walk's transfer answer dropped")));
}

TEST(BoardWalk, TheHeaderLeadsToTheChatFromTheStepScreenAndBack)
{
    Walk w;
    auto &root = w.root;
    auto *chat = root.registry.get<kit::Button>(u"MenuManagement/btnChatEncabezado");
    EXPECT_TRUE(root.shown("MenuManagement/btnChatEncabezado"));
    EXPECT_FALSE(root.shown("MenuManagement/btnChatEncabezado/Image"));
    root.menu.showMensajesRecibidos(3);
    EXPECT_TRUE(root.shown("MenuManagement/btnChatEncabezado/Image"));
    EXPECT_EQ(root.text("MenuManagement/btnChatEncabezado/Image/txtCantidad"), u"3");

    for (const char *menu : {"paso", "demorar", "sincodigo", "scan", "scanmanual"}) {
        SCOPED_TRACE(menu);
        root.menu.setMenuActual(QString::fromLatin1(menu));
        ASSERT_TRUE(chat->click());
        EXPECT_EQ(root.menu.getMenuActual(), u"chat");
        EXPECT_TRUE(root.shown("MenuManagement/pnlChat"));
        EXPECT_FALSE(root.shown("MenuManagement/btnChatEncabezado")) << "the chat is open";
        root.menu.onBtnTitle(); // the header's back
        EXPECT_EQ(root.menu.getMenuActual(), QString::fromLatin1(menu));
        EXPECT_FALSE(root.shown("MenuManagement/pnlChat"));
        EXPECT_TRUE(root.shown("MenuManagement/btnChatEncabezado"));
    }
    root.menu.setMenuActual(QStringLiteral("menu"));
    EXPECT_FALSE(root.shown("MenuManagement/btnChatEncabezado")) << "the board has the footer's";
}

TEST(BoardWalk, AConflictOnAnotherTransferOfTheBoardTellsAndTakesItsCardAway)
{
    Walk w;
    auto &root = w.root;
    root.pasos.panels().pnlPaso()->hide(); // the bearer went back to the board: transfer 1 stays in progress
    root.menu.setMenuActual(QStringLiteral("menu"));
    ASSERT_EQ(root.cardKinds(), (QStringList{"A", "I"}));
    auto service = std::make_shared<Traslado>(*root.gdm.getTrasladoById(2));
    service->idEstado = 11;
    emit root.sm.state().superseded(2, w.record(*service)); // say, a postponement written offline
    ASSERT_TRUE(root.shown("DialogManagement/pnlDialogSimple"));
    EXPECT_EQ(w.dialog(), u"El traslado fue cancelado por la consola");
    EXPECT_EQ(root.cardKinds(), QStringList{"A"});
    EXPECT_EQ(root.menu.trasladoEnCurso()->idTraslado, 1) << "the walk of the other transfer stands";
    EXPECT_EQ(root.text("MenuManagement/lblEstadoCamillero"), u"OCUPADO");
    for (const Write &w : root.writes())
        EXPECT_EQ(w.call, u"/UsuariosCamilleros/7") << "no transfer written";
}

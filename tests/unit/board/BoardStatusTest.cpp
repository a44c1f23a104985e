// The bearer's status, the busy panel's reason rule, and logging out with or without ending the shift.
#include "BoardTestSupport.h"

#include "ui/board/BoardColors.h"
#include "ui/kit/Dropdown.h"
#include "ui/kit/Image.h"
#include "ui/kit/Toggle.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// Follows the bearer's availability, the busy reason and the logout through to the queued writes,
// the labels and the dialogs. The fixture opens a board and drops the writes of that opening, so a
// test sees only what it caused. A status change writes the event first and the bearer's record
// second, while a logout writes the record first and the event last. A transfer in progress blocks
// both. The closing test stands outside the fixture because it has to start the execution queue
// before init().
struct BoardStatus : ::testing::Test {
    BoardStatus()
    {
        root.menu.init();
        // init() writes the bearer's record itself, so without this the checks for an empty list
        // of writes would fail.
        root.clearWrites();
    }
    kit::Dropdown *dropdown() { return root.registry.get<kit::Dropdown>(u"MenuManagement/pnlCambioOcupado/pnlElementos/Dropdown"); }
    kit::InputField *motivo() { return root.registry.get<kit::InputField>(u"MenuManagement/pnlCambioOcupado/pnlElementos/txtMotivo"); }
    // Finds the button by the handler it is bound to and not by its path, and passes on what
    // click() reports, so callers can assert that the press was taken.
    bool pressed(const char *handler) { return root.registry.buttonBoundTo(QString::fromLatin1(handler))->click(); }

    // Being a member, it is built before the constructor's body uses it, and GoogleTest makes a
    // new fixture object for each test, so no status carries over.
    BoardRoot root;
};

} // namespace

TEST_F(BoardStatus, BusyPanelOffersTheLayoutReasonsFromOptionZero)
{
    // Leaves a choice and a text behind before the panel opens, to show that opening resets the
    // first to option 0 but not the second.
    dropdown()->choose(3);
    motivo()->setText(QStringLiteral("kept"));
    ASSERT_TRUE(pressed("MenuManagement.btnEstado"));
    EXPECT_TRUE(root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")));
    EXPECT_EQ(dropdown()->selectedIndex(), 0);
    EXPECT_EQ(dropdown()->shownText(), u"Lo escribiré debajo");
    // Six options counting option 0, which only points to the text field and is no reason in
    // itself.
    EXPECT_EQ(dropdown()->options().size(), 6);
    EXPECT_EQ(motivo()->text(), u"kept") << "the field keeps what it held";

    ASSERT_TRUE(pressed("MenuManagement.onVolverCambioOcupado"));
    EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")));
    // Opening the panel and going back leaves no trace: the status changes only when the panel is
    // confirmed.
    EXPECT_TRUE(root.writes().empty());
}

TEST_F(BoardStatus, GoingBusyNeedsAReason)
{
    struct Case {
        int option;
        const char *typed;
        const char *recorded; // nullptr: refused
    };
    // Blank text with option 0 is refused, and spaces alone count as blank. Option 2 without text
    // records its own label, "Baño". Typed text wins over the chosen option, as "otra cosa" does
    // over option 4, and is recorded with its outer spaces: " en quirófano " is not trimmed.
    const Case cases[] = {
        {0, "", nullptr},
        {0, "   ", nullptr},
        {2, "", "Baño"},
        {0, " en quirófano ", " en quirófano "},
        {4, "otra cosa", "otra cosa"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " '" << c.typed << "'");
        // An accepted row leaves the bearer busy, and btnEstado() on a busy bearer makes them
        // available instead of opening the panel, so each row starts from available again.
        root.menu.setEstadoCamillero(true);
        root.clearWrites();
        root.menu.status().btnEstado();
        // Has to follow btnEstado(), because opening the panel puts the choice back to option 0
        // and would undo one made earlier.
        dropdown()->choose(c.option);
        motivo()->setText(QString::fromUtf8(c.typed));
        root.menu.status().btnCambioOcupadoOk();

        const auto writes = root.writes();
        if (!c.recorded) {
            // A refusal keeps the panel open under the dialog, so the bearer can still give a
            // reason, and the status label stays as it was.
            EXPECT_TRUE(root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")));
            EXPECT_TRUE(root.shown(QStringLiteral("DialogManagement/pnlDialogSimple")));
            EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogSimple/Titulo")), u"Motivo");
            EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogSimple/Text")),
                      u"Por favor ingrese un motivo para ponerse ocupado");
            EXPECT_TRUE(writes.empty());
            EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblEstadoCamillero")), u"DISPONIBLE");
            // Closes the dialog so that the next refused row has to open its own; left open, it
            // would satisfy that row's check.
            root.dialogs.onBtnOk();
            continue;
        }
        EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")));
        // Exactly two writes, the event with its reason and then the record; an ASSERT because
        // both are indexed below.
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].call, u"/UsuariosCamillerosObservaciones");
        EXPECT_EQ(writes[0].payload[u"evento"].toString(), u"OCUPADO");
        EXPECT_EQ(writes[0].payload[u"observacion"].toString(), QString::fromUtf8(c.recorded));
        EXPECT_EQ(writes[0].payload[u"idUsuario"].toInt(), 7);
        EXPECT_EQ(writes[1].call, u"/UsuariosCamilleros/7");
        EXPECT_FALSE(writes[1].payload[u"activo"].toBool());
        // Busy is not off shift: only activo turns false, while turnoActivo stays true.
        EXPECT_TRUE(writes[1].payload[u"turnoActivo"].toBool());
        EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblEstadoCamillero")), u"OCUPADO");
        EXPECT_EQ(root.registry.get<kit::Image>(u"MenuManagement/imgEstadoCamillero")->color(), BoardColors::colorOcupado);
        motivo()->setText({});
    }
}

TEST_F(BoardStatus, StatusButtonTurnsABusyBearerAvailable)
{
    root.menu.setEstadoCamillero(false);
    root.clearWrites();
    // No panel and no reason in this direction: one press is enough, and the observation is a
    // fixed text.
    root.menu.status().btnEstado();
    const auto writes = root.writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].payload[u"evento"].toString(), u"DISPONIBLE");
    EXPECT_EQ(writes[0].payload[u"observacion"].toString(), u"El usuario se puso disponible");
    EXPECT_TRUE(writes[1].payload[u"activo"].toBool());
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblEstadoCamillero")), u"DISPONIBLE");
    EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")));
    EXPECT_TRUE(root.log.contains(QStringLiteral("SET USUARIO EN ESTADO True")));
}

TEST_F(BoardStatus, ATransferInProgressHoldsTheStatusAndTheLogout)
{
    root.startTransfer();
    root.menu.status().btnEstado();
    EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")));

    root.menu.onBtnTitle();
    EXPECT_FALSE(root.shown(QStringLiteral("DialogManagement/pnlDialogLogout")));
    EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogSimple/Titulo")), u"Traslado en curso");
    EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogSimple/Text")),
              u"No puede salir de la aplicación mientras existe un traslado en curso");
    // Covers both attempts above: neither the status button nor the title button wrote anything
    // while the transfer was in progress.
    EXPECT_TRUE(root.writes().empty());

    // The transfer indicator continues the transfer on the step screen, where the refresh goes on
    // (with its light load) so the console still reaches the bearer.
    root.menu.status().btnEstadoTraslado();
    EXPECT_EQ(root.calls, QStringList{QStringLiteral("PasosManagement.init 0")});
    EXPECT_TRUE(root.menu.refresh().running());
}

TEST_F(BoardStatus, TheProtectionsFollowTheTransferInProgressWhicheverTabIsShown)
{
    root.seedHospital();
    root.addTraslado(41, 5, -10);
    // The transfer was added after init(), so the board is filled again to take it in, and
    // whatever that writes is cleared before the tabs are pressed.
    root.menu.populateGrid();
    root.clearWrites();
    // The finished tab comes first and last, so the tabs are changed in both directions and the
    // protections are tried twice with the active list out of view.
    for (const char *tab : {"MenuManagement.btnTrasladosRealizados", "MenuManagement.btnTrasladosActivos",
                            "MenuManagement.btnTrasladosRealizados"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(pressed(tab));
        // An ASSERT, because the next line dereferences the transfer.
        ASSERT_NE(root.menu.trasladoEnCurso(), nullptr);
        EXPECT_EQ(root.menu.trasladoEnCurso()->idTraslado, 41);
        root.menu.status().btnEstado();
        EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")));
        EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblEstadoCamillero")), u"OCUPADO");
        root.menu.onBtnTitle();
        EXPECT_FALSE(root.shown(QStringLiteral("DialogManagement/pnlDialogLogout")));
        EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogSimple/Titulo")), u"Traslado en curso");
        root.dialogs.onBtnOk();
    }
    // How many writes the tab changes cause is left open, even none; what matters is that no
    // record of the bearer among them says available.
    for (const Write &w : root.writes())
        if (w.call == u"/UsuariosCamilleros/7") {
            EXPECT_FALSE(w.payload[u"activo"].toBool()) << "the bearer was made available";
        }
}

TEST_F(BoardStatus, LogoutWithAndWithoutEndingTheShift)
{
    for (bool terminarTurno : {false, true}) {
        SCOPED_TRACE(terminarTurno);
        // Hides the fixture's root on purpose: each pass gets its own storage, login panel and
        // lists, so the first logout can't prepare the second.
        BoardRoot root;
        store::REGISTRO remembered(&root.storage);
        remembered.data.Recordar = true;
        // Saved as true beforehand, so that the false read back after the logout can only come
        // from the logout.
        remembered.Save();
        root.menu.init();
        root.clearWrites();
        // Held by reference, so the checks after the logout look at the board's own lists and not
        // at a copy made before it.
        auto &buffer = root.gdm.getReadBuffer();
        buffer.Traslados.data.push_back(std::make_shared<records::Traslado>());
        buffer.Mensajes.data.push_back(std::make_shared<records::Mensaje>());
        root.loginPanel.usuario->setText(QStringLiteral("ana"));
        root.loginPanel.password->setText(QStringLiteral("secreto"));

        root.menu.onBtnTitle();
        root.registry.get<kit::Toggle>(u"DialogManagement/pnlDialogLogout/chkTurno")->setOn(terminarTurno);
        root.dialogs.onBtnLogoutYes();

        // Busy on shift first; with the toggle, off shift after it; then the event.
        const auto writes = root.writes();
        ASSERT_EQ(writes.size(), terminarTurno ? 3u : 2u);
        EXPECT_EQ(writes[0].call, u"/UsuariosCamilleros/7");
        EXPECT_FALSE(writes[0].payload[u"activo"].toBool());
        EXPECT_TRUE(writes[0].payload[u"turnoActivo"].toBool());
        if (terminarTurno) {
            EXPECT_EQ(writes[1].call, u"/UsuariosCamilleros/7");
            EXPECT_FALSE(writes[1].payload[u"activo"].toBool());
            EXPECT_FALSE(writes[1].payload[u"turnoActivo"].toBool());
            EXPECT_TRUE(root.log.contains(QStringLiteral("Terminar turno")));
        }
        // Taken from the back because the event's index depends on the toggle: 1 without ending
        // the shift, 2 with it.
        EXPECT_EQ(writes.back().payload[u"evento"].toString(), u"LOGOUT");
        EXPECT_EQ(writes.back().payload[u"observacion"].toString(), u"Salida de la aplicación");
        EXPECT_EQ(root.user()->turnoActivo, !terminarTurno);

        // A second REGISTRO loads from the same storage, so the check reads what was saved and not
        // what remembered still holds in memory.
        store::REGISTRO registro(&root.storage);
        registro.Load();
        EXPECT_FALSE(registro.data.Recordar);

        EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlMenu")));
        EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/lblEstadoCamillero")));
        EXPECT_TRUE(root.loginPanel.panel->shown());
        EXPECT_TRUE(root.loginPanel.usuario->text().isEmpty());
        EXPECT_TRUE(root.loginPanel.password->text().isEmpty());
        // The next bearer starts from empty lists, so their first stamps ask for everything.
        EXPECT_TRUE(buffer.Traslados.data.empty());
        EXPECT_TRUE(buffer.Mensajes.data.empty());
        // The bearers' list is not emptied with the other two; the check of turnoActivo above
        // still reads the user after the logout.
        EXPECT_FALSE(buffer.UsuariosCamilleros.data.empty());

        const int requests = root.http.requests().size();
        // Ten seconds span several refresh periods, as BoardWalkTest steps one period with two
        // seconds, so a refresh still running would have sent a new request.
        root.scheduler.advance(std::chrono::seconds(10));
        EXPECT_EQ(root.http.requests().size(), requests) << "the refresh stopped";
    }
}

TEST(BoardStatusMark, ChipCarriesItsMarkUntilTheQueueHasSentTheBearersRecord)
{
    BoardRoot root;
    // Started before init() so that the record written there is sent and can be answered; the
    // other tests here only look at the writes waiting.
    root.sm.StartExecutionQueue();
    root.menu.init(); // an event-free user write, as after a login
    kit::Element *mark = root.registry.find(u"MenuManagement/btnEstadoCamillero/imgPendiente");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->shown());

    // Answers the write in flight; the probe of the refresh waits unanswered beside it.
    const auto answerWrite = [&root](int status) {
        // Picks the request by its address and not by its position: writes go under /sp/, the
        // probe under /api/. It answers the first write found and returns false when none is out,
        // which the callers rely on.
        for (int i = 0; i < root.http.pendingCount(); ++i)
            if (root.http.pending(i).url.startsWith(u"http://hospital.test/sp/")) {
                root.http.reply(i, platform::FakeHttpClient::response(status, {}, root.http.pending(i).url));
                return true;
            }
        return false;
    };
    // Gives the queue time to send the write; until then there would be nothing for answerWrite()
    // to answer.
    root.scheduler.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(answerWrite(500));
    // Also lets the refused write go out again, which the loop below needs, as it answers requests
    // without moving the clock.
    root.scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(mark->shown()) << "a refused write is not sent";
    // Ends when nothing is pending or when no write is out to answer, so it can't spin for ever;
    // the check after it tells the two endings apart.
    while (root.sm.state().pending() > 0 && answerWrite(200))
        ;
    EXPECT_EQ(root.sm.state().pending(), 0);
    EXPECT_FALSE(mark->shown());
}

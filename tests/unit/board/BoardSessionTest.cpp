// A bearer session ends at logout: nothing it had open or in flight may reach the next one.
#include "BoardTestSupport.h"

#include "records/Json.h"
#include "ui/board/BoardChat.h"
#include "ui/kit/Toggle.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// Checks that a logout cuts a session off on both sides: what it had open on the screen, and the
// answers to requests it had already sent. The helpers add a second bearer, carry the refresh past
// its probe so that its chain of reads begins, and find a waiting request by part of its address.
// The tests on answers hold back one read of bearer 7, log out, set bearer 8 as the user and start
// the board again, and only then let the old answer in. That order matters, because an answer
// given before the logout would belong to a live session.
void addBearer(BoardRoot &root, qint32 id)
{
    auto user = std::make_shared<UsuarioCamillero>();
    user->idUsuario = id;
    user->idTipoUsuario = 2;
    root.gdm.getReadBuffer().UsuariosCamilleros.data.push_back(user);
}

// The refresh's probe answers and the chain asks for the bearer's lists; writes would hold it.
void refreshAnswered(BoardRoot &root)
{
    root.clearWrites();
    // A failed assertion here leaves only this helper, not the test that called it; the test then
    // stops at its own check for the read it expects next.
    ASSERT_TRUE(root.http.pending().url.endsWith(u"/checkConnection"));
    root.http.replyStatus(200, "true");
}

// Gives the first match in waiting order, or -1, which callers must rule out before replying. A
// reply takes its request off the waiting list and may start others, so positions are looked up
// afresh after each one.
int pendingIndex(BoardRoot &root, const QString &part)
{
    for (int i = 0; i < root.http.pendingCount(); ++i)
        if (root.http.pending(i).url.contains(part))
            return i;
    return -1;
}

} // namespace

TEST(BoardSession, LogoutClosesEverythingTheSessionHadOpen)
{
    // The postpone and cancel panels are shown directly, which spares the test a transfer to open
    // them for; the other entries go through the board's own handlers.
    const std::pair<const char *, std::function<void(BoardRoot &)>> opened[] = {
        {"chat", [](BoardRoot &r) { r.menu.chat().open(); }},
        {"busy panel", [](BoardRoot &r) { r.menu.status().btnEstado(); }},
        {"postpone panel", [](BoardRoot &r) { r.registry.get<kit::Panel>(u"MenuManagement/pnlPausar")->show(); }},
        {"cancel panel", [](BoardRoot &r) { r.registry.get<kit::Panel>(u"MenuManagement/pnlCancelar")->show(); }},
        {"logout question", [](BoardRoot &r) { r.menu.onBtnTitle(); }},
        {"busy reason warning", [](BoardRoot &r) {
             // Accepting with no reason typed brings up a warning over the busy panel, so this
             // entry leaves both a panel and a dialog for the logout to close.
             r.menu.status().btnEstado();
             r.menu.status().btnCambioOcupadoOk();
         }},
    };
    for (const auto &[name, open] : opened) {
        SCOPED_TRACE(name);
        BoardRoot root;
        root.menu.init();
        open(root);
        root.menu.logout(); // as the service orders it
        EXPECT_FALSE(root.menu.chat().isOpen());
        EXPECT_FALSE(root.registry.get<kit::Panel>(u"MenuManagement/pnlChat")->shown());
        EXPECT_FALSE(root.registry.get<kit::Panel>(u"MenuManagement/pnlCambioOcupado")->shown());
        EXPECT_FALSE(root.registry.get<kit::Panel>(u"MenuManagement/pnlPausar")->shown());
        EXPECT_FALSE(root.registry.get<kit::Panel>(u"MenuManagement/pnlCancelar")->shown());
        EXPECT_FALSE(root.dialogs.pnlDialog->shown());
        EXPECT_TRUE(root.loginPanel.panel->shown());

        // A question of the ended session answered now does nothing: no write for a bearer who left.
        root.clearWrites();
        // The handlers are called although the dialog is already hidden, as a late tap would do.
        // Writes were cleared just before, so those of the logout itself do not count.
        root.dialogs.onBtnLogoutYes();
        root.dialogs.onBtnOk();
        EXPECT_TRUE(root.writes().empty());

        // The next login finds the board as a fresh start would.
        root.menu.init();
        EXPECT_EQ(root.menu.getMenuActual(), u"menu");
        root.menu.onBtnTitle();
        EXPECT_TRUE(root.dialogs.pnlDialogLogout->shown()) << "the title button asks about logging out";
        // Answering No keeps the session alive, so that the chat can be opened in it next.
        root.dialogs.onBtnLogoutNo();
        root.menu.chat().open();
        EXPECT_TRUE(root.registry.get<kit::Panel>(u"MenuManagement/pnlChat")->shown()) << "the chat button opens the chat";
    }
}

// Holds back bearer 7's transfers read across the change of bearer, then follows bearer 8's first
// chain to see that it starts from nothing.
TEST(BoardSession, AnswersOfAnEndedSessionAreDropped)
{
    BoardRoot root;
    addBearer(root, 8);
    root.menu.init();
    refreshAnswered(root);
    const int patients = pendingIndex(root, QStringLiteral("/Pacientes?idUsuario=7&"));
    ASSERT_GE(patients, 0);
    // The transfers are asked for only once the patients have been answered, so this empty list is
    // what brings out the read to hold back.
    root.http.reply(patients, platform::FakeHttpClient::response(200, "[]", {}));
    const int transfers = pendingIndex(root, QStringLiteral("/Traslados?idUsuario=7&"));
    ASSERT_GE(transfers, 0);

    root.menu.logout();
    root.login.userId = 8;
    root.menu.init(); // the next bearer logs in before the old answers come

    // Counted after the new login, so that the requests bearer 8 has already made are not taken
    // for a continuation of the old chain.
    const int requestsBefore = root.http.requests().size();
    auto old = std::make_shared<Traslado>();
    old->idTraslado = 41;
    old->idUsuarioCamillero = 7;
    old->fechaModificacion = DateTime::fromParts(2024, 5, 6, 9, 59, 0);
    // The answer is a readable list with a transfer of bearer 7, so it is dropped for its session
    // and not for its content.
    root.http.reply(transfers, platform::FakeHttpClient::response(200, json::writeList(RefList<Traslado>{old}), {}));
    EXPECT_TRUE(root.gdm.getReadBuffer().Traslados.data.empty());
    EXPECT_TRUE(root.log.contains(QStringLiteral("Dropped the answer for an ended session: /Traslados?idUsuario=7&")));
    EXPECT_EQ(root.http.requests().size(), requestsBefore) << "the old chain goes no further";

    // The new bearer's first chain asks for everything.
    root.scheduler.advance(std::chrono::seconds(2));
    // Two seconds is the normal gap between refresh cycles, so a probe must be waiting by now. It
    // is searched for by address rather than taken as the only request.
    const int probe = pendingIndex(root, QStringLiteral("/checkConnection"));
    ASSERT_GE(probe, 0);
    root.clearWrites();
    root.http.reply(probe, platform::FakeHttpClient::response(200, "true", {}));
    const int next = pendingIndex(root, QStringLiteral("/Pacientes?idUsuario=8&"));
    ASSERT_GE(next, 0);
    root.http.reply(next, platform::FakeHttpClient::response(200, "[]", {}));
    const int nextTransfers = pendingIndex(root, QStringLiteral("/Traslados?idUsuario=8&"));
    ASSERT_GE(nextTransfers, 0);
    // The start date of 2020 shows that the 09:59 change date in the dropped transfer did not
    // become bearer 8's starting point.
    EXPECT_TRUE(root.http.pending(nextTransfers).url.endsWith(u"fechaModificacion=2020-01-01T00:00:00.000"));
}

// Walks bearer 7's chain read by read to its last step, the bearer's own status, and lets that
// answer arrive when bearer 8 is on the board.
TEST(BoardSession, ALateStatusAnswerOfTheLastSessionLogsNobodyOut)
{
    BoardRoot root;
    addBearer(root, 8);
    root.menu.init();
    refreshAnswered(root);
    // The chain of the first bearer up to the status read.
    for (const char *list : {"/Pacientes?", "/Traslados?"}) {
        const int i = pendingIndex(root, QString::fromLatin1(list));
        ASSERT_GE(i, 0) << list;
        // Built on both rounds but sent only for the transfers; the patients get an empty list.
        auto t = std::make_shared<Traslado>();
        t->idTraslado = 41;
        t->idUsuarioCamillero = 7;
        root.http.reply(i, platform::FakeHttpClient::response(
                               200, list == std::string("/Traslados?") ? json::writeList(RefList<Traslado>{t}) : "[]", {}));
    }
    // These three reads must all be answered before the status read is looked for.
    for (const char *list : {"/TrasladosAccesoriosCuidados?", "/TrasladosDestinos?", "/TrasladosObservaciones?"}) {
        const int i = pendingIndex(root, QString::fromLatin1(list));
        ASSERT_GE(i, 0) << list;
        root.http.reply(i, platform::FakeHttpClient::response(200, "[]", {}));
    }
    const int status = pendingIndex(root, QStringLiteral("/UsuariosCamilleros/simple/7"));
    ASSERT_GE(status, 0);

    root.menu.logout();
    root.login.userId = 8;
    root.loginPanel.panel->hide(); // as the login controller does
    root.menu.init();
    root.clearWrites();
    // The answer reports bearer 7 as inactive and off shift. Were it applied to whoever is logged
    // in, bearer 8 would be sent to the login screen.
    root.http.reply(status, platform::FakeHttpClient::response(200, R"({"idUsuario":7,"activo":false,"turnoActivo":false})", {}));
    EXPECT_TRUE(root.registry.get<kit::Panel>(u"MenuManagement/pnlMenu")->shown()) << "the new bearer stays on the board";
    EXPECT_FALSE(root.loginPanel.panel->shown());
    EXPECT_FALSE(root.dialogs.pnlDesconectado->shown());
    EXPECT_TRUE(root.writes().empty()) << "no second LOGOUT";
}

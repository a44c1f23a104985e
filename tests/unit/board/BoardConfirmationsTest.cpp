// What the board confirms acts on the newest record the device holds: a transfer the console has
// cancelled, closed or given to another bearer meanwhile is not written again, nor is a second
// transfer started; and a refresh that takes a transfer away closes what is open on it.
#include "BoardTestSupport.h"

#include "ui/kit/Dropdown.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

enum class Action { Start, Postpone, Cancel, Resume };
enum class Change { Removed, Closed, OtherBearer, OtherInProgress };

const char *name(Action a)
{
    switch (a) {
    case Action::Start: return "start";
    case Action::Postpone: return "postpone";
    case Action::Cancel: return "cancel";
    case Action::Resume: return "resume";
    }
    return "";
}

const char *name(Change c)
{
    switch (c) {
    case Change::Removed: return "left the list";
    case Change::Closed: return "cancelled by the console";
    case Change::OtherBearer: return "given to another bearer";
    case Change::OtherInProgress: return "another transfer put in progress";
    }
    return "";
}

struct Board {
    Board()
    {
        root.seedHospital();
        root.addTraslado(1, 0, 5);   // the start card
        root.addTraslado(2, 17, 30); // postponed
        root.addTraslado(3, 0, 60);
        root.menu.init();
        root.clearWrites();
        root.calls.clear();
    }
    bool press(const char *handler, const QString &argument = {})
    {
        auto *button = root.registry.buttonBoundTo(QString::fromLatin1(handler), argument);
        return button && button->click();
    }
    QString dialog(const char *part = "Text") const
    {
        return root.text(QStringLiteral("DialogManagement/pnlDialogSimple/%1").arg(QLatin1String(part)));
    }
    // Opens what the action asks before it writes; the transfer it acts on.
    qint32 open(Action action)
    {
        switch (action) {
        case Action::Start:
            EXPECT_TRUE(press("MenuManagement.onBtnComenzar", "1")); // after the postponed card
            return 1;
        case Action::Postpone:
            EXPECT_TRUE(press("MenuManagement.btnPausarTraslado", "1"));
            root.registry.get<kit::Dropdown>(u"MenuManagement/pnlPausar/pnlElementos/Dropdown")->setSelectedIndex(1);
            return 1;
        case Action::Cancel:
            EXPECT_TRUE(press("MenuManagement.btnCancelarTraslado", "1"));
            root.registry.get<kit::Dropdown>(u"MenuManagement/pnlCancelar/pnlElementos/Dropdown")->setSelectedIndex(1);
            return 1;
        case Action::Resume:
            EXPECT_TRUE(press("MenuManagement.btnReanudarTraslado", "2"));
            return 2;
        }
        return 0;
    }
    void confirm(Action action)
    {
        switch (action) {
        case Action::Start:
        case Action::Resume:
            root.dialogs.onBtnYes();
            if (action == Action::Resume)
                root.answer(QStringLiteral("/TrasladosPausados"), R"({"id":1,"idTraslado":2,"idEstado":3})");
            break;
        case Action::Postpone: root.menu.panels().btnPausarTrasladoOk(); break;
        case Action::Cancel: root.menu.panels().btnCancelarTrasladoOk(); break;
        }
        root.scheduler.runPending(); // what waits for the asking dialog to close
    }
    // What a download brings: the service's records, new objects, with the change made.
    void download(Change change, qint32 id)
    {
        auto &held = root.gdm.getReadBuffer().Traslados.data;
        RefList<Traslado> fresh;
        for (const auto &t : held) {
            auto copy = std::make_shared<Traslado>(*t);
            if (t->idTraslado == id && change == Change::Removed)
                continue;
            if (t->idTraslado == id && change == Change::Closed)
                copy->idEstado = 11;
            if (t->idTraslado == id && change == Change::OtherBearer)
                copy->idUsuarioCamillero = 8;
            if (t->idTraslado == 3 && change == Change::OtherInProgress)
                copy->idEstado = 2;
            fresh.push_back(copy);
        }
        held = fresh;
    }
    BoardRoot root; // now: 6 May 2024 10:00
};

} // namespace

TEST(BoardConfirmations, AConfirmationOnATransferThatChangedWritesNothingAndSaysWhy)
{
    const Action actions[] = {Action::Start, Action::Postpone, Action::Cancel, Action::Resume};
    const Change changes[] = {Change::Removed, Change::Closed, Change::OtherBearer, Change::OtherInProgress};
    for (Action action : actions) {
        for (Change change : changes) {
            // Postponing or cancelling one transfer while another is in progress is the bearer's to do.
            if (change == Change::OtherInProgress && (action == Action::Postpone || action == Action::Cancel))
                continue;
            SCOPED_TRACE(std::string(name(action)) + ", " + name(change));
            Board fixture;
            auto &r = fixture.root;
            const qint32 id = fixture.open(action);
            fixture.download(change, id); // merged; the chain's rebuild has not come yet
            fixture.confirm(action);
            EXPECT_TRUE(r.writes().empty()) << "nothing written";
            EXPECT_TRUE(r.calls.isEmpty()) << "no step screen";
            ASSERT_TRUE(r.shown("DialogManagement/pnlDialogSimple"));
            EXPECT_EQ(fixture.dialog(), change == Change::OtherInProgress ? u"Ya tiene un traslado en curso"
                                                                          : u"El traslado ya no está disponible");
            r.dialogs.onBtnOk();
            EXPECT_FALSE(r.shown("MenuManagement/pnlPausar"));
            EXPECT_FALSE(r.shown("MenuManagement/pnlCancelar"));
            EXPECT_EQ(r.menu.getMenuActual(), u"menu");
            // The board now holds the other transfer in progress: the bearer's status says so.
            for (const Write &w : r.writes())
                EXPECT_EQ(w.call, u"/UsuariosCamilleros/7");
        }
    }
}

TEST(BoardConfirmations, ARefreshThatTakesTheTransferAwayClosesWhatIsOpenOnIt)
{
    const Action actions[] = {Action::Start, Action::Postpone, Action::Cancel, Action::Resume};
    for (Action action : actions) {
        for (Change change : {Change::Removed, Change::Closed, Change::OtherBearer}) {
            SCOPED_TRACE(std::string(name(action)) + ", " + name(change));
            Board fixture;
            auto &r = fixture.root;
            const qint32 id = fixture.open(action);
            fixture.download(change, id);
            r.menu.populateGrid(); // the chain's rebuild
            EXPECT_FALSE(r.shown("DialogManagement/pnlDialogYesNo"));
            EXPECT_FALSE(r.shown("MenuManagement/pnlPausar"));
            EXPECT_FALSE(r.shown("MenuManagement/pnlCancelar"));
            ASSERT_TRUE(r.shown("DialogManagement/pnlDialogSimple"));
            EXPECT_EQ(fixture.dialog(), u"El traslado ya no está disponible");
            r.dialogs.onBtnOk();
            EXPECT_FALSE(r.shown("DialogManagement/pnlDialogSimple"));
            EXPECT_TRUE(r.writes().empty());
        }
    }
}

TEST(BoardConfirmations, ARefreshThatKeepsTheTransferLeavesThePanelAndTheDestinationsAlone)
{
    Board board;
    auto &root = board.root;
    auto press = [&](const char *handler, const QString &argument) { return board.press(handler, argument); };
    auto dialog = [&](const char *part = "Text") { return board.dialog(part); };
    auto download = [&](Change change, qint32 id) { board.download(change, id); };
    root.addTraslado(4, 0, 90, {2, 3});
    root.menu.populateGrid();
    ASSERT_TRUE(press("MenuManagement.btnPausarTraslado", "1"));
    download(Change::OtherBearer, 3); // another transfer changed
    root.menu.populateGrid();
    EXPECT_TRUE(root.shown("MenuManagement/pnlPausar"));
    EXPECT_FALSE(root.shown("DialogManagement/pnlDialogSimple"));
    root.menu.panels().btnPausarTrasladoVolver();

    // The destinations of a card whose transfer the console takes away close with the reason.
    ASSERT_TRUE(press("MenuManagement.showDestinos", "4"));
    ASSERT_EQ(dialog("Titulo"), u"Destinos");
    root.menu.populateGrid();
    EXPECT_EQ(dialog("Titulo"), u"Destinos") << "still there: it stays";
    download(Change::Closed, 4);
    root.menu.populateGrid();
    ASSERT_TRUE(root.shown("DialogManagement/pnlDialogSimple"));
    EXPECT_EQ(dialog(), u"El traslado ya no está disponible");

    // A cancel the bearer confirmed is not taken for the console's: its own dialog stays.
    root.dialogs.onBtnOk();
    ASSERT_TRUE(press("MenuManagement.btnCancelarTraslado", "1"));
    root.registry.get<kit::Dropdown>(u"MenuManagement/pnlCancelar/pnlElementos/Dropdown")->setSelectedIndex(1);
    root.menu.panels().btnCancelarTrasladoOk();
    ASSERT_EQ(dialog("Titulo"), u"Cancelado");
    root.menu.populateGrid();
    EXPECT_EQ(dialog("Titulo"), u"Cancelado");
}

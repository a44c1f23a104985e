// A phone whose disk is full, the queue's reserve spent: every change the bearer asks for on the
// board is refused whole, the bearer is told at once, and nothing of it shows as done.
#include "BoardTestSupport.h"

#include "ui/board/BoardChat.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace boardtest;

namespace {

// Drives eight changes on the board through the handlers its buttons and dialogs use, with the
// storage switched to full, and checks that none leaves a trace. The fixture holds one board with
// transfer 1 ready to start and transfer 2 postponed, and its helpers press buttons, fill in
// reasons and take a snapshot of what the bearer sees. The test compares that snapshot before and
// after each refused change, so any preparation must be done before the first one is taken. All
// cases share the same board, which is why each ends by putting it back as it was.
struct BoardFullDisk : ::testing::Test {
    BoardFullDisk()
    {
        root.seedHospital();
        root.menu.init();
        root.addTraslado(1, 0, 5);
        root.addTraslado(2, 17, -5); // postponed
        root.menu.populateGrid();
        root.clearWrites();
        root.calls.clear();
    }
    // Gives false when no button is bound to the handler or the click is not taken. The cases
    // ignore the result, since a press that did nothing shows up as the missing dialog.
    bool press(const char *handler, const QString &argument = {})
    {
        auto *button = root.registry.buttonBoundTo(QString::fromLatin1(handler), argument);
        return button && button->click();
    }
    void reason(const char *panel)
    {
        root.registry.get<kit::InputField>(QStringLiteral("MenuManagement/%1/pnlElementos/txtMotivo").arg(QLatin1String(panel)))
            ->setText(QStringLiteral("ascensor"));
    }
    // The handler takes a card's position in the list, not a transfer id, so the id is looked up
    // first; the transfer must be on the tab being shown. The change itself waits for the Yes to
    // the question.
    void start(qint32 idTraslado)
    {
        const auto &list = root.menu.cards().traslados();
        const auto at = std::find_if(list.begin(), list.end(), [&](const auto &t) { return t->idTraslado == idTraslado; });
        root.menu.panels().onBtnComenzar(int(at - list.begin()));
        root.dialogs.onBtnYes();
    }
    kit::InputField *chatField() { return root.registry.get<kit::InputField>(u"MenuManagement/pnlChat/txtMensaje"); }
    // What the bearer sees of the changes a refused one would have made.
    QStringList screen()
    {
        // States are read from the data as well as from the cards, so a change made in memory but
        // not yet drawn is caught too. Open panels and the chat text count because a refusal must
        // leave the bearer's input in place: "Llegué" is still in the field afterwards.
        return {root.cardKinds().join(u','),
                root.text(QStringLiteral("MenuManagement/lblEstadoCamillero")),
                QString::number(root.gdm.getTrasladoById(1)->idEstado),
                QString::number(root.gdm.getTrasladoById(2)->idEstado),
                root.menu.trasladoEnCurso() ? QStringLiteral("in progress") : QStringLiteral("none in progress"),
                root.shown(QStringLiteral("MenuManagement/pnlPausar")) ? QStringLiteral("postpone panel") : QString(),
                root.shown(QStringLiteral("MenuManagement/pnlCancelar")) ? QStringLiteral("cancel panel") : QString(),
                root.shown(QStringLiteral("MenuManagement/pnlCambioOcupado")) ? QStringLiteral("busy panel") : QString(),
                root.loginPanel.panel->shown() ? QStringLiteral("logged out") : QString(),
                chatField()->text()};
    }
    BoardRoot root; // now: 6 May 2024 10:00
};

} // namespace

TEST_F(BoardFullDisk, EveryChangeIsRefusedWholeAndNothingOfItShows)
{
    struct Case {
        const char *change;
        std::function<void()> before; // on a disk with room
        std::function<void()> act;
    };
    // The bearer is set busy before "available", because the same status button opens the busy
    // panel when the bearer is available.
    const Case cases[] = {
        {"start", {}, [&] { start(1); }},
        {"postpone", [&] { root.menu.panels().btnPausarTraslado(1); reason("pnlPausar"); },
         [&] { press("MenuManagement.btnPausarTrasladoOk"); }},
        {"cancel", [&] { root.menu.panels().btnCancelarTraslado(1); reason("pnlCancelar"); },
         [&] { press("MenuManagement.btnCancelarTrasladoOk"); }},
        {"resume", {}, [&] {
             // The answer from the service is given inside the act, so the disk is still full when
             // it arrives and the resumption has to be refused at that point.
             press("MenuManagement.btnReanudarTraslado", "2");
             root.dialogs.onBtnYes();
             root.answer("/TrasladosPausados/", R"({"id":3,"idTraslado":2,"idEstado":4})");
         }},
        {"busy", [&] { root.menu.status().btnEstado(); reason("pnlCambioOcupado"); },
         [&] { press("MenuManagement.btnCambioOcupadoOk"); }},
        {"available", [&] { root.menu.setEstadoCamillero(false); }, [&] { root.menu.status().btnEstado(); }},
        {"chat", [&] { root.menu.chat().open(); chatField()->edit(QStringLiteral("Llegué")); },
         [&] { root.menu.chat().send(); }},
        {"logout", {}, [&] { root.menu.status().onBtnLogout(); root.dialogs.onBtnLogoutYes(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        if (c.before)
            c.before();
        // Cleared after the preparation, which ran with room on the disk and may have written or
        // called something of its own.
        root.clearWrites();
        root.calls.clear();
        const QStringList before = screen();
        root.storage.simulateFullDisk(true);
        c.act();
        // Work the change left on the scheduler must also run while the disk is full, or it would
        // succeed later unnoticed.
        root.scheduler.runPending();
        root.storage.simulateFullDisk(false);

        EXPECT_TRUE(root.writes().empty());
        EXPECT_EQ(screen(), before);
        EXPECT_TRUE(root.calls.isEmpty()) << root.calls.join(u',').toStdString(); // no step screen opened
        EXPECT_TRUE(root.shown(QStringLiteral("DialogManagement/pnlDialogSimple"))) << "told at once";
        EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogSimple/Titulo")), u"No se pudo guardar");
        EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogSimple/Text")),
                  u"El teléfono no tiene espacio libre: el cambio no se hizo. Libere espacio en el teléfono y vuelva a "
                  u"intentarlo.");
        // Without this the dialog would stay up and the next case would find it shown even if its
        // own refusal said nothing.
        root.dialogs.onBtnOk();
        // A refused change leaves its panel open, so the panels are closed here by hand for the
        // next case.
        for (const char16_t *path : {u"MenuManagement/pnlPausar", u"MenuManagement/pnlCancelar",
                                     u"MenuManagement/pnlCambioOcupado", u"MenuManagement/pnlChat"})
            root.registry.get<kit::Panel>(QStringView(path))->hide();
        root.menu.setEstadoCamillero(true);
    }

    // Once there is room again, the same change goes through.
    root.clearWrites();
    // Proves that the refusals left nothing behind that blocks transfer 1: it starts with its
    // three writes and opens the step screen once.
    start(1);
    EXPECT_EQ(root.writes().size(), 3u);
    EXPECT_EQ(root.calls, QStringList{"PasosManagement.init 0"});
}

// The chat with the console: the unread badge, the bubbles of each batch, marking read and sending.
#include "BoardTestSupport.h"

#include "records/Json.h"
#include "ui/kit/Image.h"
#include "ui/kit/ScrollBar.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

constexpr qint32 Me = 7;

// Starts the board without seeding any hospital records, which the chat does without. In the
// messages below, 7 is the bearer and 16 the console.
struct BoardChat : ::testing::Test {
    BoardChat()
    {
        root.menu.init();
        root.clearWrites();
    }
    // A message `minutesAgo` before now (6 May 2024 10:00).
    static Ref<Mensaje> mensaje(qint32 id, double minutesAgo, qint32 from, qint32 to, const char *text, bool leido = false)
    {
        auto m = std::make_shared<Mensaje>();
        m->id = id;
        m->fechaHora = DateTime::fromParts(2024, 5, 6, 10, 0, 0).addSeconds(-60 * minutesAgo);
        m->idUsuarioOrigen = from;
        m->idUsuarioDestino = to;
        m->mensaje = QString::fromUtf8(text);
        m->leido = leido;
        m->tipo = from == Me ? QStringLiteral("U") : QStringLiteral("C");
        return m;
    }
    // The service answers the board's message download with this batch.
    void download(const RefList<Mensaje> &batch)
    {
        // The request has to go out first, because the answer is matched to a pending one by its
        // address.
        root.gdm.LoadMensajes();
        ASSERT_TRUE(root.answer(QStringLiteral("/Mensajes?idUsuario=7&"), json::writeList(batch)));
    }
    // Folds visibility and count into one string, so a hidden badge can never pass for one that
    // shows a number.
    QString badge() const
    {
        return root.shown("MenuManagement/pnlMenu/pnlPie/btnChat/Image")
                   ? root.text("MenuManagement/pnlMenu/pnlPie/btnChat/Image/txtCantidad")
                   : QStringLiteral("hidden");
    }
    // "C:text" / "U:text" per bubble, "-" per separator.
    QStringList bubbles() const
    {
        QStringList out;
        // Follows the order of the children, so a comparison checks the position of each bubble
        // and of the separator as well as the texts.
        for (const auto *b : root.menu.contenedorMensajes->children()) {
            if (b->tag() == u"MensajeSeparador")
                out << QStringLiteral("-");
            else
                out << (b->name() == u"prefabMensajeUsuario" ? "U:" : "C:")
                           + b->get<kit::Label>(u"imgFondo/txtMensaje")->text();
        }
        return out;
    }
    BoardRoot root;
};

} // namespace

// A message counts if it is addressed to the bearer, unread and less than two days old: 47 hours
// counts, exactly 48 does not.
TEST_F(BoardChat, UnreadCountsMessagesToTheBearerOfTheLastTwoDays)
{
    struct Case {
        Ref<Mensaje> mensaje;
        bool counted;
    };
    const Case cases[] = {
        {mensaje(1, 2 * 24 * 60, 16, Me, "exactly two days ago"), false},
        {mensaje(2, 47 * 60, 16, Me, "one day 23 hours ago"), true},
        {mensaje(3, 5, 16, Me, "already read", true), false},
        {mensaje(4, 5, 16, 8, "to another bearer"), false},
        {mensaje(5, 5, Me, 16, "from the bearer"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensaje->mensaje->toStdString());
        // Replaces the whole buffer, so that the count can only come from this one message.
        root.gdm.getReadBuffer().Mensajes.data = {c.mensaje};
        root.gdm.setMensajesRecibidos();
        EXPECT_EQ(root.gdm.mensajesRecibidos(), c.counted ? 1 : 0);
        EXPECT_EQ(badge(), c.counted ? QStringLiteral("1") : QStringLiteral("hidden"));
    }
}

TEST_F(BoardChat, EachBatchAddsItsBubblesBeforeAFreshSeparator)
{
    // The third message is for another bearer: it gets no bubble and does not count. The second is
    // the bearer's own, so the badge stays at 1.
    download({mensaje(1, 30, 16, Me, "Hay un traslado urgente"), mensaje(2, 20, Me, 16, "Voy"),
              mensaje(3, 10, 16, 8, "para otro")});
    EXPECT_EQ(bubbles(), (QStringList{"C:Hay un traslado urgente", "U:Voy", "-"}));
    EXPECT_EQ(root.text("MenuManagement/contenedorMensajes/0/imgFondo/txtFechaHora"), u"06/05 09:30");
    EXPECT_EQ(badge(), u"1");

    // An empty batch changes nothing, not even the badge.
    root.gdm.getReadBuffer().Mensajes.data.front()->leido = true;
    download({});
    // The first message is now read, so a recount would have hidden the badge; that it still shows
    // 1 proves there was none.
    EXPECT_EQ(badge(), u"1");
    EXPECT_EQ(bubbles().size(), 3);

    // A changed message updates its own bubble; the separator moves under the new batch.
    download({mensaje(2, 20, Me, 16, "Voy para allá"), mensaje(4, 1, 16, Me, "Gracias")});
    EXPECT_EQ(bubbles(), (QStringList{"C:Hay un traslado urgente", "U:Voy para allá", "C:Gracias", "-"}));
    // Still 1, but for another message: the first is read by now and "Gracias" is new.
    EXPECT_EQ(badge(), u"1");
    EXPECT_TRUE(root.writes().empty()) << "nothing marked read while the chat is closed";
}

// Opening the chat marks the waiting messages as read in one go; while it stays open, each new
// batch is marked as it arrives.
TEST_F(BoardChat, OpeningMarksReadOldestFirstAndAnOpenChatMarksEachNewMessage)
{
    // Sent 3, 9 and 6 minutes ago, so the order by time is 6, 7, 5, which neither the ids nor the
    // buffer would give.
    root.gdm.getReadBuffer().Mensajes.data = {mensaje(5, 3, 16, Me, "tercero"), mensaje(6, 9, 16, Me, "primero"),
                                              mensaje(7, 6, 16, Me, "segundo")};
    root.gdm.setMensajesRecibidos();
    EXPECT_EQ(badge(), u"3");
    // The chat remembers the menu it was opened from, and the title button returns there at the
    // end.
    root.menu.setMenuActual(QStringLiteral("paso"));
    root.menu.onBtnChat();
    EXPECT_EQ(badge(), u"hidden");
    EXPECT_EQ(root.menu.getMenuActual(), u"chat");
    QStringList order;
    for (const auto &w : root.writes()) {
        EXPECT_EQ(w.method + u' ' + w.call, u"PUT /Mensajes");
        EXPECT_TRUE(w.payload[u"leido"].toBool());
        order << w.payload[u"mensaje"].toString();
    }
    EXPECT_EQ(order, (QStringList{"primero", "segundo", "tercero"}));

    root.clearWrites();
    download({mensaje(8, 0, 16, Me, "nuevo"), mensaje(9, 0, Me, 16, "mío")});
    // Both messages are written as read, the bearer's own included.
    ASSERT_EQ(root.writes().size(), 2u);
    EXPECT_EQ(root.writes()[1].payload[u"mensaje"].toString(), u"mío");
    EXPECT_EQ(badge(), u"hidden");

    root.menu.onBtnTitle(); // back where it was opened
    EXPECT_EQ(root.menu.getMenuActual(), u"paso");
    EXPECT_FALSE(root.shown("MenuManagement/pnlChat"));
}

TEST_F(BoardChat, SendingTrimsAndAddressesTheConsole)
{
    root.menu.onBtnChat();
    auto *field = root.registry.get<kit::InputField>(u"MenuManagement/pnlChat/txtMensaje");
    field->edit(QStringLiteral("   "));
    ASSERT_TRUE(root.registry.buttonBoundTo(QStringLiteral("MenuManagement.btnEnviar"))->click());
    EXPECT_TRUE(root.writes().empty()) << "blanks are not sent";

    field->edit(QStringLiteral("  Llegué a Radiología \n"));
    // Calls the handler directly; the press above has already shown that the button is bound to
    // it.
    root.menu.btnEnviar();
    ASSERT_EQ(root.writes().size(), 1u);
    const Write w = root.writes()[0];
    EXPECT_EQ(w.method + u' ' + w.call, u"POST /Mensajes");
    EXPECT_EQ(w.payload[u"mensaje"].toString(), u"Llegué a Radiología");
    EXPECT_EQ(w.payload[u"id"].toInt(), 0);
    EXPECT_EQ(w.payload[u"idUsuarioOrigen"].toInt(), Me);
    // The console is addressed even though no message from it has been received.
    EXPECT_EQ(w.payload[u"idUsuarioDestino"].toInt(), 16);
    EXPECT_FALSE(w.payload[u"leido"].toBool());
    EXPECT_EQ(w.payload[u"tipo"].toString(), u"U");
    EXPECT_EQ(w.payload[u"fechaHora"].toString().left(16), u"2024-05-06T10:00");
    EXPECT_EQ(field->text(), u"");
    EXPECT_TRUE(field->focused());
    // No bubble is added locally, so the message cannot show up twice when a download brings it.
    EXPECT_TRUE(bubbles().isEmpty()) << "shown when the service sends it back";
}

// Both the bubbles and the downloaded messages have to go: what stays in either would reach the
// next bearer.
TEST_F(BoardChat, LogoutClearsTheBubblesForTheNextBearer)
{
    download({mensaje(1, 30, 16, Me, "privado")});
    ASSERT_EQ(bubbles().size(), 2);
    root.menu.logout();
    EXPECT_TRUE(bubbles().isEmpty());
    EXPECT_TRUE(root.gdm.getReadBuffer().Mensajes.data.empty());
    // The same message, downloaded again after the next login, gets a bubble of its own.
    root.menu.init();
    // The same id as before the logout: a leftover link to the old bubble would turn this into an
    // update and show nothing.
    download({mensaje(1, 30, 16, Me, "privado")});
    EXPECT_EQ(bubbles(), (QStringList{"C:privado", "-"}));
}

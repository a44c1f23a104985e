// The chat with the console: the unread badge, the bubbles of each batch, marking read and sending.
#include "BoardTestSupport.h"

#include "records/Json.h"
#include "ui/board/BoardChat.h"
#include "ui/kit/Image.h"
#include "ui/kit/ScrollBar.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// Drives the chat of a logged-in board and checks what the bearer sees and what is written to the
// service. Messages get in either through a simulated answer to a download or straight into the
// read buffer followed by a recount; the tests then read back the bubbles, the unread badge, the
// sent marks and the recorded writes. The helpers live in a plain struct that owns its board, so
// it serves both as the fixture's base and as a throwaway board inside a loop.
constexpr qint32 Me = 7;

// A logged-in board with its chat.
struct Chat {
    // The writes are cleared after the init, so a test that expects none, or counts them, sees
    // just those its own steps caused.
    Chat()
    {
        root.menu.init();
        root.clearWrites();
    }
    // A message `minutesAgo` before now (6 May 2024 10:00).
    static Ref<Mensaje> mensaje(qint32 id, double minutesAgo, qint32 from, qint32 to, const char *text, bool leido = false)
    {
        auto m = std::make_shared<Mensaje>();
        m->id = id;
        // Minutes become negative seconds: 30 gives -1800, so the message is stamped 09:30.
        m->fechaHora = DateTime::fromParts(2024, 5, 6, 10, 0, 0).addSeconds(-60 * minutesAgo);
        m->idUsuarioOrigen = from;
        m->idUsuarioDestino = to;
        m->mensaje = QString::fromUtf8(text);
        m->leido = leido;
        // The type follows the sender alone: a message from 16 to 8 is "C" as well.
        m->tipo = from == Me ? QStringLiteral("U") : QStringLiteral("C");
        return m;
    }
    // The service answers the board's message download with this batch.
    void download(const RefList<Mensaje> &batch)
    {
        // The load comes first so that a request is there to be answered. A failed assertion here
        // leaves this helper only; the calling test carries on.
        root.gdm.LoadMensajes();
        ASSERT_TRUE(root.answer(QStringLiteral("/Mensajes?idUsuario=7&"), json::writeList(batch)));
    }
    // A hidden badge gets a word of its own, so leftover text in the hidden label cannot pass for
    // a count.
    QString badge() const
    {
        return root.shown("MenuManagement/pnlMenu/pnlPie/btnChat/Image")
                   ? root.text("MenuManagement/pnlMenu/pnlPie/btnChat/Image/txtCantidad")
                   : QStringLiteral("hidden");
    }
    kit::Container &list() const { return *root.registry.get<kit::Container>(u"MenuManagement/contenedorMensajes"); }
    // "C:text" / "U:text" per bubble, "-" per separator.
    QStringList bubbles() const
    {
        QStringList out;
        for (const auto *b : list().children()) {
            // Separators are told apart by tag, bubbles by prefab name; whatever is not the user's
            // prefab is listed as "C:".
            if (b->tag() == u"MensajeSeparador")
                out << QStringLiteral("-");
            else
                out << (b->name() == u"prefabMensajeUsuario" ? "U:" : "C:")
                           + b->get<kit::Label>(u"imgFondo/txtMensaje")->text();
        }
        return out;
    }
    // The sent mark of the bubble at `position`.
    QString mark(int position) const
    {
        // The position is an index into the list's children, separators included, so an index into
        // bubbles() can be passed as it is.
        auto *bubble = list().at(position);
        auto *image = bubble ? bubble->get<kit::Image>(u"imgFondo/imgEnvio") : nullptr;
        return image ? image->sprite() : QStringLiteral("<no mark>");
    }
    BoardRoot root;
};

struct BoardChat : ::testing::Test, Chat {};

} // namespace

TEST_F(BoardChat, UnreadCountsMessagesToTheBearerOfTheLastTwoDays)
{
    struct Case {
        Ref<Mensaje> mensaje;
        bool counted;
    };
    // The first two rows pin the edge of the window: 2880 minutes is already out, 2820 still
    // counts. The others each break one condition, being unread or being addressed to the bearer.
    const Case cases[] = {
        {mensaje(1, 2 * 24 * 60, 16, Me, "exactly two days ago"), false},
        {mensaje(2, 47 * 60, 16, Me, "one day 23 hours ago"), true},
        {mensaje(3, 5, 16, Me, "already read", true), false},
        {mensaje(4, 5, 16, 8, "to another bearer"), false},
        {mensaje(5, 5, Me, 16, "from the bearer"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensaje->mensaje->toStdString());
        // Each row replaces the whole buffer, so counts do not add up from row to row, and the
        // recount has to be asked for because no download runs.
        root.gdm.getReadBuffer().Mensajes.data = {c.mensaje};
        root.gdm.setMensajesRecibidos();
        EXPECT_EQ(root.gdm.mensajesRecibidos(), c.counted ? 1 : 0);
        EXPECT_EQ(badge(), c.counted ? QStringLiteral("1") : QStringLiteral("hidden"));
    }
}

TEST_F(BoardChat, EachBatchAddsItsBubblesBeforeAFreshSeparator)
{
    download({mensaje(1, 30, 16, Me, "Hay un traslado urgente"), mensaje(2, 20, Me, 16, "Voy"),
              mensaje(3, 10, 16, 8, "para otro")});
    // The message from 16 to 8 gets no bubble, as the bearer is neither its sender nor its
    // recipient.
    EXPECT_EQ(bubbles(), (QStringList{"C:Hay un traslado urgente", "U:Voy", "-"}));
    EXPECT_EQ(root.text("MenuManagement/contenedorMensajes/0/imgFondo/txtFechaHora"), u"06/05 09:30");
    EXPECT_EQ(badge(), u"1");

    // An empty batch changes nothing, not even the badge.
    root.gdm.getReadBuffer().Mensajes.data.front()->leido = true;
    // With the first message now read in the buffer, a recount would hide the badge; its staying
    // at 1 shows that none ran.
    download({});
    EXPECT_EQ(badge(), u"1");
    EXPECT_EQ(bubbles().size(), 3);

    // A changed message updates its own bubble; the separator moves under the new batch.
    download({mensaje(2, 20, Me, 16, "Voy para allá"), mensaje(4, 1, 16, Me, "Gracias")});
    EXPECT_EQ(bubbles(), (QStringList{"C:Hay un traslado urgente", "U:Voy para allá", "C:Gracias", "-"}));
    // This batch does recount: the first message is now read and "Gracias" is unread, so the total
    // is 1 again, for another message.
    EXPECT_EQ(badge(), u"1");
    EXPECT_TRUE(root.writes().empty()) << "nothing marked read while the chat is closed";
}

TEST_F(BoardChat, OpeningMarksReadOldestFirstAndAnOpenChatMarksEachNewMessage)
{
    // The ages are 3, 9 and 6 minutes, so neither the ids nor the buffer's order gives the
    // expected sequence; sorting by time does.
    root.gdm.getReadBuffer().Mensajes.data = {mensaje(5, 3, 16, Me, "tercero"), mensaje(6, 9, 16, Me, "primero"),
                                              mensaje(7, 6, 16, Me, "segundo")};
    root.gdm.setMensajesRecibidos();
    EXPECT_EQ(badge(), u"3");
    // A screen other than the main menu is set first, so the return at the end proves that the
    // chat remembers where it was opened.
    root.menu.setMenuActual(QStringLiteral("paso"));
    root.menu.chat().open();
    EXPECT_EQ(badge(), u"hidden");
    EXPECT_EQ(root.menu.getMenuActual(), u"chat");
    QStringList order;
    for (const auto &w : root.writes()) {
        EXPECT_EQ(w.method + u' ' + w.call, u"PUT /Mensajes");
        EXPECT_TRUE(w.payload[u"leido"].toBool());
        order << w.payload[u"mensaje"].toString();
    }
    EXPECT_EQ(order, (QStringList{"primero", "segundo", "tercero"}));

    // While it is open, a batch's messages to the bearer are marked read as they come; the
    // bearer's own stay unread for the console to see.
    struct Case {
        Ref<Mensaje> mensaje;
        bool marked;
    };
    // The recipient decides, not the sender: the message the bearer sent to himself is marked too.
    const Case cases[] = {
        {mensaje(8, 0, 16, Me, "nuevo"), true},
        {mensaje(9, 0, Me, 16, "mío"), false},
        {mensaje(10, 0, 16, 8, "para otro"), false},
        {mensaje(11, 0, Me, Me, "a mí mismo"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensaje->mensaje->toStdString());
        root.clearWrites();
        download({c.mensaje});
        ASSERT_EQ(root.writes().size(), c.marked ? 1u : 0u);
        if (c.marked) {
            EXPECT_EQ(root.writes()[0].payload[u"mensaje"].toString(), *c.mensaje->mensaje);
        }
    }
    EXPECT_EQ(badge(), u"hidden");

    root.menu.onBtnTitle(); // back where it was opened
    EXPECT_EQ(root.menu.getMenuActual(), u"paso");
    EXPECT_FALSE(root.shown("MenuManagement/pnlChat"));
}

TEST_F(BoardChat, SendingTrimsAndAddressesTheConsole)
{
    root.menu.chat().open();
    auto *field = root.registry.get<kit::InputField>(u"MenuManagement/pnlChat/txtMensaje");
    field->edit(QStringLiteral("   "));
    // The blank text goes through the button's binding, while the real message below calls send()
    // directly.
    ASSERT_TRUE(root.registry.buttonBoundTo(QStringLiteral("MenuManagement.btnEnviar"))->click());
    EXPECT_TRUE(root.writes().empty()) << "blanks are not sent";

    field->edit(QStringLiteral("  Llegué a Radiología \n"));
    root.menu.chat().send();
    ASSERT_EQ(root.writes().size(), 1u);
    const Write w = root.writes()[0];
    EXPECT_EQ(w.method + u' ' + w.call, u"POST /Mensajes");
    EXPECT_EQ(w.payload[u"mensaje"].toString(), u"Llegué a Radiología");
    // The id goes out as 0; the real one comes from the service.
    EXPECT_EQ(w.payload[u"id"].toInt(), 0);
    EXPECT_EQ(w.payload[u"idUsuarioOrigen"].toInt(), Me);
    EXPECT_EQ(w.payload[u"idUsuarioDestino"].toInt(), 16);
    EXPECT_FALSE(w.payload[u"leido"].toBool());
    EXPECT_EQ(w.payload[u"tipo"].toString(), u"U");
    // Sixteen characters reach as far as the minutes, which leaves seconds and any zone suffix out
    // of the check.
    EXPECT_EQ(w.payload[u"fechaHora"].toString().left(16), u"2024-05-06T10:00");
    EXPECT_EQ(field->text(), u"");
    EXPECT_TRUE(field->focused());
    // There is no "-" here, since the separator comes with a downloaded batch and none has
    // arrived.
    EXPECT_EQ(bubbles(), QStringList{"U:Llegué a Radiología"}) << "shown at once";
    EXPECT_EQ(mark(0), u"pendiente");
}

TEST_F(BoardChat, ASentMessageShowsOnceWhateverComesBackAndWhateverTheClocksSay)
{
    // The service's answer to the POST (with the id it gave, or none), and the copy a later
    // download brings: before or after the answer, stamped by a clock ahead of the phone's or
    // behind it, or never (a stamp past it).
    struct Case {
        const char *name;
        const char *answer;  // nullptr: not answered yet when the copy comes
        int copySeconds;     // the copy's time against the phone's; 0: no copy comes
        const char *mark;
    };
    const Case cases[] = {
        {"answered with its id, then its copy", R"({"id":41,"mensaje":"Voy"})", 5, "enviado"},
        {"its copy before the answer", nullptr, -5, "enviado"},
        {"answered without an id, then its copy", "", 5, "enviado"},
        {"answered, no copy ever", R"({"id":41,"mensaje":"Voy"})", 0, "enviado"},
        {"not answered, no copy", nullptr, 0, "pendiente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each row keeps bubbles and queued calls of the previous one out of the
        // count.
        Chat fresh;
        auto &r = fresh.root;
        r.menu.chat().open();
        fresh.download({mensaje(1, 10, 16, Me, "¿Dónde está?")});
        r.registry.get<kit::InputField>(u"MenuManagement/pnlChat/txtMensaje")->edit(QStringLiteral("Voy"));
        r.menu.chat().send();
        // Taken right after sending, because the message downloaded into the open chat has already
        // queued its own read mark; the last entry is the POST. It is kept so that the answer can
        // also be delivered later.
        auto sent = r.sm.getSerialization().data.back();
        // Only a null answer is held back; the row answered without an id passes through here.
        if (c.answer)
            sent->onOk(QString::fromUtf8(c.answer));
        if (c.copySeconds) {
            auto copy = mensaje(41, 0, Me, 16, "Voy");
            // The phone stamps 10:00:00, so the copy reads 10:00:05 or 09:59:55 and equal times
            // cannot be what pairs the two.
            copy->fechaHora = copy->fechaHora.addSeconds(c.copySeconds);
            fresh.download({copy});
            fresh.download({copy}); // changed on the service: sent again
        }
        // The late answer names id 41, which the downloaded copy already brought; it must neither
        // add a second bubble nor undo the sent mark.
        if (!c.answer && c.copySeconds)
            sent->onOk(QStringLiteral(R"({"id":41,"mensaje":"Voy"})"));
        const QStringList shown = fresh.bubbles();
        EXPECT_EQ(shown.count(QStringLiteral("U:Voy")), 1) << shown.join(u',').toStdString();
        EXPECT_EQ(fresh.mark(shown.indexOf(QStringLiteral("U:Voy"))), QLatin1String(c.mark));
    }
}

TEST_F(BoardChat, TwoMessagesOfTheSameTextKeepABubbleEach)
{
    root.menu.chat().open();
    auto *field = root.registry.get<kit::InputField>(u"MenuManagement/pnlChat/txtMensaje");
    for (int i = 0; i < 2; ++i) {
        field->edit(QStringLiteral("Sí"));
        root.menu.chat().send();
    }
    // Neither send has been answered, so the copy can be paired by its content alone. It settles
    // the first waiting bubble and leaves the second pending.
    download({mensaje(50, 0, Me, 16, "Sí")});
    EXPECT_EQ(bubbles(), (QStringList{"U:Sí", "U:Sí", "-"}));
    EXPECT_EQ(mark(0), u"enviado");
    EXPECT_EQ(mark(1), u"pendiente");
    // A new id with the same text takes the bubble still waiting, not the settled one, and adds no
    // third.
    download({mensaje(51, 0, Me, 16, "Sí")});
    EXPECT_EQ(bubbles(), (QStringList{"U:Sí", "U:Sí", "-"}));
    EXPECT_EQ(mark(1), u"enviado");
}

TEST_F(BoardChat, LogoutClearsTheBubblesForTheNextBearer)
{
    download({mensaje(1, 30, 16, Me, "privado")});
    ASSERT_EQ(bubbles().size(), 2);
    root.menu.logout();
    EXPECT_TRUE(bubbles().isEmpty());
    EXPECT_TRUE(root.gdm.getReadBuffer().Mensajes.data.empty());
    // The same message, downloaded again after the next login, gets a bubble of its own.
    root.menu.init();
    // If logout had kept a trace of id 1, this download would count as an update to a bubble that
    // is gone, and nothing would appear.
    download({mensaje(1, 30, 16, Me, "privado")});
    EXPECT_EQ(bubbles(), (QStringList{"C:privado", "-"}));
}

// The connection strip's text and state from the queue's counts, its last acceptance and the
// connectivity, as they change.
#include "KitTestSupport.h"

#include "platform/Clock.h"
#include "server/Connectivity.h"
#include "server/ExecutionQueueState.h"
#include "ui/common/ConnectionStrip.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Registry.h"

#include <gtest/gtest.h>

namespace {

const QDateTime now(QDate(2024, 5, 6), QTime(16, 45));

// The strip is built from references to the four members above it, so it is declared last: it is
// made once they exist and destroyed before them.
struct Strip {
    platform::FakeClock clock{now};
    server::ExecutionQueueState queue;
    server::Connectivity connectivity;
    kit::Registry registry;
    ConnectionStrip strip{registry, queue, connectivity, clock};

    QString text() const { return registry.get<kit::Label>(u"ConnectionStrip/lblConexion")->text(); }
};

// An accepted date left as {} is invalid and stands for a queue that has had nothing accepted yet.
struct Case {
    const char *name;
    bool online;
    int pending;
    int refused;
    QDateTime accepted;
    bool held;
    const char *text;
    const char *state;
};

} // namespace

TEST(ConnectionStrip, SaysWhatIsWaitingAndWhetherTheServiceCanBeReached)
{
    // With the clock at 16:45 on 6 May, an acceptance 300 seconds earlier shows as 16:40 alone,
    // and one a day earlier brings its date, 05/05. When several conditions hold, the text joins
    // them in a fixed order, but the state names one: offline wins over held, and held over
    // pending and refused.
    const Case cases[] = {
        {"nothing sent yet", true, 0, 0, {}, false, "Todo enviado", "sent"},
        {"sent today", true, 0, 0, now.addSecs(-300), false, "Todo enviado 16:40", "sent"},
        {"sent another day", true, 0, 0, now.addDays(-1), false, "Todo enviado 05/05 16:45", "sent"},
        {"one waiting", true, 1, 0, now, false, "1 cambio sin enviar", "pending"},
        {"three waiting", true, 3, 0, now, false, "3 cambios sin enviar", "pending"},
        {"refused for good", true, 0, 2, now, false, "2 cambios rechazados", "refused"},
        {"offline", false, 0, 0, now, false, "Sin conexión", "offline"},
        {"offline and waiting", false, 3, 1, now, false, "Sin conexión · 3 cambios sin enviar · 1 cambio rechazado", "offline"},
        {"held for a login", true, 2, 0, now, true, "Vuelva a ingresar · 2 cambios sin enviar", "held"},
        {"held and refused", true, 1, 1, now, true, "Vuelva a ingresar · 1 cambio sin enviar · 1 cambio rechazado", "held"},
        {"held offline", false, 1, 0, now, true, "Sin conexión · Vuelva a ingresar · 1 cambio sin enviar", "offline"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Strip s;
        s.connectivity.setReachable(c.online);
        s.queue.setPending(c.pending);
        s.queue.setRefused(c.refused);
        s.queue.setHeld(c.held);
        if (c.accepted.isValid())
            s.queue.setLastAccepted(c.accepted);
        EXPECT_EQ(s.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(s.strip.state(), QLatin1String(c.state));
    }
}

TEST(ConnectionStrip, FollowsTheQueueAsItDrainsWithColoursThatRead)
{
    Strip s;
    int changes = 0;
    QObject::connect(&s.strip, &ConnectionStrip::stateChanged, [&] { ++changes; });
    // Going from 2 to 1 changes the text but not the state, so no signal is expected for it. The
    // acceptance is set while a change still waits, which also leaves the state alone; reaching 0
    // then gives the second signal.
    s.queue.setPending(2);
    s.queue.setPending(1);
    EXPECT_EQ(s.text(), "1 cambio sin enviar");
    s.queue.setLastAccepted(now);
    s.queue.setPending(0);
    EXPECT_EQ(s.text(), "Todo enviado 16:45");
    EXPECT_EQ(changes, 2) << "pending, then sent";

    // White or dark text on the strip's own colour, 4.5:1 or more in every state.
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB curve, so that the weights below apply to linear light.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // Passes 0 to 4 give offline, pending, refused, sent and held. Each pass sets all four inputs,
    // so nothing is left over from the pass before.
    for (int state = 0; state < 5; ++state) {
        s.connectivity.setReachable(state != 0);
        s.queue.setPending(state == 1 ? 1 : 0);
        s.queue.setRefused(state == 2 ? 1 : 0);
        s.queue.setHeld(state == 4);
        const double a = luminance(s.registry.get<kit::Label>(u"ConnectionStrip/lblConexion")->color());
        const double b = luminance(s.registry.get<kit::Image>(u"ConnectionStrip/imgConexion")->color());
        // The lighter colour goes on top, so the ratio is the same for white on dark and dark on
        // white.
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << s.strip.state().toStdString();
    }
}

TEST(ConnectionStrip, KeepsWhatCouldNotBeReadUntilTheBearerHasSeenIt)
{
    Strip s;
    s.queue.setLastAccepted(now);
    // Unread changes are worded first and take the state from "sent"; the older acceptance shows
    // again only when all three counts are back at 0.
    s.queue.setUnread(1);
    EXPECT_EQ(s.text(), "1 cambio no se pudo leer");
    EXPECT_EQ(s.strip.state(), "unread");
    s.queue.setUnread(3);
    s.queue.setPending(2);
    s.queue.setRefused(1);
    EXPECT_EQ(s.text(), "3 cambios no se pudieron leer · 2 cambios sin enviar · 1 cambio rechazado");
    s.queue.setPending(0);
    s.queue.setRefused(0);
    s.queue.setUnread(0);
    EXPECT_EQ(s.text(), "Todo enviado 16:45");
}

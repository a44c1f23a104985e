// The bearer is told of their changes that could not be read back, on the screen they are on:
// once a bearer's screens are up, and at once when they already are; its OK is having seen it.
#include "DataTestSupport.h"

#include "server/ExecutionQueueState.h"
#include "ui/common/UnreadChangesNotice.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"

#include <gtest/gtest.h>

namespace {

struct Notice : datatest::UnitPlatform {
    kit::Registry registry;
    DialogManagement dialogs{services, registry};
    server::ExecutionQueueState queue;
    kit::Panel board{QStringLiteral("Board")};
    int seen = 0;
    UnreadChangesNotice notice{queue, board, [this] {
                                   ++seen;
                                   queue.setUnread(0);
                               }};

    bool shown() const { return registry.find(u"DialogManagement/pnlDialogSimple")->shown(); }
    QString text() const { return registry.get<kit::Label>(u"DialogManagement/pnlDialogSimple/Text")->text(); }
    bool ok() { return registry.buttonBoundTo(QStringLiteral("DialogManagement.onBtnOk"))->click(); }
};

} // namespace

TEST(UnreadChangesNotice, WaitsForTheBearersScreensAndCountsAsSeenWhenAnswered)
{
    Notice n;
    n.board.hide();
    n.queue.setUnread(2); // found at start, before any login
    EXPECT_FALSE(n.shown());
    n.board.show(); // a bearer logs in
    ASSERT_TRUE(n.shown());
    EXPECT_EQ(n.text(), "2 cambios guardados en el teléfono no se pudieron leer y no se enviarán. Revise sus traslados.");
    EXPECT_EQ(n.seen, 0);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n.seen, 1);
    EXPECT_FALSE(n.shown());

    n.queue.setUnread(1); // set aside while the bearer works
    ASSERT_TRUE(n.shown());
    EXPECT_EQ(n.text(), "1 cambio guardado en el teléfono no se pudo leer y no se enviará. Revise sus traslados.");
}

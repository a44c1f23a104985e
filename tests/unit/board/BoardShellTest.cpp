// The board's shell: opening, the menu names and the title button, the tabs, the chat's way back.
#include "BoardTestSupport.h"

#include "ui/board/BoardColors.h"
#include "ui/board/BoardChat.h"
#include "ui/board/BoardSprites.h"
#include "ui/board/BoardTabs.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"

#include <gtest/gtest.h>

using namespace boardtest;

namespace {

// Opens a whole board on a BoardRoot and checks what its shell then shows, writes and calls. Each
// test builds its own root and calls menu.init() first, then changes the menu name, a tab or the
// chat, and reads the result back from the registry by path. The menu name is the state that ties
// these tests together: it picks the title picture, decides what the title button does, and is
// what the chat remembers in order to lead back.
const QString kTitulo = QStringLiteral("CAMILLEROS\n<size=26>TRASLADOS ASIGNADOS</size>");

// The colour belongs to the tab's Image child, so "btnTrasladosA" is looked up as
// MenuManagement/btnTrasladosA/Image. The result is dereferenced at once, so the name must be one
// the registry holds.
QColor tabColour(BoardRoot &root, const char *tab)
{
    return root.registry.get<kit::Image>(QStringLiteral("MenuManagement/%1/Image").arg(QLatin1String(tab)))->color();
}

QString titleSprite(BoardRoot &root)
{
    return root.registry.get<kit::Image>(u"MenuManagement/imgBtnTitle")->sprite();
}

} // namespace

TEST(BoardShell, InitOpensTheBoardAvailableWithoutTransferAndRefreshing)
{
    BoardRoot root;
    // The test calls init() without going through a login, so it hides the login panel itself.
    root.loginPanel.panel->hide();
    EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/lblEstadoCamillero"))) << "nothing of the board before login";

    root.menu.init();

    EXPECT_TRUE(root.shown(QStringLiteral("MenuManagement/pnlMenu")));
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblTitleEncabezado")), kTitulo);
    EXPECT_EQ(titleSprite(root), BoardSprites::spriteHome);
    EXPECT_EQ(root.menu.getMenuActual(), u"menu");
    EXPECT_EQ(root.menu.tabs().current(), u"Activos");
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblEstadoCamillero")), u"DISPONIBLE");
    EXPECT_EQ(root.registry.get<kit::Image>(u"MenuManagement/imgEstadoCamillero")->color(), BoardColors::colorLibre);
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblEstadoTraslado")), u"SIN TRASLADO ACTIVO");
    EXPECT_EQ(root.registry.get<kit::Image>(u"MenuManagement/imgEstadoTraslado")->color(), BoardColors::colorSinTraslado);
    EXPECT_EQ(tabColour(root, "btnTrasladosA"), BoardColors::colorSeleccionado);
    EXPECT_EQ(tabColour(root, "btnTrasladosB"), BoardColors::colorDeseleccionado);
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblFechaPie")), u"Pérez, Ana");
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblHoraPie")), u"10:00");
    EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlMenu/pnlPie/btnChat/Image"))) << "no unread messages";

    // Available on shift, written at once; the refresh's first probe is already out.
    const auto writes = root.writes();
    // An ASSERT, because the lines after it index the first write and must not run on an empty
    // list.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].call, u"/UsuariosCamilleros/7");
    EXPECT_TRUE(writes[0].payload[u"activo"].toBool());
    EXPECT_TRUE(writes[0].payload[u"turnoActivo"].toBool());
    // The only request out is the probe: the bearer's record above is counted among the writes but
    // has not gone out over HTTP at this point.
    ASSERT_EQ(root.http.requests().size(), 1);
    EXPECT_EQ(root.http.requests()[0].url, u"http://hospital.test/api/checkConnection");
}

// Each menu name: the title picture it leaves and what the title button then does.
TEST(BoardShell, TitleButtonFollowsTheMenuName)
{
    // menuAfter tells whether the button itself moves the menu name, and before is the name set
    // ahead of the tested one, so only a row that needs another start has to give it.
    struct Case {
        const char *menu;
        const QString &sprite;
        QStringList calls;
        const char *menuAfter;
        const char *before = "menu";
    };
    // Only "paso" goes back to "menu" by the press; the other rows keep their name and just pass
    // the press on. The last row starts from "scan" so that the back picture is already there: an
    // unknown name must neither change it nor call anything.
    const Case cases[] = {
        {"paso", BoardSprites::spriteBack, {"PasosManagement.btnVolverClick"}, "menu"},
        {"cancelar", BoardSprites::spriteBack, {"PasosManagement.btnVolverCancelarClick"}, "cancelar"},
        {"demorar", BoardSprites::spriteBack, {"PasosManagement.btnVolverClick"}, "demorar"},
        {"terminar", BoardSprites::spriteBack, {"PasosManagement.btnTerminar"}, "terminar"},
        {"sincodigo", BoardSprites::spriteBack, {"PasosManagement.btnVolverNoLectura"}, "sincodigo"},
        {"scan", BoardSprites::spriteBack, {"ScanManagement.backManual"}, "scan"},
        {"scanmanual", BoardSprites::spriteBack, {"ScanManagement.backManual"}, "scanmanual"},
        {"otra", BoardSprites::spriteBack, {}, "otra", "scan"}, // picture left as it was
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        // A new board for each row, so the recorded calls and the picture left by one row can't
        // satisfy the next.
        BoardRoot root;
        root.menu.init();
        root.menu.setMenuActual(QString::fromLatin1(c.before));
        root.menu.setMenuActual(QString::fromLatin1(c.menu));
        EXPECT_EQ(titleSprite(root), c.sprite);
        EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblTitleEncabezado")), kTitulo) << "the title text stays";

        // Pressed through the button bound to the handler, so the binding is tested along with the
        // handler.
        ASSERT_TRUE(root.registry.buttonBoundTo(QStringLiteral("MenuManagement.onBtnTitle"))->click());
        EXPECT_EQ(root.calls, c.calls);
        EXPECT_EQ(root.menu.getMenuActual(), QString::fromLatin1(c.menuAfter));
        // The "paso" row ends on "menu", where a press would ask to log out, so this also shows
        // that one press acts only on the name it found.
        EXPECT_FALSE(root.dialogs.pnlDialogLogout->shown());
    }
}

TEST(BoardShell, TitleButtonOnTheBoardAsksToLogOut)
{
    BoardRoot root;
    root.menu.init();
    root.menu.onBtnTitle();
    EXPECT_TRUE(root.shown(QStringLiteral("DialogManagement/pnlDialogLogout")));
    EXPECT_EQ(root.text(QStringLiteral("DialogManagement/pnlDialogLogout/Titulo")), u"¿Se desloguea?");
    // Asking to log out stays within the board: neither the step screen nor the scanner is called.
    EXPECT_TRUE(root.calls.isEmpty());
}

TEST(BoardShell, ComingBackToTheBoardReselectsActivos)
{
    BoardRoot root;
    root.menu.init();
    // Moves off Activos first; otherwise the check after coming back would pass even if nothing
    // were reselected.
    root.menu.tabs().realizados();
    EXPECT_EQ(root.menu.tabs().current(), u"Realizados");
    EXPECT_EQ(tabColour(root, "btnTrasladosA"), BoardColors::colorDeseleccionado);
    EXPECT_EQ(tabColour(root, "btnTrasladosB"), BoardColors::colorSeleccionado);

    root.menu.setMenuActual(QStringLiteral("paso"));
    root.menu.setMenuActual(QStringLiteral("menu"));
    EXPECT_EQ(root.menu.tabs().current(), u"Activos");
    EXPECT_EQ(tabColour(root, "btnTrasladosA"), BoardColors::colorSeleccionado);
    EXPECT_EQ(tabColour(root, "btnTrasladosB"), BoardColors::colorDeseleccionado);
    EXPECT_EQ(titleSprite(root), BoardSprites::spriteHome);
}

TEST(BoardShell, ChatReturnsToTheScreenItWasOpenedFrom)
{
    BoardRoot root;
    root.menu.init();
    root.menu.setMenuActual(QStringLiteral("scan"));
    root.menu.chat().open();
    EXPECT_EQ(root.menu.getMenuActual(), u"chat");
    EXPECT_TRUE(root.shown(QStringLiteral("MenuManagement/pnlChat")));
    // If the second open recorded the current name again, openedFrom() would become "chat" and the
    // way back to "scan" would be lost.
    root.menu.chat().open(); // already open: nothing
    EXPECT_EQ(root.menu.chat().openedFrom(), u"scan");

    root.menu.onBtnTitle();
    EXPECT_EQ(root.menu.getMenuActual(), u"scan");
    EXPECT_FALSE(root.shown(QStringLiteral("MenuManagement/pnlChat")));
    // With the name "scan" the same button calls ScanManagement.backManual; while the chat is open
    // it must only close the chat.
    EXPECT_TRUE(root.calls.isEmpty()) << "closing the chat does not leave the scanner";
}

TEST(BoardShell, ClearingTheTransferInProgressRebuildsWithoutIt)
{
    BoardRoot root;
    root.menu.init();
    root.startTransfer();
    EXPECT_TRUE(root.menu.trasladoEnCurso());
    root.menu.clearTrasladoEnCurso();
    EXPECT_FALSE(root.menu.trasladoEnCurso());
    // The test asks for no rebuild after the clearing, so the empty list shows that
    // clearTrasladoEnCurso() renews the cards by itself.
    EXPECT_EQ(root.menu.cards().list().count(), 0);
    EXPECT_EQ(root.text(QStringLiteral("MenuManagement/lblEstadoTraslado")), u"SIN TRASLADO ACTIVO");
}

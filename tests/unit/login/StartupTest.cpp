/*
 * Drives the application's start through a fake server and checks which panels, dialogs and stored
 * state follow. Each test builds its own LoginRoot, optionally stores what an earlier run left
 * behind, and calls start(). It then answers the pending requests one by one: first the probe,
 * then the catalogue lists in their order. Because replies are handed out by the test, it can stop
 * between two of them and look at the screen in that state. Elements are checked by path, and
 * buttons are pressed by handler name.
 */
#include "LoginRoot.h"

#include <gtest/gtest.h>

namespace {

using logintest::bearer;
using logintest::LoginRoot;

// A first start synchronises under its panel before the login panel opens; a device that
// synchronised before opens it as soon as the probe answers, the catalogue chain running behind.
TEST(Startup, WithoutARememberedUserTheLoginPanelOpensOnTheUserName)
{
    // The flags describe the stored state before the start, while loginBeforeTheChain is the
    // expected result. Without a file nothing is stored, so sincronizado and recordar go unread in
    // that row.
    struct Case {
        const char *name;
        bool hasFile, sincronizado, recordar;
        bool loginBeforeTheChain;
    };
    const Case cases[] = {
        {"first start", false, false, false, false},
        {"after a logout", true, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoginRoot root;
        if (c.hasFile)
            root.remember(c.sincronizado, c.recordar, bearer());
        root.login.start();
        // Answers the probe only. The checks up to the loop below hold in the gap before the first
        // catalogue list is answered.
        root.http.replyStatus(200);
        EXPECT_GT(root.http.pendingCount(), 0); // the chain runs
        EXPECT_EQ(root.shown("LoginManagement/pnlSincronizacion"), !c.loginBeforeTheChain);
        EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacionQuiet"));
        EXPECT_EQ(root.shown("GenericDataManagement/pnlLoading"), !c.loginBeforeTheChain);
        EXPECT_EQ(root.shown("LoginManagement/pnlLogin"), c.loginBeforeTheChain);
        EXPECT_EQ(root.login.txtUsuario->focused(), c.loginBeforeTheChain);

        // Answering one list can queue the next, so the count is read again on each pass instead
        // of being fixed. Empty lists are valid answers: the device still ends up synchronised.
        while (root.http.pendingCount() > 0)
            root.http.replyStatus(200, "[]");
        EXPECT_TRUE(root.registro().Sincronizado);
        EXPECT_FALSE(root.shown("GenericDataManagement/pnlLoading"));
        EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacion"));
        EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacionQuiet"));
        EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
        EXPECT_TRUE(root.login.txtUsuario->focused());
        // The stored bearer alone does not bring up the question about the user; in the logout row
        // recordar is false.
        EXPECT_FALSE(root.shown("DialogManagement/pnlDialogYesNo"));
    }
}

TEST(Startup, ServerNotAnsweringShowsDesconectadoWhoseButtonClosesTheApplication)
{
    // With the network off no reply is given at all, so the dialog has to appear from start()
    // alone. With it on, the probe is answered with 503 and must lead to the same screen.
    for (bool networkOn : {false, true}) {
        SCOPED_TRACE(networkOn ? "server error" : "no network");
        LoginRoot root;
        root.network.set(networkOn);
        root.login.start();
        if (networkOn)
            root.http.replyStatus(503);
        EXPECT_TRUE(root.shown("LoginManagement/pnlSincronizacion"));
        EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacionQuiet"));
        EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "Desconectado");
        EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Text"),
                  "Debe estar conectado a una red WIFI para ingresar a la aplicación");
        EXPECT_EQ(root.http.pendingCount(), 0); // no catalogue read

        EXPECT_FALSE(root.closer.closed);
        ASSERT_TRUE(root.press("DialogManagement.onBtnOk"));
        EXPECT_TRUE(root.closer.closed);
    }
}

// Both passes get identical replies, so the stored flag alone decides the outcome, and it doubles
// as the expected value in the checks.
TEST(Startup, FailedCatalogueStopsAFirstStartButNotASynchronisedDevice)
{
    for (bool sincronizado : {false, true}) {
        SCOPED_TRACE(sincronizado ? "synchronised before" : "never synchronised");
        LoginRoot root;
        if (sincronizado)
            root.remember(true, false);
        root.login.start();
        root.http.replyStatus(200);
        root.http.replyStatus(200, "[]");
        root.http.fail(); // the second catalogue read

        EXPECT_FALSE(root.shown("GenericDataManagement/pnlLoading"));
        EXPECT_EQ(root.shown("LoginManagement/pnlLogin"), sincronizado);
        EXPECT_EQ(root.shown("LoginManagement/pnlSincronizacion"), !sincronizado);
        EXPECT_EQ(root.shown("DialogManagement/pnlDialogSimple"), !sincronizado);
        EXPECT_EQ(root.shown("LoginManagement/pnlSincronizacion/btnReintentar"), !sincronizado);
        if (!sincronizado) {
            EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "Oops!");
        }
    }
}

TEST(Startup, AFailedFirstSynchronisationSaysWhatFailedAndRetriesTheWholeChain)
{
    LoginRoot root;
    root.login.start();
    root.http.replyStatus(200);      // the probe
    root.http.replyStatus(200, "[]"); // accessories
    root.http.replyStatus(200, "[]"); // means of transport
    root.http.replyStatus(503);      // sites
    // Dismissing the dialog leaves the synchronisation panel up, with the reason and the retry
    // button on it.
    ASSERT_TRUE(root.press("DialogManagement.onBtnOk"));
    EXPECT_TRUE(root.shown("LoginManagement/pnlSincronizacion"));
    EXPECT_EQ(root.text("LoginManagement/pnlSincronizacion/lblError"),
              "No se pudieron descargar los sitios desde el servidor del hospital.\n"
              "Revise la conexión Wi-Fi y pulse Reintentar.");

    // An unreadable answer fails the same way; the text names the list.
    ASSERT_TRUE(root.press("LoginManagement.onBtnReintentar"));
    EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacion/btnReintentar"));
    EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacion/lblError"));
    EXPECT_TRUE(root.shown("GenericDataManagement/pnlLoading"));
    // One request is pending and it is a catalogue list, so a retry does not repeat the probe.
    // Lists answered before the failure are asked for again.
    ASSERT_EQ(root.http.pendingCount(), 1);
    EXPECT_TRUE(root.http.pending().url.contains(u"/AccesoriosCuidados?")) << "the chain from its first list";
    // A status of 200 is not enough: a body that cannot be parsed also ends the chain.
    root.http.replyStatus(200, "not json");
    EXPECT_TRUE(root.text("LoginManagement/pnlSincronizacion/lblError").startsWith(u"No se pudieron descargar los accesorios de cuidado "));
    ASSERT_TRUE(root.press("DialogManagement.onBtnOk"));

    ASSERT_TRUE(root.press("LoginManagement.onBtnReintentar"));
    root.answerCatalogue();
    EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacion"));
    EXPECT_TRUE(root.registro().Sincronizado);
}

// The stored state differs from the logout case above only in the second flag, which makes the
// question appear over the opened login panel.
TEST(Startup, RememberedUserIsAskedByName)
{
    LoginRoot root;
    root.remember(true, true, bearer());
    root.startAndSync();
    EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_TRUE(root.shown("DialogManagement/pnlDialogYesNo"));
    EXPECT_EQ(root.text("DialogManagement/pnlDialogYesNo/Titulo"), "Usuario logueado");
    EXPECT_EQ(root.text("DialogManagement/pnlDialogYesNo/Text"), "¿Es usted Ana Pérez?");
    EXPECT_EQ(root.text("DialogManagement/pnlDialogYesNo/btnYes/Text"), "Si");
    EXPECT_EQ(root.text("DialogManagement/pnlDialogYesNo/btnNo/Text"), "No");
}

} // namespace

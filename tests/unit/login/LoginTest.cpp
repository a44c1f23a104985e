/*
 * Runs the start-up from the probe's answer to the login panel and on to the board, and checks
 * which panels show, what waits in the send queue and what the registration file remembers. Each
 * test or table case builds its own LoginRoot, so no queue, file or dialog carries over. A
 * scenario writes the registration first, since the start-up reads it, then starts the login,
 * answers the pending HTTP requests and presses buttons by their handler names. Successful logins
 * share one check of the queued writes; refused ones must leave that queue empty.
 */
#include "LoginRoot.h"

#include "platform/PasswordHash.h"
#include "platform/Worker.h"

#include <gtest/gtest.h>

namespace {

using logintest::bearer;
using logintest::LoginRoot;
using logintest::Write;

// A login queues a user write from the login itself, a second one carrying the login time, and
// the "LOGIN" event, in this order; the board's own writes follow.
void expectLoginWrites(LoginRoot &root, const QString &pushToken)
{
    // A snapshot of the queue with its payloads parsed back from JSON. The ASSERT below leaves
    // only this helper when it fails, so the calling test still runs its remaining checks.
    const auto writes = root.writes();
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0].call, "/UsuariosCamilleros/7");
    EXPECT_EQ(writes[0].method, "PUT");
    EXPECT_EQ(writes[0].payload["turnoActivo"], true);
    EXPECT_EQ(writes[0].payload["pushNotificationID"], pushToken);
    // QJsonValue::isNull() is true for an explicit null but not for an absent key, so this first
    // write has to carry the field, still without a time.
    EXPECT_TRUE(writes[0].payload["fechaUltimoLogin"].isNull());

    EXPECT_EQ(writes[1].call, "/UsuariosCamilleros/7");
    // Compared with the root's clock as read now, so the clock must not move between the press and
    // this check.
    EXPECT_EQ(writes[1].payload["fechaUltimoLogin"], root.nowIso());
    EXPECT_EQ(writes[1].payload["turnoActivo"], true);

    EXPECT_EQ(writes[2].call, "/UsuariosCamillerosObservaciones");
    EXPECT_EQ(writes[2].method, "POST");
    // The whole object is compared: an extra, missing or renamed key fails as well as a wrong
    // value.
    EXPECT_EQ(writes[2].payload,
              (QJsonObject{{"id", 0}, {"idUsuario", 7}, {"fechaHora", root.nowIso()}, {"evento", "LOGIN"},
                           {"observacion", "Ingreso a la aplicación"}}));
    // The board's writes may be of other kinds; a payload without "evento" gives an undefined
    // value, which differs from "LOGIN" and passes.
    for (size_t i = 3; i < writes.size(); ++i)
        EXPECT_NE(writes[i].payload["evento"], "LOGIN") << "a second LOGIN event";
}

TEST(Login, TypedCredentialsOpenTheBoardAndRememberTheUser)
{
    LoginRoot root;
    root.startAndSync();
    // The stored user is "ana" with the password "Secreto", so entry here depends on both fields
    // being compared without outer spaces and without regard to case.
    root.type("  ANA ", " secreto  ");
    ASSERT_TRUE(root.press("LoginManagement.btnLogin"));

    expectLoginWrites(root, "token-de-prueba");
    EXPECT_EQ(root.login.getLogin(), root.gdm.getUsuarioCamilleroByID(7)); // the read buffer's own record
    EXPECT_FALSE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_TRUE(root.shown("MenuManagement/pnlMenu"));

    // Loaded afresh from storage, so this proves what the login saved and not what it holds in
    // memory. No registration was written beforehand, so Recordar can only have been set during
    // this run.
    const auto registro = root.registro();
    EXPECT_TRUE(registro.Recordar);
    ASSERT_TRUE(registro.Usuario);
    EXPECT_EQ(registro.Usuario->idUsuario, 7);
}

TEST(Login, RefusedAttemptsKeepTheUserNameAndAskForThePasswordAgain)
{
    struct Case {
        const char *name;
        qint32 idTipoUsuario;
        const char *usuario, *password;
    };
    // The last case types the right name and password: only the user type, 3 where the other cases
    // have 2, makes the login fail. The dialog is the same for the three, so it does not tell
    // which part was wrong.
    const Case cases[] = {
        {"wrong password", 2, "ana", "otra"},
        {"unknown user", 2, "bea", "secreto"},
        {"not a stretcher-bearer", 3, "ana", "secreto"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoginRoot root;
        root.startAndSync({bearer(7, c.idTipoUsuario)});
        root.type(c.usuario, c.password);
        // The result of the press is not checked here; if no dialog had been built, text() would
        // return its "<no label ...>" marker and the next comparison would fail.
        root.press("LoginManagement.btnLogin");

        EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "Login incorrecto");
        EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Text"),
                  "El usuario, contraseña o rol del usuario son incorrectos.");
        EXPECT_TRUE(root.writes().empty());
        EXPECT_EQ(root.login.getLogin(), nullptr);

        // Closing the dialog is what prepares the retry: the checks after it expect the name kept,
        // the password emptied and the cursor in the password field.
        root.press("DialogManagement.onBtnOk");
        EXPECT_EQ(root.login.txtUsuario->text(), QLatin1String(c.usuario));
        EXPECT_TRUE(root.login.txtPassword->text().isEmpty());
        EXPECT_TRUE(root.login.txtPassword->focused());
        EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
        EXPECT_FALSE(root.registro().Recordar);
    }
}

TEST(Login, ASuccessfulAttemptReplacesAFailedOne)
{
    // One root serves both attempts, so anything the refusal left behind, such as a disabled
    // button or an open dialog, would stop the second one.
    LoginRoot root;
    root.startAndSync();
    root.type("ana", "mal");
    root.press("LoginManagement.btnLogin");
    root.press("DialogManagement.onBtnOk");
    root.type("ana", "Secreto");
    root.press("LoginManagement.btnLogin");
    // ASSERT and not EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(root.login.getLogin(), nullptr);
    EXPECT_EQ(root.login.getLogin()->idUsuario, 7);
}

// On a phone whose disk is full no way in writes anything or opens the board: the bearer is told,
// the login panel stays, and the remembering is as it was.
TEST(Login, AFullPhoneLetsNobodyInAndSaysWhy)
{
    struct Case {
        const char *way;
        bool remembered;
        const char *handler;
    };
    // The handler doubles as the way in: the two remembered cases answer the yes/no question, the
    // typed one presses the login button.
    const Case cases[] = {
        {"typed", false, "LoginManagement.btnLogin"},
        {"remembered, confirmed", true, "DialogManagement.onBtnYes"},
        {"remembered, declined", true, "DialogManagement.onBtnNo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        LoginRoot root;
        // Has to come before the start-up, which decides from this file whether to ask the
        // question, and before the disk is full, since it saves too.
        if (c.remembered)
            root.remember(true, true, bearer());
        root.startAndSync();
        root.type("ana", "secreto");
        // Filled only after the synchronisation, so that the start-up can store what it needs and
        // the first save to fail belongs to the way in being tested.
        root.storage.simulateFullDisk(true);
        ASSERT_TRUE(root.press(c.handler));
        // Runs work that was put off to the scheduler, so that a late write or a late change of
        // panel would be seen by the checks below.
        root.scheduler.runPending();

        EXPECT_TRUE(root.writes().empty());
        EXPECT_EQ(root.login.getLogin(), nullptr);
        EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
        EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
        // Unchanged in both directions: a typed login must not turn it on, and declining must not
        // turn it off when nothing could be saved.
        EXPECT_EQ(root.registro().Recordar, c.remembered);
        EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "No se pudo guardar");
        EXPECT_TRUE(root.shown("DialogManagement/pnlDialogSimple"));
    }
}

TEST(Login, RememberedUserWhoConfirmsEntersWithoutAPassword)
{
    LoginRoot root;
    root.remember(true, true, bearer());
    root.startAndSync();
    // Nothing is typed before this press; the name checked further down comes from the remembered
    // record, and the password field stays empty.
    ASSERT_TRUE(root.press("DialogManagement.onBtnYes"));

    expectLoginWrites(root, "token-de-prueba");
    EXPECT_EQ(root.login.txtUsuario->text(), "ana");
    EXPECT_TRUE(root.login.txtPassword->text().isEmpty());
    EXPECT_FALSE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_TRUE(root.shown("MenuManagement/pnlMenu"));
}

TEST(Login, RememberedUserWhoDeclinesGetsAnEmptyLoginPanel)
{
    LoginRoot root;
    root.remember(true, true, bearer());
    root.startAndSync();
    ASSERT_TRUE(root.press("DialogManagement.onBtnNo"));

    // Exactly one write: declining marks the bearer as not active, whereas bearer() starts with
    // activo true, and queues no LOGIN event.
    const auto writes = root.writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].call, "/UsuariosCamilleros/7");
    EXPECT_EQ(writes[0].payload["activo"], false);

    const auto registro = root.registro();
    EXPECT_FALSE(registro.Recordar);
    ASSERT_TRUE(registro.Usuario); // the record stays in the file
    EXPECT_EQ(registro.Usuario->idUsuario, 7);

    EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_TRUE(root.login.txtUsuario->text().isEmpty());
    EXPECT_TRUE(root.login.txtUsuario->focused());
    EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
    EXPECT_EQ(root.login.getLogin(), nullptr);
}

TEST(Login, RememberedUserMissingFromTheUsersStaysOnTheLoginPanel)
{
    // The remembered record has id 9 and the list only id 7, yet both have the same name and
    // password. Being refused shows that the remembered user is looked up by id and not by name.
    LoginRoot root;
    root.remember(true, true, bearer(9));
    root.startAndSync({bearer(7)});
    root.press("DialogManagement.onBtnYes");

    EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
    EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
    EXPECT_TRUE(root.log.contains("LOGIN: the user is not in the list of users"));
    // The bearer is told why they must log in again.
    EXPECT_TRUE(root.shown("DialogManagement/pnlDialogSimple"));
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "Login incorrecto");
    EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Text"), "El usuario, contraseña o rol del usuario son incorrectos.");
    // From here it goes on as after a wrong password, except that the name was never typed: it is
    // filled in from the remembered record.
    ASSERT_TRUE(root.press("DialogManagement.onBtnOk"));
    EXPECT_EQ(root.login.txtUsuario->text(), "ana");
    EXPECT_TRUE(root.login.txtPassword->focused());
}

// The phone's own check of a password hash takes tens of milliseconds by design: it runs on the
// worker, the panel stays drawn meanwhile, and the button says the login is being checked and
// takes no second press, by finger or by Enter.
TEST(Login, AHashedPasswordIsCheckedOnTheWorkerWhileTheButtonSaysSo)
{
    // Both cases go through the same waiting state; they differ only in what the worker finds once
    // it runs.
    const struct {
        const char *password;
        bool letIn;
    } cases[] = {{"secreto", true}, {"otra", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password);
        LoginRoot root;
        // Holds its jobs until runAll() is called, which lets the test look at the panel in the
        // middle of the check.
        platform::ManualWorker worker;
        root.services.worker = &worker;
        auto user = bearer();
        // Replaces the plain password of bearer(). The hash is made from the lower-case form, the
        // same text that is typed in the first case.
        user->password = platform::password::hash(QStringLiteral("secreto"));
        root.startAndSync({user});
        root.type("ana", QString::fromLatin1(c.password));
        ASSERT_TRUE(root.press("LoginManagement.btnLogin"));

        auto *button = root.registry.buttonBoundTo(QStringLiteral("LoginManagement.btnLogin"));
        EXPECT_EQ(worker.pendingCount(), 1);
        EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
        EXPECT_EQ(button->caption()->text(), "Ingresando...");
        EXPECT_FALSE(button->interactable());
        EXPECT_FALSE(root.press("LoginManagement.btnLogin"));
        // Enter reaches the login through this signal and not through the button, so disabling the
        // button alone would not stop a second check.
        emit root.login.txtPassword->submitted(root.login.txtPassword->text());
        EXPECT_EQ(worker.pendingCount(), 1) << "a second check";
        EXPECT_TRUE(root.writes().empty());

        // The button has to come back after either outcome; otherwise a bearer who mistyped could
        // not try again.
        worker.runAll();
        EXPECT_EQ(button->caption()->text(), "Ingresar");
        EXPECT_TRUE(button->interactable());
        EXPECT_EQ(root.shown("MenuManagement/pnlMenu"), c.letIn);
        if (c.letIn)
            expectLoginWrites(root, "token-de-prueba");
        else
            EXPECT_EQ(root.text("DialogManagement/pnlDialogSimple/Titulo"), "Login incorrecto");
    }
}

// On a device that synchronised before, the login panel and the remembered bearer's question come
// while the catalogue chain still runs. What needs its lists waits for its end: a typed login and
// "Si" over the light synchronisation panel, the write of "No" behind the login panel it shows.
TEST(Login, WhileTheChainRunsBehindTheLoginPanelWhatNeedsItsListsWaitsForIt)
{
    struct Case {
        const char *way;
        bool remembered;
        const char *handler;
        bool boardAtTheEnd;
    };
    const Case cases[] = {
        {"typed", false, "LoginManagement.btnLogin", true},
        {"remembered, confirmed", true, "DialogManagement.onBtnYes", true},
        {"remembered, declined", true, "DialogManagement.onBtnNo", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        LoginRoot root;
        // Sincronizado true is what brings the login panel up before the lists are read. The typed
        // case stores the user too, but with Recordar false no question is asked.
        root.remember(true, c.remembered, bearer());
        // Spelled out instead of calling startAndSync(), which would also answer the catalogue
        // reads and end the very wait being tested.
        root.login.start();
        root.http.replyStatus(200); // the probe
        ASSERT_GT(root.http.pendingCount(), 0);
        EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
        EXPECT_EQ(root.shown("DialogManagement/pnlDialogYesNo"), c.remembered);
        root.type("ana", "secreto");
        ASSERT_TRUE(root.press(c.handler));

        // The ways that lead to the board cover the login panel while they wait; a declined
        // question has nothing to show, so its write waits unseen.
        const bool waitsOverThePanel = c.boardAtTheEnd;
        EXPECT_EQ(root.shown("LoginManagement/pnlSincronizacionQuiet"), waitsOverThePanel);
        EXPECT_FALSE(root.shown("MenuManagement/pnlMenu"));
        EXPECT_TRUE(root.writes().empty());
        EXPECT_EQ(root.login.getLogin(), nullptr);
        if (!c.remembered) {
            EXPECT_EQ(root.registry.buttonBoundTo(QStringLiteral("LoginManagement.btnLogin"))->caption()->text(),
                      "Ingresando...");
        }

        // Keeps answering until no request is pending, including reads that an earlier answer sets
        // off, so the chain has ended when it returns and the waiting action has run.
        root.answerCatalogue();
        EXPECT_FALSE(root.shown("LoginManagement/pnlSincronizacionQuiet"));
        EXPECT_EQ(root.shown("MenuManagement/pnlMenu"), c.boardAtTheEnd);
        if (c.boardAtTheEnd) {
            expectLoginWrites(root, "token-de-prueba");
        } else {
            // The held-back "No" is queued once, and without opening the board.
            ASSERT_EQ(root.writes().size(), 1u);
            EXPECT_EQ(root.writes()[0].payload["activo"], false);
            EXPECT_TRUE(root.shown("LoginManagement/pnlLogin"));
        }
    }
}

} // namespace

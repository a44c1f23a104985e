/*
 * Checks the scenario parser on scripts held in string literals, so no service and no running
 * application is involved. parseScenario gives back either a script or nothing, and in the second
 * case the error it was handed carries the line and the message. The tests follow a step from its
 * raw text to its command, words, quoting marks and line number, then run the grammar once through
 * steps it must take and once through steps it must refuse. The last test adds a table of values,
 * which changes the text and decides which steps remain.
 */
#include "ScenarioScript.h"

#include <gtest/gtest.h>

using scenario::parseScenario;
using scenario::ScenarioError;

// Five lines of input give three steps, since the comment and the blank line yield none. The
// command is kept apart from its words, so words[0] is already the first argument.
TEST(ScenarioScript, ReadsWordsTextsAndEscapes)
{
    ScenarioError error;
    // The escapes are doubled for C++: the parser itself meets a backslash before each inner
    // quote, two backslashes, and a backslash followed by n. The second step is indented to show
    // that leading blanks do not matter.
    const auto script = parseScenario("s", "# comment\n\n"
                                           "type LoginManagement/pnlLogin/txtUsuario \"a \\\"b\\\" \\\\ c\\nd\"\n"
                                           "  press MenuManagement.onBtnComenzar 0\n"
                                           "until 5 expect MenuManagement/lblEstadoCamillero text \"DISPONIBLE\"\n",
                                      &error);
    ASSERT_TRUE(script) << error.message.toStdString();
    ASSERT_EQ(script->steps.size(), 3u);
    const auto &type = script->steps[0];
    EXPECT_EQ(type.line, 3);
    EXPECT_EQ(type.command, "type");
    EXPECT_EQ(type.words, (QStringList{"LoginManagement/pnlLogin/txtUsuario", "a \"b\" \\ c\nd"}));
    // This list runs parallel to words, one mark for each: the path was bare, the text was in
    // quotes. It lets a step that needs a quoted text tell it from a bare word.
    EXPECT_EQ(type.quoted, (QList<bool>{false, true}));
    EXPECT_EQ(script->steps[1].words, (QStringList{"MenuManagement.onBtnComenzar", "0"}));
    EXPECT_EQ(script->steps[2].line, 5);
}

TEST(ScenarioScript, TellsTheTextsItsLogExpectationsLookFor)
{
    ScenarioError error;
    const auto script = parseScenario("s", "expect log \"Sound: nuevo\" count 0\n"
                                           "until 10 expect log \"EQ EXECUTION OK\"\n"
                                           "expect log \"Sound: nuevo\"\n"
                                           "expect MenuManagement/lblEstadoCamillero text \"log\"\n"
                                           "until 5 expect DialogManagement/pnlDialogSimple shown\n",
                                      &error);
    ASSERT_TRUE(script) << error.message.toStdString();
    EXPECT_EQ(scenario::logChecks(*script), (QStringList{"Sound: nuevo", "EQ EXECUTION OK"}));
}

// Parsing looks at form alone: no screen, picture or service has to exist for these steps to be
// accepted. A new kind of step, or a new form of an old one, belongs in this list, with its
// malformed forms in the next test.
TEST(ScenarioScript, AcceptsEveryStepOfTheGrammar)
{
    const char *lines[] = {
        "click MenuManagement/pnlContent/0/pnlOrigen/lblOrigen",
        "press DialogManagement.onBtnOk",
        "select MenuManagement/pnlCambioOcupado/pnlElementos/Dropdown 2",
        "toggle DialogManagement/pnlDialogLogout/chkTurno on",
        "scan \"SIT-0101\"",
        "push \"Aviso\" \"Traslado nuevo\"",
        "push-data",
        "keyboard 700",
        "network off",
        "wait 0.5",
        "expect MenuManagement/lblTitleEncabezado text \"CAMILLEROS\\n<size=26>TRASLADOS ASIGNADOS</size>\"",
        "expect DialogManagement/pnlDialogSimple/Text contains \"servidor\"",
        "expect DialogManagement/pnlDialog hidden",
        "expect MenuManagement/pnlCambioOcupado/pnlElementos/Dropdown options \"Lo escribiré debajo\" \"Almuerzo\"",
        "expect MenuManagement/pnlCambioOcupado/pnlElementos/Dropdown selected 0",
        "expect MenuManagement/pnlContent count 3",
        "expect LoginManagement/pnlLogin/btnLogin interactable",
        "expect menu \"paso\"",
        "expect log \"EQ Add item\"",
        "until 5 expect log \"EQ EXECUTION OK\" count 2..3",
        "expect closed",
        "expect LoginManagement/pnlLogin/txtUsuario focused",
        "expect service \"GET /checkConnection\" count 3",
        "until 5 expect service \"GET /Traslados?\" count 2..4",
        "expect service order \"PUT /UsuariosCamilleros/1 \\\"activo\\\":false\" \"POST /UsuariosCamillerosObservaciones LOGOUT\"",
        "restart",
        "screenshot login.png",
        "admin POST /admin/mensajes \"{\\\"idUsuarioDestino\\\":1,\\\"mensaje\\\":\\\"Hola\\\"}\"",
        "admin GET /admin/traslados/1",
        "clock freeze",
        "scroll MenuManagement/pnlContent 3",
        "expect MenuManagement/pnlContent/0/Image tint \"#ffe0b2\"",
        "expect MenuManagement/pnlContent/0/imgSexo picture \"femenino\"",
        "clock run",
        "keys \"ADM-1\" 8",
    };
    // Every line is parsed as a script of its own, so none leans on a step before it, and a
    // failure names the line with the parser's own message.
    for (const char *line : lines) {
        ScenarioError error;
        EXPECT_TRUE(parseScenario("s", line, &error)) << line << ": " << error.message.toStdString();
    }
}

TEST(ScenarioScript, RefusesMalformedStepsWithTheirLine)
{
    // Each row pairs a bad step with a piece of the message it must produce. Near misses sit side
    // by side: a reversed range (4..2) is refused like a word that is no number, and keys with one
    // word fails on the number of words ("takes 2") while keys with a wrong second word fails on
    // its form ("keys needs").
    struct Case {
        const char *line;
        const char *why;
    } cases[] = {
        {"fly MenuManagement", "unknown step"},
        {"type LoginManagement/pnlLogin/txtUsuario jperez", "type needs"},
        {"type X \"unterminated", "unterminated"},
        {"type X \"bad \\q escape\"", "unknown escape"},
        {"select X two", "select needs"},
        {"toggle X maybe", "on|off"},
        {"expect X colour \"red\"", "unknown check"},
        {"expect X text", "needs \"text\""},
        {"until soon expect closed", "until needs"},
        {"until 3 click X", "until needs"},
        {"until 3 expect X shown extra", "takes nothing"},
        {"screenshot shot.jpg", "FILE.png"},
        {"press onBtnOk", "Controller.handler"},
        {"\"quoted\" first", "command word"},
        {"expect X focused now", "takes nothing"},
        {"expect service \"GET /checkConnection\"", "count N[..M]"},
        {"expect service \"GET /checkConnection\" count", "count N[..M]"},
        {"expect service \"GET /checkConnection\" count 4..2", "count N[..M]"},
        {"expect service \"GET /checkConnection\" count some", "count N[..M]"},
        {"expect service GET count 2", "METHOD /path-prefix"},
        {"expect service \"/checkConnection\" count 2", "METHOD /path-prefix"},
        {"expect service \"get /checkConnection\" count 2", "METHOD /path-prefix"},
        {"expect service order", "count N[..M], or order"},
        {"expect service order \"PUT UsuariosCamilleros\"", "METHOD /path-prefix"},
        {"expect service order PUT", "METHOD /path-prefix"},
        {"expect log \"EQ\" count", "expect log needs"},
        {"expect log \"EQ\" times 2", "expect log needs"},
        {"admin POST admin/mensajes \"{}\"", "admin needs"},
        {"admin PATCH /admin/traslados/1 \"{}\"", "admin needs"},
        {"admin POST /admin/mensajes {}", "admin needs"},
        {"clock stop", "freeze|run"},
        {"scroll MenuManagement/pnlContent last", "scroll needs"},
        {"keys ADM-1 8", "keys needs"},
        {"keys \"ADM-1\" fast", "keys needs"},
        {"keys \"ADM-1\"", "takes 2"},
    };
    for (const auto &c : cases) {
        ScenarioError error;
        const QString content = QStringLiteral("wait 1\n\n") + QString::fromUtf8(c.line);
        EXPECT_FALSE(parseScenario("s", content, &error)) << c.line;
        EXPECT_EQ(error.line, 3) << c.line;
        // Matching a piece of the message ties the refusal to its rule; a step turned down for
        // some other reason would fail here.
        EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.why))) << c.line << ": " << error.message.toStdString();
    }
}

// One scenario file drives a table of cases: each row's values replace ${NAME} in the file, and
// "if A B STEP" keeps STEP only where A and B read the same.
TEST(ScenarioScript, ValuesFillTheFileAndIfKeepsTheStepsOfOneRow)
{
    // Values are put in even inside quoted texts. With ESTADO at 3 the second line compares 3 with
    // 16 and drops out, the third compares 3 with 3 and stays, so four lines leave three steps.
    const char *file = "admin PUT /admin/traslados/127 \"{\\\"idEstado\\\":${ESTADO}}\"\n"
                       "if ${ESTADO} 16 scan \"ADM-${PACIENTE}\"\n"
                       "if ${ESTADO} 3 scan \"ADM-${PACIENTE}\"\n"
                       "until 5 expect DialogManagement/pnlDialogSimple/Text contains \"${TEXTO}\"\n";
    ScenarioError error;
    const auto script = parseScenario("s", file, {{"ESTADO", "3"}, {"PACIENTE", "240102"}, {"TEXTO", "cancelado"}}, &error);
    ASSERT_TRUE(script) << error.message.toStdString();
    ASSERT_EQ(script->steps.size(), 3u);
    EXPECT_EQ(script->steps[0].words[2], u"{\"idEstado\":3}");
    // What remains of a kept line is the plain step: "if" and its two operands are gone from both
    // the command and the words.
    EXPECT_EQ(script->steps[1].command, u"scan");
    EXPECT_EQ(script->steps[1].words, QStringList{"ADM-240102"});
    // The step is second in the list but keeps its line in the file, so an error still points to
    // the right place.
    EXPECT_EQ(script->steps[1].line, 3);
    EXPECT_EQ(script->steps[2].words.last(), u"cancelado");

    // The loop below supplies a value for ESTADO only, which leaves OTRO without one.
    const struct {
        const char *content;
        int line;
        const char *why;
    } bad[] = {
        {"wait 1\nscan \"${OTRO}\"", 2, "no value for ${OTRO}"},
        {"if 3", 1, "if needs A B STEP"},
        {"if 3 4 scan", 1, "scan takes 1"}, // a step left out is still checked
    };
    // The error object is shared by all the rows, so each refusal has to write its own line and
    // message over the last.
    for (const auto &c : bad) {
        EXPECT_FALSE(parseScenario("s", c.content, {{"ESTADO", "3"}}, &error)) << c.content;
        EXPECT_EQ(error.line, c.line) << c.content;
        EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.why))) << c.content << ": " << error.message.toStdString();
    }
}

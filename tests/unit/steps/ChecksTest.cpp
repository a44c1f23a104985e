// The code checks and the skipped readings: what matches, what each mismatch says, and a skip
// confirmed exactly as a matching reading with its observation.
#include "StepsTestSupport.h"

#include "ui/steps/CodeMatch.h"

#include <gtest/gtest.h>

using namespace stepstest;

// Both sides are trimmed and compared whole, so a longer code that contains the expected one
// fails. Two blanks do not count as equal: an element without a code can't be confirmed by an
// empty reading.
TEST(CodeMatch, PrintedCodesCompareTrimmedAndCaseBlind)
{
    const struct {
        const char *leido;
        std::optional<const char *> esperado;
        bool matches;
    } cases[] = {
        {"RX-01", "RX-01", true},   {" rx-01\t", "RX-01", true}, {"RX-01", " rx-01 ", true},
        {"RX-012", "RX-01", false}, {"XRX-01", "RX-01", false},  {"", "", false},
        {"", std::nullopt, false},  {"  ", " ", false},          {"ñandú", "ÑANDÚ", true},
    };
    for (const auto &c : cases) {
        // Keeps a missing code apart from an empty one, as both must fail. Decoding as UTF-8
        // matters for the ñandú case, which needs case folding beyond ASCII.
        const records::Text esperado = c.esperado ? records::Text(QString::fromUtf8(*c.esperado)) : std::nullopt;
        EXPECT_EQ(steps::codigoCoincide(QString::fromUtf8(c.leido), esperado), c.matches) << c.leido;
    }
}

// Unlike a printed code, the wristband is searched for the number, so other characters may
// surround it, but the whole number must be there: ADM-24010 is one digit short.
TEST(CodeMatch, AWristbandHoldsTheAdmissionNumberOrTheDocumentNumber)
{
    records::Paciente p;
    p.numeroAdmision = QStringLiteral(" adm-240101 ");
    p.documentoNumero = QStringLiteral("14567890");
    records::Paciente sinDocumento;
    sinDocumento.numeroAdmision = QStringLiteral("ADM-7");
    // Trimmed, this is empty, and any text contains the empty text; it has to be left out or each
    // wristband would match. The reading with two spaces inside catches a search that forgets to
    // trim.
    sinDocumento.documentoNumero = QStringLiteral("  ");
    records::Paciente sinNumeros;
    const struct {
        const records::Paciente &paciente;
        const char *leido;
        bool matches;
    } cases[] = {
        {p, "ADM-240101", true},
        {p, "H1*ADM-240101*2024", true}, // other characters around it
        {p, "  adm-240101  ", true},
        {p, "DNI14567890", true},        // the document number alone
        {p, "ADM-24010", false},
        {p, "1456789", false},
        {sinDocumento, "ADM-7", true},
        {sinDocumento, "X  Y", false},   // a blank document number never matches
        {sinNumeros, "ANYTHING", false},
        {sinNumeros, "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(steps::pulseraCoincide(QString::fromUtf8(c.leido), c.paciente), c.matches) << c.leido;
}

// At each kind of step a wrong code gives the step's message and leaves the step as it was; the
// scanner's window names what is read.
TEST(CodeChecks, AWrongCodeAtEachKindOfStepKeepsTheStep)
{
    // The transfer's fields choose the step the walk opens at, title and element are what the
    // scanner's window shows, and message is the step's own warning.
    struct Case {
        const char *step;
        Transfer transfer;
        const char *title, *element;
        const char *message;
    };
    const Case cases[] = {
        {"MedioTransporte", {}, "MEDIO DE TRANSPORTE", "CAMILLA 01", "El código escaneado no corresponde al transporte"},
        {"AccesorioCuidado", {.medio = Silla, .accesorios = {Oxigeno}}, "ACCESORIO Y/O CUIDADO", "TUBO DE OXÍGENO",
         "El código escaneado no corresponde al accesorio"},
        {"Origen", {.admision = "ADM-3", .medio = Silla}, "ORIGEN", "HABITACIÓN 101",
         "El código escaneado no corresponde al sitio de origen"},
        {"Paciente", {.medio = Silla, .estado = 3}, "PACIENTE", "GARCÍA, MARÍA ELENA",
         "El código escaneado no corresponde al paciente"},
        {"Destino", {.medio = Silla, .estado = 5}, "DESTINO", "RAYOS X",
         "El código escaneado no corresponde al sitio de destino"},
        {"PacienteDestinoIn", {.medio = Silla, .estado = 6, .actual = RayosX}, "PACIENTE", "GARCÍA, MARÍA ELENA",
         "El código escaneado no corresponde al paciente"},
        {"PacienteDestinoOut", {.medio = Silla, .estado = 14, .actual = RayosX}, "PACIENTE", "GARCÍA, MARÍA ELENA",
         "El código escaneado no corresponde al paciente"},
        {"Retorno", {.medio = Silla, .idaYVuelta = true, .estado = 15, .actual = RayosX}, "ORIGEN", "HABITACIÓN 101",
         "El código escaneado no corresponde al sitio de origen"},
        {"PacienteEnd", {.medio = Silla, .estado = 7, .actual = RayosX}, "PACIENTE", "GARCÍA, MARÍA ELENA",
         "El código escaneado no corresponde al paciente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        StepsRoot root;
        root.open(c.transfer);
        PasosManagement &p = root.pasos;
        // Opening in state 15 does not land on the return step by itself, so the destination and
        // the patient's two readings there are walked through first.
        if (QLatin1String(c.step) == u"Retorno") {
            // The only destination again after 15 (a single destination of a round trip); read it and its patient.
            root.scanCode(QStringLiteral("RX-01"));
            root.next();
            root.scanCode(QStringLiteral("ADM-1"));
            root.next();
            root.scanCode(QStringLiteral("ADM-1"));
            root.next();
        }
        ASSERT_EQ(root.step(), QLatin1String(c.step));
        // Taken after any walk to the step, so the comparison below covers the wrong reading
        // alone.
        const QStringList before = root.texts();
        // Opening the transfer and walking to the step may have written already; without this the
        // last check would see those writes.
        root.clearWrites();
        p.checks().btnLeerClick();
        EXPECT_EQ(root.menu.getMenuActual(), u"scan");
        EXPECT_EQ(root.scan.tituloFormulario->text(), u"LECTURA DE CODIGO");
        EXPECT_EQ(root.scan.tituloDestino->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(root.scan.destino->text(), QString::fromUtf8(c.element));
        // Stands for a reading that matches none of the elements used here.
        root.reader.deliver(QStringLiteral("ZZZ-999"));
        ASSERT_TRUE(root.dialogShown());
        EXPECT_EQ(root.dialogTitle(), u"Código");
        EXPECT_EQ(root.dialogText(), QString::fromUtf8(c.message));
        // The warning is closed first, because the checks that follow are about the step the
        // bearer comes back to.
        root.dialogs.onBtnOk();
        EXPECT_EQ(root.step(), QLatin1String(c.step));
        EXPECT_EQ(root.texts(), before);
        // The way on stays shut after a mismatch; the step has to be read again or skipped.
        EXPECT_FALSE(p.panels().btnProximo()->interactable());
        EXPECT_FALSE(p.panels().pnlLecturaCorrecta()->shown());
        EXPECT_EQ(root.menu.getMenuActual(), u"paso");
        EXPECT_TRUE(root.writes().empty()) << "nothing is written";
    }
}

// A match shows the confirmation naming the element read; only "next" goes on.
TEST(CodeChecks, AMatchShowsTheConfirmationUntilNext)
{
    StepsRoot root;
    // Two destinations are needed here: with one, the test could not tell the place just reached
    // from the next.
    root.open({.medio = Silla, .destinos = {RayosX, Laboratorio}, .estado = 5});
    PasosManagement &p = root.pasos;
    root.scanCode(QStringLiteral("rx-01 "));
    EXPECT_TRUE(p.panels().pnlLecturaCorrecta()->shownInTree());
    EXPECT_EQ(p.panels().pnlLecturaCorrecta()->get<kit::Label>(u"pnlElementos/imgTitle/Title")->text(), u"DESTINO");
    EXPECT_EQ(p.panels().pnlLecturaCorrecta()->get<kit::Label>(u"pnlElementos/lblElemento")->text(), u"RAYOS X")
        << "the destination just reached, not the next";
    // The match itself moves the current destination on, before "next" is pressed. The
    // confirmation therefore can't take its name from this field, which already says Laboratorio.
    EXPECT_EQ(root.walk()._DestinoActual, Laboratorio);
    // The buttons swap roles on a match: "next" opens while reading and skipping close, so a step
    // can't be confirmed twice. The following step opens reading again.
    EXPECT_TRUE(p.panels().btnProximo()->interactable());
    EXPECT_FALSE(p.panels().btnLeer()->interactable()) << "a confirmed step is not read again";
    EXPECT_FALSE(p.panels().btnNoLectura()->interactable());
    root.next();
    EXPECT_FALSE(p.panels().pnlLecturaCorrecta()->shown());
    EXPECT_EQ(root.step(), u"PacienteDestinoIn");
    EXPECT_TRUE(p.panels().btnLeer()->interactable());
}

TEST(CodeChecks, NothingHappensBeforeAStepOrOnCancel)
{
    StepsRoot root;
    // Pressed before any transfer is open, so there is no step to say what should be read, and the
    // scanner must stay closed.
    root.pasos.checks().btnLeerClick();
    EXPECT_FALSE(root.scan.isOpen()) << "no step on screen yet";
    root.open({});
    root.pasos.checks().btnLeerClick();
    // Leaving the scanner without a reading is not a mismatch: no warning, and the same step is
    // back on screen.
    root.scan.back();
    EXPECT_EQ(root.step(), u"MedioTransporte");
    EXPECT_FALSE(root.dialogShown());
    EXPECT_TRUE(root.pasos.panels().pnlPaso()->shownInTree());
}

// A code typed by hand leaves its observation (kind 18) before the check, whether it matches or not.
TEST(CodeChecks, ATypedCodeIsRecordedBeforeItIsChecked)
{
    StepsRoot root;
    root.open({});
    // The wrong code goes first, so its warning has to be closed before the second try. The second
    // has a leading blank and lower case, which the check accepts.
    for (const char *typed : {"MT-X9", " mt-c01"}) {
        root.clearWrites();
        root.pasos.checks().btnLeerClick();
        root.scan.btnManual();
        root.scan.txtCodigo->edit(QString::fromUtf8(typed));
        root.scan.seleccionarManual();
        ASSERT_FALSE(root.writes().empty());
        // The first write since the clearing, so a state written ahead of the observation would
        // fail here.
        const Write first = root.writes().front();
        EXPECT_EQ(first.call, u"/TrasladosObservaciones");
        EXPECT_EQ(first.payload[u"idTipoObservacion"].toInt(), 18);
        // The code is kept as typed, neither trimmed nor upper-cased: the second try leaves two
        // blanks before mt-c01.
        EXPECT_EQ(first.payload[u"observacion"].toString(),
                  QStringLiteral("SE LEYO EL MEDIO DE TRANSPORTE %1 MANUALMENTE").arg(QString::fromUtf8(typed)));
        EXPECT_EQ(first.payload[u"idTraslado"].toInt(), 41);
        EXPECT_EQ(first.payload[u"idUsuario"].toInt(), 7);
        // The mismatch alone shows a warning; the matching code goes straight to its confirmation.
        if (root.dialogShown())
            root.dialogs.onBtnOk();
    }
    EXPECT_TRUE(root.pasos.panels().pnlLecturaCorrecta()->shownInTree()) << "the second matched";
}

// A skip at each kind of step: its label, the observation kind, the same state code and flags as
// a matching reading, and the confirmation naming what was skipped.
TEST(Skips, ASkipConfirmsTheStepWithAnObservationOfItsKind)
{
    // An empty list of states means the step writes none, as for the transport and the
    // accessories. An empty after means the walk ends there.
    struct Case {
        const char *step;
        Transfer transfer;
        const char *tipoCodigo;
        int kind;
        QList<int> estados;
        const char *title, *element;
        const char *after; // the step once "next" is pressed
    };
    // Where two states are listed, both must be out once "next" is pressed: the patient step gives
    // 4 and 5, the final one 16 and then 8. The kind follows the step and not the label, as the
    // wristband label goes with kind 3 at the pickup and kind 6 later.
    const Case cases[] = {
        {"MedioTransporte", {}, "MEDIO DE TRANSPORTE", 4, {}, "MEDIO DE TRANSPORTE", "CAMILLA 01", "Origen"},
        {"AccesorioCuidado", {.medio = Silla, .accesorios = {Oxigeno}}, "ACCESORIO Y/O CUIDADO", 5, {},
         "ACCESORIO Y/O CUIDADO", "TUBO DE OXÍGENO", "Origen"},
        {"Origen", {.admision = "ADM-3", .medio = Silla}, "ORIGEN", 1, {3}, "ORIGEN", "HABITACIÓN 101", "Paciente"},
        {"Paciente", {.medio = Silla, .estado = 3}, "PULSERA DE PACIENTE", 3, {4, 5}, "PACIENTE", "GARCÍA, MARÍA ELENA",
         "Destino"},
        {"Destino", {.medio = Silla, .idaYVuelta = true, .estado = 5}, "DESTINO", 2, {6}, "DESTINO", "RAYOS X",
         "PacienteDestinoIn"}, // the last destination of a round trip: the readings there follow
        {"PacienteDestinoIn", {.medio = Silla, .estado = 6, .actual = RayosX}, "PULSERA DE PACIENTE", 6, {14},
         "PACIENTE", "GARCÍA, MARÍA ELENA", "PacienteDestinoOut"},
        {"PacienteDestinoOut", {.medio = Silla, .idaYVuelta = true, .estado = 14, .actual = RayosX},
         "PULSERA DE PACIENTE", 6, {15}, "PACIENTE", "GARCÍA, MARÍA ELENA", "Retorno"},
        {"PacienteEnd", {.medio = Silla, .estado = 7, .actual = RayosX}, "PULSERA DE PACIENTE", 6, {16, 8}, "PACIENTE",
         "GARCÍA, MARÍA ELENA", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh walk for each case, so no step, panel or write carries over.
        StepsRoot root;
        root.open(c.transfer);
        PasosManagement &p = root.pasos;
        ASSERT_EQ(root.step(), QLatin1String(c.step));
        root.clearWrites();
        p.skips().btnNoLecturaClick();
        EXPECT_EQ(root.menu.getMenuActual(), u"sincodigo");
        EXPECT_EQ(p.panels().lblTipoCodigo()->text(), QString::fromUtf8(c.tipoCodigo));
        EXPECT_TRUE(p.panels().txtMotivoNoLectura()->focused());
        auto *reasons = p.panels().pnlNoLectura()->get<kit::Dropdown>(u"pnlElementos/Dropdown");
        EXPECT_EQ(reasons->options(), (QStringList{"Lo escribiré debajo", "CODIGO DAÑADO", "SIN ETIQUETA"}));
        // The first entry is a prompt to type below and not a reason; index 2 is SIN ETIQUETA, the
        // text expected in the observation.
        reasons->choose(2);
        p.skips().btnContinuarNoLectura();
        EXPECT_FALSE(p.panels().pnlNoLectura()->shown());
        EXPECT_TRUE(p.panels().pnlLecturaSalteada()->shownInTree());
        EXPECT_EQ(p.panels().pnlLecturaSalteada()->get<kit::Label>(u"pnlElementos/imgTitle/Title")->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(p.panels().pnlLecturaSalteada()->get<kit::Label>(u"pnlElementos/lblElemento")->text(), QString::fromUtf8(c.element));
        EXPECT_EQ(root.menu.getMenuActual(), u"paso");
        // Taken before "next", since going on may write more and the reason would no longer be the
        // last.
        const auto writes = root.writes();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().call, u"/TrasladosObservaciones") << "the reason comes after the state";
        EXPECT_EQ(writes.back().payload[u"idTipoObservacion"].toInt(), c.kind);
        EXPECT_EQ(writes.back().payload[u"observacion"].toString(), u"SIN ETIQUETA");
        root.next();
        // Read after "next", because the skip does not write all the states: at the patient step
        // it leaves 4, and 5 is added on going on.
        EXPECT_EQ(root.estados(), c.estados);
        // Tests the first character, so an empty name selects the finished panel.
        if (*c.after)
            EXPECT_EQ(root.step(), QLatin1String(c.after));
        else
            EXPECT_TRUE(p.panels().pnlFinalizadoCancelado()->shownInTree());
    }
}

// The reason: a listed one when the field is empty, the typed text (blanks kept) otherwise, and
// nothing at all refused with the warning naming the reading.
TEST(Skips, TheReasonIsTheTypedTextOrTheListedOneAndNeverEmpty)
{
    StepsRoot root;
    root.open({.medio = Silla, .estado = 3});
    PasosManagement &p = root.pasos;
    // Nothing is chosen in the loop below, so the list rests on its prompt, which must not pass as
    // a reason.
    auto *reasons = p.panels().pnlNoLectura()->get<kit::Dropdown>(u"pnlElementos/Dropdown");
    // Blanks alone are refused like an empty field, though they stay in it as typed.
    for (const char *blank : {"", "   "}) {
        p.skips().btnNoLecturaClick();
        p.panels().txtMotivoNoLectura()->edit(QString::fromUtf8(blank));
        p.skips().btnContinuarNoLectura();
        ASSERT_TRUE(root.dialogShown());
        EXPECT_EQ(root.dialogTitle(), u"Motivo");
        // The warning names the reading by the panel's label, PULSERA DE PACIENTE, not by the
        // title PACIENTE used in the confirmation.
        EXPECT_EQ(root.dialogText(), u"Debe ingresar un motivo para saltear la lectura de PULSERA DE PACIENTE");
        root.dialogs.onBtnOk();
        EXPECT_TRUE(p.panels().pnlNoLectura()->shownInTree()) << "the panel stays open with what was typed";
        EXPECT_EQ(p.panels().txtMotivoNoLectura()->text(), QString::fromUtf8(blank));
        EXPECT_TRUE(root.writes().empty());
    }
    // Going back drops the skip: the patient step is on screen again, still to be read.
    p.skips().btnVolverNoLectura();
    EXPECT_FALSE(p.panels().pnlNoLectura()->shown());
    EXPECT_EQ(root.menu.getMenuActual(), u"paso");
    EXPECT_EQ(root.step(), u"Paciente");

    p.skips().btnNoLecturaClick();
    // A listed reason is chosen as well, to show that the typed text wins over it. The blanks
    // around the text reach the observation unchanged.
    reasons->choose(1);
    p.panels().txtMotivoNoLectura()->edit(QStringLiteral("  pulsera rota "));
    p.skips().btnContinuarNoLectura();
    EXPECT_EQ(root.writes().back().payload[u"observacion"].toString(), u"  pulsera rota ");
    // State 4 is written by the skip itself; 5 is not there yet because "next" has not been
    // pressed.
    EXPECT_EQ(root.estados(), QList<int>{4});
}

// The sequencer: the step that comes next for each combination of flags, the walks of each road
// with their texts, highlights and state codes, the legs, and the resume from every state code.
#include "StepsTestSupport.h"

#include "ui/steps/StepColors.h"

#include <gtest/gtest.h>

using namespace stepstest;

namespace {

const QString kGarcia = QStringLiteral("GARCÍA, MARÍA ELENA");

// One action of a walk and what the screen shows after it.
struct Step {
    const char *action; // "scan CODE", "next", "skip REASON", "" (nothing: the screen as it opened)
    QStringList texts;  // lblAccion, lblLea, lblTitleElemento, lblElemento, the board's header
    const char *highlighted;
};

void play(StepsRoot &root, const Step &s)
{
    const QString action = QString::fromUtf8(s.action);
    if (action.startsWith(u"scan "))
        root.scanCode(action.mid(5));
    else if (action == u"next")
        root.next();
    else if (action.startsWith(u"skip ")) {
        root.pasos.skips().btnNoLecturaClick();
        root.pasos.panels().txtMotivoNoLectura()->edit(action.mid(5));
        root.pasos.skips().btnContinuarNoLectura();
    }
}

void walk(StepsRoot &root, const std::vector<Step> &steps)
{
    for (const Step &s : steps) {
        SCOPED_TRACE(s.action);
        play(root, s);
        ASSERT_FALSE(root.dialogShown()) << root.dialogText().toStdString();
        if (s.texts.isEmpty())
            continue; // a confirmation waiting for "next"
        EXPECT_EQ(root.texts(), s.texts);
        for (kit::Panel *panel : {root.pasos.panels().pnlPaso(), root.pasos.panels().pnlCancelar(), root.pasos.panels().pnlFinalizadoCancelado(),
                                  root.pasos.panels().pnlNoLectura()})
            EXPECT_EQ(root.highlighted(panel), QLatin1String(s.highlighted)) << panel->name().toStdString();
    }
}

QStringList texts(const char *accion, const char *lea, const char *titulo, const QString &elemento, const char *header)
{
    return {QString::fromUtf8(accion), QString::fromUtf8(lea), QString::fromUtf8(titulo), elemento,
            QString::fromUtf8(header)};
}

QStringList paciente(const char *accion, const char *lea, const char *header = "LEER PULSERA DE PACIENTE",
                     const QString &name = kGarcia)
{
    return texts(accion, lea, "PACIENTE", name, header);
}

} // namespace

// A one-way transfer: the means of transport and an accessory read, one accessory without a code
// (never asked for), an origin and a last destination without a code, the wristband matched inside
// a longer code and by the document number.
TEST(StepWalk, OneWayWithAccessoriesAndSitesWithAndWithoutCode)
{
    StepsRoot root;
    root.open({.accesorios = {Monitor, Oxigeno, Suero}, .destinos = {RayosX, Tomografia}});
    EXPECT_EQ(root.menu.getMenuActual(), u"paso");
    EXPECT_TRUE(root.pasos.panels().pnlPaso()->shownInTree());
    const QStringList destinoRx = texts("IR AL DESTINO", "Y LEA EL CODIGO DEL LUGAR", "DESTINO", "RAYOS X", "IR A DESTINO");
    walk(root, {
        {"", texts("BUSQUE EL MEDIO DE TRANSPORTE", "Y LEA SU CODIGO", "MEDIO DE TRANSPORTE", "CAMILLA 01",
                   "BUSCAR MEDIO DE TRANSPORTE"), "T"},
        {"scan  mt-c01 ", {}, ""},
        {"next", texts("BUSQUE EL ACCESORIO INDICADO", "Y LEA SU CODIGO", "ACCESORIO", "TUBO DE OXÍGENO",
                       "BUSCAR ACCESORIO"), "A"},
        {"scan AC-OX01", {}, ""},
        {"next", texts("IR AL ORIGEN", "", "ORIGEN", "HABITACIÓN 101", "IR AL ORIGEN"), "O"},
        {"next", paciente("VERIFIQUE EL PACIENTE", "LEYENDO EL CODIGO DE SU PULSERA"), "OP"},
        {"scan 9912-ADM-1*77", {}, ""},
        {"next", destinoRx, "D"},
        {"scan rx-01", {}, ""},
        {"next", paciente("PACIENTE INGRESA A DESTINO", "LEA EL CODIGO ANTES DE INGRESAR"), "DP"},
        {"scan DNI 14567890", {}, ""},
        {"next", paciente("ESPERE AL PACIENTE", "LEA LA PULSERA CUANDO SALGA"), "DP"},
        {"scan ADM-1", {}, ""},
        {"next", texts("IR AL DESTINO", "", "DESTINO", "TOMOGRAFÍA", "IR A DESTINO"), "D"},
        {"next", paciente("TERMINE EL TRASLADO", "ESCANEE LA PULSERA DEL PACIENTE", "TERMINAR TRASLADO"), "P"},
        {"scan ADM-1", {}, ""},
    });
    EXPECT_EQ(root.walk()._trasladosAccesoriosCuidadosChecked, (std::vector<bool>{true, false, false}))
        << "the accessory without a code stays pending, the one needing no reading never was";
    root.next();
    EXPECT_EQ(root.estados(), (QList<int>{3, 4, 5, 6, 14, 15, 6, 16, 8}));
    EXPECT_TRUE(root.pasos.panels().pnlFinalizadoCancelado()->shownInTree());
    EXPECT_EQ(root.menu.getMenuActual(), u"terminar");
    // The destination writes carry the site just reached.
    QList<int> sitios;
    for (const Write &w : root.writes())
        if (w.payload[u"idEstado"].toInt() == 6)
            sitios << w.payload[u"idSitioActual"].toInt();
    EXPECT_EQ(sitios, (QList<int>{RayosX, Tomografia}));
}

// A round trip over three destinations without a means of transport: no transport step and no
// wristband at the origin or the end; the patient is read entering and leaving the first two; the
// last has no code, so "next" leads to the way back without the readings there.
TEST(StepWalk, RoundTripOverThreeDestinations)
{
    StepsRoot root;
    root.open({.admision = "ADM-4", .medio = std::nullopt, .destinos = {RayosX, Laboratorio, Tomografia},
               .idaYVuelta = true});
    const QString sosa = QStringLiteral("SOSA, JUAN");
    walk(root, {
        {"", texts("IR AL ORIGEN", "", "ORIGEN", "HABITACIÓN 101", "IR AL ORIGEN"), "O"},
        {"next", texts("IR AL DESTINO", "Y LEA EL CODIGO DEL LUGAR", "DESTINO", "RAYOS X", "IR A DESTINO"), "D"},
        {"scan RX-01", {}, ""},
        {"next", paciente("PACIENTE INGRESA A DESTINO", "LEA EL CODIGO ANTES DE INGRESAR", "LEER PULSERA DE PACIENTE", sosa), "DP"},
        {"scan ADM-4", {}, ""},
        {"next", paciente("ESPERE AL PACIENTE", "LEA LA PULSERA CUANDO SALGA", "LEER PULSERA DE PACIENTE", sosa), "DP"},
        {"scan ADM-4", {}, ""},
        {"next", texts("IR AL DESTINO", "Y LEA EL CODIGO DEL LUGAR", "DESTINO", "LABORATORIO CENTRAL", "IR A DESTINO"), "D"},
        {"scan lab-1", {}, ""},
        {"next", {}, "DP"},
        {"scan ADM-4", {}, ""},
        {"next", {}, "DP"},
        {"scan ADM-4", {}, ""},
        {"next", texts("IR AL DESTINO", "", "DESTINO", "TOMOGRAFÍA", "IR A DESTINO"), "D"},
        {"next", texts("RETORNE AL ORIGEN...", "REGRESE Y LEA EL CODIGO DEL LUGAR", "ORIGEN", "HABITACIÓN 101",
                       "REGRESAR A ORIGEN"), "O"},
        {"scan SIT-0101", {}, ""},
    });
    EXPECT_EQ(root.walk()._DestinoActual, Habitacion) << "the way back ends at the origin";
    root.next();
    EXPECT_EQ(root.estados(), (QList<int>{3, 6, 14, 15, 6, 14, 15, 6, 7, 8}));
}

// A round trip whose last destination is read: the readings there, then the way back; and one
// whose only destination has no code: the wristband for the way back (12), then the return
// without a code, confirmed by "next".
TEST(StepWalk, RoundTripEndings)
{
    {
        StepsRoot root;
        root.open({.medio = Silla, .destinos = {RayosX}, .idaYVuelta = true});
        root.next();                            // an origin without a code: 3
        root.scanCode(QStringLiteral("ADM-1")); // 4
        root.next();                            // 5
        root.scanCode(QStringLiteral("RX-01")); // 6
        root.next();
        EXPECT_EQ(root.step(), u"PacienteDestinoIn");
        root.scanCode(QStringLiteral("ADM-1")); // 14
        root.next();
        root.scanCode(QStringLiteral("ADM-1")); // 15
        root.next();
        EXPECT_EQ(root.step(), u"Retorno");
        root.scanCode(QStringLiteral("SIT-0101")); // 7
        root.next();
        root.scanCode(QStringLiteral("ADM-1")); // 16
        root.next();                            // 8
        EXPECT_EQ(root.estados(), (QList<int>{3, 4, 5, 6, 14, 15, 7, 16, 8}));
    }
    {
        StepsRoot root;
        root.open({.medio = Silla, .origen = Tomografia, .destinos = {Guardia}, .idaYVuelta = true});
        root.next();                                  // origin: 3
        root.scanCode(QStringLiteral("ADM-1"));       // 4
        root.next();                                  // 5
        EXPECT_EQ(root.texts(), texts("IR AL DESTINO", "", "DESTINO", "GUARDIA", "IR A DESTINO"));
        root.next();                                  // 6
        EXPECT_EQ(root.texts(), paciente("ESPERE AL PACIENTE", "LEA EL CODIGO DE SU PULSERA AL SALIR"));
        EXPECT_EQ(root.highlighted(root.pasos.panels().pnlPaso()), u"DP");
        root.scanCode(QStringLiteral("ADM-1"));       // 12
        root.next();
        EXPECT_EQ(root.texts(), texts("POR FAVOR", "REGRESE AL ORIGEN", "ORIGEN", "TOMOGRAFÍA", "REGRESAR A ORIGEN"));
        EXPECT_TRUE(root.pasos.panels().pnlNoCode()->shownInTree());
        root.next();                                  // 7
        root.scanCode(QStringLiteral("ADM-1"));       // 16
        root.next();                                  // 8
        EXPECT_EQ(root.estados(), (QList<int>{3, 4, 5, 6, 12, 7, 16, 8}));
    }
}

// An anonymous patient never gets a wristband step; an object has its origin's code read.
TEST(StepWalk, AnonymousPatientAndObject)
{
    {
        StepsRoot root;
        root.open({.admision = "ADM-2", .medio = Silla, .destinos = {RayosX, Laboratorio}, .idaYVuelta = true});
        QStringList seen;
        for (int i = 0; i < 10 && root.pasos.getTrasladoActual() && !root.pasos.panels().pnlFinalizadoCancelado()->shown(); ++i) {
            seen << root.step();
            if (root.step() == u"Destino")
                root.scanCode(root.walk()._DestinoActual == RayosX ? QStringLiteral("RX-01") : QStringLiteral("LAB-1"));
            root.next();
        }
        EXPECT_EQ(seen, (QStringList{"Origen", "Destino", "Destino"}));
        EXPECT_FALSE(root.pasos.getTrasladoActual()->idaYVuelta) << "only a person has a way back";
        EXPECT_EQ(root.estados(), (QList<int>{3, 6, 6, 8}));
        EXPECT_FALSE(root.writes()[0].payload[u"idaYVuelta"].toBool()) << "the cleared flag reaches the service";
    }
    {
        StepsRoot root;
        root.open({.admision = "ADM-3", .medio = Silla, .destinos = {RayosX}});
        EXPECT_EQ(root.texts(), texts("IR AL ORIGEN", "Y LEER EL CODIGO DEL LUGAR", "ORIGEN", "HABITACIÓN 101", "IR AL ORIGEN"));
        EXPECT_FALSE(root.pasos.panels().btnProximo()->interactable());
        EXPECT_FALSE(root.pasos.panels().pnlNoCode()->shownInTree());
    }
}

// The next step for each combination of flags that matters: the first test that holds wins.
TEST(Continuar, TheFirstStepNotDoneIsShown)
{
    struct Case {
        const char *flags; // T O P I U(out) R(return) D(destination) B(back at the origin) E(end)
        Transfer transfer;
        std::vector<bool> pending;
        const char *step; // "" when the transfer finishes
        bool conCodigo = true;
        qint32 accesorio = -1;
    };
    const Transfer base{.accesorios = {Monitor, Oxigeno}, .destinos = {RayosX}, .idaYVuelta = true};
    Transfer silla = base;
    silla.medio = Silla;
    Transfer objeto = base;
    objeto.admision = "ADM-3";
    Transfer anonimo = base;
    anonimo.admision = "ADM-2";
    Transfer sinCodigo = base;
    sinCodigo.origen = Tomografia;
    sinCodigo.destinos = {Tomografia};
    const Case cases[] = {
        {"", base, {true, true}, "MedioTransporte"},
        {"", silla, {false, true}, "AccesorioCuidado", true, 1},  // no reading needed for the transport
        {"T", base, {true, false}, "Origen", false},            // a pending accessory without a code is passed over
        {"T", base, {false, false}, "Origen", false},           // a person's origin has no code to read
        {"T", objeto, {false, false}, "Origen", true},
        {"TO", base, {}, "Paciente"},
        {"TO", anonimo, {}, "Destino"},
        {"TOP", base, {}, "PacienteDestinoIn"},
        {"TOPI", base, {}, "PacienteDestinoOut"},
        {"TOPIU", base, {}, "Destino"},
        {"TOPIU", sinCodigo, {}, "Destino", false},
        {"TOPIUD", base, {}, "PacienteReturn"},
        {"TOPIUDR", base, {}, "Retorno"},
        {"TOPIUDR", sinCodigo, {}, "Retorno", false},
        {"TOPIUDRB", base, {}, "PacienteEnd"},
        {"TOPIUDRB", anonimo, {}, ""},
        {"TOPIUDRBE", base, {}, ""},
    };
    for (const Case &c : cases) {
        StepsRoot root;
        root.open(c.transfer);
        PasosManagement &p = root.pasos;
        const QString f = QString::fromUtf8(c.flags);
        SCOPED_TRACE(std::string(c.flags) + " -> " + c.step);
        steps::Walk walk = p.sequencer().walk();
        walk._MedioTransporteChecked = f.contains(u'T');
        walk._OrigenChecked = f.contains(u'O');
        walk._PacienteChecked = f.contains(u'P');
        walk._PacienteDestinoInChecked = f.contains(u'I');
        walk._PacienteDestinoOutChecked = f.contains(u'U');
        walk._PacienteReturnChecked = f.contains(u'R');
        walk._DestinoChecked = f.contains(u'D');
        walk._RetornoChecked = f.contains(u'B');
        walk._PacienteEndChecked = f.contains(u'E');
        walk._trasladosAccesoriosCuidadosChecked = c.pending;
        p.sequencer().restore(walk);
        root.clearWrites();
        p.sequencer().Continuar(false);
        if (!*c.step) {
            EXPECT_EQ(root.estados(), QList<int>{8});
            EXPECT_TRUE(p.panels().pnlFinalizadoCancelado()->shownInTree());
            continue;
        }
        EXPECT_EQ(root.step(), QString::fromUtf8(c.step));
        EXPECT_EQ(root.walk()._accesorioCuidadoIndex, c.accesorio);
        EXPECT_EQ(p.panels().pnlNoCode()->shownInTree(), !c.conCodigo);
        EXPECT_EQ(p.panels().btnProximo()->interactable(), !c.conCodigo) << "only a site without a code goes on with next";
        EXPECT_EQ(p.panels().btnLeer()->interactable(), c.conCodigo);
        EXPECT_TRUE(root.estados().isEmpty());
    }
}

TEST(Continuar, QuietPreparesTheStepUnseen)
{
    StepsRoot root;
    root.menu.setMenuActual(QStringLiteral("menu"));
    root.open({}, true);
    EXPECT_EQ(root.step(), u"MedioTransporte");
    EXPECT_EQ(root.pasos.panels().lblElemento()->text(), u"CAMILLA 01");
    EXPECT_FALSE(root.pasos.panels().pnlPaso()->shown());
    EXPECT_EQ(root.menu.getMenuActual(), u"menu");
}

// The next leg after the current site: the first destination at the start, the one after the
// current site, or none after the last (where the bearer stands).
TEST(SetDestino, MovesAlongTheDestinationsInOrder)
{
    struct Case {
        std::vector<qint32> destinos;
        std::optional<qint32> actual;
        int result;
        qint32 origen, destino;
        bool in, out, destinoChecked;
    };
    const Case cases[] = {
        {{RayosX, Laboratorio}, std::nullopt, 0, Habitacion, RayosX, true, true, false},
        {{RayosX, Laboratorio, Tomografia}, RayosX, 1, RayosX, Laboratorio, false, false, false},
        {{RayosX, Laboratorio, Tomografia}, Laboratorio, 2, Laboratorio, Tomografia, false, false, false},
        {{RayosX, Laboratorio}, Laboratorio, -1, Habitacion, Laboratorio, true, true, true},
        {{RayosX, RayosX, Laboratorio}, RayosX, 1, RayosX, RayosX, false, false, false}, // the first match
        {{RayosX, Laboratorio}, Guardia, -1, 99, 0, true, true, false},                  // no match: nothing moves
    };
    for (const Case &c : cases) {
        StepsRoot root;
        root.open({.destinos = c.destinos});
        PasosManagement &p = root.pasos;
        root.walk()._traslado->idSitioActual = c.actual;
        steps::Walk walk = p.sequencer().walk();
        walk._OrigenActual = 99;
        walk._PacienteDestinoInChecked = walk._PacienteDestinoOutChecked = true;
        walk._DestinoChecked = false;
        p.sequencer().restore(walk);
        EXPECT_EQ(p.sequencer().SetDestino(), c.result);
        EXPECT_EQ(root.walk()._OrigenActual, c.origen);
        EXPECT_EQ(root.walk()._DestinoActual, c.destino);
        EXPECT_EQ(root.walk()._PacienteDestinoInChecked, c.in);
        EXPECT_EQ(root.walk()._PacienteDestinoOutChecked, c.out);
        EXPECT_EQ(root.walk()._DestinoChecked, c.destinoChecked);
    }
}

// The start rebuilds the walk from the state code and the current site: each code lands on the
// step the transfer stood at.
TEST(Resume, EachStateCodeLandsOnItsStep)
{
    struct Case {
        qint32 estado;
        std::optional<qint32> actual;
        std::vector<qint32> destinos;
        bool idaYVuelta;
        const char *step; // "" finished
        qint32 destino;
        qint32 origen;
    };
    const std::vector<qint32> dos{RayosX, Laboratorio};
    const Case cases[] = {
        {2, std::nullopt, dos, false, "MedioTransporte", RayosX, Habitacion},
        {3, std::nullopt, dos, false, "Paciente", RayosX, Habitacion},
        {4, std::nullopt, dos, false, "Destino", RayosX, Habitacion},
        {5, std::nullopt, dos, false, "Destino", RayosX, Habitacion},
        {6, RayosX, dos, false, "PacienteDestinoIn", RayosX, Habitacion},
        {6, Laboratorio, dos, false, "PacienteDestinoIn", Laboratorio, Laboratorio},
        {14, RayosX, dos, false, "PacienteDestinoOut", RayosX, Habitacion},
        {15, RayosX, dos, false, "Destino", Laboratorio, RayosX},
        {15, Laboratorio, dos, false, "PacienteEnd", Laboratorio, Laboratorio},
        {15, Laboratorio, dos, true, "PacienteEnd", Habitacion, Laboratorio},
        {15, RayosX, {RayosX}, true, "Destino", RayosX, Habitacion},
        {6, RayosX, {RayosX, Laboratorio, RayosX}, false, "PacienteDestinoIn", RayosX, RayosX}, // the last match
        {7, Laboratorio, dos, true, "PacienteEnd", Habitacion, Laboratorio},
        {12, Laboratorio, dos, true, "PacienteEnd", Habitacion, Laboratorio},
        {16, Laboratorio, dos, false, "", Laboratorio, Laboratorio},
        {0, std::nullopt, dos, false, "MedioTransporte", RayosX, Habitacion},
        {1, std::nullopt, dos, false, "MedioTransporte", RayosX, Habitacion},
        {17, std::nullopt, dos, false, "MedioTransporte", RayosX, Habitacion},
        {13, std::nullopt, dos, false, "MedioTransporte", RayosX, Habitacion},
    };
    for (const Case &c : cases) {
        for (bool quiet : {false, true}) {
            StepsRoot root;
            SCOPED_TRACE(QStringLiteral("code %1 at %2, quiet %3").arg(c.estado).arg(c.actual.value_or(0)).arg(quiet).toStdString());
            root.open({.accesorios = {Oxigeno}, .destinos = c.destinos, .idaYVuelta = c.idaYVuelta, .estado = c.estado,
                       .actual = c.actual},
                      quiet);
            PasosManagement &p = root.pasos;
            if (!*c.step) {
                EXPECT_EQ(root.estados(), QList<int>{8}) << "finished at once";
                EXPECT_TRUE(p.panels().pnlFinalizadoCancelado()->shownInTree());
                continue;
            }
            EXPECT_EQ(root.step(), QString::fromUtf8(c.step));
            EXPECT_EQ(root.walk()._DestinoActual, c.destino);
            EXPECT_EQ(root.walk()._OrigenActual, c.origen);
            EXPECT_EQ(root.walk()._trasladosAccesoriosCuidadosChecked, std::vector<bool>{c.estado < 3})
                << "from code 3 on no accessory is pending";
            EXPECT_TRUE(root.estados().isEmpty());
        }
    }
}

// The steps' names, as the log and the scenarios write them, stand for one step each; a name that
// is no step's stands for none rather than for a default step.
TEST(StepNames, EveryNameStandsForItsStepAndNoOtherNameForAny)
{
    const std::pair<const char *, steps::Step> named[] = {
        {"MedioTransporte", steps::Step::MedioTransporte},
        {"AccesorioCuidado", steps::Step::AccesorioCuidado},
        {"Origen", steps::Step::Origen},
        {"Paciente", steps::Step::Paciente},
        {"PacienteDestinoIn", steps::Step::PacienteDestinoIn},
        {"PacienteDestinoOut", steps::Step::PacienteDestinoOut},
        {"Destino", steps::Step::Destino},
        {"PacienteReturn", steps::Step::PacienteReturn},
        {"Retorno", steps::Step::Retorno},
        {"PacienteEnd", steps::Step::PacienteEnd},
    };
    for (const auto &[name, step] : named) {
        SCOPED_TRACE(name);
        EXPECT_EQ(steps::stepFromName(QString::fromUtf8(name)), step);
        EXPECT_EQ(steps::stepName(step), QString::fromUtf8(name));
        ASSERT_NE(steps::stepRow(step), nullptr);
        EXPECT_NE(steps::stepRow(step)->confirm, nullptr);
    }
    for (const char *unknown : {"", "destino", "Destinos", " Origen", "None", "Paciente\n"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(steps::stepFromName(QString::fromUtf8(unknown)), std::nullopt);
    }
    EXPECT_EQ(steps::stepName(steps::Step::None), QString());
    EXPECT_EQ(steps::stepRow(steps::Step::None), nullptr);
}

// The detail panel of the step panels: what it shows of the transfer, and the highlights.
#include "StepsTestSupport.h"

#include <gtest/gtest.h>

using namespace stepstest;

namespace {

// Reads a label through its path below the panel's "Traslado" child, so tests pass only the part
// that differs. The label is used with no null check: path must name an existing label.
QString text(kit::Panel *panel, const char *path)
{
    return panel->get<kit::Label>(QStringLiteral("Traslado/%1").arg(QLatin1String(path)))->text();
}

// Uses find rather than the typed get, so one helper serves buttons and any other element.
bool shown(kit::Panel *panel, const char *path)
{
    return panel->find(QStringLiteral("Traslado/%1").arg(QLatin1String(path)))->shown();
}

} // namespace

TEST(DetailPanel, APersonsTransferInFull)
{
    StepsRoot root;
    auto &b = root.gdm.getReadBuffer();
    // The transfer carries only the id 3. The name and colour expected below come from this entry,
    // so the two ids must agree.
    auto tipo = std::make_shared<TrasladoTipo>();
    tipo->id = 3;
    tipo->nombre = QStringLiteral("urgente");
    tipo->color = QStringLiteral("#C62828");
    b.TrasladosTipos.data.push_back(tipo);
    // Oxigeno is listed twice on purpose: five entries must come out as five lines, with the
    // duplicate kept.
    auto traslado = root.add({.accesorios = {Oxigeno, Monitor, Suero, Bomba, Oxigeno}, .destinos = {RayosX},
                              .idaYVuelta = true});
    traslado->idTipoTraslado = 3;
    traslado->observacion = QStringLiteral("Con oxígeno");
    root.menu.setTrasladoEnCurso(traslado);
    root.pasos.init(false);
    kit::Panel *p = root.pasos.panels().pnlPaso();
    EXPECT_EQ(text(p, "pnlColorTraslado/lblTipoTraslado"), u"URGENTE");
    EXPECT_EQ(p->get<kit::Label>(u"Traslado/pnlColorTraslado/lblTipoTraslado")->color(), QColor(0xC6, 0x28, 0x28));
    EXPECT_EQ(text(p, "lblPaciente"), u"GARCÍA, MARÍA ELENA");
    EXPECT_EQ(text(p, "lblEdadDocumento"), u"68 años - DNI: 14567890");
    EXPECT_EQ(text(p, "pnlTipoTraslado/lblTipoTraslado"), u"SI");
    EXPECT_EQ(text(p, "pnlProgramacion/lblFecha"), u"06/05");
    EXPECT_EQ(text(p, "pnlProgramacion/lblHora"), u"10:05");
    EXPECT_EQ(text(p, "pnlMedioTransporte/lblMedioTransporte"), u"CAMILLA 01");
    EXPECT_EQ(text(p, "pnlOrigen/lblOrigen"), u"HABITACIÓN 101");
    EXPECT_EQ(text(p, "pnlDestino/lblDestino"), u"RAYOS X");
    EXPECT_EQ(text(p, "pnlDestino/imgTitle/Title"), u"Destino");
    // The two buttons stand in for each other: with a single destination the plain one is hidden
    // and its disabled twin shown.
    EXPECT_FALSE(shown(p, "pnlDestino/btnDestinos")) << "one destination";
    EXPECT_TRUE(shown(p, "pnlDestino/btnDestinosDisable"));
    EXPECT_EQ(p->get<kit::Image>(u"Traslado/imgSexo")->sprite(), u"femenino");
    // On the transport step the accessories show plainly: three in the first column.
    EXPECT_EQ(text(p, "pnlAccesoriosCuidados/lblAccesorios1"),
              u"TUBO DE OXÍGENO\nMONITOR CARDÍACO\nSOPORTE DE SUERO\n");
    EXPECT_EQ(text(p, "pnlAccesoriosCuidados/lblAccesorios2"), u"BOMBA DE INFUSIÓN\nTUBO DE OXÍGENO\n");

    // Reading the transport's code and moving on leaves the transport step, which changes how the
    // accessories are split: from three and two to two and three.
    root.pasos.checks().btnLeerClick();
    root.reader.deliver(QStringLiteral("MT-C01"));
    root.next(); // the first accessory is asked for: two names in the first column, it in green
    // Both oxygen entries have the same text, yet only the first turns green, so the highlight
    // must follow the position in the list and not the name.
    EXPECT_EQ(text(p, "pnlAccesoriosCuidados/lblAccesorios1"), u"<color=green>TUBO DE OXÍGENO</color>\nMONITOR CARDÍACO\n");
    EXPECT_EQ(text(p, "pnlAccesoriosCuidados/lblAccesorios2"),
              u"SOPORTE DE SUERO\nBOMBA DE INFUSIÓN\nTUBO DE OXÍGENO\n");

    auto *nota = p->get<kit::Button>(u"Traslado/Button");
    // An assertion, so the test stops here instead of clicking a note button that is not on
    // screen.
    ASSERT_TRUE(nota->shownInTree());
    nota->click();
    EXPECT_EQ(root.dialogTitle(), u"Observaciones");
    EXPECT_EQ(root.dialogText(), u"Con oxígeno");
}

// The fill numbers the accessories and cuts their names; the highlights show them whole.
TEST(DetailPanel, PlainFillCutsNamesAndNumbersColumns)
{
    StepsRoot root;
    root.open({.medio = Silla});
    PasosManagement &p = root.pasos;
    const QString largo = QStringLiteral("Respirador portátil de transporte"); // 33 characters
    // The walk is a copy: the new accessories reach the sequencer only through restore, which
    // therefore comes before the fill.
    steps::Walk walk = p.sequencer().walk();
    walk._accesoriosCuidados = {largo, QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")};
    p.sequencer().restore(walk);
    p.detail().populateTraslado(p.panels().pnlCancelar());
    // Of the 33 characters, 29 are kept and three dots follow. This fill puts no line break after
    // the first column's last name, while the highlight call below does.
    EXPECT_EQ(text(p.panels().pnlCancelar(), "pnlAccesoriosCuidados/lblAccesorios1"), u"RESPIRADOR PORTÁTIL DE TRANSP...\nB\nC");
    EXPECT_EQ(text(p.panels().pnlCancelar(), "pnlAccesoriosCuidados/lblAccesorios2"), u"D\nE\n");
    p.detail().setCuidadosAccesorios(p.panels().pnlCancelar(), false);
    EXPECT_EQ(text(p.panels().pnlCancelar(), "pnlAccesoriosCuidados/lblAccesorios1"), u"RESPIRADOR PORTÁTIL DE TRANSPORTE\nB\nC\n");

    // Changing the patient does not redraw the label, hence the second fill. The joined name has
    // 36 characters; 28 stay before the dots, and the space after MARÍA is dropped.
    auto paciente = root.gdm.getPacienteByCodigo(QStringLiteral("ADM-1"));
    paciente->apellido = QStringLiteral("Fernández de la Torre");
    paciente->nombre = QStringLiteral("María Antonia");
    p.detail().populateTraslado(p.panels().pnlCancelar());
    EXPECT_EQ(text(p.panels().pnlCancelar(), "lblPaciente"), u"FERNÁNDEZ DE LA TORRE, MARÍA...");
}

TEST(DetailPanel, OthersThanPersonsAndSeveralDestinations)
{
    StepsRoot root;
    // This transfer's subject is an object, with no means of transport and no type given: age,
    // document and transport stay empty, and the type reads NORMAL.
    root.open({.admision = "ADM-3", .medio = std::nullopt, .destinos = {RayosX, Laboratorio}});
    kit::Panel *p = root.pasos.panels().pnlNoLectura();
    EXPECT_EQ(text(p, "lblPaciente"), u"EQUIPO DE RAYOS");
    EXPECT_EQ(text(p, "lblEdadDocumento"), u"");
    EXPECT_EQ(text(p, "pnlTipoTraslado/lblTipoTraslado"), u"N/A");
    EXPECT_EQ(text(p, "pnlMedioTransporte/lblMedioTransporte"), u"");
    EXPECT_EQ(text(p, "pnlColorTraslado/lblTipoTraslado"), u"NORMAL");
    EXPECT_EQ(p->get<kit::Image>(u"Traslado/imgSexo")->sprite(), u"objeto");
    EXPECT_FALSE(shown(p, "Button")) << "no observation";
    auto *destinos = p->get<kit::Button>(u"Traslado/pnlDestino/btnDestinos");
    EXPECT_TRUE(destinos->shown());
    EXPECT_FALSE(shown(p, "pnlDestino/btnDestinosDisable"));
    // The title depends on the number of destinations: with one it is just "Destino", as in the
    // first test.
    EXPECT_EQ(text(p, "pnlDestino/imgTitle/Title"), u"Próximo destino");
    root.pasos.panels().pnlNoLectura()->show();
    destinos->click();
    EXPECT_EQ(root.dialogTitle(), u"Destinos");
    // The dialog keeps the names' own case, unlike the panel's capitals, and marks only the next
    // destination.
    EXPECT_EQ(root.dialogText(), u"<b><color=blue>Rayos X (próximo)</color></b>\n Laboratorio central \n");
}

TEST(DetailPanel, ABirthdayShowsItsPictureWhateverTheSex)
{
    StepsRoot root;
    auto paciente = root.gdm.getPacienteByCodigo(QStringLiteral("ADM-1"));
    // Set before open, because nothing refills the panel afterwards. Day and month equal the 06/05
    // that the first test reads as the transfer's date; the year plays no part in the match.
    paciente->fechaNacimiento = DateTime::fromParts(1990, 5, 6, 0, 0, 0);
    root.open({});
    auto *image = root.pasos.panels().pnlPaso()->get<kit::Image>(u"Traslado/imgSexo");
    EXPECT_EQ(image->sprite(), u"cumpleanos");
    EXPECT_EQ(image->color(), StepColors::colorCumpleanos);
}

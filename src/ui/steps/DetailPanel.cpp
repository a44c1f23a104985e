// The detail panel "Traslado" of the step panels: the transfer in progress, and the section the
// step is about standing out.
#include "ui/steps/DetailPanel.h"

#include "ui/steps/PasosManagement.h"
#include "ui/steps/PasosSequencer.h"
#include "ui/steps/StepNames.h"
#include "ui/steps/StepPanels.h"
#include "ui/steps/StepColors.h"

#include "data/GenericDataManagement.h"
#include "server/UtilsManagement.h"
#include "records/Codes.h"
#include "ui/transfer/TypeColor.h"
#include "ui/transfer/TrasladoPanel.h"
#include "ui/transfer/TrasladoTexts.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace {

using namespace records;
using steps::service;

kit::Label *label(kit::Element *at, QStringView path)
{
    return at->get<kit::Label>(path);
}

void showInfo(const QString &title, const QString &message)
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::INFO, title, message);
}

} // namespace

DetailPanel::DetailPanel(PasosManagement &pasos) : m_pasos(pasos) {}

// The section colours and the green accessory come from highlight, which has to run after this for
// the mark to show: populateTraslado writes the accessory columns again without it.
void DetailPanel::populateAll()
{
    for (kit::Panel *panel : m_pasos.panels().stepPanels())
        populateTraslado(panel);
}

// The tag can name just one section, so the order of the tests decides: transport, accessories,
// destination, origin, then the patient. The colours follow each flag by itself. With destino and
// paciente both set the tag is pnlDestino, and both sections stand out.
void DetailPanel::highlight(const steps::Highlights &h)
{
    // The detail panel's tag names its section the step is about, so the layout can bring it into view.
    const QString section = h.transporte ? QStringLiteral("pnlMedioTransporte")
                            : h.accesorios ? QStringLiteral("pnlAccesoriosCuidados")
                            : h.destino    ? QStringLiteral("pnlDestino")
                            : h.origen     ? QStringLiteral("pnlOrigen")
                                           : QStringLiteral("lblPaciente");
    for (kit::Panel *panel : m_pasos.panels().stepPanels()) {
        if (kit::Element *traslado = panel->find(u"Traslado"))
            traslado->setTag(section);
        setMedioTransporte(panel, h.transporte);
        setCuidadosAccesorios(panel, h.accesorios);
        setOrigen(panel, h.origen);
        setDestino(panel, h.destino);
        setPaciente(panel, h.paciente);
    }
}

// Fills the section from the walk, the records it holds and a few looked up by id. If the section,
// the transfer, the patient or the service is missing it returns before touching anything, and the
// panel keeps what it showed.
void DetailPanel::populateTraslado(kit::Panel *pnl)
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    kit::Element *at = pnl ? pnl->find(u"Traslado") : nullptr;
    auto *gdm = service();
    if (!at || !w._traslado || !w._paciente || !gdm)
        return;
    const Traslado &t = *w._traslado;
    const Paciente &p = *w._paciente;

    auto *tipo = label(at, u"pnlColorTraslado/lblTipoTraslado");
    const auto tipoTraslado = t.idTipoTraslado ? gdm->getTrasladoTipoById(*t.idTipoTraslado) : nullptr;
    // A transfer without a type, or with one that cannot be found, reads NORMAL and gets the
    // default QColor.
    tipo->setText(tipoTraslado ? transfer::upperTrim(tipoTraslado->nombre) : QStringLiteral("NORMAL"));
    tipo->setColor(tipoTraslado ? transfer::StringToColor(tipoTraslado->color) : QColor());

    // The destinations dialog, for two destinations or more; every fill sets all three elements.
    const bool several = w._destinos.size() >= 2;
    label(at, u"pnlDestino/imgTitle/Title")
        ->setText(several ? transfer::kTituloProximoDestino : transfer::kTituloDestino);
    auto *destinos = at->get<kit::Button>(u"pnlDestino/btnDestinos");
    destinos->setShown(several);
    at->find(u"pnlDestino/btnDestinosDisable")->setShown(!several);
    // Runs at the press, later than the fill, so it reads the walk again instead of using the
    // values above: the list is the one in force by then, and a transfer that is gone shows
    // nothing.
    destinos->bind(QStringLiteral("PasosManagement.destinos"), several ? kit::Button::Action([this] {
        const steps::Walk &w = m_pasos.sequencer().walk();
        if (!w._traslado)
            return;
        auto *gdm = service();
        auto place = [gdm](qint32 id) {
            const auto sitio = gdm->getSitiosByID(id);
            // An unknown site keeps its id with an empty name, so the list does not lose a stop.
            return transfer::Place{id, sitio ? sitio->nombre.value_or(QString()) : QString()};
        };
        std::vector<transfer::Place> places;
        for (const auto &d : w._destinos)
            places.push_back(place(d->idDestino));
        showInfo(QStringLiteral("Destinos"),
                 transfer::panelDestinationsText(*w._traslado, place(w._traslado->idSitioOrigen), places));
    }) : kit::Button::Action());

    auto *sexo = at->get<kit::Image>(u"imgSexo");
    const QString kind = p.tipoPaciente.value_or(QString());
    if (kind == codes::PacientePersona) {
        // A birthday is tested first and takes the place of the picture by sex. An absent sexo is
        // not equal to F and ends in the last branch.
        if (server::UtilsManagement::isBirthDay(p.fechaNacimiento)) {
            sexo->setSprite(QStringLiteral("cumpleanos"));
            sexo->setColor(StepColors::colorCumpleanos);
        } else if (p.sexo == QStringLiteral("F")) {
            sexo->setSprite(QStringLiteral("femenino"));
            sexo->setColor(StepColors::colorFemenino);
        } else {
            sexo->setSprite(QStringLiteral("masculino"));
            sexo->setColor(StepColors::colorMasculino);
        }
    } else {
        if (kind == codes::PacienteAnonimo)
            sexo->setSprite(QStringLiteral("anonimo"));
        else if (kind == codes::PacienteObjeto)
            sexo->setSprite(QStringLiteral("objeto"));
        sexo->setColor(StepColors::colorNeutro);
    }
    label(at, u"lblPaciente")->setText(transfer::patientName(p));
    // Age, document and return trip are told for a person; other kinds blank the one label and put
    // N/A in the other, which also clears the texts of a person shown earlier.
    if (kind == codes::PacientePersona) {
        label(at, u"lblEdadDocumento")->setText(transfer::ageAndDocument(p));
        label(at, u"pnlTipoTraslado/lblTipoTraslado")
            ->setText(t.idaYVuelta ? QStringLiteral("SI") : QStringLiteral("NO"));
    } else {
        label(at, u"lblEdadDocumento")->setText(QString());
        label(at, u"pnlTipoTraslado/lblTipoTraslado")->setText(QStringLiteral("N/A"));
    }
    // A transfer set for 5 March at 14:30 gives 05/03 here and 14:30 below.
    label(at, u"pnlProgramacion/lblFecha")->setText(t.fechaHora.format(u"dd/MM"));
    label(at, u"pnlProgramacion/lblHora")->setText(t.fechaHora.format(u"HH:mm"));
    // Both the id and the loaded record are needed, so a record left in the walk does not show for
    // a transfer without a means of transport.
    label(at, u"pnlMedioTransporte/lblMedioTransporte")
        ->setText(t.idMedioTransporte && w._transporte ? transfer::upperTrim(w._transporte->nombre) : QString());

    auto *observacion = at->get<kit::Button>(u"Button");
    const QString nota = t.observacion.value_or(QString());
    observacion->setShown(!nota.isEmpty());
    // The note is captured by value, so the press shows the text of this fill, unlike the
    // destinations above, which are read again.
    observacion->bind(
        QStringLiteral("PasosManagement.observacion"),
        nota.isEmpty() ? kit::Button::Action() : [nota] { showInfo(QStringLiteral("Observaciones"), nota); });

    label(at, u"pnlOrigen/lblOrigen")->setText(w._origen ? transfer::upperTrim(w._origen->nombre) : QString());
    label(at, u"pnlDestino/lblDestino")->setText(w._destino ? transfer::upperTrim(w._destino->nombre) : QString());

    const transfer::AccessoryColumns columns = transfer::accessoryColumns(w._accesoriosCuidados);
    label(at, u"pnlAccesoriosCuidados/lblAccesorios1")->setText(columns.first);
    label(at, u"pnlAccesoriosCuidados/lblAccesorios2")->setText(columns.second);
}

namespace {

// A section's title picture and text: highlighted, or in the plain colours.
void colourSection(kit::Panel *pnl, QStringView section, QStringView text, bool estado)
{
    kit::Element *at = pnl ? pnl->find(u"Traslado") : nullptr;
    if (!at)
        return;
    // The picture and the label are looked up inside the section, since imgTitle names a picture
    // in several of them.
    kit::Element *s = at->find(section);
    s->get<kit::Image>(u"imgTitle")->setColor(estado ? StepColors::colorLibre : StepColors::colorTitulo);
    s->get<kit::Label>(text)->setColor(estado ? StepColors::colorLibre : StepColors::colorTexto);
}

} // namespace

void DetailPanel::setMedioTransporte(kit::Panel *pnl, bool estado)
{
    colourSection(pnl, u"pnlMedioTransporte", u"lblMedioTransporte", estado);
}

void DetailPanel::setOrigen(kit::Panel *pnl, bool estado)
{
    colourSection(pnl, u"pnlOrigen", u"lblOrigen", estado);
}

void DetailPanel::setDestino(kit::Panel *pnl, bool estado)
{
    colourSection(pnl, u"pnlDestino", u"lblDestino", estado);
}

void DetailPanel::setPaciente(kit::Panel *pnl, bool estado)
{
    kit::Element *at = pnl ? pnl->find(u"Traslado") : nullptr;
    if (!at)
        return;
    // The patient has no section with a title picture to colour here; the two labels stand
    // directly under Traslado.
    for (auto path : {u"lblPaciente", u"lblEdadDocumento"})
        label(at, path)->setColor(estado ? StepColors::colorLibre : StepColors::colorPaciente);
}

// Highlighted, the accessory being asked for shows in green; two names go in the first column in
// that form and three in the plain one, none of them cut.
void DetailPanel::setCuidadosAccesorios(kit::Panel *pnl, bool estado)
{
    const steps::Walk &w = m_pasos.sequencer().walk();
    kit::Element *at = pnl ? pnl->find(u"Traslado/pnlAccesoriosCuidados") : nullptr;
    if (!at)
        return;
    auto *first = label(at, u"lblAccesorios1");
    auto *second = label(at, u"lblAccesorios2");
    // With the highlight on and no accessories neither branch runs, and the title keeps the colour
    // it had.
    if (estado && !w._accesoriosCuidados.isEmpty())
        at->get<kit::Image>(u"imgTitle")->setColor(StepColors::colorLibre);
    else if (!estado)
        at->get<kit::Image>(u"imgTitle")->setColor(StepColors::colorTitulo);
    QString columns[2];
    // With four names and the index at 2, the highlighted form puts two in each column and wraps
    // the third in green; the plain form puts three in the first and one in the second.
    const qsizetype split = estado ? 2 : 3;
    for (qsizetype i = 0; i < w._accesoriosCuidados.size(); ++i) {
        QString name = transfer::upperTrim(w._accesoriosCuidados[i]);
        // Wrapped after upperTrim, so the tag itself stays in small letters.
        if (estado && i == w._accesorioCuidadoIndex)
            name = QStringLiteral("<color=green>") + name + QStringLiteral("</color>");
        columns[i < split ? 0 : 1] += name + u'\n';
    }
    // Set even when the list is empty, which blanks both columns.
    first->setText(columns[0]);
    second->setText(columns[1]);
}

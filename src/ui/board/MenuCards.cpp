// The board's transfer cards: which kind each transfer gets, what its card shows, and the current
// leg and colours the cards and the detail panels share.
#include "ui/board/BoardColors.h"
#include "ui/board/CardKind.h"
#include "ui/board/CardTemplates.h"
#include "ui/board/MenuManagement.h"
#include "ui/board/TransferView.h"
#include "ui/transfer/TrasladoPanel.h"
#include "ui/transfer/TrasladoTexts.h"
#include "ui/transfer/TypeColor.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/shell/StepScreen.h"

#include "data/GenericDataManagement.h"
#include "platform/Clock.h"
#include "platform/SoundPlayer.h"
#include "records/Codes.h"
#include "server/UtilsManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

#include <QRegularExpression>
#include <algorithm>

using namespace records;
using board::TransferView;

namespace {

const QString kActivos = QStringLiteral("Activos");

kit::Label *label(kit::Element &at, const char *path)
{
    return at.get<kit::Label>(path);
}

void setText(kit::Element &at, const char *path, const QString &text)
{
    if (auto *l = label(at, path))
        l->setText(text);
}

QString siteName(const Ref<Sitio> &sitio)
{
    return sitio ? transfer::upperTrim(sitio->nombre) : QString();
}

} // namespace

void MenuManagement::SetDestinoInicial(const Ref<Traslado> &traslado, const RefList<TrasladoDestino> &destinos)
{
    auto *service = data::GenericDataManagement::Instance();
    if (!traslado || !service)
        return;
    std::vector<qint32> sites;
    for (const auto &destino : destinos)
        sites.push_back(destino->idDestino);
    const transfer::Leg leg = transfer::panelLeg(sites, traslado->idSitioActual, traslado->idEstado);
    auto siteOf = [&](int position) -> Ref<Sitio> {
        if (position == transfer::kLegOrigin)
            return service->getSitiosByID(traslado->idSitioOrigen);
        if (position >= 0 && size_t(position) < sites.size())
            return service->getSitiosByID(sites[size_t(position)]);
        return nullptr;
    };
    _origen = siteOf(leg.from);
    _destino = siteOf(leg.to);
    _OrigenActual = _origen ? _origen->idSitio : 0;
    _DestinoActual = _destino ? _destino->idSitio : 0;
    // At the last of several destinations a round trip heads back to the origin next.
    if (traslado->idaYVuelta && leg.from == leg.to && leg.to > 0)
        _DestinoActual = traslado->idSitioOrigen;
}

void MenuManagement::populateGrid()
{
    _trasladoEnCurso.reset();
    auto *service = data::GenericDataManagement::Instance();
    const bool activos = _currentTab == kActivos;
    _traslados = !service ? RefList<Traslado>{}
                 : activos ? service->getTrasladosActivosByFecha()
                           : service->getTrasladosRealizadosByFecha();
    int newCard = -1; // the position of the first card of a transfer just assigned
    _go.clear();
    m_cardKinds.clear();
    {
        // The old cards leave the list at once; a drawn card whose place the same template takes
        // again keeps its drawing and hears only of what changed (Container::rebuild).
        const auto rebuild = pnlContent->rebuild();
        pnlContent->clear();
        int counter = 0;
        const DateTime now = DateTime::fromQDateTime(m_services.clock.now(), DateTime::Kind::Local);
        for (size_t position = 0; position < _traslados.size(); ++position) {
            const auto view = TransferView::look(*service, _traslados[position]);
            if (!view)
                continue;
            kit::Element *card = activos ? addActiveCard(*view, int(position), counter, now) : addDoneCard(*view);
            if (card && newCard < 0
                && std::find(_nuevos.begin(), _nuevos.end(), _traslados[position]->idTraslado) != _nuevos.end())
                newCard = pnlContent->count() - 1;
        }
        if (!activos)
            findTrasladoEnCurso(*service);
        if (!_trasladoEnCurso)
            setEstadoTraslado(QStringLiteral("SIN TRASLADO ACTIVO"));
    }
    _go = pnlContent->children(); // the cards as the rebuild left them
    // Once the views hold the new cards.
    alertNewTransfers(pnlContent->at(newCard));
    closeWhatIsGone();
}

// What a transfer in progress holds (the status, the logout) follows the data, whichever tab is
// shown; the rest of its card's work waits for "Activos".
void MenuManagement::findTrasladoEnCurso(data::GenericDataManagement &service)
{
    for (const auto &traslado : service.getTrasladosActivosByFecha()) {
        if (board::cardKind(traslado->idEstado, 0, 0) != board::CardKind::EnCurso)
            continue;
        if (const auto view = TransferView::look(service, traslado)) {
            _trasladoEnCurso = view->traslado;
            _destinosEnCurso = view->destinos;
        }
    }
}

void MenuManagement::trasladosDescargados()
{
    auto *service = data::GenericDataManagement::Instance();
    if (!service)
        return;
    std::vector<qint32> held;
    for (const auto &traslado : service->getReadBuffer().Traslados.data)
        held.push_back(traslado->idTraslado);
    for (qint32 id : m_newTransfers.look(held))
        _nuevos.push_back(id);
}

// A transfer on the other tab is only heard.
void MenuManagement::alertNewTransfers(kit::Element *newCard)
{
    if (_nuevos.empty())
        return;
    _nuevos.clear();
    if (m_services.sound)
        m_services.sound->play(soundNuevo);
    if (newCard)
        pnlContent->showInstance(pnlContent->positionOf(newCard));
}

kit::Element *MenuManagement::addActiveCard(const TransferView &view, int position, int &counter,
                                            const DateTime &now)
{
    const Traslado &t = *view.traslado;
    const board::CardKind kind = board::cardKind(t.idEstado, board::minutesUntilDue(t.fechaHora, now), counter);
    if (board::countsForStart(kind))
        ++counter;
    m_cardKinds.emplace_back(view.traslado, kind);

    // What the board learns from the card comes before the card itself.
    const QString *templateName = &board::prefabTraslado;
    switch (kind) {
    case board::CardKind::EnCurso:
        _trasladoEnCurso = view.traslado;
        _destinosEnCurso = view.destinos;
        // A reason panel open on another transfer (a postponed card's cancel) keeps showing it.
        for (kit::Panel *panel : {pnlCancelar, pnlPausar})
            if (!panel->shown() || _trasladoTmp == t.idTraslado)
                populateTraslado(panel);
        if (auto *pasos = shell::StepScreen::current())
            pasos->init(true);
        setEstadoCamillero(false);
        break;
    case board::CardKind::Inicial:
        _trasladoActivo = view.traslado;
        _destinosActivos = view.destinos;
        templateName = &board::prefabTrasladoInicial;
        break;
    case board::CardKind::Inactivo:
        templateName = &board::prefabTrasladoInactivo;
        break;
    case board::CardKind::FueraHorario:
        templateName = &board::prefabTrasladoFueraHorario;
        break;
    case board::CardKind::Postergado:
        break;
    }

    kit::Element *card = pnlContent->add(*templateName);
    if (!card)
        return nullptr;
    card->setTag(board::cardKindCode(kind));
    fillSummary(*card, view, SummaryUse::Card, kind == board::CardKind::FueraHorario);

    if (t.observacion && t.observacion->startsWith(QStringLiteral("(*)")))
        card->get<kit::Image>(u"pnlProgramacion/pnlContent")->setColor(BoardColors::colorUrgente);
    setText(*card, "pnlTipoTraslado/lblTipoTraslado", t.idaYVuelta ? QStringLiteral("SI") : QStringLiteral("NO"));

    const transfer::Leg leg = transfer::cardLeg(view.destinationSites(), t.idSitioActual, t.idEstado);
    setText(*card, "pnlOrigen/lblOrigen", siteName(view.siteAt(leg.from)));
    setText(*card, "pnlDestino/lblDestino", siteName(view.siteAt(leg.to)));
    bindCardButtons(*card, kind, t.idTraslado, position);
    return card;
}

void MenuManagement::bindCardButtons(kit::Element &card, board::CardKind kind, qint32 idTraslado, int position)
{
    auto *cancelar = card.get<kit::Button>(u"btnCancelar");
    auto *pausar = card.get<kit::Button>(u"btnPausar");
    auto *continuar = card.get<kit::Button>(u"btnContinuar");
    auto *comenzar = card.get<kit::Button>(u"btnComenzar");
    const QString id = QString::number(idTraslado);
    if (kind == board::CardKind::Inactivo || kind == board::CardKind::FueraHorario)
        return; // nothing to do yet on these
    cancelar->bind(QStringLiteral("MenuManagement.btnCancelarTraslado"), [this, idTraslado] { btnCancelarTraslado(idTraslado); }, id);
    switch (kind) {
    case board::CardKind::EnCurso:
        pausar->bind(QStringLiteral("MenuManagement.btnPausarTraslado"), [this, idTraslado] { btnPausarTraslado(idTraslado); }, id);
        continuar->show();
        continuar->bind(QStringLiteral("MenuManagement.onBtnContinuar"), [this] { onBtnContinuar(); });
        break;
    case board::CardKind::Inicial:
        pausar->bind(QStringLiteral("MenuManagement.btnPausarTraslado"), [this, idTraslado] { btnPausarTraslado(idTraslado); }, id);
        continuar->hide();
        comenzar->show();
        comenzar->setInteractable(true);
        comenzar->bind(QStringLiteral("MenuManagement.onBtnComenzar"), [this, position] { onBtnComenzar(position); },
                       QString::number(position));
        break;
    case board::CardKind::Postergado:
        card.get<kit::Image>(u"Image")->setColor(BoardColors::colorPausado);
        pausar->background()->setSprite(spriteReanudar);
        pausar->caption()->setText(QStringLiteral("REANUDAR"));
        pausar->bind(QStringLiteral("MenuManagement.btnReanudarTraslado"), [this, idTraslado] { btnReanudarTraslado(idTraslado); }, id);
        continuar->background()->setColor(BoardColors::colorDeshabilitado);
        break;
    default:
        break;
    }
}

kit::Element *MenuManagement::addDoneCard(const TransferView &view)
{
    const Traslado &t = *view.traslado;
    kit::Element *card = pnlContent->add(t.idEstado == codes::EstadoFinalizado ? board::prefabTrasladoRealizadoOk
                                                                                : board::prefabTrasladoRealizadoNotOk);
    if (!card)
        return nullptr;
    fillPatient(*card, *view.paciente, PictureTint::Sex);
    // The type in its coloured band, as on every card; under "Ida y vuelta:" whether it was one.
    fillType(*card, view);
    setText(*card, "pnlTipoTraslado/lblTipoTraslado", t.idaYVuelta ? QStringLiteral("SI") : QStringLiteral("NO"));
    setText(*card, "pnlOrigen/lblOrigen", siteName(view.origen));
    setText(*card, "pnlDestino/lblDestino", siteName(view.sitios.back()));
    setText(*card, "pnlProgramacion/lblFecha", t.fechaHora.format(u"dd/MM"));
    setText(*card, "pnlProgramacion/lblHora", t.fechaHora.format(u"HH:mm"));
    setText(*card, "pnlProgramacion/lblFechaRealizado", t.fechaModificacion.format(u"dd/MM"));
    setText(*card, "pnlProgramacion/lblHoraRealizado", t.fechaModificacion.format(u"HH:mm"));
    setText(*card, "pnlMedioTransporte/lblMedioTransporte", view.medio ? transfer::upperTrim(view.medio->nombre) : QString());
    if (t.idEstado == codes::EstadoCancelado || t.idEstado == codes::EstadoServidor11) {
        auto *service = data::GenericDataManagement::Instance();
        const auto razones = service ? service->getRazonCancelacionByTraslado(t.idTraslado)
                                     : RefList<TrasladoObservacion>{};
        setText(*card, "pnlRazon/lblRazon",
                razones.empty() ? QStringLiteral("NO ESPECIFICADA") : razones.front()->observacion.value_or(QString()));
    }
    return card;
}

QString MenuManagement::typeName(const TransferView &view) const
{
    return view.tipo ? transfer::upperTrim(view.tipo->nombre) : QStringLiteral("NORMAL");
}

void MenuManagement::fillPatient(kit::Element &at, const Paciente &paciente, PictureTint tint)
{
    auto *image = at.get<kit::Image>(u"imgSexo");
    const QString &kind = paciente.tipoPaciente.value_or(QString());
    if (kind == codes::PacientePersona) {
        if (server::UtilsManagement::isBirthDay(paciente.fechaNacimiento)) {
            image->setSprite(spriteCumpleanos);
            image->setColor(BoardColors::colorCumpleanos);
        } else {
            const bool female = paciente.sexo == QStringLiteral("F");
            image->setSprite(female ? spriteFemenino : spriteMasculino);
            if (tint == PictureTint::Sex)
                image->setColor(female ? BoardColors::colorFemenino : BoardColors::colorMasculino);
        }
    } else {
        // Anything but a person, an anonymous patient or an object is shown as the unknown it is.
        image->setSprite(kind == codes::PacienteObjeto ? spriteObjeto : spriteAnonimo);
        image->setColor(BoardColors::colorNeutro);
    }
    setText(at, "lblPaciente", transfer::patientName(paciente));
    setText(at, "lblEdadDocumento", transfer::ageAndDocument(paciente));
}

void MenuManagement::fillType(kit::Element &at, const TransferView &view)
{
    auto *tipo = label(at, "pnlColorTraslado/lblTipoTraslado");
    tipo->setColor(view.tipo ? transfer::StringToColor(view.tipo->color) : QColor());
    tipo->setText(typeName(view));
}

void MenuManagement::fillSummary(kit::Element &at, const TransferView &view, SummaryUse use, bool keepPictureTint)
{
    const Traslado &t = *view.traslado;
    fillType(at, view);

    auto *title = label(at, "pnlDestino/imgTitle/Title");
    auto *destinos = at.get<kit::Button>(u"pnlDestino/btnDestinos");
    auto *disabled = at.get<kit::Button>(u"pnlDestino/btnDestinosDisable");
    const bool several = view.destinos.size() >= 2;
    title->setText(several ? transfer::kTituloProximoDestino : transfer::kTituloDestino);
    destinos->setShown(several);
    disabled->setShown(!several);
    const qint32 id = t.idTraslado;
    if (several) {
        const QString text = use == SummaryUse::Card
                                 ? transfer::cardDestinationsText(t, view.originPlace(), view.destinationPlaces())
                                 : transfer::panelDestinationsText(t, view.originPlace(), view.destinationPlaces());
        destinos->bind(QStringLiteral("MenuManagement.showDestinos"), [this, text, id] {
            watchOpenOn(id, QStringLiteral("Destinos"));
            if (auto *dialogs = DialogManagement::Instance())
                dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::INFO, QStringLiteral("Destinos"), text);
        }, QString::number(id));
    } else {
        destinos->bind({}, {});
    }

    fillPatient(at, *view.paciente, keepPictureTint ? PictureTint::Template : PictureTint::Sex);
    setText(at, "pnlProgramacion/lblFecha", t.fechaHora.format(u"dd/MM"));
    setText(at, "pnlProgramacion/lblHora", t.fechaHora.format(u"HH:mm"));
    setText(at, "pnlMedioTransporte/lblMedioTransporte", view.medio ? transfer::upperTrim(view.medio->nombre) : QString());

    auto *observacion = at.get<kit::Button>(u"Button");
    const QString text = t.observacion.value_or(QString());
    observacion->setShown(!text.isEmpty());
    if (text.isEmpty()) {
        observacion->bind({}, {});
    } else {
        observacion->bind(QStringLiteral("MenuManagement.showObservacion"), [this, text, id] {
            watchOpenOn(id, QStringLiteral("Observaciones"));
            if (auto *dialogs = DialogManagement::Instance())
                dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::INFO, QStringLiteral("Observaciones"), text);
        }, QString::number(id));
    }

    const auto columns = transfer::accessoryColumns(view.accesorios);
    setText(at, "pnlAccesoriosCuidados/lblAccesorios1", columns.first);
    setText(at, "pnlAccesoriosCuidados/lblAccesorios2", columns.second);
}

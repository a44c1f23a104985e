// What the board's cards and its reason panels' detail panel show of a transfer.
#include "ui/board/CardFill.h"

#include "ui/board/BoardColors.h"
#include "ui/board/BoardSprites.h"
#include "ui/board/CardActions.h"
#include "ui/board/TransferView.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/transfer/SpokenSummary.h"
#include "ui/transfer/TrasladoPanel.h"
#include "ui/transfer/TrasladoTexts.h"
#include "ui/transfer/TypeColor.h"

#include "records/Codes.h"
#include "server/UtilsManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace board {

using namespace records;

namespace {

// Whether a person's picture is coloured by sex or keeps the colour of the card's template.
// Birthday, object and unknown pictures get their own colour under either value.
enum class PictureTint { Sex, Template };

kit::Label *label(kit::Element &at, const char *path)
{
    return at.get<kit::Label>(path);
}

// An element the layout does not have is skipped, so one filler can serve templates that differ in
// their labels.
void setText(kit::Element &at, const char *path, const QString &text)
{
    if (auto *l = label(at, path))
        l->setText(text);
}

// A missing site gives an empty text, which clears what the label showed for an earlier transfer.
QString siteName(const Ref<Sitio> &sitio)
{
    return sitio ? transfer::upperTrim(sitio->nombre) : QString();
}

QString spokenSite(const Ref<Sitio> &sitio)
{
    return sitio ? transfer::spokenName(sitio->nombre) : QString();
}

// The card as a screen reader says it, in one item.
void speak(kit::Element &card, const transfer::SpokenCard &spoken)
{
    // The summary belongs to panels; a card root of another class is left without one.
    if (auto *panel = qobject_cast<kit::Panel *>(&card))
        panel->setSpokenSummary(transfer::spokenSummary(spoken));
}

// A transfer without a type is shown as "NORMAL".
QString typeName(const TransferView &view)
{
    return view.tipo ? transfer::upperTrim(view.tipo->nombre) : QStringLiteral("NORMAL");
}

// Picks the picture in order: for a person the birthday first, then the sex; for the rest an
// object or the unknown. A missing patient type reads as empty and so ends as the unknown.
void fillPatient(kit::Element &at, const Paciente &paciente, PictureTint tint)
{
    auto *image = at.get<kit::Image>(u"imgSexo");
    const QString &kind = paciente.tipoPaciente.value_or(QString());
    if (kind == codes::PacientePersona) {
        if (server::UtilsManagement::isBirthDay(paciente.fechaNacimiento)) {
            image->setSprite(BoardSprites::spriteCumpleanos);
            image->setColor(BoardColors::colorCumpleanos);
        } else {
            // Just "F" selects the female picture; another value, or none, gives the male one.
            const bool female = paciente.sexo == QStringLiteral("F");
            image->setSprite(female ? BoardSprites::spriteFemenino : BoardSprites::spriteMasculino);
            if (tint == PictureTint::Sex)
                image->setColor(female ? BoardColors::colorFemenino : BoardColors::colorMasculino);
        }
    } else {
        // Anything but a person, an anonymous patient or an object is shown as the unknown it is.
        image->setSprite(kind == codes::PacienteObjeto ? BoardSprites::spriteObjeto : BoardSprites::spriteAnonimo);
        image->setColor(BoardColors::colorNeutro);
    }
    setText(at, "lblPaciente", transfer::patientName(paciente));
    setText(at, "lblEdadDocumento", transfer::ageAndDocument(paciente));
}

void fillType(kit::Element &at, const TransferView &view)
{
    auto *tipo = label(at, "pnlColorTraslado/lblTipoTraslado");
    // Without a type the label is given an invalid QColor, Qt's way of saying no colour.
    tipo->setColor(view.tipo ? transfer::StringToColor(view.tipo->color) : QColor());
    tipo->setText(typeName(view));
}

void showInfo(const QString &title, const QString &text)
{
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::INFO, title, text);
}

// Binds the buttons according to the kind. The handlers catch the id and position by value, so a
// card whose place in the list changes has to be bound again, or Comenzar would pass the old
// position.
void bindCardButtons(kit::Element &card, CardKind kind, qint32 idTraslado, int position, CardActions &actions)
{
    auto *cancelar = card.get<kit::Button>(u"btnCancelar");
    auto *pausar = card.get<kit::Button>(u"btnPausar");
    auto *continuar = card.get<kit::Button>(u"btnContinuar");
    auto *comenzar = card.get<kit::Button>(u"btnComenzar");
    const QString id = QString::number(idTraslado);
    // Leaves before any binding, so the buttons of these cards stay as the template has them.
    if (kind == CardKind::Inactivo || kind == CardKind::FueraHorario)
        return; // nothing to do yet on these
    CardActions *a = &actions;
    // The other kinds can be cancelled, whatever the switch below adds.
    cancelar->bind(QStringLiteral("MenuManagement.btnCancelarTraslado"), [a, idTraslado] { a->btnCancelarTraslado(idTraslado); }, id);
    switch (kind) {
    case CardKind::EnCurso:
        pausar->bind(QStringLiteral("MenuManagement.btnPausarTraslado"), [a, idTraslado] { a->btnPausarTraslado(idTraslado); }, id);
        continuar->show();
        continuar->bind(QStringLiteral("MenuManagement.onBtnContinuar"), [a] { a->onBtnContinuar(); });
        break;
    case CardKind::Inicial:
        pausar->bind(QStringLiteral("MenuManagement.btnPausarTraslado"), [a, idTraslado] { a->btnPausarTraslado(idTraslado); }, id);
        continuar->hide();
        comenzar->show();
        comenzar->setInteractable(true);
        comenzar->bind(QStringLiteral("MenuManagement.onBtnComenzar"), [a, position] { a->onBtnComenzar(position); },
                       QString::number(position));
        break;
    // A postponed transfer has no button of its own for resuming: the pause button takes the
    // resume picture, caption and handler, while Continuar is greyed and gets no handler here.
    case CardKind::Postergado:
        card.get<kit::Image>(u"Image")->setColor(BoardColors::colorPausado);
        pausar->background()->setSprite(BoardSprites::spriteReanudar);
        pausar->caption()->setText(QStringLiteral("REANUDAR"));
        pausar->bind(QStringLiteral("MenuManagement.btnReanudarTraslado"), [a, idTraslado] { a->btnReanudarTraslado(idTraslado); }, id);
        continuar->background()->setColor(BoardColors::colorDeshabilitado);
        break;
    default:
        break;
    }
}

} // namespace

// Fills the shared summary first, then what just the active cards have: urgency, the current leg,
// the spoken text and the buttons. The view must hold a transfer and a patient, as both are
// dereferenced unchecked.
void fillActiveCard(kit::Element &card, const TransferView &view, CardKind kind, int position, CardActions &actions)
{
    const Traslado &t = *view.traslado;
    card.setTag(cardKindCode(kind));
    fillSummary(card, view, SummaryUse::Card, kind == CardKind::FueraHorario, actions);

    // Urgency is a mark at the very start of the observation: "(*) Llamar antes" is urgent,
    // "Llamar antes (*)" is not, nor is a transfer without an observation.
    const bool urgent = t.observacion && t.observacion->startsWith(QStringLiteral("(*)"));
    if (urgent)
        card.get<kit::Image>(u"pnlProgramacion/pnlContent")->setColor(BoardColors::colorUrgente);
    setText(card, "pnlTipoTraslado/lblTipoTraslado", t.idaYVuelta ? QStringLiteral("SI") : QStringLiteral("NO"));

    // The card shows the leg the bearer is to walk, worked out from the destinations, the current
    // site and the state, rather than the whole route. The ids it gives are looked up in the view.
    const transfer::Leg leg = transfer::cardLeg(view.destinationSites(), t.idSitioActual, t.idEstado);
    setText(card, "pnlOrigen/lblOrigen", siteName(view.siteAt(leg.from)));
    setText(card, "pnlDestino/lblDestino", siteName(view.siteAt(leg.to)));
    // Kinds other than these two are spoken without a state.
    const QString state = kind == CardKind::Postergado ? QStringLiteral("Postergado")
                          : kind == CardKind::EnCurso  ? QStringLiteral("En curso")
                                                       : QString();
    speak(card, {state, urgent, transfer::spokenPatient(*view.paciente), spokenSite(view.siteAt(leg.from)),
                 spokenSite(view.siteAt(leg.to)), t.fechaHora.format(u"HH:mm")});
    bindCardButtons(card, kind, t.idTraslado, position, actions);
}

// Shows the whole route, from the origin to the last site, instead of one leg. view.sitios must
// not be empty, since back() is taken from it without a check.
void fillDoneCard(kit::Element &card, const TransferView &view, const QString &razon)
{
    const Traslado &t = *view.traslado;
    fillPatient(card, *view.paciente, PictureTint::Sex);
    // The type in its coloured band, as on every card; under "Ida y vuelta:" whether it was one.
    fillType(card, view);
    setText(card, "pnlTipoTraslado/lblTipoTraslado", t.idaYVuelta ? QStringLiteral("SI") : QStringLiteral("NO"));
    setText(card, "pnlOrigen/lblOrigen", siteName(view.origen));
    setText(card, "pnlDestino/lblDestino", siteName(view.sitios.back()));
    setText(card, "pnlProgramacion/lblFecha", t.fechaHora.format(u"dd/MM"));
    setText(card, "pnlProgramacion/lblHora", t.fechaHora.format(u"HH:mm"));
    // The date of the last change stands as the date done, beside the scheduled one above.
    setText(card, "pnlProgramacion/lblFechaRealizado", t.fechaModificacion.format(u"dd/MM"));
    setText(card, "pnlProgramacion/lblHoraRealizado", t.fechaModificacion.format(u"HH:mm"));
    setText(card, "pnlMedioTransporte/lblMedioTransporte", view.medio ? transfer::upperTrim(view.medio->nombre) : QString());
    // The reason is written for these two states; for others the argument is ignored.
    if (t.idEstado == codes::EstadoCancelado || t.idEstado == codes::EstadoServidor11)
        setText(card, "pnlRazon/lblRazon", razon);
    // A state other than EstadoFinalizado is spoken as "Cancelado", which includes
    // EstadoServidor11. Urgency is not announced on a done card.
    speak(card, {t.idEstado == codes::EstadoFinalizado ? QStringLiteral("Realizado") : QStringLiteral("Cancelado"), false,
                 transfer::spokenPatient(*view.paciente), spokenSite(view.origen), spokenSite(view.sitios.back()),
                 t.fechaHora.format(u"HH:mm")});
}

// Used for cards and for the detail panel alike; `use` changes just the wording of the
// destinations notice. Elements with nothing to show are hidden, emptied or unbound, because the
// same ones may have been filled for another transfer.
void fillSummary(kit::Element &at, const TransferView &view, SummaryUse use, bool keepPictureTint, CardActions &actions)
{
    const Traslado &t = *view.traslado;
    fillType(at, view);

    auto *title = label(at, "pnlDestino/imgTitle/Title");
    auto *destinos = at.get<kit::Button>(u"pnlDestino/btnDestinos");
    auto *disabled = at.get<kit::Button>(u"pnlDestino/btnDestinosDisable");
    // Two buttons share the place and one is shown: with 1 destination the disabled one under the
    // singular title, with 2 or more the one that opens the list.
    const bool several = view.destinos.size() >= 2;
    title->setText(several ? transfer::kTituloProximoDestino : transfer::kTituloDestino);
    destinos->setShown(several);
    disabled->setShown(!several);
    const qint32 id = t.idTraslado;
    CardActions *a = &actions;
    if (several) {
        // The text is built now and caught by the handler, so the notice shows the destinations as
        // they were when the card was filled.
        const QString text = use == SummaryUse::Card
                                 ? transfer::cardDestinationsText(t, view.originPlace(), view.destinationPlaces())
                                 : transfer::panelDestinationsText(t, view.originPlace(), view.destinationPlaces());
        destinos->bind(QStringLiteral("MenuManagement.showDestinos"), [a, text, id] {
            // Gives the board the same title as the notice, so it can find that notice and close
            // it if the transfer leaves the list.
            a->watchOpenOn(id, QStringLiteral("Destinos"));
            showInfo(QStringLiteral("Destinos"), text);
        }, QString::number(id));
    } else {
        // An empty binding replaces the handler of an earlier transfer, which would otherwise
        // still hold that one's text and id.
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
        observacion->bind(QStringLiteral("MenuManagement.showObservacion"), [a, text, id] {
            a->watchOpenOn(id, QStringLiteral("Observaciones"));
            showInfo(QStringLiteral("Observaciones"), text);
        }, QString::number(id));
    }

    // The accessories are split over two labels side by side, and both are written even when one
    // column is empty.
    const auto columns = transfer::accessoryColumns(view.accesorios);
    setText(at, "pnlAccesoriosCuidados/lblAccesorios1", columns.first);
    setText(at, "pnlAccesoriosCuidados/lblAccesorios2", columns.second);
}

} // namespace board

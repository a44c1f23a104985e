/*
 * Turns a list of transfers into cards and redoes only the cards whose content differs. For each
 * transfer, show() gathers the records a card displays into a CardInputs and compares it with the
 * one kept for the same place from the previous run. It then either keeps the standing card or has
 * the container make one and fills it. The same walk stores the kind given to each active card,
 * and kindChangedByClock() later replays that calculation against the current time.
 */
#include "ui/board/BoardCards.h"

#include "ui/board/CardFill.h"
#include "ui/board/CardTemplates.h"
#include "ui/board/TransferView.h"

#include "data/GenericDataManagement.h"
#include "data/TransferParts.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "records/Codes.h"
#include "records/SameRecord.h"
#include "server/UtilsManagement.h"
#include "ui/kit/Container.h"

#include <algorithm>

namespace board {

using namespace records;

namespace {

template <class R>
bool sameRecords(const std::vector<R> &a, const std::vector<R> &b)
{
    // The sizes go first: this form of std::equal takes no end for b and would read past a shorter
    // one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const R &x, const R &y) { return sameRecord(x, y); });
}

template <class R>
bool sameOptional(const std::optional<R> &a, const std::optional<R> &b)
{
    // Two empty optionals are equal. Past the first test both sides hold a value or neither does,
    // so *b is reached only when it exists.
    return a.has_value() == b.has_value() && (!a || sameRecord(*a, *b));
}

template <class R>
std::vector<R> copies(const RefList<R> &list)
{
    std::vector<R> out;
    out.reserve(list.size());
    for (const auto &r : list)
        out.push_back(*r);
    return out;
}

template <class R>
std::optional<R> copyOf(const Ref<R> &r)
{
    return r ? std::optional<R>(*r) : std::nullopt;
}

} // namespace

// Everything a card shows comes from these: two cards made from equal inputs are the same card.
struct CardInputs {
    // Null once the element is destroyed, so show() cannot keep a card that is gone. Left out of
    // the comparison below.
    QPointer<kit::Element> card; // the card made from them
    // Must be set before comparing, as operator== reads through it without a check.
    const QString *templateName = nullptr;
    int kind = -1; // a CardKind; -1 for a completed card
    int position = 0; // the transfer's place in the list shown, which its start button names
    bool birthday = false;
    Traslado traslado;
    Paciente paciente;
    Sitio origen;
    std::vector<TrasladoDestino> destinos;
    std::vector<Sitio> sitios;
    std::optional<MedioTransporte> medio;
    std::optional<TrasladoTipo> tipo;
    QStringList accesorios;
    QString razon;

    bool operator==(const CardInputs &o) const
    {
        return *templateName == *o.templateName && kind == o.kind && position == o.position && birthday == o.birthday
            && accesorios == o.accesorios && razon == o.razon && sameRecord(traslado, o.traslado)
            && sameRecord(paciente, o.paciente) && sameRecord(origen, o.origen) && sameRecords(destinos, o.destinos)
            && sameRecords(sitios, o.sitios) && sameOptional(medio, o.medio) && sameOptional(tipo, o.tipo);
    }
};

namespace {

// Keeps the address of templateName, not a copy, so the string must outlive the result: pass one
// of the prefab constants, never a temporary. The records are copied, giving the next show() a
// fixed picture to compare with.
CardInputs inputsOf(const TransferView &view, const QString &templateName, int kind, int position, const QString &razon)
{
    CardInputs in;
    in.templateName = &templateName;
    in.kind = kind;
    in.position = position;
    // Depends on more than the records: the same patient's card is made again when this answer
    // changes.
    in.birthday = server::UtilsManagement::isBirthDay(view.paciente->fechaNacimiento);
    in.traslado = *view.traslado;
    in.paciente = *view.paciente;
    in.origen = *view.origen;
    in.destinos = copies(view.destinos);
    in.sitios = copies(view.sitios);
    in.medio = copyOf(view.medio);
    in.tipo = copyOf(view.tipo);
    in.accesorios = view.accesorios;
    in.razon = razon;
    return in;
}

const QString &activeTemplate(CardKind kind)
{
    switch (kind) {
    case CardKind::Inicial: return prefabTrasladoInicial;
    case CardKind::Inactivo: return prefabTrasladoInactivo;
    case CardKind::FueraHorario: return prefabTrasladoFueraHorario;
    case CardKind::EnCurso:
    case CardKind::Postergado: break;
    }
    // EnCurso and Postergado share this template, so the name alone cannot tell their cards apart;
    // CardInputs compares the kind as well.
    return prefabTraslado;
}

QString cancellationReason(const data::TransferParts &parts, const Traslado &t)
{
    if (t.idEstado != codes::EstadoCancelado && t.idEstado != codes::EstadoServidor11)
        return {};
    const auto razones = parts.razonesCancelacion(t.idTraslado);
    // The fallback text stands only for a transfer with no reasons at all; a first reason without
    // an observacion gives an empty text.
    return razones.empty() ? QStringLiteral("NO ESPECIFICADA") : razones.front()->observacion.value_or(QString());
}

} // namespace

BoardCards::BoardCards(platform::Services &services, kit::Container &list, CardActions &actions)
    : m_services(services), m_list(list), m_actions(actions)
{
}

BoardCards::~BoardCards() = default;

int BoardCards::show(data::GenericDataManagement &service, const RefList<Traslado> &traslados, bool active,
                     const std::vector<qint32> &nuevos, const Learn &learn)
{
    m_kinds.clear();
    m_traslados = traslados;
    const data::TransferParts parts(service);
    // Read once, so that all the cards are judged against the same moment.
    const DateTime now = DateTime::fromQDateTime(m_services.clock.now(), DateTime::Kind::Local);
    std::vector<std::unique_ptr<CardInputs>> shown;
    shown.reserve(traslados.size());
    int newCard = -1;
    int counter = 0;
    {
        auto refill = m_list.refill();
        for (size_t position = 0; position < traslados.size(); ++position) {
            const auto view = TransferView::look(service, parts, traslados[position]);
            if (!view)
                continue;
            const Traslado &t = *view->traslado;
            std::unique_ptr<CardInputs> in;
            CardKind kind{};
            if (active) {
                // The kind depends on how many earlier transfers counted for the start, so list
                // order matters: after two that counted, the third is judged with counter 2.
                kind = cardKind(t.idEstado, minutesUntilDue(t.fechaHora, now), counter);
                if (countsForStart(kind))
                    ++counter;
                m_kinds.emplace_back(view->traslado, kind);
                // With several Inicial cards the last in the list wins; with none, the earlier
                // start card stays.
                if (kind == CardKind::Inicial)
                    m_startCard = view->traslado;
                // Called for kept cards too, since the choice to keep or make comes later.
                learn(*view, kind);
                in = std::make_unique<CardInputs>(inputsOf(*view, activeTemplate(kind), int(kind), int(position), {}));
            } else {
                const QString &name = t.idEstado == codes::EstadoFinalizado ? prefabTrasladoRealizadoOk
                                                                            : prefabTrasladoRealizadoNotOk;
                in = std::make_unique<CardInputs>(inputsOf(*view, name, -1, int(position), cancellationReason(parts, t)));
            }
            // The card's place, which falls behind `position` once a transfer is skipped: if
            // transfer 0 has no view, transfer 1 gets card 0.
            const int at = refill.position();
            const CardInputs *before = size_t(at) < m_shown.size() ? m_shown[size_t(at)].get() : nullptr;
            kit::Element *card = nullptr;
            // Cards are compared place by place, not searched for. When a transfer is inserted at
            // the top, those below it move to another position and their cards are made again.
            if (before && before->card && before->card == m_list.at(at) && *before == *in) {
                card = refill.keep();
            } else if ((card = refill.make(*in->templateName))) {
                if (active)
                    fillActiveCard(*card, *view, kind, int(position), m_actions);
                else
                    fillDoneCard(*card, *view, in->razon);
            }
            if (!card)
                continue;
            if (newCard < 0 && std::find(nuevos.begin(), nuevos.end(), t.idTraslado) != nuevos.end())
                newCard = at;
            // Pushed only when a card exists, so that an index in `shown` matches the card's place
            // in the container.
            shown.push_back(std::move(in));
        }
    }
    // The refill has put every card in its place: a made one or the one that took its state.
    for (size_t at = 0; at < shown.size(); ++at)
        shown[at]->card = m_list.at(int(at));
    m_shown = std::move(shown);
    return newCard;
}

void BoardCards::forget()
{
    // m_shown stays, so the next show() can still keep the standing cards whose inputs are equal.
    m_kinds.clear();
    m_traslados.clear();
}

void BoardCards::clear()
{
    m_kinds.clear();
    m_traslados.clear();
    m_shown.clear();
    auto refill = m_list.refill(); // nothing walked: every card goes
}

bool BoardCards::kindChangedByClock() const
{
    const auto now = DateTime::fromQDateTime(m_services.clock.now(), DateTime::Kind::Local);
    int counter = 0;
    // Repeats the counting of show() in the same order. One transfer coming due can alter the
    // counter for those after it, but the first difference already settles the answer. After a
    // show of completed cards the list is empty and the result is false.
    for (const auto &[traslado, kind] : m_kinds) {
        const CardKind due = cardKind(traslado->idEstado, minutesUntilDue(traslado->fechaHora, now), counter);
        if (countsForStart(due))
            ++counter;
        if (due != kind)
            return true;
    }
    return false;
}

} // namespace board

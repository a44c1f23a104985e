/*
 * Builds the six card templates of the transfer list from a single recipe. addCardTemplates()
 * registers one builder per template name, and each builder runs buildCard() with the Look bound
 * to that name. buildCard() first makes the full set of elements and then hides or disables what
 * the Look has no use for. Cards of every kind therefore share the same element paths, and code
 * that fills a card can look them up without knowing its kind.
 */
#include "ui/board/CardTemplates.h"

#include "ui/board/BoardColors.h"
#include "ui/transfer/TrasladoPanel.h"
#include "ui/kit/Button.h"
#include "ui/kit/Container.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace board {

namespace {

enum class Look { Active, Start, Waiting, Later, Done, DoneNotOk };

// A path that leads to no element is passed over, so one list of paths can serve cards that lack
// some of them.
void hide(kit::Element &card, const char *path)
{
    if (auto *element = card.find(path))
        element->hide();
}

void disable(kit::Element &card, const char *path)
{
    if (auto *button = card.get<kit::Button>(path))
        button->setInteractable(false);
}

kit::Button *addButton(kit::Element &card, const QString &name, const QString &caption)
{
    auto *button = card.add<kit::Button>(name);
    button->setCaption(caption);
    return button;
}

// The order matters: everything is added first, because hide() and disable() find elements by path
// and would pass over one added later.
void buildCard(kit::Element &card, Look look)
{
    card.add<kit::Image>(QStringLiteral("Image"));
    transfer::addTrasladoSummary(card);
    auto *programacion = card.get<kit::Panel>(u"pnlProgramacion");
    programacion->add<kit::Image>(QStringLiteral("pnlContent"));
    programacion->add<kit::Label>(QStringLiteral("lblFechaRealizado"));
    programacion->add<kit::Label>(QStringLiteral("lblHoraRealizado"));
    card.add<kit::Panel>(QStringLiteral("pnlRazon"))->add<kit::Label>(QStringLiteral("lblRazon"));

    addButton(card, QStringLiteral("btnCancelar"), QStringLiteral("CANCELAR"));
    auto *pausar = addButton(card, QStringLiteral("btnPausar"), QStringLiteral("POSTERGAR"));
    pausar->add<kit::Image>(QStringLiteral("Image"), QStringLiteral("pausar"));
    auto *continuar = addButton(card, QStringLiteral("btnContinuar"), QStringLiteral("CONTINUAR"));
    continuar->add<kit::Image>(QStringLiteral("Image"));
    // Starts out not interactable in every template; the looks below only decide whether it is
    // seen.
    addButton(card, QStringLiteral("btnComenzar"), QStringLiteral("COMENZAR"))->setInteractable(false);

    const bool done = look == Look::Done || look == Look::DoneNotOk;
    // Only the two completed looks keep the completion date and time visible.
    if (!done) {
        hide(card, "pnlProgramacion/lblFechaRealizado");
        hide(card, "pnlProgramacion/lblHoraRealizado");
        hide(card, "pnlRazon");
    }
    switch (look) {
    case Look::Active: // postponed or in progress
        hide(card, "btnComenzar");
        break;
    case Look::Start:
        hide(card, "btnContinuar");
        break;
    case Look::Later:
        // Not yet time: the patient picture keeps the card's muted tint.
        card.get<kit::Image>(u"imgSexo")->setColor(BoardColors::colorFueraHorario);
        // A card that is not yet due has the limits of a waiting one as well: no continue button,
        // and cancel and postpone visible but not interactable.
        [[fallthrough]];
    case Look::Waiting:
        hide(card, "btnContinuar");
        for (const char *path : {"btnCancelar", "btnPausar"})
            disable(card, path);
        break;
    case Look::DoneNotOk:
    case Look::Done:
        for (const char *path : {"btnCancelar", "btnPausar", "btnContinuar", "btnComenzar", "Button",
                                 "pnlDestino/btnDestinos", "pnlDestino/btnDestinosDisable"})
            hide(card, path);
        // The two completed looks differ only here: DoneNotOk keeps the reason panel in view.
        if (look == Look::Done)
            hide(card, "pnlRazon");
        break;
    }
}

} // namespace

void addCardTemplates(kit::Container &content)
{
    const std::pair<const QString &, Look> templates[] = {
        {prefabTraslado, Look::Active},          {prefabTrasladoInicial, Look::Start},
        {prefabTrasladoInactivo, Look::Waiting}, {prefabTrasladoFueraHorario, Look::Later},
        {prefabTrasladoRealizadoOk, Look::Done}, {prefabTrasladoRealizadoNotOk, Look::DoneNotOk},
    };
    // The look is copied into the builder, since the local array is gone by the time a card is
    // made after this function returns.
    for (const auto &[name, look] : templates)
        content.setTemplate(name, [look = look](kit::Element &card) { buildCard(card, look); });
}

} // namespace board

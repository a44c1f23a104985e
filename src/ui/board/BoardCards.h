#pragma once

#include "records/Records.h"
#include "ui/board/CardKind.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace kit {
class Container;
class Element;
} // namespace kit
namespace data {
class GenericDataManagement;
}
namespace platform {
struct Services;
}

namespace board {

class CardActions;
struct TransferView;
struct CardInputs;

// The board's list of transfer cards ("pnlContent"): the card each transfer gets, made again only
// when something it shows has changed (a refresh that brought the same transfers leaves every
// card as it stands), and the kinds of the "Activos" cards, which the clock alone can change.
class BoardCards {
public:
    // Hears each "Activos" transfer with its card's kind, in list order, before its card is made.
    using Learn = std::function<void(const TransferView &, CardKind)>;

    BoardCards(platform::Services &services, kit::Container &list, CardActions &actions);
    ~BoardCards();
    BoardCards(const BoardCards &) = delete;
    BoardCards &operator=(const BoardCards &) = delete;

    kit::Container &list() const { return m_list; }

    // Shows `traslados` in their order, as "Activos" cards when `active`, else as completed ones;
    // a transfer whose records are not all held gets no card. Gives the position of the first
    // card of a transfer among `nuevos`, or -1.
    int show(data::GenericDataManagement &service, const records::RefList<records::Traslado> &traslados, bool active,
             const std::vector<qint32> &nuevos, const Learn &learn);
    // No card at all.
    void clear();
    // Whether the clock alone has changed the kind of an "Activos" card since it was shown.
    bool kindChangedByClock() const;
    // A login, a logout: nothing shown to follow until the next show.
    void forget();
    // The transfers last shown, in list order; a card's place names one of them.
    const records::RefList<records::Traslado> &traslados() const { return m_traslados; }
    // The transfer whose card last was the start card; kept until another one gets it.
    const records::Ref<records::Traslado> &startCard() const { return m_startCard; }

private:
    platform::Services &m_services;
    kit::Container &m_list;
    CardActions &m_actions;
    records::RefList<records::Traslado> m_traslados;
    records::Ref<records::Traslado> m_startCard;
    // What each card of the list was made from, by position.
    std::vector<std::unique_ptr<CardInputs>> m_shown;
    // The transfers of the "Activos" cards in list order, each with the kind its card got.
    std::vector<std::pair<records::Ref<records::Traslado>, CardKind>> m_kinds;
};

} // namespace board

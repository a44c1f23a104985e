#pragma once

// What the screens that open over the board (the step screen, the scanner) and the start-up ask
// of the board shell. MenuManagement implements it; deriving from it makes the board the
// interface's current one for as long as it lives, as the data service's calls are found.

#include "data/ScreenCalls.h"
#include "records/Records.h"

#include <QString>

namespace shell {

class BoardShell : public data::ScreenCall<BoardShell> {
public:
    virtual ~BoardShell() = default;

    // A bearer has logged in: the board opens on their transfers.
    virtual void init() = 0;
    // The menu name of the screen at the front, on which the header's title button acts.
    virtual void setMenuActual(const QString &name) = 0;
    virtual QString getMenuActual() const = 0;
    // The two status chips: the bearer available or busy, and the transfer's state.
    virtual void setEstadoCamillero(bool estado) = 0;
    virtual void setEstadoTraslado(const QString &estado) = 0;
    // The transfer in progress the board found; none once the walk has ended. Clearing it
    // rebuilds the cards.
    virtual records::Ref<records::Traslado> trasladoEnCurso() const = 0;
    virtual void clearTrasladoEnCurso() = 0;
    // Rebuilds the cards from the read buffer.
    virtual void populateGrid() = 0;
    virtual void StartRefresh() = 0;
};

} // namespace shell

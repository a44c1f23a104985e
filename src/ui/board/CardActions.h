#pragma once

#include <QString>
#include <QtGlobal>

namespace board {

// What the buttons of a card and of a transfer summary do: the board's handlers of the same names.
class CardActions {
public:
    virtual void btnCancelarTraslado(qint32 idTraslado) = 0;
    virtual void btnPausarTraslado(qint32 idTraslado) = 0;
    virtual void btnReanudarTraslado(qint32 idTraslado) = 0;
    virtual void onBtnComenzar(int position) = 0;
    virtual void onBtnContinuar() = 0;
    // A notice about the transfer opened from its summary (its destinations, its observations),
    // closed when the transfer leaves the list.
    virtual void watchOpenOn(qint32 idTraslado, const QString &title) = 0;

protected:
    ~CardActions() = default;
};

} // namespace board

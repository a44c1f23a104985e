#pragma once

#include "records/Records.h"

#include <QObject>
#include <QString>

namespace kit {
class Element;
class Image;
class Label;
class Panel;
} // namespace kit
namespace data {
class BoardCalls;
}
namespace platform {
struct Services;
}

namespace board {

class CardActions;

// The bearer's status and shift: the status chip (available or busy, the reason asked when going
// busy, and a mark while the console has not heard of the change yet), the transfer indicator,
// the bearer events the board records, and the way out (logging out, ending the shift). Its
// elements are the board's, found under its root by name.
class BoardStatus {
public:
    BoardStatus(platform::Services &services, kit::Element &root, data::BoardCalls &board, CardActions &actions);
    ~BoardStatus();
    BoardStatus(const BoardStatus &) = delete;
    BoardStatus &operator=(const BoardStatus &) = delete;

    bool available() const { return m_available; }
    void setEstadoCamillero(bool estado);
    void setEstadoTraslado(const QString &estado);
    // The two indicators, pressed.
    void btnEstado();
    void btnEstadoTraslado();
    // The busy panel's two buttons.
    void btnCambioOcupadoOk();
    void onVolverCambioOcupado();
    void closeBusyPanel();
    // The title button on the board: the logout question, with the end of the shift.
    void onBtnLogout();
    void salir(bool terminarTurno);
    void recordEvent(const QString &evento, const QString &observacion);
    // Follows the queue, so the pending mark goes once the bearer's record is sent.
    void followStatusWrites();

private:
    void showStatusPending();

    platform::Services &m_services;
    data::BoardCalls &m_board;
    CardActions &m_actions;
    kit::Element &m_root;
    kit::Label *m_lblEstadoCamillero;
    kit::Image *m_imgEstadoCamillero;
    kit::Image *m_imgEstadoPendiente;
    kit::Label *m_lblEstadoTraslado;
    kit::Image *m_imgEstadoTraslado;
    kit::Panel *m_pnlCambioOcupado;
    bool m_available = true;
    QMetaObject::Connection m_statusWrites;
};

} // namespace board

#pragma once

#include <QString>

namespace kit {
class Container;
}

// The element templates of the board's transfer cards, made into the list "pnlContent".
namespace board {

inline const QString prefabTraslado = QStringLiteral("prefabTraslado");
inline const QString prefabTrasladoInactivo = QStringLiteral("prefabTrasladoInactivo");
inline const QString prefabTrasladoInicial = QStringLiteral("prefabTrasladoInicial");
inline const QString prefabTrasladoFueraHorario = QStringLiteral("prefabTrasladoFueraHorario");
inline const QString prefabTrasladoRealizadoOk = QStringLiteral("prefabTrasladoRealizadoOk");
inline const QString prefabTrasladoRealizadoNotOk = QStringLiteral("prefabTrasladoRealizadoNotOk");

// Every card holds the transfer summary (TrasladoPanel.h) and these:
//   "Image"                                             Image   the card's background
//   "pnlProgramacion/pnlContent"                        Image   the schedule area's background
//   "pnlProgramacion/lblFechaRealizado", ".../lblHoraRealizado"  Label  when it was completed
//   "pnlRazon/lblRazon"                                 Label   the cancellation reason
//   "btnCancelar", "btnPausar", "btnContinuar", "btnComenzar"   Button (each with a caption
//       "Text"; "btnPausar" and "btnContinuar" also with a background "Image")
// A template shows what its kind uses; buttons a kind cannot use are there, not interactable.
void addCardTemplates(kit::Container &content);

} // namespace board

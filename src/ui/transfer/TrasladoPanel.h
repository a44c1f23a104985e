#pragma once

#include <QString>

namespace kit {
class Element;
class Panel;
} // namespace kit

// A transfer's summary as the layout names it: type, patient, schedule, means of transport,
// origin, destination and accessories. The board's cards carry it, and every panel that shows one
// transfer in full carries it as the element "Traslado" (drawn by TrasladoPanel.qml). The elements
// start empty and shown; each screen's own fill decides what they say.
namespace transfer {

// The summary's elements, added straight under `into`:
//   "pnlColorTraslado/lblTipoTraslado"                 Label   transfer type (its colour is the type's)
//   "imgSexo"                                          Image   patient picture and tint
//   "lblPaciente", "lblEdadDocumento"                  Label   patient name; age and document
//   "pnlTipoTraslado/lblTipoTraslado"                  Label   round trip: "SI", "NO" or "N/A"
//   "pnlProgramacion/lblFecha", ".../lblHora"          Label   scheduled day and time
//   "pnlMedioTransporte/imgTitle", ".../lblMedioTransporte"           Image, Label
//   "Button"                                           Button  the observation dialog
//   "pnlOrigen/imgTitle", "pnlOrigen/lblOrigen"        Image, Label
//   "pnlDestino/imgTitle", ".../imgTitle/Title", ".../lblDestino"     Image, Label, Label
//   "pnlDestino/btnDestinos", ".../btnDestinosDisable" Button  the destinations dialog; its disabled twin
//   "pnlAccesoriosCuidados/imgTitle", ".../lblAccesorios1", ".../lblAccesorios2"  Image, two Labels
// Each section's imgTitle holds a caption Label "Title" (the destination's is set by the fills).
void addTrasladoSummary(kit::Element &into);

// The detail panel: a Panel "Traslado" under `parent`, holding the summary.
kit::Panel *addTrasladoPanel(kit::Element &parent);

// Section captions as the layout writes them.
inline const QString kTituloDestino = QStringLiteral("Destino");
inline const QString kTituloProximoDestino = QStringLiteral("Próximo destino");

} // namespace transfer

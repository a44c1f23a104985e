#pragma once

#include "records/Records.h"

#include <QStringList>
#include <vector>

// The texts a transfer's summary shows, shared by the board's cards, its detail panels and the step
// screen's: names in capitals and cut, accessories in two columns, the current leg, and the
// destinations dialog.
namespace transfer {

constexpr int kPatientNameLimit = 28;
constexpr int kAccessoryNameLimit = 29;

// Upper case without surrounding blanks; a missing text counts as empty.
QString upperTrim(const records::Text &text);
// The first `limit` characters followed by "..." when the text is longer.
QString cutText(const QString &text, int limit);

// "APELLIDO, NOMBRE" for a person (kind "P"), the surname alone for any other kind; cut at 28.
QString patientName(const records::Paciente &paciente);
// For a person: "34 años - DNI: 1234"; for any other kind the empty text.
QString ageAndDocument(const records::Paciente &paciente);

// Accessory names numbered from 1, each in capitals and cut at 29: 1 to 3 in the first column,
// 4 to 6 in the second, each followed by a line break but the third and the sixth. With more than
// six, the sixth line says how many more there are ("Y 3 MÁS"), so the columns never grow.
struct AccessoryColumns {
    QString first, second;
};
AccessoryColumns accessoryColumns(const QStringList &names);

// Where the current leg starts and ends, as positions in the transfer's destination list.
constexpr int kLegOrigin = -1; // the transfer's origin site
constexpr int kLegNone = -2;   // nothing
struct Leg {
    int from = kLegNone, to = kLegNone;
};
// The leg a card shows; `sites` are the destinations' idDestino in list order.
Leg cardLeg(const std::vector<qint32> &sites, const records::OptInt &idSitioActual, qint32 idEstado);
// The leg the board's detail panels show. Back at the origin (a current site that is none of the
// destinations) it is the way back, from the last destination to the origin.
Leg panelLeg(const std::vector<qint32> &sites, const records::OptInt &idSitioActual, qint32 idEstado);

// One site for the destinations dialogs.
struct Place {
    qint32 idSitio = 0;
    QString nombre; // as stored
};
// The card's dialog text: names in capitals, only the next destination listed with a current site.
QString cardDestinationsText(const records::Traslado &traslado, const Place &origin,
                             const std::vector<Place> &destinations);
// The detail panel's dialog text (names as stored): every destination, the next one highlighted.
QString panelDestinationsText(const records::Traslado &traslado, const Place &origin,
                              const std::vector<Place> &destinations);

} // namespace transfer

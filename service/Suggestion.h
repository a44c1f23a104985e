#pragma once

// Which bearer a transfer should go to: one score per bearer, highest first, with its reasons in
// words. Available and on shift first; then fewer open transfers; then the bearer last seen at
// the transfer's origin, or at a site of the same type; then the longest idle. Each part's
// weight is larger than everything the parts after it can add, so the sum orders as that list.

#include <QString>
#include <QStringList>

#include <optional>

namespace service::suggestion {

struct Bearer {
    bool activo = false;
    bool turnoActivo = false;
    bool enCurso = false; // walking a transfer now
    int abiertos = 0;     // open transfers held
    std::optional<qint32> sitio;     // the last site they confirmed, or their last transfer's origin
    std::optional<qint32> tipoSitio; // that site's type
    std::optional<qint64> ociosoSegundos; // since their last state write; none: nothing written
};

struct Transfer {
    qint32 sitioOrigen = 0;
    qint32 tipoSitioOrigen = 0;
};

struct Score {
    int puntaje = 0;
    QStringList motivos;
};

constexpr int MaxIdleMinutes = 29;

Score score(const Bearer &bearer, const Transfer &transfer);

} // namespace service::suggestion

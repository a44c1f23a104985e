#include "Schema.h"

#include "Database.h"
#include "RecordTable.h"

#include "records/Codes.h"

namespace service {

using namespace records;

const std::string &closedStates()
{
    using namespace codes;
    static const std::string list = std::to_string(EstadoFinalizado) + ", " + std::to_string(EstadoServidor9) + ", "
                                    + std::to_string(EstadoCancelado) + ", " + std::to_string(EstadoServidor11) + ", "
                                    + std::to_string(EstadoServidor13);
    return list;
}

// Catalogue tables stay small; every other table grows with the hospital's days, and each query
// the phones or the console make over and over finds its rows through one of these indexes.
const std::vector<std::string> &schemaStatements()
{
    static const std::vector<std::string> statements = {
        tableStatement<AccesorioCuidado>(),
        tableStatement<MedioTransporte>(),
        tableStatement<Sitio>(),
        tableStatement<Motivo>(),
        tableStatement<TipoAccesorioCuidado>(),
        tableStatement<TipoSitio>(),
        tableStatement<TipoUsuarioCamillero>(),
        tableStatement<TrasladoEstado>(),
        tableStatement<TrasladoTipo>(),
        tableStatement<UsuarioCamillero>(),
        tableStatement<Traslado>(),
        tableStatement<Paciente>(),
        tableStatement<TrasladoDestino>(),
        tableStatement<TrasladoAccesorioCuidado>(),
        tableStatement<TrasladoObservacion>(),
        tableStatement<TrasladoPausa>(),
        tableStatement<Mensaje>(),
        tableStatement<UsuarioCamilleroObservacion>(),
        "CREATE INDEX IF NOT EXISTS TrasladosPorCamillero ON Traslados (idUsuarioCamillero)",
        "CREATE INDEX IF NOT EXISTS MensajesPorFecha ON Mensajes (fechaHora)",
        "CREATE INDEX IF NOT EXISTS EventosPorCamillero ON UsuariosCamillerosObservaciones (idUsuario, fechaHora)",
        "CREATE INDEX IF NOT EXISTS ObservacionesPorTraslado ON TrasladosObservaciones (idTraslado)",
        "CREATE INDEX IF NOT EXISTS AccesoriosPorTraslado ON TrasladosAccesoriosCuidados (idTraslado)",
        "CREATE INDEX IF NOT EXISTS DestinosPorTraslado ON TrasladosDestinos (idTraslado, orden)",
        "CREATE INDEX IF NOT EXISTS PausasPorTraslado ON TrasladosPausados (idTraslado)",
        "CREATE INDEX IF NOT EXISTS MensajesPorOrigen ON Mensajes (idUsuarioOrigen, fechaHora)",
        "CREATE INDEX IF NOT EXISTS MensajesPorDestino ON Mensajes (idUsuarioDestino, fechaHora)",
        "CREATE INDEX IF NOT EXISTS TrasladosPorFecha ON Traslados (fechaHora)",
        "CREATE INDEX IF NOT EXISTS TrasladosPorCambio ON Traslados (fechaModificacion)",
        "CREATE INDEX IF NOT EXISTS TrasladosAbiertos ON Traslados (fechaHora) WHERE idEstado NOT IN (" + closedStates() + ")",
    };
    return statements;
}

void createSchema(Database &db)
{
    auto guard = db.lock();
    for (const std::string &statement : schemaStatements())
        db.exec(statement);
}

} // namespace service

#include "Schema.h"

#include "Database.h"
#include "RecordTable.h"

#include "records/Codes.h"

#include <regex>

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
        // What the console follows (ConsoleJournal.cpp) and keeps of its own.
        "CREATE TABLE IF NOT EXISTS CambiosConsola (numero INTEGER PRIMARY KEY, idTraslado INTEGER, idMensaje INTEGER)",
        "CREATE TABLE IF NOT EXISTS TrasladosHistorial (id INTEGER PRIMARY KEY, idTraslado INTEGER NOT NULL, fechaHora INTEGER NOT NULL, "
        "idUsuario INTEGER NOT NULL, porConsola INTEGER NOT NULL, idEstado INTEGER, idUsuarioCamillero INTEGER, idSitioActual INTEGER, "
        "idEvento INTEGER, idObservacion INTEGER)",
        "CREATE INDEX IF NOT EXISTS HistorialPorTraslado ON TrasladosHistorial (idTraslado, id)",
        "CREATE INDEX IF NOT EXISTS HistorialPorUsuario ON TrasladosHistorial (idUsuario, porConsola, id)",
        "CREATE TABLE IF NOT EXISTS TrasladosEntregas (idTraslado INTEGER PRIMARY KEY, idUsuarioCamillero INTEGER NOT NULL, "
        "asignado INTEGER NOT NULL, visto INTEGER)",
        "CREATE TABLE IF NOT EXISTS AtencionesReconocidas (clave TEXT PRIMARY KEY, idUsuario INTEGER NOT NULL, fechaHora INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS Ajustes (clave TEXT PRIMARY KEY, valor INTEGER NOT NULL)",
        // The devices' tokens (DeviceTokens.cpp), by the hash of each.
        "CREATE TABLE IF NOT EXISTS DispositivosSesiones (huella TEXT PRIMARY KEY, idUsuario INTEGER NOT NULL, "
        "creado INTEGER NOT NULL, ultimoUso INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS DispositivosSesionesPorUsuario ON DispositivosSesiones (idUsuario)",
        // Who held a transfer the console gave to another bearer, and when: their device must hear it.
        "CREATE TABLE IF NOT EXISTS TrasladosCedidos (idTraslado INTEGER NOT NULL, idUsuarioCamillero INTEGER NOT NULL, "
        "fechaModificacion INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS CedidosPorCamillero ON TrasladosCedidos (idUsuarioCamillero, fechaModificacion)",
        // What an instance would otherwise keep to itself between requests, so that any number of
        // them serve the same phones and consoles: the last stamp given (StampClock.cpp), the
        // console's sessions (ConsoleSessions.cpp), the failed logins (LoginThrottle.cpp).
        "CREATE TABLE RelojSellos (id INTEGER PRIMARY KEY, ultimo INTEGER NOT NULL)",
        "INSERT INTO RelojSellos (id, ultimo) VALUES (1, 0)",
        "CREATE TABLE SesionesConsola (huella TEXT PRIMARY KEY, idUsuario INTEGER NOT NULL, usuario TEXT, nombre TEXT, "
        "ultimoUso INTEGER NOT NULL)", // milliseconds of the system clock
        "CREATE TABLE IntentosIngreso (clave TEXT PRIMARY KEY, fallos INTEGER NOT NULL, ultimoFallo INTEGER NOT NULL, "
        "hasta INTEGER NOT NULL)",
        // When each bearer's device was last heard of, and its recent writes (Contacts.cpp).
        "CREATE TABLE Contactos (idUsuario INTEGER PRIMARY KEY, ultimo INTEGER NOT NULL, ultimaEscritura INTEGER)",
        "CREATE TABLE ContactosEscrituras (idUsuario INTEGER NOT NULL, fechaHora INTEGER NOT NULL)",
        "CREATE INDEX ContactosEscriturasPorFecha ON ContactosEscrituras (fechaHora)",
        // The day's figures (DayReport.cpp): the history by the time it came, the transfers by when
        // they were asked for, and how each wristband step was read (WristbandReadings.cpp).
        "CREATE INDEX HistorialPorFecha ON TrasladosHistorial (fechaHora)",
        "CREATE INDEX TrasladosPorCreacion ON Traslados (fechaCreacion)",
        "CREATE TABLE LecturasPulsera (idHistorial INTEGER PRIMARY KEY, idTraslado INTEGER NOT NULL, "
        "idUsuario INTEGER NOT NULL, fechaHora INTEGER NOT NULL, idEstado INTEGER NOT NULL, forma INTEGER NOT NULL)",
        "CREATE INDEX LecturasPorFecha ON LecturasPulsera (fechaHora, idUsuario, forma)",
        "CREATE TABLE PulserasDelDia (dia INTEGER NOT NULL, idUsuario INTEGER NOT NULL, escaneadas INTEGER NOT NULL, "
        "tipeadas INTEGER NOT NULL, salteadas INTEGER NOT NULL, PRIMARY KEY (dia, idUsuario))",
    };
    return statements;
}

// The list's statements are written in SQLite's terms; PostgreSQL's INTEGER is 32 bits, and
// the columns hold 64-bit ticks.
std::string schemaStatementFor(Database::Engine engine, const std::string &statement)
{
    if (engine == Database::Engine::Sqlite)
        return statement;
    static const std::regex integer(R"(\bINTEGER\b)");
    return std::regex_replace(statement, integer, "BIGINT");
}

int schemaVersion(Database &db)
{
    auto guard = db.lock();
    db.exec("CREATE TABLE IF NOT EXISTS VersionEsquema (version INTEGER NOT NULL)");
    return int(db.scalar("SELECT MAX(version) FROM VersionEsquema"));
}

// Instances that start together against one server take their turns: each migration runs once.
void createSchema(Database &db)
{
    const auto &list = schemaStatements();
    db.transaction([&] {
        const int version = schemaVersion(db);
        if (version > int(list.size()))
            throw SqlError("the database was made by a newer version of the service (schema " + std::to_string(version)
                           + ", this one knows " + std::to_string(list.size()) + ")");
        if (version == int(list.size()))
            return;
        for (size_t i = size_t(version); i < list.size(); ++i)
            db.exec(schemaStatementFor(db.engine(), list[i]));
        db.exec("DELETE FROM VersionEsquema");
        db.exec("INSERT INTO VersionEsquema (version) VALUES (?1)", {qint64(list.size())});
    });
}

} // namespace service

/*
 * Builds the demo hospital from JSON resources and saves it record by record. The files are merged
 * into one JSON value, each list is read into typed records, and dates that must look recent are
 * then set from offsets in the same JSON items. The whole run uses one now and one stamp taken at
 * its start, so the dates of patients, transfers and messages fit together.
 */
#include "Seed.h"

#include "Hospital.h"

#include "records/Json.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace service {

using namespace records;
using Json = nlohmann::json;

namespace {

Json readSeedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the demo hospital data is missing from the build: " + path.toStdString());
    // Malformed JSON throws here too, so a broken file stops the seeding before a row is saved.
    return Json::parse(file.readAll().toStdString());
}

// hospital.json, then every other demo file in name order, each adding to the lists it names.
Json loadSeedFile()
{
    Json seed = readSeedFile(QStringLiteral(":/service/hospital.json"));
    const QStringList others = QDir(QStringLiteral(":/service")).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : others) {
        if (name == u"hospital.json")
            continue;
        const Json more = readSeedFile(QStringLiteral(":/service/") + name);
        // Rows are appended without a check for equal ids. A list that hospital.json lacks is
        // created by the first push_back, and a value that is not an array is passed over.
        for (auto it = more.begin(); it != more.end(); ++it)
            if (it.value().is_array())
                for (const Json &row : it.value())
                    seed[it.key()].push_back(row);
    }
    return seed;
}

template <class R>
RefList<R> recordsOf(const Json &seed, const char *list)
{
    QString error;
    // A list absent from the seed counts as an empty array and yields no records.
    auto rows = records::json::readList<R>(QByteArray::fromStdString(seed.value(list, Json::array()).dump()), &error);
    if (!rows)
        throw std::runtime_error(std::string("demo data, ") + list + ": " + error.toStdString());
    return *rows;
}

// The item gives whole minutes and the sign the direction: "enMinutos" 30 with sign 1 is 1800
// seconds ahead, "haceMinutos" 15 with sign -1 is 900 seconds back. Without the key the result is
// now itself.
DateTime minutesFrom(const DateTime &now, const Json &item, const char *key, int sign)
{
    return now.addSeconds(sign * 60.0 * item.value(key, 0));
}

// Catalogue rows are created and changed at the seeding stamp.
template <class R>
void seedCatalogue(Database &db, const Json &seed, const char *list, const DateTime &stamp)
{
    for (const auto &row : recordsOf<R>(seed, list)) {
        // The requires test lets one template serve record types with and without this field;
        // where it is lacking, the assignment is not compiled.
        if constexpr (requires { row->fechaCreacion = stamp; })
            row->fechaCreacion = stamp;
        if constexpr (requires { row->fechaModificacion = stamp; })
            row->fechaModificacion = stamp;
        saveRecord(db, *row);
    }
}

void seedPacientes(Database &db, const Json &seed, const DateTime &now, const DateTime &stamp)
{
    const auto rows = recordsOf<Paciente>(seed, "Pacientes");
    // The offsets are read from the raw JSON, so row i is paired with item i. This holds only
    // while the reader keeps the order and count of the list.
    const auto &items = seed["Pacientes"];
    for (size_t i = 0; i < rows.size(); ++i) {
        Paciente &p = *rows[i];
        const Json &item = items[i];
        // Without this key the record keeps the date it was read with; a value of 2 means 172800
        // seconds before now.
        if (item.contains("ingresoHaceDias"))
            p.fechaIngreso = now.addSeconds(-86400.0 * item["ingresoHaceDias"].get<int>());
        if (item.contains("cumpleAniosHoy")) {
            QDate birth(now.date().year() - item["cumpleAniosHoy"].get<int>(), now.date().month(), now.date().day());
            if (!birth.isValid()) // 29 February in a common year
                birth = QDate(birth.year(), 3, 1);
            p.fechaNacimiento = DateTime::fromParts(birth.year(), birth.month(), birth.day(), 0, 0, 0);
        }
        p.modificado = stamp;
        saveRecord(db, p);
    }
}

// Saves each transfer and then the rows that belong to it, which carry its idTraslado. It takes
// the Hospital, not just its Database, because a pause goes through addPausa().
void seedTraslados(Hospital &hospital, const Json &seed, const DateTime &now, const DateTime &stamp)
{
    Database &db = hospital.database();
    const auto rows = recordsOf<Traslado>(seed, "Traslados");
    const auto &items = seed["Traslados"];
    for (size_t i = 0; i < rows.size(); ++i) {
        Traslado &t = *rows[i];
        const Json &item = items[i];
        t.fechaHora = minutesFrom(now, item, "enMinutos", 1);
        t.idUsuarioConsola = 16;
        t.fechaCreacion = t.fechaModificacion = stamp;
        saveRecord(db, t);
        qint32 orden = 0;
        for (qint32 sitio : item.value("destinos", std::vector<qint32>{})) {
            TrasladoDestino d;
            d.idTraslado = t.idTraslado;
            d.idDestino = sitio;
            // Counts from 1 in list order: "destinos" [7, 3] stores site 7 as 1 and site 3 as 2.
            d.orden = ++orden;
            saveRecord(db, d);
        }
        for (qint32 accesorio : item.value("accesorios", std::vector<qint32>{})) {
            TrasladoAccesorioCuidado a;
            a.idTraslado = t.idTraslado;
            a.idAccesorioCuidado = accesorio;
            a.fechaCreacion = a.fechaModificacion = stamp;
            saveRecord(db, a);
        }
        for (const Json &note : item.value("observaciones", Json::array())) {
            TrasladoObservacion o;
            o.idTraslado = t.idTraslado;
            o.idUsuario = t.idUsuarioCamillero;
            o.idTipoObservacion = note.value("idTipoObservacion", 0);
            o.observacion = QString::fromStdString(note.value("observacion", std::string()));
            // The creation is set back together with the note's time, while the modification keeps
            // the seeding stamp.
            o.fechaHora = o.fechaCreacion = minutesFrom(now, note, "haceMinutos", -1);
            o.fechaModificacion = stamp;
            saveRecord(db, o);
        }
        if (item.contains("pausaEstado")) {
            TrasladoPausa pausa;
            pausa.idTraslado = t.idTraslado;
            pausa.idEstado = item["pausaEstado"].get<qint32>();
            hospital.addPausa(pausa);
        }
    }
}

void seedMensajes(Database &db, const Json &seed, const DateTime &now)
{
    const auto rows = recordsOf<Mensaje>(seed, "Mensajes");
    const auto &items = seed["Mensajes"];
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->fechaHora = minutesFrom(now, items[i], "haceMinutos", -1);
        saveRecord(db, *rows[i]);
    }
}

} // namespace

void seedDemoHospital(Hospital &hospital)
{
    const Json seed = loadSeedFile();
    Database &db = hospital.database();
    const DateTime now = hospital.clock().now();
    const DateTime stamp = hospital.clock().next();
    // Sites and accessories are saved before the transfers that name their ids.
    seedCatalogue<TipoSitio>(db, seed, "TiposSitios", stamp);
    seedCatalogue<Sitio>(db, seed, "Sitios", stamp);
    seedCatalogue<MedioTransporte>(db, seed, "MediosTransportes", stamp);
    seedCatalogue<TipoAccesorioCuidado>(db, seed, "TiposAccesoriosCuidados", stamp);
    seedCatalogue<AccesorioCuidado>(db, seed, "AccesoriosCuidados", stamp);
    seedCatalogue<Motivo>(db, seed, "Motivos", stamp);
    seedCatalogue<TipoUsuarioCamillero>(db, seed, "TiposUsuariosCamilleros", stamp);
    seedCatalogue<TrasladoEstado>(db, seed, "TrasladosEstados", stamp);
    seedCatalogue<TrasladoTipo>(db, seed, "TrasladosTipos", stamp);
    seedCatalogue<UsuarioCamillero>(db, seed, "UsuariosCamilleros", stamp);
    seedPacientes(db, seed, now, stamp);
    seedTraslados(hospital, seed, now, stamp);
    seedMensajes(db, seed, now);
}

} // namespace service

// The requests the service answers over and over (the phones' refresh cycle, their writes, the
// console's poll): every statement they run is put to SQLite's query planner, and none may read
// a growing table from end to end. A request that joins a hot path goes in `hotRequests`.

#include "ServiceTestSupport.h"

#include "service/Database.h"
#include "service/Hospital.h"

#include <map>
#include <mutex>
#include <regex>
#include <set>

using namespace servicetest;

namespace {

struct HotRequest {
    std::string method;
    std::string path;
    std::string body;
};

const std::string Stamp = "fechaModificacion=" + Epoch;
const std::string BothStamps = "fechaModificacionTraslado=" + Epoch + "&" + Stamp;

const HotRequest hotRequests[] = {
    // The phone's refresh cycle, every 2 s.
    {"GET", "/checkConnection", ""},
    {"GET", "/Mensajes?idUsuario=1&" + Stamp, ""},
    {"GET", "/Pacientes?idUsuario=1&" + BothStamps, ""},
    {"GET", "/Traslados?idUsuario=1&" + Stamp, ""},
    {"GET", "/TrasladosAccesoriosCuidados?idUsuario=1&" + BothStamps, ""},
    {"GET", "/TrasladosDestinos?idUsuario=1&" + Stamp, ""},
    {"GET", "/TrasladosObservaciones?idUsuario=1&" + BothStamps, ""},
    {"GET", "/UsuariosCamilleros/simple/1", ""},
    // The phone's writes.
    {"PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":2,"idSitioActual":1})"},
    {"PUT", "/Traslados/UpdateDestino/1", R"({"idTraslado":1,"idSitioActual":2})"},
    {"PUT", "/UsuariosCamilleros/1", R"({"idUsuario":1,"activo":false,"turnoActivo":true})"},
    {"POST", "/TrasladosObservaciones",
     R"({"idTraslado":1,"idUsuario":1,"idTipoObservacion":2,"fechaHora":"2024-05-06T10:00:00","observacion":"Ascensor"})"},
    {"POST", "/TrasladosPausados", R"({"idTraslado":1,"idEstado":2,"fechaHora":"2024-05-06T10:00:00"})"},
    {"GET", "/TrasladosPausados/?idTraslado=1", ""}, // on resuming
    {"POST", "/UsuariosCamillerosObservaciones",
     R"({"idUsuario":1,"fechaHora":"2024-05-06T10:00:00","evento":"OCUPADO","observacion":"Almuerzo"})"},
    {"POST", "/Mensajes",
     R"({"idUsuarioOrigen":1,"idUsuarioDestino":16,"fechaHora":"2024-05-06T10:00:00","mensaje":"Voy","tipo":"U"})"},
    {"PUT", "/Mensajes", R"({"id":1,"leido":true})"},
    // A wristband typed, read and then one skipped: how each was read is kept as it comes.
    {"POST", "/TrasladosObservaciones",
     R"({"idTraslado":1,"idUsuario":1,"idTipoObservacion":18,"fechaHora":"2024-05-06T10:01:00","observacion":"SE LEYO EL PACIENTE ADM-240101 MANUALMENTE tipeado"})"},
    {"PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":4})"},
    {"PUT", "/Traslados/1", R"({"idTraslado":1,"idEstado":16})"},
    {"POST", "/TrasladosObservaciones",
     R"({"idTraslado":1,"idUsuario":1,"idTipoObservacion":6,"fechaHora":"2024-05-06T10:02:00","observacion":"PULSERA ILEGIBLE"})"},
    // The console's poll, every second: after a change, and when nothing changed.
    {"GET", "/console/api/estado?cambio=0", ""},
    {"GET", "/console/api/estado?cambio=LAST", ""},
    // A page opening (the whole day), then one change, then nothing; a transfer's history, the
    // bearers suggested for it, and an acknowledgement.
    {"GET", "/console/api/estado?cambio=&primeros=40", ""},
    {"GET", "/console/api/estado?cambio=", ""},
    {"PUT", "/Traslados/2", R"({"idTraslado":2,"idEstado":2})"},
    {"GET", "/console/api/estado?cambio=LAST", ""},
    {"GET", "/console/api/estado?cambio=LAST", ""},
    {"GET", "/console/api/traslados/1", ""},
    {"GET", "/console/api/sugerencias?idSitioOrigen=1", ""},
    {"POST", "/console/api/atencion", R"({"clave":"inicio-1-1-0"})"},
    // The day's report: not polled, but it reads whole days, which it must find by index too.
    {"GET", "/console/api/informe", ""},
    {"GET", "/console/api/informe.csv?tabla=tiempos", ""},
};

// Reference lists: a large hospital's are a few thousand rows, read whole on purpose.
const std::set<std::string> catalogueTables = {
    "AccesoriosCuidados", "MediosTransportes", "Sitios",           "Motivos",         "TiposAccesoriosCuidados",
    "TiposSitios",        "TiposUsuariosCamilleros", "TrasladosEstados", "TrasladosTipos", "UsuariosCamilleros",
    "Contactos", // a row per bearer, as the users
};

// The tables a statement names, by the names its plan uses for them (aliases or their own).
std::map<std::string, std::string> tablesOf(const std::string &sql)
{
    static const std::regex named(R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+(\w+)(?:\s+(?:AS\s+)?(\w+))?)", std::regex::icase);
    static const std::set<std::string> keywords = {"WHERE", "ON", "JOIN", "ORDER", "GROUP", "LIMIT", "SET", "INNER",
                                                   "LEFT", "VALUES", "USING", "UNION", "AND", "OR"};
    std::map<std::string, std::string> out;
    for (std::sregex_iterator it(sql.begin(), sql.end(), named), end; it != end; ++it) {
        const std::string table = (*it)[1];
        out[table] = table;
        const std::string alias = (*it)[2];
        if (!alias.empty() && !keywords.count(QString::fromStdString(alias).toUpper().toStdString()))
            out[alias] = table;
    }
    return out;
}

bool isPartialIndex(service::Database &db, const std::string &table, const std::string &index)
{
    service::Statement s = db.prepare("SELECT partial FROM pragma_index_list(?1) WHERE name = ?2");
    s.bindAll({QString::fromStdString(table), QString::fromStdString(index)});
    return s.step() && s.integer(0) == 1;
}

// The plan's lines that read a growing table whole; a partial index holds only the rows its
// condition keeps (the open transfers), so reading it whole is not reading the table.
std::vector<std::string> fullScans(service::Database &db, const std::string &sql)
{
    static const std::regex scan(R"(^SCAN (\w+)(?: USING (?:COVERING )?INDEX (\w+))?)");
    const auto tables = tablesOf(sql);
    std::vector<std::string> out;
    auto guard = db.lock();
    service::Statement plan = db.prepare("EXPLAIN QUERY PLAN " + sql);
    while (plan.step()) {
        const std::string detail = plan.text(3).toStdString();
        std::smatch m;
        if (!std::regex_search(detail, m, scan) || detail == "SCAN CONSTANT ROW")
            continue;
        const auto table = tables.find(m[1]);
        if (table == tables.end()) {
            out.push_back(detail + " (of no table the statement names)");
            continue;
        }
        if (catalogueTables.count(table->second) || (m[2].matched && isPartialIndex(db, table->second, m[2])))
            continue;
        out.push_back(detail + " (" + table->second + ")");
    }
    return out;
}

TEST(QueryPlans, HotRequestsReadNoGrowingTableWhole)
{
    if (testsupport::TestDatabase::onServer())
        GTEST_SKIP() << "the plans checked are SQLite's";
    ServiceHarness h;
    service::Database &db = h.server().hospital()->database();
    std::mutex mutex;
    std::map<std::string, std::set<std::string>> statements; // SQL -> the requests that ran it
    std::string current;
    db.observeStatements([&](const std::string &sql) {
        std::lock_guard lock(mutex);
        statements[sql].insert(current);
    });
    std::string lastChange = "0";
    for (const auto &r : hotRequests) {
        std::string path = r.path;
        if (const auto at = path.find("LAST"); at != std::string::npos)
            path.replace(at, 4, lastChange);
        {
            std::lock_guard lock(mutex);
            current = r.method + " " + path;
        }
        httplib::Result res = r.method == "GET"   ? h.client().Get(path.c_str())
                              : r.method == "PUT" ? h.client().Put(path.c_str(), r.body, "application/json")
                                                  : h.client().Post(path.c_str(), r.body, "application/json");
        ASSERT_TRUE(res) << current;
        ASSERT_LT(res->status, 300) << current << ": " << res->body;
        if (path.rfind("/console/api/estado", 0) == 0)
            lastChange = json::parse(res->body)["cambio"].get<std::string>();
    }
    db.observeStatements({});
    ASSERT_GT(statements.size(), 20u);
    for (const auto &[sql, requests] : statements) {
        for (const std::string &line : fullScans(db, sql)) {
            ADD_FAILURE() << line << "\n  in: " << sql << "\n  run by: " << *requests.begin();
        }
    }
}

} // namespace

/*
 * Sends a planned day to a running service over HTTP, moving the service's clock along with the
 * plan. play fixes the calendar day, prepare clears and fills the service, and playOne turns each
 * write into its requests. The plan speaks in indexes; the ids the service answers with are kept
 * in PlayedIds and looked up for later writes, so a transfer's creation has to be played before
 * anything else about it. A failed request throws and ends the play, with what was already sent
 * left on the service.
 */
#include "DayPlayer.h"

#include "records/DateTime.h"

#include <QDate>

#include <stdexcept>
#include <thread>

namespace simulator {

using Json = nlohmann::json;
using records::DateTime;

namespace {

// Sent with each Leer, so a phone asks from this fixed date and not from its previous load.
const std::string Epoch = "2020-01-01T00:00:00.000";

// prepare cancels whatever is not closed by this list; a transfer that comes without idEstado
// reads as 0 and counts as open. Of these states the simulator itself sends 8, for a finished
// walk, and 10, for one the bearer cancels.
bool isClosed(int state)
{
    return state == 8 || state == 9 || state == 10 || state == 11 || state == 13;
}

} // namespace

DayPlayer::DayPlayer(const std::string &host, int port, std::string adminToken)
    : m_client(host, port), m_host(host), m_port(port), m_admin(std::move(adminToken))
{
    m_client.set_keep_alive(true);
    m_client.set_tcp_nodelay(true); // small requests one after the other: no waiting on delayed acks
    m_client.set_read_timeout(60, 0);
}

// Throws when there is no answer or the status is outside 200 to 299. An empty token sends no
// Authorization header, and any method other than GET, PUT or POST goes out as DELETE.
Json DayPlayer::call(const std::string &method, const std::string &path, const Json &body, const std::string &token)
{
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    const std::string text = body.is_null() ? std::string() : body.dump();
    httplib::Result res = method == "GET"    ? m_client.Get(path.c_str(), headers)
                          : method == "PUT"  ? m_client.Put(path.c_str(), headers, text, "application/json")
                          : method == "POST" ? m_client.Post(path.c_str(), headers, text, "application/json")
                                             : m_client.Delete(path.c_str(), headers);
    ++m_requests;
    if (!res)
        throw std::runtime_error(method + " " + path + ": no answer (" + httplib::to_string(res.error()) + ")");
    // The null returned here is what makes Ingresar set m_tokens to false.
    if (res->status == 404 && path == "/Dispositivos/Sesion")
        return Json(); // the bare contract: no tokens
    if (res->status < 200 || res->status >= 300)
        throw std::runtime_error(method + " " + path + " " + text + ": " + std::to_string(res->status) + " " + res->body);
    // Parsing without exceptions: a body that is not JSON, such as an empty one, gives a discarded
    // value, so callers that ignore the answer are not stopped by it.
    return Json::parse(res->body, nullptr, false);
}

// Negative seconds fall on the day before: -4 hours gives 20:00. Needs m_midnight, which play sets
// before the first call.
std::string DayPlayer::iso(Seconds at) const
{
    return DateTime(m_midnight + at * DateTime::TicksPerSecond, DateTime::Kind::Unspecified).toIso().toStdString();
}

void DayPlayer::setClock(Seconds at)
{
    // The clock only goes forward, and writes at the same second share one clock request.
    if (at <= m_clock)
        return;
    call("PUT", "/admin/reloj", {{"ahora", iso(at)}}, m_admin);
    m_clock = at;
}

// The day starts clean: the transfers left open are closed the evening before, and the bearers
// and patients of the plan are made.
void DayPlayer::prepare(const DayPlan &plan, PlayedIds &ids)
{
    // This is 20:00 the evening before, ahead of the earliest night login at 22:50.
    setClock(-4 * Hour);
    for (const auto &t : call("GET", "/admin/traslados", Json(), m_admin))
        if (!isClosed(t.value("idEstado", 0)))
            call("POST", "/console/api/traslados/" + std::to_string(t["idTraslado"].get<int>()) + "/cancelar",
                 {{"motivo", "CIERRE ANTES DEL DÍA SIMULADO"}}, m_admin);
    // Passwords are hashed on purpose slowly: the bearers are made by a few clients at once.
    ids.camilleros.assign(plan.camilleros.size(), 0);
    std::vector<std::thread> makers;
    // One slot for each worker. The workers write to separate elements of this and of
    // ids.camilleros, both sized beforehand, so no lock is needed as long as neither vector grows
    // meanwhile.
    std::vector<std::string> failures(4);
    for (size_t worker = 0; worker < 4; ++worker) {
        makers.emplace_back([&, worker] {
            // Each thread has its own connection; m_client and m_requests are left to the calling
            // thread.
            httplib::Client client(m_host, m_port);
            client.set_bearer_token_auth(m_admin);
            // Worker 1 makes bearers 1, 5, 9 and so on. With 55 bearers three workers make 14 each
            // and the last one 13.
            for (size_t b = worker; b < plan.camilleros.size(); b += 4) {
                const BearerPlan &p = plan.camilleros[b];
                const Json body = {{"usuario", p.usuario}, {"password", p.password}, {"nombre", p.nombre}, {"apellido", p.apellido},
                                   {"idTipoUsuario", 2}, {"activo", false}, {"turnoActivo", false}};
                auto res = client.Post("/admin/usuarios", body.dump(), "application/json");
                if (!res || res->status != 201) {
                    failures[worker] = "POST /admin/usuarios " + p.usuario + ": " + (res ? res->body : "no answer");
                    return;
                }
                ids.camilleros[b] = Json::parse(res->body)["idUsuario"].get<int>();
            }
        });
    }
    for (auto &t : makers)
        t.join();
    // An exception leaving a thread would end the program, so a worker notes its failure as text
    // and it is thrown here, once all have been joined.
    for (const std::string &f : failures)
        if (!f.empty())
            throw std::runtime_error(f);
    // Added in one go because the workers do not pass through call, which does the counting
    // elsewhere.
    m_requests += int(plan.camilleros.size());
    for (const PatientPlan &p : plan.pacientes)
        call("POST", "/admin/catalogo/Pacientes",
             {{"numeroAdmision", p.numeroAdmision}, {"nombre", p.nombre}, {"apellido", p.apellido}, {"idDocumentoTipo", "DNI"},
              {"documentoNumero", p.documento}, {"sexo", p.sexo}, {"fechaNacimiento", p.nacimiento}, {"tipoPaciente", "P"},
              {"cama", "A"}, {"habitacion", "100"}, {"piso", "1"}},
             m_admin);
}

PlayedIds DayPlayer::play(const DayPlan &plan, const std::string &day)
{
    const Json now = call("GET", "/admin/reloj", Json(), m_admin);
    const auto serviceNow = DateTime::fromIso(now.value("ahora", std::string()));
    if (!serviceNow)
        throw std::runtime_error("the service did not say its time");
    // Two days ahead passes the four-hour check below at any time of day; tomorrow would fail it
    // from 20:00 on.
    QDate date = day.empty() ? serviceNow->date().addDays(2) : QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    if (!date.isValid())
        throw std::runtime_error("not a day: " + day);
    m_midnight = DateTime::fromParts(date.year(), date.month(), date.day(), 0, 0, 0).ticks();
    // Counted from the midnight of the day to play, so negative until then: at 10:00 two days
    // before, it is -38 hours.
    m_clock = (serviceNow->ticks() - m_midnight) / DateTime::TicksPerSecond;
    if (m_clock >= -4 * Hour)
        throw std::runtime_error("the day to play must begin more than 4 hours after the service's time");

    PlayedIds ids;
    ids.dia = date.toString(Qt::ISODate).toStdString();
    ids.traslados.assign(plan.traslados.size(), 0);
    m_token.assign(plan.camilleros.size(), std::string());
    m_site.assign(plan.traslados.size(), 0);
    prepare(plan, ids);
    for (const Write &w : plan.writes) {
        setClock(w.at);
        playOne(plan, w, ids);
    }
    // Moved on even with no write left, because the transfers never started must be overdue when
    // the day is looked at.
    setClock(EndOfPlay);
    return ids;
}

void DayPlayer::playOne(const DayPlan &plan, const Write &w, PlayedIds &ids)
{
    const int user = w.bearer >= 0 ? ids.camilleros[size_t(w.bearer)] : 0;
    // A write without a bearer goes with the admin token. A bearer's token is empty while logged
    // out and when the service gives none.
    const std::string &token = w.bearer >= 0 ? m_token[size_t(w.bearer)] : m_admin;
    // Still 0 while a Crear is played, since the id comes with its answer.
    const int id = w.transfer >= 0 ? ids.traslados[size_t(w.transfer)] : 0;
    const std::string path = "/console/api/traslados/" + std::to_string(id);
    const std::string at = iso(w.at);
    switch (w.kind) {
    case Write::Crear: {
        const TransferPlan &t = plan.traslados[size_t(w.transfer)];
        Json body = {{"idUsuarioCamillero", user}, {"idSitioOrigen", t.origen}, {"destinos", t.destinos}, {"idTipoTraslado", t.tipo},
                     {"idMedioTransporte", t.medio}, {"idaYVuelta", t.idaYVuelta}, {"urgente", t.urgente}, {"fechaHora", iso(t.programado)},
                     {"numeroAdmision", t.paciente >= 0 ? plan.pacientes[size_t(t.paciente)].numeroAdmision : std::string()}};
        ids.traslados[size_t(w.transfer)] = call("POST", "/console/api/traslados", body, m_admin)["idTraslado"].get<int>();
        m_site[size_t(w.transfer)] = t.origen;
        break;
    }
    case Write::Reasignar:
        call("PUT", path + "/camillero", {{"idUsuarioCamillero", user}}, m_admin);
        break;
    case Write::Cancelar:
        call("POST", path + "/cancelar", {{"motivo", w.text}}, m_admin);
        break;
    case Write::Leer:
        call("GET", "/Traslados?idUsuario=" + std::to_string(user) + "&fechaModificacion=" + Epoch, Json(), token);
        break;
    case Write::Estado:
        // Site 0 means the transfer has not moved. walk names a site for a destination or a
        // return, and the other states repeat the last one known, at first the origin.
        if (w.site)
            m_site[size_t(w.transfer)] = w.site;
        call("PUT", "/Traslados/" + std::to_string(id),
             {{"idTraslado", id}, {"idEstado", w.code}, {"idUsuarioCamillero", user}, {"idSitioActual", m_site[size_t(w.transfer)]},
              {"fechaModificacion", at}},
             token);
        break;
    case Write::Nota:
        call("POST", "/TrasladosObservaciones",
             {{"idTrasladoObservacion", 0}, {"idTraslado", id}, {"idUsuario", user}, {"idTipoObservacion", w.code},
              {"observacion", w.text}, {"fechaHora", at}, {"fechaCreacion", at}, {"fechaModificacion", at}},
             token);
        break;
    case Write::Evento:
        call("POST", "/UsuariosCamillerosObservaciones",
             {{"id", 0}, {"idUsuario", user}, {"fechaHora", at}, {"evento", w.text}, {"observacion", w.detail}}, token);
        break;
    case Write::Pausa:
        call("POST", "/TrasladosPausados", {{"id", 0}, {"idTraslado", id}, {"idEstado", w.code}}, token);
        break;
    case Write::LeerPausa:
        call("GET", "/TrasladosPausados/?idTraslado=" + std::to_string(id), Json(), token);
        break;
    case Write::Ingresar: {
        const BearerPlan &b = plan.camilleros[size_t(w.bearer)];
        // Once the service has answered that it has no sessions, later logins skip the question
        // and send their requests without a token.
        const Json session = m_tokens ? call("POST", "/Dispositivos/Sesion", {{"usuario", b.usuario}, {"password", b.password}}, "")
                                      : Json();
        m_tokens = !session.is_null();
        m_token[size_t(w.bearer)] = m_tokens ? session["token"].get<std::string>() : std::string();
        const std::string &own = m_token[size_t(w.bearer)];
        call("PUT", "/UsuariosCamilleros/" + std::to_string(user), {{"idUsuario", user}, {"activo", true}, {"turnoActivo", true}}, own);
        call("POST", "/UsuariosCamillerosObservaciones",
             {{"id", 0}, {"idUsuario", user}, {"fechaHora", at}, {"evento", "LOGIN"}, {"observacion", "Ingreso a la aplicación"}}, own);
        break;
    }
    case Write::Salir:
        call("PUT", "/UsuariosCamilleros/" + std::to_string(user), {{"idUsuario", user}, {"activo", false}, {"turnoActivo", false}}, token);
        call("POST", "/UsuariosCamillerosObservaciones",
             {{"id", 0}, {"idUsuario", user}, {"fechaHora", at}, {"evento", "LOGOUT"}, {"observacion", "Salida de la aplicación"}}, token);
        // The session ends after the two requests above, which still use its token. As token
        // refers to the entry in m_token, that entry can be cleared only after this call.
        if (m_tokens)
            call("DELETE", "/Dispositivos/Sesion", Json(), token);
        m_token[size_t(w.bearer)].clear();
        break;
    }
}

} // namespace simulator

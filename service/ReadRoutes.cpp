// The reads of the REST contract: the catalogue lists by change stamp, the bearer's own lists,
// the bearer's status record and a transfer's pause.

#include "DeviceAccess.h"
#include "Hospital.h"
#include "RouteSupport.h"

namespace service {

using namespace records;

namespace {

template <class R>
void addCatalogue(Routes &server, Hospital &hospital, const Guard &guard, const char *path)
{
    server.Get(path, guard([&hospital](const httplib::Request &req, httplib::Response &res) {
        std::optional<DateTime> stamp;
        if (stampParam(req, "fechaModificacion", stamp, res))
            replyJson(res, json::writeList(hospital.changedSince<R>(stamp)));
    }));
}

// The hashes a device needs for the offline login of the bearers who use it go to a device with
// a token (or to peers of the open contract) and are bearers' only: a console user's hash never
// leaves the service. A push token goes to its own bearer's device only.
QByteArray usersFor(RefList<UsuarioCamillero> users, const std::optional<Speaker> &speaker)
{
    for (auto &u : users) {
        if (!speaker || u->idTipoUsuario != 2)
            u->password.reset();
        if (!speaker || !speaker->mayActAs(u->idUsuario))
            u->pushNotificationID.reset();
    }
    return json::writeList(users);
}

// A bearer's list: idUsuario plus the stamps named, handed to `read`.
template <class F>
Handler bearerList(const DeviceAccess &access, std::initializer_list<const char *> stampKeys, F read)
{
    std::vector<const char *> keys(stampKeys);
    return access.require([keys, read](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
        qint32 bearer = 0;
        if (!idParam(req, "idUsuario", bearer, res) || !DeviceAccess::mayActAs(speaker, bearer, res))
            return;
        std::vector<std::optional<DateTime>> stamps(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            if (!stampParam(req, keys[i], stamps[i], res))
                return;
        replyJson(res, read(bearer, stamps));
    });
}

} // namespace

// The reference lists hold no patient and no secret, and a device loads them before anyone
// has logged in on it: they need no token.
void addCatalogueRoutes(Routes &server, Hospital &hospital, const Guard &guard, const DeviceAccess &access)
{
    server.Get("/checkConnection", guard([](const httplib::Request &, httplib::Response &res) {
        replyText(res, 200, "OK");
    }));
    addCatalogue<AccesorioCuidado>(server, hospital, guard, "/AccesoriosCuidados");
    addCatalogue<MedioTransporte>(server, hospital, guard, "/MediosTransportes");
    addCatalogue<Sitio>(server, hospital, guard, "/Sitios");
    addCatalogue<Motivo>(server, hospital, guard, "/Motivos");
    addCatalogue<TipoAccesorioCuidado>(server, hospital, guard, "/TiposAccesoriosCuidados");
    addCatalogue<TipoSitio>(server, hospital, guard, "/TiposSitios");
    addCatalogue<TipoUsuarioCamillero>(server, hospital, guard, "/TiposUsuariosCamilleros");
    addCatalogue<TrasladoEstado>(server, hospital, guard, "/TrasladosEstados");
    server.Get("/UsuariosCamilleros", guard([&hospital, &access](const httplib::Request &req, httplib::Response &res) {
        std::optional<DateTime> stamp;
        if (stampParam(req, "fechaModificacion", stamp, res))
            replyJson(res, usersFor(hospital.changedSince<UsuarioCamillero>(stamp), access.speaker(req)));
    }));
    // Transfer types carry no stamp: always the whole list.
    server.Get("/TrasladosTipos", guard([&hospital](const httplib::Request &, httplib::Response &res) {
        replyJson(res, json::writeList(selectRecords<TrasladoTipo>(hospital.database(), "ORDER BY r.id")));
    }));
}

void addBearerRoutes(Routes &server, Hospital &hospital, const Guard &guard, const DeviceAccess &access)
{
    using Stamps = std::vector<std::optional<DateTime>>;
    server.Get("/Traslados", guard(bearerList(access, {"fechaModificacion"}, [&hospital](qint32 bearer, const Stamps &s) {
        return json::writeList(hospital.traslados(bearer, s[0]));
    })));
    server.Get("/Pacientes", guard(bearerList(access, {"fechaModificacionTraslado", "fechaModificacion"},
                                              [&hospital](qint32 bearer, const Stamps &s) {
                                                  return json::writeList(hospital.pacientes(bearer, s[0], s[1]));
                                              })));
    server.Get("/TrasladosAccesoriosCuidados",
               guard(bearerList(access, {"fechaModificacionTraslado", "fechaModificacion"},
                                [&hospital](qint32 bearer, const Stamps &s) {
                                    return json::writeList(hospital.accesorios(bearer, s[0], s[1]));
                                })));
    // The device sends the transfer stamp here under the plain name.
    server.Get("/TrasladosDestinos", guard(bearerList(access, {"fechaModificacion"}, [&hospital](qint32 bearer, const Stamps &s) {
        return json::writeList(hospital.destinos(bearer, s[0]));
    })));
    server.Get("/TrasladosObservaciones",
               guard(bearerList(access, {"fechaModificacionTraslado", "fechaModificacion"},
                                [&hospital](qint32 bearer, const Stamps &s) {
                                    return json::writeList(hospital.observaciones(bearer, s[0], s[1]));
                                })));
    server.Get("/Mensajes", guard(bearerList(access, {"fechaModificacion"}, [&hospital](qint32 user, const Stamps &s) {
        return json::writeList(hospital.mensajes(user, s[0]));
    })));
    server.Get(R"(/UsuariosCamilleros/simple/(\d+))",
               guard(access.require([&hospital](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
                   qint32 id = 0;
                   if (pathId(req, 1, id, res) && DeviceAccess::mayActAs(speaker, id, res))
                       replyRecord(res, withoutPassword(hospital.usuario(id)), "unknown user");
               })));
    // No pause held for the transfer: 404, so the device never restores an invented state.
    server.Get("/TrasladosPausados/?",
               guard(access.require([&hospital](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
                   qint32 id = 0;
                   if (!idParam(req, "idTraslado", id, res))
                       return;
                   const auto traslado = hospital.traslado(id);
                   if (traslado && !DeviceAccess::mayActAs(speaker, traslado->idUsuarioCamillero, res))
                       return;
                   replyRecord(res, hospital.pausa(id), "no pause for this transfer");
               })));
}

} // namespace service

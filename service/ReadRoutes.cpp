// The reads of the REST contract: the catalogue lists by change stamp, the bearer's own lists,
// the bearer's status record and a transfer's pause.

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

// A bearer's list: idUsuario plus the stamps named, handed to `read`.
template <class F>
Handler bearerList(std::initializer_list<const char *> stampKeys, F read)
{
    std::vector<const char *> keys(stampKeys);
    return [keys, read](const httplib::Request &req, httplib::Response &res) {
        qint32 bearer = 0;
        if (!idParam(req, "idUsuario", bearer, res))
            return;
        std::vector<std::optional<DateTime>> stamps(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            if (!stampParam(req, keys[i], stamps[i], res))
                return;
        replyJson(res, read(bearer, stamps));
    };
}

} // namespace

void addCatalogueRoutes(Routes &server, Hospital &hospital, const Guard &guard)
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
    addCatalogue<UsuarioCamillero>(server, hospital, guard, "/UsuariosCamilleros");
    // Transfer types carry no stamp: always the whole list.
    server.Get("/TrasladosTipos", guard([&hospital](const httplib::Request &, httplib::Response &res) {
        replyJson(res, json::writeList(selectRecords<TrasladoTipo>(hospital.database(), "ORDER BY r.id")));
    }));
}

void addBearerRoutes(Routes &server, Hospital &hospital, const Guard &guard)
{
    using Stamps = std::vector<std::optional<DateTime>>;
    server.Get("/Traslados", guard(bearerList({"fechaModificacion"}, [&hospital](qint32 bearer, const Stamps &s) {
        return json::writeList(hospital.traslados(bearer, s[0]));
    })));
    server.Get("/Pacientes", guard(bearerList({"fechaModificacionTraslado", "fechaModificacion"},
                                              [&hospital](qint32 bearer, const Stamps &s) {
                                                  return json::writeList(hospital.pacientes(bearer, s[0], s[1]));
                                              })));
    server.Get("/TrasladosAccesoriosCuidados",
               guard(bearerList({"fechaModificacionTraslado", "fechaModificacion"},
                                [&hospital](qint32 bearer, const Stamps &s) {
                                    return json::writeList(hospital.accesorios(bearer, s[0], s[1]));
                                })));
    // The device sends the transfer stamp here under the plain name.
    server.Get("/TrasladosDestinos", guard(bearerList({"fechaModificacion"}, [&hospital](qint32 bearer, const Stamps &s) {
        return json::writeList(hospital.destinos(bearer, s[0]));
    })));
    server.Get("/TrasladosObservaciones",
               guard(bearerList({"fechaModificacionTraslado", "fechaModificacion"},
                                [&hospital](qint32 bearer, const Stamps &s) {
                                    return json::writeList(hospital.observaciones(bearer, s[0], s[1]));
                                })));
    server.Get("/Mensajes", guard(bearerList({"fechaModificacion"}, [&hospital](qint32 user, const Stamps &s) {
        return json::writeList(hospital.mensajes(user, s[0]));
    })));
    server.Get(R"(/UsuariosCamilleros/simple/(\d+))",
               guard([&hospital](const httplib::Request &req, httplib::Response &res) {
                   qint32 id = 0;
                   if (pathId(req, 1, id, res))
                       replyRecord(res, withoutPassword(hospital.usuario(id)), "unknown user");
               }));
    // No pause held for the transfer: 404, so the device never restores an invented state.
    server.Get("/TrasladosPausados/?", guard([&hospital](const httplib::Request &req, httplib::Response &res) {
        qint32 id = 0;
        if (idParam(req, "idTraslado", id, res))
            replyRecord(res, hospital.pausa(id), "no pause for this transfer");
    }));
}

} // namespace service

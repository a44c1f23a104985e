// The writes of the REST contract. The device repeats a write until it sees a success, so every
// write here may arrive twice: PUTs set values (the same twice gives the same), POSTs of a record
// already stored answer the stored one.

#include "Hospital.h"
#include "RouteSupport.h"

namespace service {

using namespace records;

namespace {

// The id in the path and the one in the body (when given) must agree.
template <class R, class Member>
bool sameId(httplib::Response &res, qint32 id, const R &body, Member member)
{
    if (body.*member == 0 || body.*member == id)
        return true;
    replyText(res, 400, "the body is another record than the path names");
    return false;
}

template <class R, class Write>
Handler putById(std::vector<const char *> keys, qint32 R::*key, Write write, const char *missingText)
{
    return [=](const httplib::Request &req, httplib::Response &res) {
        qint32 id = 0;
        if (!pathId(req, 1, id, res))
            return;
        auto body = readBody<R>(req, res, keys);
        if (body && sameId(res, id, *body, key))
            replyRecord(res, write(id, *body), missingText);
    };
}

template <class R, class Add>
Handler post(std::vector<const char *> keys, Add add)
{
    return [=](const httplib::Request &req, httplib::Response &res) {
        if (auto body = readBody<R>(req, res, keys))
            replyJson(res, json::write(add(*body)));
    };
}

} // namespace

void addWriteRoutes(Routes &server, Hospital &hospital, const Guard &guard)
{
    Hospital *h = &hospital;
    server.Put(R"(/Traslados/(\d+))",
               guard(putById<Traslado>({"idEstado"}, &Traslado::idTraslado,
                                       [h](qint32 id, const Traslado &t) { return h->writeEstado(id, t); },
                                       "unknown transfer")));
    server.Put(R"(/Traslados/UpdateDestino/(\d+))",
               guard(putById<Traslado>({"idSitioActual"}, &Traslado::idTraslado,
                                       [h](qint32 id, const Traslado &t) { return h->writeDestinoActual(id, t); },
                                       "unknown transfer")));
    server.Put(R"(/UsuariosCamilleros/(\d+))",
               guard(putById<UsuarioCamillero>({"activo", "turnoActivo"}, &UsuarioCamillero::idUsuario,
                                               [h](qint32 id, const UsuarioCamillero &u) { return withoutPassword(h->writeUsuario(id, u)); },
                                               "unknown user")));
    server.Post("/TrasladosObservaciones",
                guard(post<TrasladoObservacion>({"idTraslado", "observacion"},
                                                [h](const TrasladoObservacion &o) { return h->addObservacion(o); })));
    server.Post("/TrasladosPausados", guard(post<TrasladoPausa>({"idTraslado", "idEstado"}, [h](const TrasladoPausa &p) {
                    return h->addPausa(p);
                })));
    server.Post("/UsuariosCamillerosObservaciones",
                guard(post<UsuarioCamilleroObservacion>({"idUsuario", "evento"},
                                                        [h](const UsuarioCamilleroObservacion &e) { return h->addEvento(e); })));
    server.Post("/Mensajes", guard(post<Mensaje>({"idUsuarioOrigen", "idUsuarioDestino", "mensaje"},
                                                 [h](const Mensaje &m) { return h->addMensaje(m); })));
    server.Put("/Mensajes", guard([h](const httplib::Request &req, httplib::Response &res) {
        if (auto body = readBody<Mensaje>(req, res, {"id", "leido"}))
            replyRecord(res, h->markMensaje(*body), "unknown message");
    }));
}

} // namespace service

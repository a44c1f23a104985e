// The writes of the REST contract. The device repeats a write until it sees a success, so every
// write here may arrive twice: PUTs set values (the same twice gives the same), POSTs of a record
// already stored answer the stored one. A write names the bearer it is made by; a token that does
// not speak for that bearer is answered 403. A state write that would undo the console is 409.

#include "DeviceAccess.h"
#include "Hospital.h"
#include "RouteSupport.h"

namespace service {

using namespace records;

namespace {

// The id in the path and the one in the body (when given) must agree.
template <class R, class Member>
bool sameId(httplib::Response &res, qint32 id, const R &body, Member member)
{
    // A zero id in the body counts as not given. For a path naming 7, a body with 7 or 0 passes
    // and one with 9 is answered with 400.
    if (body.*member == 0 || body.*member == id)
        return true;
    replyText(res, 400, "the body is another record than the path names");
    return false;
}

// Who a transfer's write is made by: the token's bearer, or the bearer the body names when the
// request speaks for anyone (0: it names none).
bool writerOf(const Speaker &speaker, qint32 named, std::optional<qint32> &writer, httplib::Response &res)
{
    if (named != 0 && !DeviceAccess::mayActAs(speaker, named, res))
        return false;
    writer = speaker.writer();
    if (!writer && named != 0)
        writer = named;
    return true;
}

// A conflict is answered with the transfer as the service holds it, so the device learns what
// happened. Another bearer's transfer tells a token no more than that it moved on.
void replyStateWrite(httplib::Response &res, const Hospital::StateWrite &w, const Speaker &speaker,
                     const QByteArray &stored)
{
    switch (w.outcome) {
    case Hospital::StateWrite::Outcome::Unknown:
        return replyText(res, 404, "unknown transfer");
    case Hospital::StateWrite::Outcome::Stored:
        return replyJson(res, stored);
    case Hospital::StateWrite::Outcome::Conflict:
        break;
    }
    Traslado current = *w.record;
    if (w.otherBearer && !speaker.anyone) {
        current.numeroAdmision.reset();
        current.observacion.reset();
    }
    qCInfo(lcService).noquote() << "state write for transfer" << current.idTraslado << "refused: it is"
                                << (w.otherBearer ? "held by another bearer" : "closed") << "(state" << current.idEstado << ")";
    replyJson(res, json::write(current), 409);
}

template <class Write>
Handler stateWrite(const DeviceAccess &access, const char *key, Write write)
{
    return access.require([key, write](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
        qint32 id = 0;
        if (!pathId(req, 1, id, res))
            return;
        auto body = readBody<Traslado>(req, res, {key});
        std::optional<qint32> writer;
        if (!body || !sameId(res, id, *body, &Traslado::idTraslado) || !writerOf(speaker, body->idUsuarioCamillero, writer, res))
            return;
        const Hospital::StateWrite w = write(id, *body, writer);
        replyStateWrite(res, w, speaker, w.record ? json::write(*w.record) : QByteArray());
    });
}

// A new record made by the bearer `R::*by` names.
template <class R, class Add>
Handler post(const DeviceAccess &access, std::vector<const char *> keys, qint32 R::*by, Add add)
{
    return access.require([=](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
        if (auto body = readBody<R>(req, res, keys); body && DeviceAccess::mayActAs(speaker, (*body).*by, res))
            replyJson(res, json::write(add(*body)));
    });
}

} // namespace

void addWriteRoutes(Routes &server, Hospital &hospital, const Guard &guard, const DeviceAccess &access)
{
    Hospital *h = &hospital;
    server.Put(R"(/Traslados/(\d+))", guard(stateWrite(access, "idEstado", [h](qint32 id, const Traslado &t, auto writer) {
                   return h->writeEstado(id, t, writer);
               })));
    server.Put(R"(/Traslados/UpdateDestino/(\d+))",
               guard(stateWrite(access, "idSitioActual", [h](qint32 id, const Traslado &t, auto writer) {
                   return h->writeDestinoActual(id, t, writer);
               })));
    server.Put(R"(/UsuariosCamilleros/(\d+))",
               guard(access.require([h](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
                   qint32 id = 0;
                   if (!pathId(req, 1, id, res) || !DeviceAccess::mayActAs(speaker, id, res))
                       return;
                   auto body = readBody<UsuarioCamillero>(req, res, {"activo", "turnoActivo"});
                   if (body && sameId(res, id, *body, &UsuarioCamillero::idUsuario))
                       replyRecord(res, withoutPassword(h->writeUsuario(id, *body)), "unknown user");
               })));
    // Observations and events are the bearer's record of what happened: taken also for a
    // transfer that has moved on.
    server.Post("/TrasladosObservaciones",
                guard(post<TrasladoObservacion>(access, {"idTraslado", "observacion"}, &TrasladoObservacion::idUsuario,
                                                [h](const TrasladoObservacion &o) { return h->addObservacion(o); })));
    server.Post("/TrasladosPausados",
                guard(access.require([h](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
                    auto body = readBody<TrasladoPausa>(req, res, {"idTraslado", "idEstado"});
                    if (!body)
                        return;
                    const Hospital::StateWrite w = h->writePausa(*body, speaker.writer());
                    replyStateWrite(res, w, speaker, w.pausa ? json::write(*w.pausa) : QByteArray());
                })));
    server.Post("/UsuariosCamillerosObservaciones",
                guard(post<UsuarioCamilleroObservacion>(access, {"idUsuario", "evento"}, &UsuarioCamilleroObservacion::idUsuario,
                                                        [h](const UsuarioCamilleroObservacion &e) { return h->addEvento(e); })));
    server.Post("/Mensajes", guard(post<Mensaje>(access, {"idUsuarioOrigen", "idUsuarioDestino", "mensaje"}, &Mensaje::idUsuarioOrigen,
                                                 [h](const Mensaje &m) { return h->addMensaje(m); })));
    // A read mark on one of the bearer's own messages, to or from them.
    server.Put("/Mensajes", guard(access.require([h](const httplib::Request &req, httplib::Response &res, const Speaker &speaker) {
        auto body = readBody<Mensaje>(req, res, {"id", "leido"});
        if (!body)
            return;
        const auto stored = selectOne<Mensaje>(h->database(), "WHERE r.id = ?1", {qint64(body->id)});
        if (stored && !speaker.mayActAs(stored->idUsuarioDestino)
            && !DeviceAccess::mayActAs(speaker, stored->idUsuarioOrigen, res))
            return;
        replyRecord(res, h->markMensaje(*body), "unknown message");
    })));
}

} // namespace service

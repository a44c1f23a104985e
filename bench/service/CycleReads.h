#pragma once

#include <string>
#include <vector>

namespace servicebench {

// The reads of one refresh cycle after the probe, as a phone asks them for bearer `user` with
// every list's change stamp at `stamp`.
inline std::vector<std::string> cycleReads(const std::string &user, const std::string &stamp)
{
    const std::string bearer = "?idUsuario=" + user;
    return {
        "/Mensajes" + bearer + "&fechaModificacion=" + stamp,
        "/Pacientes" + bearer + "&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
        "/Traslados" + bearer + "&fechaModificacion=" + stamp,
        "/TrasladosAccesoriosCuidados" + bearer + "&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
        "/TrasladosDestinos" + bearer + "&fechaModificacion=" + stamp,
        "/TrasladosObservaciones" + bearer + "&fechaModificacionTraslado=" + stamp + "&fechaModificacion=" + stamp,
    };
}

} // namespace servicebench

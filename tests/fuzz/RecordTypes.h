/*
 * Calls a generic callable once per record type, passing the type as an explicit template argument
 * and no values, so the callable needs a templated call operator such as a []<class R>() lambda.
 */
#pragma once

// Every record type, for the fuzz targets that read each one from the same bytes.

#include "records/Records.h"

namespace fuzz {

// The order and the count matter to cache_file.cpp, which picks a type by its position modulo 19:
// a first byte of 5 gives 5 >> 1 = 2, the third type, Sitio.
template <class F>
void forEachRecordType(F &&f)
{
    using namespace records;
    f.template operator()<AccesorioCuidado>();
    f.template operator()<MedioTransporte>();
    f.template operator()<Sitio>();
    f.template operator()<Motivo>();
    f.template operator()<TipoAccesorioCuidado>();
    f.template operator()<TipoSitio>();
    f.template operator()<TipoUsuarioCamillero>();
    f.template operator()<TrasladoEstado>();
    f.template operator()<TrasladoTipo>();
    f.template operator()<UsuarioCamillero>();
    f.template operator()<Traslado>();
    f.template operator()<Paciente>();
    f.template operator()<TrasladoDestino>();
    f.template operator()<TrasladoAccesorioCuidado>();
    f.template operator()<TrasladoObservacion>();
    f.template operator()<TrasladoPausa>();
    f.template operator()<Mensaje>();
    f.template operator()<UsuarioCamilleroObservacion>();
    f.template operator()<RegistroDispositivo>();
}

} // namespace fuzz

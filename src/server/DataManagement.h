#pragma once

#include "LifeToken.h"
#include "platform/Http.h"
#include "platform/Registered.h"
#include "platform/Services.h"
#include "store/Containers.h"

#include <QString>
#include <chrono>
#include <functional>

namespace server {

// Every read from the hospital service goes through GetData; the outcome reaches exactly one of
// the two callbacks, on the event loop, once the request has ended.
class DataManagement : public platform::Registered<DataManagement> {
public:
    using SITIOS = store::SITIOS;
    using ACCESORIOS_CUIDADOS = store::ACCESORIOS_CUIDADOS;
    using MEDIOS_TRANSPORTES = store::MEDIOS_TRANSPORTES;
    using PACIENTES = store::PACIENTES;
    using TIPOS_ACCESORIOS_CUIDADOS = store::TIPOS_ACCESORIOS_CUIDADOS;
    using TIPOS_SITIOS = store::TIPOS_SITIOS;
    using TIPOS_USUARIOS_CAMILLEROS = store::TIPOS_USUARIOS_CAMILLEROS;
    using USUARIOS_CAMILLEROS = store::USUARIOS_CAMILLEROS;
    using TRASLADOS = store::TRASLADOS;
    using TRASLADOS_TIPOS = store::TRASLADOS_TIPOS;
    using TRASLADOS_DESTINOS = store::TRASLADOS_DESTINOS;
    using TRASLADOS_ESTADOS = store::TRASLADOS_ESTADOS;
    using TRASLADOS_OBSERVACIONES = store::TRASLADOS_OBSERVACIONES;
    using TRASLADOS_ACCESORIOS_CUIDADOS = store::TRASLADOS_ACCESORIOS_CUIDADOS;
    using MENSAJES = store::MENSAJES;
    using MOTIVOS = store::MOTIVOS;
    using READ_BUFFER = store::READ_BUFFER;
    using REGISTRO = store::REGISTRO;

    using TextCallback = std::function<void(const QString &)>;
    using BodyCallback = std::function<void(QByteArray)>; // the bytes are the callee's
    // A read not answered within this time has failed: a slow answer ties up a connection, and
    // the next refresh asks again anyway.
    static constexpr std::chrono::milliseconds DefaultTimeout{20'000};

    // serviceUrl: the base URL for reads, without a trailing "/" (one is removed if given).
    DataManagement(platform::Services &services, QString serviceUrl);
    ~DataManagement();

    QString ServiceUrlSP;

    // url begins with "/" and may carry a query; it is appended as it stands, unescaped.
    void GetData(const QString &url, TextCallback onComplete = {}, TextCallback onError = {});
    // The same read with the answer handed on as the bytes that came, for lists that may be large:
    // no text copy of them is made. An answer longer than maxBytes (when given) fails the read.
    void GetBody(const QString &url, BodyCallback onComplete, TextCallback onError = {}, qint64 maxBytes = 0);

    // Reads sent and not yet ended.
    int readsInFlight() const { return m_inFlight; }

    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    void finish(const QString &url, platform::HttpResponse response, qint64 maxBytes, const BodyCallback &onComplete,
                const TextCallback &onError);

    platform::Services &m_services;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    int m_inFlight = 0;
    LifeToken m_life;
};

} // namespace server

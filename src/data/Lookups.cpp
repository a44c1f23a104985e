// Single-record lookups and the offline login check, all answered from the read buffer.

#include "GenericDataManagement.h"

#include "platform/PasswordHash.h"
#include "platform/Worker.h"
#include "records/Json.h"

#include <algorithm>

namespace data {

using GDM = GenericDataManagement;
using namespace records;

Ref<Paciente> GDM::getPacienteByCodigo(const Text &codigo)
{
    return m_indexes.pacientes.find(_READ_BUFFER->Pacientes.data, codigo);
}

Ref<Sitio> GDM::getSitiosByID(qint32 idSitio)
{
    return m_indexes.sitios.find(_READ_BUFFER->Sitios.data, idSitio);
}

Ref<MedioTransporte> GDM::getMedioTransporteByID(qint32 idMedioTransporte)
{
    return m_indexes.mediosTransportes.find(_READ_BUFFER->MediosTransportes.data, idMedioTransporte);
}

Ref<AccesorioCuidado> GDM::getAccesorioCuidadoByID(qint32 idAccesorioCuidado)
{
    return m_indexes.accesoriosCuidados.find(_READ_BUFFER->AccesoriosCuidados.data, idAccesorioCuidado);
}

Ref<TrasladoDestino> GDM::getTrasladoDestinoByID(qint32 idTrasladoDestino)
{
    return m_indexes.trasladosDestinos.find(_READ_BUFFER->TrasladosDestinos.data, idTrasladoDestino);
}

Ref<TrasladoTipo> GDM::getTrasladoTipoById(qint32 idTipo)
{
    return m_indexes.trasladosTipos.find(_READ_BUFFER->TrasladosTipos.data, idTipo);
}

Ref<TrasladoEstado> GDM::getEstadoByID(qint32 idEstado)
{
    return m_indexes.trasladosEstados.find(_READ_BUFFER->TrasladosEstados.data, idEstado);
}

Ref<UsuarioCamillero> GDM::getUsuarioCamilleroByID(qint32 idUsuarioCamillero)
{
    return m_indexes.usuariosCamilleros.find(_READ_BUFFER->UsuariosCamilleros.data, idUsuarioCamillero);
}

Ref<Traslado> GDM::getTrasladoById(qint32 idTraslado)
{
    return m_indexes.traslados.find(_READ_BUFFER->Traslados.data, idTraslado);
}

namespace {

bool sameFolded(const Text &held, const QString &given)
{
    return held && held->trimmed().toLower() == given;
}

// A service that keeps hashes serves the hash string of the password as it is compared (trimmed,
// lower case); one that serves the password itself is compared as it stands.
bool passwordMatches(const Text &held, const QString &given)
{
    if (held && platform::password::isHashString(*held))
        return platform::password::verify(*held, given);
    return sameFolded(held, given);
}

} // namespace

void GDM::login(const QString &login, const QString &password, const TextCallback &onOk)
{
    const QString user = login.trimmed().toLower();
    const QString pass = password.trimmed().toLower();
    // The users of that name in list order, each with the password held for them: the first
    // whose password matches decides.
    RefList<UsuarioCamillero> named;
    std::vector<Text> held;
    for (const auto &u : _READ_BUFFER->UsuariosCamilleros.data) {
        if (!u || !sameFolded(u->usuario, user))
            continue;
        named.push_back(u);
        held.push_back(u->password);
    }
    auto firstMatch = [held, pass] {
        for (size_t i = 0; i < held.size(); ++i)
            if (passwordMatches(held[i], pass))
                return int(i);
        return -1;
    };
    auto answer = [named, onOk](int matched) {
        RefList<UsuarioCamillero> found;
        // Only a stretcher-bearer may log in.
        if (matched >= 0 && named[size_t(matched)]->idTipoUsuario == 2)
            found.push_back(named[size_t(matched)]);
        if (onOk)
            onOk(QString::fromUtf8(json::writeData(found)));
    };
    const bool hashed = std::any_of(held.begin(), held.end(),
                                    [](const Text &p) { return p && platform::password::isHashString(*p); });
    if (!hashed || !m_services.worker) {
        answer(firstMatch());
        return;
    }
    // An Argon2id check takes tens of milliseconds on purpose (several times that on a phone):
    // it runs away from the screen, which keeps drawing meanwhile.
    auto matched = std::make_shared<int>(-1);
    m_services.worker->run([matched, firstMatch] { *matched = firstMatch(); },
                           [watch = m_life.watch(), matched, answer] {
                               if (server::LifeToken::alive(watch))
                                   answer(*matched);
                           });
}

bool GDM::holdsPasswordOf(const QString &login)
{
    const QString user = login.trimmed().toLower();
    return std::any_of(_READ_BUFFER->UsuariosCamilleros.data.begin(), _READ_BUFFER->UsuariosCamilleros.data.end(),
                       [&](const auto &u) { return u && sameFolded(u->usuario, user) && u->password; });
}

bool GDM::needsUserHashes()
{
    return std::any_of(_READ_BUFFER->UsuariosCamilleros.data.begin(), _READ_BUFFER->UsuariosCamilleros.data.end(),
                       [](const auto &u) { return u && u->idTipoUsuario == 2 && !u->password; });
}

} // namespace data

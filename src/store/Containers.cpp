#include "Containers.h"

#include "CacheCodec.h"
#include "Storage.h"

namespace store {

template <class T>
void ListContainer<T>::Save()
{
    if (!m_storage || !m_fileName)
        return;
    const QByteArray bytes = cache::encodeList(data, m_storage->cipher());
    // A list downloaded whole on every start (the transfer types carry no stamp) mostly comes back
    // as it was: the same digest means the file already holds these bytes, and rewriting it would
    // only cost a flush and a folder sync. This container is its file's one writer. (A list with
    // sealed fields always differs: each seal takes a fresh nonce.)
    const QByteArrayView digest = cache::digestOf(bytes);
    if (!m_onDisk.isEmpty() && digest == m_onDisk)
        return;
    // On the worker: a cache the device downloads again. A failed write keeps the previous file
    // and is logged; the next change of the list writes the file again.
    m_storage->replaceInBackground(QLatin1String(m_fileName), bytes);
    m_onDisk = digest.toByteArray();
}

template <class T>
void ListContainer<T>::Load()
{
    data = {};
    m_onDisk.clear();
    if (!m_storage || !m_fileName)
        return;
    const QString fileName = QLatin1String(m_fileName);
    const auto bytes = m_storage->read(fileName);
    if (!bytes)
        return;
    QString why;
    bool earlier = false;
    auto list = cache::decodeList<T>(*bytes, m_storage->cipher(), &why, &earlier);
    if (!list) {
        // Kept for a look later, never silently overwritten by the next save.
        m_storage->setAside(fileName, why);
        return;
    }
    data = std::move(*list);
    m_onDisk = cache::digestOf(*bytes).toByteArray();
    if (earlier)
        Save(); // the fields the earlier form held plain are sealed now
}

template class ListContainer<records::AccesorioCuidado>;
template class ListContainer<records::MedioTransporte>;
template class ListContainer<records::Paciente>;
template class ListContainer<records::Sitio>;
template class ListContainer<records::TipoAccesorioCuidado>;
template class ListContainer<records::TipoSitio>;
template class ListContainer<records::TipoUsuarioCamillero>;
template class ListContainer<records::UsuarioCamillero>;
template class ListContainer<records::Traslado>;
template class ListContainer<records::TrasladoTipo>;
template class ListContainer<records::TrasladoDestino>;
template class ListContainer<records::TrasladoEstado>;
template class ListContainer<records::TrasladoObservacion>;
template class ListContainer<records::TrasladoAccesorioCuidado>;
template class ListContainer<records::Mensaje>;
template class ListContainer<records::Motivo>;

READ_BUFFER::READ_BUFFER(Storage *storage)
    : AccesoriosCuidados(storage), MediosTransportes(storage), Pacientes(storage), Sitios(storage),
      TiposAccesoriosCuidados(storage), TiposSitios(storage), TiposUsuariosCamilleros(storage),
      UsuariosCamilleros(storage), Traslados(storage), TrasladosTipos(storage), TrasladosDestinos(storage),
      TrasladosEstados(storage), TrasladosObservaciones(storage), TrasladosAccesoriosCuidados(storage),
      Mensajes(storage), Motivos(storage), m_storage(storage)
{
}

namespace {

template <class C>
void loadFresh(C &field, Storage *storage)
{
    field = C(storage);
    field.Load();
}

} // namespace

void READ_BUFFER::Load()
{
    loadFresh(AccesoriosCuidados, m_storage);
    loadFresh(MediosTransportes, m_storage);
    loadFresh(Pacientes, m_storage);
    loadFresh(Sitios, m_storage);
    loadFresh(Motivos, m_storage);
    loadFresh(TiposAccesoriosCuidados, m_storage);
    loadFresh(TiposSitios, m_storage);
    loadFresh(TiposUsuariosCamilleros, m_storage);
    loadFresh(UsuariosCamilleros, m_storage);
    loadFresh(Traslados, m_storage);
    loadFresh(TrasladosTipos, m_storage);
    loadFresh(TrasladosEstados, m_storage);
    loadFresh(TrasladosObservaciones, m_storage);
    loadFresh(TrasladosAccesoriosCuidados, m_storage);
    loadFresh(Mensajes, m_storage);
    loadFresh(TrasladosDestinos, m_storage);
}

void READ_BUFFER::Save()
{
    AccesoriosCuidados.Save();
    MediosTransportes.Save();
    Sitios.Save();
    TiposAccesoriosCuidados.Save();
    TiposSitios.Save();
    TiposUsuariosCamilleros.Save();
    UsuariosCamilleros.Save();
    TrasladosEstados.Save();
    TrasladosTipos.Save();
    Motivos.Save();
}

const char *const REGISTRO::fileName = "/registrodispositivo.dat";

namespace {

// Whether a cache file's sealed fields open under the key: a read that fails for anything else
// (damage) tells nothing about the key.
template <class Decoded>
std::optional<bool> keyOpens(const std::optional<Decoded> &decoded, const QString &why, bool holdsSealed)
{
    if (decoded)
        return holdsSealed ? std::optional<bool>(true) : std::nullopt;
    return why == cache::sealedUnderAnotherKey ? std::optional<bool>(false) : std::nullopt;
}

} // namespace

std::vector<SealedFile> sealedFiles()
{
    using records::RegistroDispositivo;
    using records::UsuarioCamillero;
    const auto users = [](const QByteArray &bytes, const platform::Cipher &cipher) {
        QString why;
        const auto list = cache::decodeList<UsuarioCamillero>(bytes, cipher, &why);
        return keyOpens(list, why, list && !list->empty());
    };
    const auto registro = [](const QByteArray &bytes, const platform::Cipher &cipher) {
        QString why;
        const auto record = cache::decodeRecord<RegistroDispositivo>(bytes, cipher, &why);
        return keyOpens(record, why, record && record->Usuario);
    };
    return {{QLatin1String(USUARIOS_CAMILLEROS(nullptr).fileName()), users}, {QLatin1String(REGISTRO::fileName), registro}};
}

void REGISTRO::Save()
{
    if (!m_storage)
        return;
    // Every start marks the device synchronised again; mostly it already was.
    const QByteArray bytes = cache::encodeRecord(data, m_storage->cipher());
    const QByteArrayView digest = cache::digestOf(bytes);
    if (!m_onDisk.isEmpty() && digest == m_onDisk)
        return;
    // On the worker; every Load() reads these bytes until they are on disk, and after a failed
    // write (logged) the previous file, which the next Save() then writes over.
    m_storage->replaceInBackground(QLatin1String(fileName), bytes);
    m_onDisk = digest.toByteArray();
}

void REGISTRO::Load()
{
    // Defaults: not synchronised, nobody remembered.
    data = records::RegistroDispositivo{};
    m_onDisk.clear();
    if (!m_storage)
        return;
    const auto bytes = m_storage->read(QLatin1String(fileName));
    if (!bytes)
        return;
    QString why;
    bool earlier = false;
    auto registro = cache::decodeRecord<records::RegistroDispositivo>(*bytes, m_storage->cipher(), &why, &earlier);
    if (!registro) {
        m_storage->setAside(QLatin1String(fileName), why);
        return;
    }
    data = std::move(*registro);
    m_onDisk = cache::digestOf(*bytes).toByteArray();
    if (earlier)
        Save();
}

} // namespace store

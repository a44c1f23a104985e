/*
 * Generates a synthetic hospital catalogue and saves it through the application's own store
 * classes, then measures the files that result. Every value is computed from the record's index,
 * the requested shape and the `newest` date, so the same input gives the same record contents on
 * each run. writeCachedCatalogue fills and saves the lists first and the device registration
 * second, with one capturing log shared by the key store and the storage to reveal failures.
 * cacheFilesIn then takes the sizes from the directory itself.
 */
#include "CatalogueFixture.h"

#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "platform/PrivateFolder.h"
#include "store/Containers.h"
#include "store/Storage.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace startup {
namespace {

using records::DateTime;

// These tables are indexed with i modulo their size, and records count from 1, so record 1 takes
// the second entry and the first entry comes up when i is a multiple of the size.
constexpr std::array kSiteKinds{"HABITACION", "QUIROFANO", "CONSULTORIO", "LABORATORIO", "RADIOLOGIA",
                                "GUARDIA", "TERAPIA INTENSIVA", "ENFERMERIA", "HEMODINAMIA", "ECOGRAFIA"};
constexpr std::array kWings{"NORTE", "SUR", "ESTE", "OESTE"};
constexpr std::array kFirstNames{"JUAN", "MARIA", "LUCIA", "PEDRO", "ANA", "CARLOS", "SOFIA", "DIEGO",
                                 "VALERIA", "MARTIN", "CAMILA", "JORGE"};
constexpr std::array kSurnames{"PEREZ", "GOMEZ", "RUIZ", "SANCHEZ", "FERNANDEZ", "LOPEZ", "DIAZ",
                               "MARTINEZ", "ROMERO", "ALVAREZ", "TORRES", "SUAREZ", "BENITEZ"};
constexpr std::array kClasses{"P", "C", "D", "L"};

// Records 1..count, one minute apart, the last one stamped `newest`.
template <class T, class Fill>
records::RefList<T> makeList(int count, const DateTime &newest, Fill fill)
{
    records::RefList<T> list;
    list.reserve(count);
    for (int i = 1; i <= count; ++i) {
        auto record = std::make_shared<T>();
        // With a count of 3 the stamps are newest - 120 s, newest - 60 s and newest. At 10,000
        // records the oldest lies 9,999 minutes back, a little under seven days. A count of 0
        // gives an empty list.
        fill(*record, i, newest.addSeconds(-60.0 * (count - i)));
        list.push_back(std::move(record));
    }
    return list;
}

// Pads with zeros but never cuts: "SIT-" with 7 gives "SIT-00007", while 123456 keeps its six
// digits.
QString numbered(const char *prefix, int i, int width = 5)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, width, 10, QLatin1Char('0'));
}

// A push-messaging token is about 150 characters.
QString pushToken(int i)
{
    QString token = QStringLiteral("d%1:APA91b").arg(i, 6, 10, QLatin1Char('0'));
    // The token's current length goes into each chunk, so successive chunks differ within a token.
    // The unsigned product wraps on overflow, which is well defined, and left() trims what the
    // last chunk adds beyond 152 characters.
    while (token.size() < 152)
        token += QString::number(quint32(i) * 2'654'435'761u + quint32(token.size()), 36);
    return token.left(152);
}

void fillLists(store::READ_BUFFER &b, const CatalogueShape &s, const DateTime &newest)
{
    using namespace records;
    b.Sitios.data = makeList<Sitio>(s.sitios, newest, [&](Sitio &r, int i, const DateTime &at) {
        r.idSitio = i;
        r.codigo = numbered("SIT-", i);
        // Record 10 becomes "HABITACION 10 - PISO 10 ESTE": kind 10 % 10 = 0, floor 10 % 12 = 10,
        // wing 10 % 4 = 2.
        r.nombre = QStringLiteral("%1 %2 - PISO %3 %4")
                       .arg(QLatin1String(kSiteKinds[i % kSiteKinds.size()]))
                       .arg(i)
                       .arg(i % 12)
                       .arg(QLatin1String(kWings[i % kWings.size()]));
        // Keeps the reference within 1..others, the ids the type list below is given: with 100
        // types, site 99 points to type 100 and site 100 to type 1. `others` must be at least 1
        // when there are sites, users or accessories, since it is the divisor.
        r.idTIpoSitio = 1 + i % s.others;
        r.requiereValidacion = i % 3 == 0;
        r.cantidadPacientes = i % 4;
        r.fechaCreacion = r.fechaModificacion = at;
    });
    b.UsuariosCamilleros.data = makeList<UsuarioCamillero>(s.usuarios, newest, [&](UsuarioCamillero &r, int i,
                                                                                    const DateTime &at) {
        r.idUsuario = i;
        r.tipoUsuario = QStringLiteral("CAMILLERO");
        r.usuario = numbered("camillero", i, 4);
        r.password = numbered("clave", i, 4);
        // 12 first names and 13 surnames share no common factor, so a full name comes back only
        // after 156 users.
        r.nombre = QLatin1String(kFirstNames[i % kFirstNames.size()]);
        r.apellido = QLatin1String(kSurnames[i % kSurnames.size()]);
        r.legajo = numbered("L", i);
        // User 1234 gets "11-4234-1234": the middle group is the last three digits of the index,
        // the last group the whole index padded to four.
        r.numeroContacto = QStringLiteral("11-4%1-%2").arg(i % 1000, 3, 10, QLatin1Char('0')).arg(i, 4, 10, QLatin1Char('0'));
        r.pushNotificationID = pushToken(i);
        r.activo = true;
        r.idTipoUsuario = 1 + i % s.others;
        r.fechaCreacion = at;
        r.fechaModificacion = at;
        r.fechaUltimoLogin = at;
    });
    b.AccesoriosCuidados.data = makeList<AccesorioCuidado>(s.accesorios, newest, [&](AccesorioCuidado &r, int i,
                                                                                     const DateTime &at) {
        r.idAccesorioCuidado = i;
        r.codigo = numbered("ACC-", i);
        r.nombre = QStringLiteral("TUBO DE OXIGENO PORTATIL N %1").arg(i);
        r.idTipoAccesorioCuidado = 1 + i % s.others;
        r.requiereVerificacion = i % 2 == 0;
        r.fechaCreacion = r.fechaModificacion = at;
    });
    b.MediosTransportes.data = makeList<MedioTransporte>(s.others, newest, [](MedioTransporte &r, int i,
                                                                              const DateTime &at) {
        r.idMedioTransporte = i;
        r.codigo = numbered("MED-", i);
        // Odd records are stretchers and even ones wheelchairs; the same parity makes just the
        // wheelchairs require validation.
        r.nombre = (i % 2 ? QStringLiteral("CAMILLA %1") : QStringLiteral("SILLA DE RUEDAS %1")).arg(i);
        r.requiereValidacion = i % 2 == 0;
        r.fechaCreacion = r.fechaModificacion = at;
    });
    b.Motivos.data = makeList<Motivo>(s.others, newest, [](Motivo &r, int i, const DateTime &at) {
        r.idMotivo = i;
        r.nombre = QStringLiteral("PACIENTE NO DISPONIBLE EN SU CAMA (%1)").arg(i);
        r.clase = QLatin1String(kClasses[i % kClasses.size()]);
        r.fechaCreacion = r.fechaModificacion = at;
    });
    b.TiposAccesoriosCuidados.data = makeList<TipoAccesorioCuidado>(s.others, newest, [](auto &r, int i, const DateTime &at) {
        r.idTipoAccesorioCuidado = i;
        r.nombre = QStringLiteral("SOPORTE VITAL %1").arg(i);
        r.fechaModificacion = at;
    });
    b.TiposSitios.data = makeList<TipoSitio>(s.others, newest, [](TipoSitio &r, int i, const DateTime &at) {
        r.idTipoSitio = i;
        r.nombre = QStringLiteral("%1 %2").arg(QLatin1String(kSiteKinds[i % kSiteKinds.size()])).arg(i);
        r.fechaModificacion = at;
    });
    b.TiposUsuariosCamilleros.data = makeList<TipoUsuarioCamillero>(s.others, newest, [](auto &r, int i, const DateTime &at) {
        r.idTipoUsuarioCamillero = i;
        r.nombre = QStringLiteral("CAMILLERO NIVEL %1").arg(i);
        r.fechaModificacion = at;
    });
    b.TrasladosEstados.data = makeList<TrasladoEstado>(s.others, newest, [](TrasladoEstado &r, int i, const DateTime &at) {
        r.idEstado = i;
        r.nombre = QStringLiteral("ESTADO %1").arg(i);
        r.fechaModificacion = at;
    });
    b.TrasladosTipos.data = makeList<TrasladoTipo>(s.others, newest, [](TrasladoTipo &r, int i, const DateTime &) {
        r.id = i;
        r.nombre = QStringLiteral("TIPO DE TRASLADO %1").arg(i);
        // The remainder keeps the low 24 bits, which always fit the six padded hex digits; record
        // 1 gives "#3779b1". This is the one list whose fill ignores the date.
        r.color = QStringLiteral("#%1").arg(quint32(i) * 2'654'435'761u % 0x1000000u, 6, 16, QLatin1Char('0'));
    });
}

} // namespace

std::optional<CacheFiles> writeCachedCatalogue(const QString &dataDir, const CatalogueShape &shape,
                                               const records::DateTime &newest, QString *why)
{
    platform::makePrivateFolder(dataDir, nullptr); // as the application makes its own
    // The log is declared before the key store and the storage that are given it, so it is
    // destroyed after them.
    platform::CaptureLog log;
    platform::FileKeyStore keys(dataDir, &log);
    store::Storage storage(dataDir, keys, log);
    {
        // The inner scope frees the generated lists before the registration is written.
        store::READ_BUFFER buffer(&storage);
        fillLists(buffer, shape, newest);
        buffer.Save();
    }
    store::REGISTRO registro(&storage);
    registro.data.Sincronizado = true;
    registro.data.Recordar = false;
    registro.Save();
    // Failures are noticed through the log and not through return values: a single captured line,
    // whatever its severity, makes the whole call fail. `why` must not be null in that case.
    if (!log.lines().isEmpty()) {
        *why = log.lines().join(QStringLiteral("; "));
        return std::nullopt;
    }
    return cacheFilesIn(dataDir);
}

CacheFiles cacheFilesIn(const QString &dataDir)
{
    CacheFiles files;
    const QString registro = QStringLiteral("registrodispositivo.dat");
    // Every .dat file other than the registration and the execution queue counts as a list, so a
    // new kind of cache file would be added to the list figures unless it is excluded here. A
    // missing directory gives zeros.
    for (const QFileInfo &file : QDir(dataDir).entryInfoList({QStringLiteral("*.dat")}, QDir::Files)) {
        if (file.fileName() == registro) {
            files.registroBytes = file.size();
        } else if (file.fileName() != QStringLiteral("executionqueue.dat")) {
            files.listBytes += file.size();
            ++files.listFiles;
        }
    }
    return files;
}

} // namespace startup

/*
 * Checks the text that SessionManagement gives as a list's last update: the newest date among the
 * records in the read buffer, cut to milliseconds, or a fixed stamp for an empty list. The table
 * test puts records straight into the buffer and asks for the stamp of one list after another. The
 * other tests send sites through updateSitios, so that reading the JSON and merging the download
 * are part of the path. A date too far ahead of the device's clock must be passed over, or later
 * changes would go unnoticed.
 */
#include "RecordsTestSupport.h"
#include "ServerRig.h"
#include "records/Json.h"
#include "server/SessionManagement.h"
#include "store/Containers.h"

#include <gtest/gtest.h>

using namespace server;
using records::DateTime;
using store::READ_BUFFER;

namespace {

// The buffer is declared before the session that gets its address, so it is built first and
// destroyed last. Once attached, the lists a test fills are the ones the stamps are taken from.
struct Session : server::testing::ServerRig {
    READ_BUFFER buffer{&storage};
    SessionManagement session{services, storage, QStringLiteral("http://hospital.test/write")};
    Session() { session.attachReadBuffer(&buffer); }
};

// The std::function hides the record and list types, which differ from row to row, so that one
// table can hold them.
struct StampCase {
    const char *name;
    std::function<void()> run;
};

// The newest value wins by date and time alone: the UTC one below is the greatest although,
// turned into local time, it would not be. Its fraction is cut, never rounded, and no zone is written.
// A value far past the device's clock is no stamp.
template <class C, class R, class F>
StampCase stampOf(const char *name, C READ_BUFFER::*list, QString (SessionManagement::*stamp)() const, F R::*field)
{
    // Captures the member pointers by value, as the case runs long after stampOf has returned. A
    // rig is built only when the case runs, not while the static table is being set up.
    return {name, [=] {
        Session rig;
        // Asked before a record is added, which makes this the check of the empty list's stamp.
        EXPECT_EQ((rig.session.*stamp)(), "2020-01-01T00:00:00.000");
        // The second value has to win. On a device three hours behind UTC, 17:07:09 UTC would be
        // 14:07:09 and lose to the first value's 16:00, so converting before comparing would pick
        // wrongly. The third shares its second but has the smaller fraction. The winner's fraction
        // 9,876,543 gives .987, where rounding would give .988.
        const DateTime values[] = {
            DateTime::fromParts(2023, 3, 5, 16, 0, 0, 0, DateTime::Kind::Local),
            DateTime::fromParts(2023, 3, 5, 17, 7, 9, 9'876'543, DateTime::Kind::Utc),
            DateTime::fromParts(2023, 3, 5, 17, 7, 9, 5'000'000, DateTime::Kind::Unspecified),
            DateTime::fromParts(9999, 12, 31, 23, 59, 59, 9'999'999, DateTime::Kind::Unspecified),
        };
        for (const DateTime &value : values) {
            auto r = std::make_shared<R>();
            (*r).*field = value;
            (rig.buffer.*list).data.push_back(r);
        }
        EXPECT_EQ((rig.session.*stamp)(), "2023-03-05T17:07:09.987");
    }};
}

// The last argument names the date field the stamp is taken from. It is fechaModificacion except
// for Pacientes, which uses modificado, and Mensajes, which uses fechaHora.
const StampCase stampCases[] = {
    stampOf("AccesoriosCuidados", &READ_BUFFER::AccesoriosCuidados, &SessionManagement::lastUpdateAccesoriosCuidados,
            &records::AccesorioCuidado::fechaModificacion),
    stampOf("MediosTransportes", &READ_BUFFER::MediosTransportes, &SessionManagement::lastUpdateMediosTransportes,
            &records::MedioTransporte::fechaModificacion),
    stampOf("Pacientes", &READ_BUFFER::Pacientes, &SessionManagement::lastUpdatePacientes, &records::Paciente::modificado),
    stampOf("Sitios", &READ_BUFFER::Sitios, &SessionManagement::lastUpdateSitios, &records::Sitio::fechaModificacion),
    stampOf("Motivos", &READ_BUFFER::Motivos, &SessionManagement::lastUpdateMotivos, &records::Motivo::fechaModificacion),
    stampOf("TiposAccesoriosCuidados", &READ_BUFFER::TiposAccesoriosCuidados,
            &SessionManagement::lastUpdateTiposAccesoriosCuidados, &records::TipoAccesorioCuidado::fechaModificacion),
    stampOf("TiposSitios", &READ_BUFFER::TiposSitios, &SessionManagement::lastUpdateTiposSitios,
            &records::TipoSitio::fechaModificacion),
    stampOf("TiposUsuariosCamilleros", &READ_BUFFER::TiposUsuariosCamilleros,
            &SessionManagement::lastUpdateTiposUsuariosCamilleros, &records::TipoUsuarioCamillero::fechaModificacion),
    stampOf("Traslados", &READ_BUFFER::Traslados, &SessionManagement::lastUpdateTraslados,
            &records::Traslado::fechaModificacion),
    stampOf("TrasladosAccesoriosCuidados", &READ_BUFFER::TrasladosAccesoriosCuidados,
            &SessionManagement::lastUpdateTrasladosAccesoriosCuidados, &records::TrasladoAccesorioCuidado::fechaModificacion),
    stampOf("TrasladosEstados", &READ_BUFFER::TrasladosEstados, &SessionManagement::lastUpdateTrasladosEstados,
            &records::TrasladoEstado::fechaModificacion),
    stampOf("Mensajes", &READ_BUFFER::Mensajes, &SessionManagement::lastUpdateMensajes, &records::Mensaje::fechaHora),
    stampOf("TrasladosObservaciones", &READ_BUFFER::TrasladosObservaciones,
            &SessionManagement::lastUpdateTrasladosObservaciones, &records::TrasladoObservacion::fechaModificacion),
    stampOf("UsuariosCamilleros", &READ_BUFFER::UsuariosCamilleros, &SessionManagement::lastUpdateUsuariosCamilleros,
            &records::UsuarioCamillero::fechaModificacion),
};

} // namespace

TEST(Stamp, NewestOfEveryListOrTheEmptyListStamp)
{
    for (const StampCase &c : stampCases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// 14:07:09 at +02:00 is 12:07:09 UTC, and at the device's three hours behind UTC that is 09:07:09.
// The stamp shows this local time and writes no offset.
TEST(Stamp, OffsetValueIsWrittenInTheLocalTimeItBecame)
{
    // Has to be in place before the JSON is read, because reading is what turns the offset value
    // into local time.
    records::fixtures::FixedLocalOffset device(-3 * 3600);
    Session rig;
    const auto site = records::json::read<records::Sitio>(
        R"({"idSitio":4,"fechaModificacion":"2023-03-05T14:07:09.9876543+02:00"})");
    ASSERT_TRUE(site);
    store::SITIOS download;
    download.data = {std::make_shared<records::Sitio>(*site)};
    rig.session.updateSitios(download);
    EXPECT_EQ(rig.session.lastUpdateSitios(), "2023-03-05T09:07:09.987");
}

TEST(Stamp, ATimeMoreThanFiveMinutesPastTheDevicesClockIsNeverTheStamp)
{
    Session rig; // the device's clock: 6 May 2024, 10:00
    // Two ordinary sites. The newer one, 2 May at 08:00, is the stamp that must survive each of
    // the downloads below.
    for (const char *site : {R"({"idSitio":1,"fechaModificacion":"2024-05-01T08:00:00"})",
                             R"({"idSitio":2,"fechaModificacion":"2024-05-02T08:00:00"})"})
        rig.buffer.Sitios.data.push_back(std::make_shared<records::Sitio>(*records::json::read<records::Sitio>(site)));
    // Far ahead, and ahead by less than the day a device's clock was once allowed: either would
    // hide every change of the list until then.
    const struct {
        const char *stamp;
        const char *logged;
    } ahead[] = {
        {"9999-12-31T23:59:59.9999999", "Sitios: 9999-12-31T23:59:59.999 is more than five minutes past"},
        {"2024-05-07T06:00:00", "Sitios: 2024-05-07T06:00:00.000 is more than five minutes past"},
        {"2024-05-06T10:05:01", "Sitios: 2024-05-06T10:05:01.000 is more than five minutes past"},
    };
    for (const auto &c : ahead) {
        SCOPED_TRACE(c.stamp);
        // The download reuses idSitio 1, so it replaces the date of a site already in the list and
        // the size stays at 2. The rows share one rig, each overwriting the date of the row
        // before.
        store::SITIOS download;
        download.data = *records::json::readList<records::Sitio>(
            QByteArrayLiteral(R"([{"idSitio":1,"fechaModificacion":")") + c.stamp + QByteArrayLiteral(R"("}])"));
        rig.session.updateSitios(download);
        ASSERT_EQ(rig.buffer.Sitios.data.size(), 2u) << "merged as any download";
        EXPECT_EQ(rig.session.lastUpdateSitios(), "2024-05-02T08:00:00.000");
        // The second request is there for the log count that follows: the stamp must be worked out
        // the same way again without another line.
        EXPECT_EQ(rig.session.lastUpdateSitios(), "2024-05-02T08:00:00.000");
        // The log keeps the lines of earlier rows, but each row looks for its own date, so the
        // count of 1 is its own.
        EXPECT_EQ(rig.log.count(QString::fromLatin1(c.logged)), 1) << "logged once, not at every request";
    }

    // Within five minutes of the clock (a server clock a little ahead) is still a stamp.
    store::SITIOS download;
    // Site 1 still carries 10:05:01 from the last row. It goes on being passed over, and the new
    // site 3 gives the stamp although its date is the earlier of the two.
    download.data = *records::json::readList<records::Sitio>(R"([{"idSitio":3,"fechaModificacion":"2024-05-06T10:04:59"}])");
    rig.session.updateSitios(download);
    EXPECT_EQ(rig.session.lastUpdateSitios(), "2024-05-06T10:04:59.000");
}

// The day's figures from tables of facts: hours, times by type and bearer, reasons, shifts and
// the CSV form.

#include "service/DayReport.h"
#include "service/DayReportOutput.h"

#include "records/Codes.h"
#include "records/DateTime.h"

#include <gtest/gtest.h>

using namespace service::report;
using records::DateTime;
namespace codes = records::codes;

namespace {

// Midnight that opens 6 May 2024, in ticks. The times in these tests are offsets from it, so
// moving the date also changes the "dia" expected in the JSON.
const qint64 Day = DateTime::fromParts(2024, 5, 6, 0, 0, 0).ticks();

// A time of the day, in hours and minutes from its midnight (negative: the day before).
qint64 at(double hours, double minutes = 0)
{
    // Whole seconds become ticks: at(4, 30) is 16200 seconds after midnight, at(-2) is 22:00 the
    // day before and at(24) is the next midnight, already outside the day.
    return Day + qint64((hours * 3600 + minutes * 60) * DateTime::TicksPerSecond);
}

// The same user fills the third and fourth places, where console() puts the holder and a fixed 16.
// The last flag tells the two kinds of row apart, and the cancellation counts below depend on it.
StateRow bearer(qint64 when, qint32 code, qint32 who = 1)
{
    return {when, code, who, who, false};
}

// The user passed in is the one the transfer is handed to, not the one who acts.
StateRow console(qint64 when, qint32 code, qint32 holder)
{
    return {when, code, holder, 16, true};
}

// Rows are given in time order, the creation first, because the transfer's own time is copied from
// the first row.
TransferFacts transfer(qint32 id, const char *type, std::vector<StateRow> rows, std::vector<Note> notes = {})
{
    // Braces evaluate their items from left to right, so the first row's time is read before the
    // rows are moved away. Without rows the time is 0.
    return {id, QString::fromUtf8(type), rows.empty() ? 0 : rows.front().at, std::move(rows), std::move(notes)};
}

// By default the day is seen from its end, so nothing is cut off by the present moment; a test of
// a day still running sets now afterwards.
Facts day(std::vector<TransferFacts> transfers, std::vector<ShiftMark> shifts = {})
{
    Facts f;
    f.dayStart = Day;
    f.now = at(24);
    f.traslados = std::move(transfers);
    f.turnos = std::move(shifts);
    f.camilleros = {{1, QStringLiteral("Juan Pérez")}, {2, QStringLiteral("María Gómez")}};
    return f;
}

// A walk from creation at `h` hours: started 10 min later, wristband 5 min after, first
// destination 10 min after that, finished 20 min after the start.
TransferFacts walked(qint32 id, const char *type, double h, qint32 who = 1)
{
    // For h = 8 the rows fall at 8:00, 8:10, 8:12, 8:15, 8:16, 8:25 and 8:30. That gives 600 s
    // from handing to start, 300 s to the wristband, 600 s on to the destination and 1200 s from
    // start to end; the 8:12 and 8:16 rows bound none of these.
    return transfer(id, type,
                    {console(at(h), codes::EstadoAsignado, who), bearer(at(h, 10), codes::EstadoIniciado, who),
                     bearer(at(h, 12), codes::EstadoOrigenConfirmado, who), bearer(at(h, 15), codes::EstadoPacienteConfirmado, who),
                     bearer(at(h, 16), codes::EstadoEnCamino, who), bearer(at(h, 25), codes::EstadoDestinoConfirmado, who),
                     bearer(at(h, 30), codes::EstadoFinalizado, who)});
}

// The count must be exact, while the median and the 90th percentile are interpolated doubles and
// get a small tolerance.
void expectStat(const Stat &actual, const Stat &expected)
{
    EXPECT_EQ(actual.n, expected.n);
    EXPECT_NEAR(actual.mediana, expected.mediana, 1e-6);
    EXPECT_NEAR(actual.p90, expected.p90, 1e-6);
}

TEST(DayReport, PercentilesInterpolateBetweenTheClosestRanks)
{
    // The rank is p times (n - 1) over the sorted values. For 1, 2, 3, 4 the 90th percentile sits
    // at 2.7, so 3 + 0.7 * 1 = 3.7; for 5, 5, 5, 600 it is 5 + 0.7 * 595 = 421.5. No values give
    // zeros, and a single value is both its median and its 90th percentile.
    struct Case {
        std::vector<double> values;
        Stat expected;
    } cases[] = {
        {{}, {0, 0, 0}},
        {{42}, {1, 42, 42}},
        {{4, 1, 3, 2}, {4, 2.5, 3.7}},
        {{100, 10, 20, 30, 40, 50, 60, 70, 80, 90}, {10, 55, 91}},
        {{5, 5, 5, 600}, {4, 5, 421.5}},
    };
    for (const Case &c : cases)
        expectStat(statOf(c.values), c.expected);
}

TEST(DayReport, EachEventCountsInTheHourAndDayItReachedTheService)
{
    const Figures f = compute(day({
        walked(1, "URGENTE", 8),
        // Asked for the day before, started and finished this day.
        transfer(2, "PROGRAMADO", {console(at(-1), codes::EstadoAsignado, 1), bearer(at(0, 20), codes::EstadoIniciado),
                                    bearer(at(0, 50), codes::EstadoFinalizado)}),
        // Started late this day, finished after midnight.
        transfer(3, "PROGRAMADO", {console(at(23, 30), codes::EstadoAsignado, 2), bearer(at(23, 50), codes::EstadoIniciado, 2),
                                    bearer(at(24, 20), codes::EstadoFinalizado, 2)}),
        transfer(4, "ALTA", {console(at(9), codes::EstadoAsignado, 1), bearer(at(9, 5), codes::EstadoIniciado),
                             bearer(at(9, 10), codes::EstadoCancelado)},
                 {{at(9, 10), codes::ObservacionCancelacion, QStringLiteral(" PACIENTE DADO DE ALTA ")}}),
        transfer(5, "ALTA", {console(at(9), codes::EstadoAsignado, 1), console(at(10), codes::EstadoServidor11, 1)},
                 {{at(10), codes::ObservacionCancelacion, QStringLiteral("PACIENTE DADO DE ALTA")}}),
        transfer(6, "ALTA", {console(at(10), codes::EstadoAsignado, 2), console(at(10, 30), codes::EstadoServidor11, 2)}),
    }));
    // The first five figures of an Hour are created, started, finished, cancelled by the bearer
    // and cancelled by the console. Hour 9 creates transfers 4 and 5, starts 4 and sees its bearer
    // cancel it: 2, 1, 0, 1, 0. Hour 0 has no creation because transfer 2 was asked for at 23:00
    // the day before.
    const auto hour = [&](int h) { return f.horas[size_t(h)]; };
    EXPECT_EQ(hour(0), (Hour{0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(hour(8), (Hour{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(hour(9), (Hour{2, 1, 0, 1, 0, 0}));
    EXPECT_EQ(hour(10), (Hour{1, 0, 0, 0, 2, 0}));
    EXPECT_EQ(hour(23), (Hour{1, 1, 0, 0, 0, 0}));
    const std::map<QString, Reasons> cancels = {{QStringLiteral("PACIENTE DADO DE ALTA"), {1, 1}}, {QStringLiteral("(sin motivo)"), {0, 1}}};
    EXPECT_EQ(f.cancelaciones, cancels);
    // Times belong to the day of the start: transfer 3's end after midnight still counts.
    EXPECT_EQ(f.total[ComienzoFin].n, 3);
    // Transfers 1 to 4 were started, and 4 counts here although it was cancelled later. Transfers
    // 5 and 6 never started, so they have no wait to measure.
    EXPECT_EQ(f.total[AsignacionComienzo].n, 4);
}

TEST(DayReport, TimesRunFromTheHandingToTheStarterAndFromEachFirstStep)
{
    const Figures f = compute(day({
        walked(1, "URGENTE", 8),
        walked(2, "URGENTE", 9),
        walked(3, "ESTUDIO", 10, 2),
        // Given to María at 11:00, to Juan at 11:10; Juan starts at 11:25: 15 min from his handing.
        transfer(4, "ESTUDIO", {console(at(11), codes::EstadoAsignado, 2), console(at(11, 10), codes::EstadoAsignado, 1),
                                bearer(at(11, 25), codes::EstadoIniciado), bearer(at(11, 40), codes::EstadoPacienteConfirmado),
                                // A pause and its resume to 4 do not move the pickup.
                                bearer(at(11, 45), codes::EstadoPausado), bearer(at(11, 55), codes::EstadoPacienteConfirmado),
                                bearer(at(12, 5), codes::EstadoDestinoConfirmado)}),
        // An anonymous patient: no wristband, so no pickup time and no first destination after it.
        transfer(5, "", {console(at(12), codes::EstadoAsignado, 1), bearer(at(12, 1), codes::EstadoIniciado),
                         bearer(at(12, 20), codes::EstadoDestinoConfirmado), bearer(at(12, 21), codes::EstadoFinalizado)}),
    }));
    // The waits are 600 three times, 900 for transfer 4 and 60 for transfer 5. Sorted, the 90th
    // percentile is at rank 3.6: 600 + 0.6 * 300 = 780. Counting transfer 4 from its first handing
    // would make its wait 1500.
    expectStat(f.total[AsignacionComienzo], {5, 600, 780});
    // Transfer 4 took 900 s to its first wristband reading, so the 90th percentile is 300 + 0.7 *
    // 600 = 720. Transfer 5 has no such reading and is left out.
    expectStat(f.total[ComienzoRetiro], {4, 300, 720});
    // Transfer 4 runs from the first pickup at 11:40 to 12:05, which is 1500 s with the pause
    // included: 600 + 0.7 * 900 = 1230. Measuring from the resume would give 600.
    expectStat(f.total[RetiroDestino], {4, 600, 1230});
    expectStat(f.total[ComienzoFin], {4, 1200, 1200});
    // Types come sorted by name, and the empty type of transfer 5 gets a name of its own, which
    // places it between the other two.
    ASSERT_EQ(f.porTipo.size(), 3u);
    EXPECT_EQ(f.porTipo[0].nombre, QStringLiteral("ESTUDIO"));
    expectStat(f.porTipo[0].medidas[AsignacionComienzo], {2, 750, 870});
    EXPECT_EQ(f.porTipo[1].nombre, QStringLiteral("SIN TIPO"));
    expectStat(f.porTipo[2].medidas[ComienzoFin], {2, 1200, 1200});
    ASSERT_EQ(f.porCamillero.size(), 2u);
    EXPECT_EQ(f.porCamillero[0].nombre, QStringLiteral("Juan Pérez"));
    // Juan has transfers 1, 2, 4 and 5. Transfer 4 is his because he started it, though María was
    // handed it first.
    EXPECT_EQ(f.porCamillero[0].medidas[AsignacionComienzo].n, 4);
    EXPECT_EQ(f.porCamillero[1].idUsuario, 2);
    expectStat(f.porCamillero[1].medidas[ComienzoFin], {1, 1200, 1200});
}

TEST(DayReport, PausesCountByReasonOnTheDayTheyCame)
{
    // The kind of note picks the column, delays first and postponements second. The same delay in
    // two transfers adds up to 2, while the note from 22:00 the day before and the resume note
    // count nowhere.
    const Note demora{at(10), codes::ObservacionDemora, QStringLiteral("ASCENSOR FUERA DE SERVICIO")};
    const Note postergada{at(11), codes::ObservacionPostergacion, QStringLiteral("PACIENTE EN ESTUDIO")};
    const Note ayer{at(-2), codes::ObservacionDemora, QStringLiteral("ASCENSOR FUERA DE SERVICIO")};
    const Note otra{at(12), codes::ObservacionReanudacion, QStringLiteral("TRASLADO REANUDADO")};
    const Figures f = compute(day({transfer(1, "ALTA", {console(at(9), codes::EstadoAsignado, 1)}, {demora, postergada, ayer, otra}),
                                   transfer(2, "ALTA", {console(at(9), codes::EstadoAsignado, 1)}, {demora})}));
    const std::map<QString, Reasons> expected = {{QStringLiteral("ASCENSOR FUERA DE SERVICIO"), {2, 0}},
                                                 {QStringLiteral("PACIENTE EN ESTUDIO"), {0, 1}}};
    EXPECT_EQ(f.pausas, expected);
}

TEST(DayReport, HoursOnShiftComeFromLoginsAndLogoutsWithinTheDayAndUpToNow)
{
    Facts facts = day({walked(1, "ALTA", 2), walked(2, "ALTA", 3), walked(3, "ALTA", 15, 2)},
                      {{1, at(-2), true}, {1, at(4, 30), false}, {1, at(5), true}, {1, at(5, 15), false},
                       // María: a second login while on shift changes nothing; still on at now.
                       {2, at(14), true}, {2, at(15), true}});
    // The present moment closes a shift that has no logout, so María's runs from 14:00 to 16:30,
    // 2.5 hours, and hour 17 stays at 0.
    facts.now = at(16, 30);
    facts.pulseras = {{2, {3, 1, 1}}};
    const Figures f = compute(facts);
    EXPECT_DOUBLE_EQ(f.horas[0].horasEnTurno, 1);
    EXPECT_DOUBLE_EQ(f.horas[4].horasEnTurno, 0.5);
    EXPECT_DOUBLE_EQ(f.horas[5].horasEnTurno, 0.25);
    EXPECT_DOUBLE_EQ(f.horas[16].horasEnTurno, 0.5);
    EXPECT_DOUBLE_EQ(f.horas[17].horasEnTurno, 0);
    ASSERT_EQ(f.camilleros.size(), 2u);
    EXPECT_EQ(f.camilleros[0].nombre, QStringLiteral("Juan Pérez"));
    EXPECT_EQ(f.camilleros[0].finalizados, 2);
    // Juan logged in the day before, so his time starts at midnight: 4.5 hours to 4:30 plus 0.25
    // from 5:00 to 5:15.
    EXPECT_DOUBLE_EQ(f.camilleros[0].horasEnTurno, 4.75);
    EXPECT_EQ(f.camilleros[1].finalizados, 1);
    EXPECT_DOUBLE_EQ(f.camilleros[1].horasEnTurno, 2.5);
    EXPECT_EQ(f.camilleros[1].pulseras, (service::wristband::Counts{3, 1, 1}));

    const auto json = toJson(f);
    EXPECT_EQ(json["dia"], "2024-05-06");
    // One transfer finished in María's 2.5 hours gives 0.4.
    EXPECT_EQ(json["productividad"][1]["porHora"], 0.4);
    EXPECT_EQ(json["horas"][15]["porCamilleroHora"], 1.0);
    // Without hours on shift there is nothing to divide by, so the rate is null and not 0.
    EXPECT_TRUE(json["horas"][17]["porCamilleroHora"].is_null());
    EXPECT_EQ(json["pulseras"].size(), 1u);
    // Three of María's 3 + 1 + 1 wristbands make 60 percent. Juan has no counts and gets no entry.
    EXPECT_EQ(json["pulseras"][0]["porcentajeEscaneadas"], 60.0);
}

TEST(DayReportCsv, FieldsFollowRfc4180AndNoTextBecomesAFormula)
{
    // A comma, a quote or a line break puts the field in quotes, with inner quotes doubled. The
    // apostrophe before a leading =, + or @ goes inside those quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"PACIENTE EN ESTUDIO", "PACIENTE EN ESTUDIO"},
        {"ESPERA, EN DESTINO", "\"ESPERA, EN DESTINO\""},
        {"DIJO \"NO\"", "\"DIJO \"\"NO\"\"\""},
        {"DOS\r\nLÍNEAS", "\"DOS\r\nLÍNEAS\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+54 11", "'+54 11"},
        {"@SUMA", "'@SUMA"},
        {"", ""},
    };
    for (const auto &[text, field] : cases)
        EXPECT_EQ(csvField(text), field) << text;
    // The false keeps a number as it is; an apostrophe before the minus would turn it into text.
    EXPECT_EQ(csvField("-12.5", false), "-12.5");
}

TEST(DayReportCsv, EachTableIsOneFileWithItsHeaderAndAByteOrderMark)
{
    const Figures f = compute(day({transfer(1, "ALTA", {console(at(9), codes::EstadoAsignado, 1), console(at(10), codes::EstadoServidor11, 1)},
                                            {{at(10), codes::ObservacionCancelacion, QStringLiteral("ESTUDIO SUSPENDIDO, REPROGRAMAR")}})}));
    const auto cancels = toCsv(f, "cancelaciones");
    ASSERT_TRUE(cancels);
    // The M ends the last hex escape. A header starting with a letter from A to F would be read as
    // part of the escape and need a split literal.
    EXPECT_EQ(*cancels, "\xEF\xBB\xBFMotivo,Por el camillero,Por la consola\r\n\"ESTUDIO SUSPENDIDO, REPROGRAMAR\",0,1\r\n");
    const auto hours = toCsv(f, "horas");
    ASSERT_TRUE(hours);
    // The last column, the rate per bearer hour, is empty because nobody was on shift. The line
    // breaks at both ends make the search match a whole row.
    EXPECT_NE(hours->find("\r\n09:00,1,0,0,0,0,0,\r\n"), std::string::npos) << *hours;
    // One header and 24 hours, quiet hours included.
    EXPECT_EQ(std::count(hours->begin(), hours->end(), '\n'), 25);
    for (const std::string &table : csvTables())
        EXPECT_TRUE(toCsv(f, table)) << table;
    // A name outside the list of tables gives no value.
    EXPECT_FALSE(toCsv(f, "../etc/passwd"));
}

} // namespace

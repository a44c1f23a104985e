/*
 * Turns one day's facts into the report's figures without reading the database. compute has roadOf
 * reduce each transfer's history to its milestones, then sorts these into hour slots, reason
 * counts and duration samples, which statsOf summarises. addShifts spreads logins and logouts over
 * the same hour slots, and bearers found active along the way become the per-bearer rows. Times
 * are in ticks, durations in seconds.
 */
#include "DayReport.h"

#include "records/Codes.h"
#include "records/DateTime.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace service::report {

using records::DateTime;
namespace codes = records::codes;

namespace {

constexpr qint64 TicksPerHour = 3600 * DateTime::TicksPerSecond;

double seconds(qint64 ticks)
{
    return double(ticks) / DateTime::TicksPerSecond;
}

// One transfer's road as the service saw it: when it was handed to the bearer who started it,
// and its first start, pickup, first destination, end and cancellation.
struct Road {
    std::optional<qint64> asignado, comienzo, retiro, destino, fin, cancelado;
    qint32 camillero = 0; // who started it
    qint32 finalizadoPor = 0;
    bool porConsola = false; // cancelled by the console
};

// One pass keeps the first row for each milestone. Pickup counts only after a start and
// destination only after a pickup, so a row out of turn is passed over; end and cancellation need
// no earlier step, and whichever comes first shuts out the other.
Road roadOf(const TransferFacts &t)
{
    Road r;
    std::optional<qint32> holder;
    qint64 handedAt = t.creado;
    for (const StateRow &row : t.estados) {
        // A change of holder restarts the wait: rows at 100 for bearer 5 and at 160 for bearer 7,
        // then a start at 200, give asignado 160. If the starting row itself changes the holder,
        // the wait is zero.
        if (holder != row.idUsuarioCamillero) {
            holder = row.idUsuarioCamillero;
            handedAt = row.at;
        }
        const bool bearer = !row.porConsola;
        if (!r.comienzo && bearer && row.idEstado == codes::EstadoIniciado) {
            r.comienzo = row.at;
            r.asignado = handedAt;
            r.camillero = row.by;
        } else if (r.comienzo && !r.retiro && bearer && row.idEstado == codes::EstadoPacienteConfirmado) {
            r.retiro = row.at;
        } else if (r.retiro && !r.destino && bearer && row.idEstado == codes::EstadoDestinoConfirmado) {
            r.destino = row.at;
        }
        // Unlike the steps above, an end written by the console counts too.
        if (!r.fin && !r.cancelado && row.idEstado == codes::EstadoFinalizado) {
            r.fin = row.at;
            r.finalizadoPor = row.by;
        } else if (!r.fin && !r.cancelado && (row.idEstado == codes::EstadoCancelado || row.idEstado == codes::EstadoServidor11)) {
            r.cancelado = row.at;
            r.porConsola = row.idEstado == codes::EstadoServidor11;
        }
    }
    return r;
}

// The last cancellation note wins, even a blank one, which then reads as "(sin motivo)".
QString cancelReason(const TransferFacts &t)
{
    QString reason;
    for (const Note &n : t.notas)
        if (n.kind == codes::ObservacionCancelacion)
            reason = n.text.trimmed();
    return reason.isEmpty() ? QStringLiteral("(sin motivo)") : reason;
}

// Needs at least one value, in ascending order. For 10, 20, 30, 40 and p = 0.9, h is 2.7, so the
// result is 30 + 0.7 * 10 = 37. The cap on hi matters for a single value, where lo + 1 would lie
// past the end.
double interpolated(const std::vector<double> &sorted, double p)
{
    const double h = double(sorted.size() - 1) * p;
    const auto lo = size_t(std::floor(h));
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (h - double(lo)) * (sorted[hi] - sorted[lo]);
}

using Samples = std::array<std::vector<double>, MeasureCount>;

Stats statsOf(const Samples &samples)
{
    Stats out;
    for (int m = 0; m < MeasureCount; ++m)
        out[size_t(m)] = statOf(samples[size_t(m)]);
    return out;
}

// Hours on shift of each bearer, within the day and up to now, spread over the hours of the day.
void addShifts(const Facts &f, Figures &out, std::map<qint32, double> &hours)
{
    const qint64 limit = std::min(f.dayStart + DateTime::TicksPerDay, f.now);
    std::map<qint32, std::optional<qint64>> since; // bearer -> logged in at
    const auto close = [&](qint32 bearer, qint64 end) {
        auto &from = since[bearer];
        if (!from)
            return;
        // Clipping to the day lets a shift begun the evening before count from midnight; one that
        // ended before midnight leaves b below a and adds nothing.
        const qint64 a = std::max(*from, f.dayStart), b = std::min(end, limit);
        // The loop starts at the full hour at or before a, so a shift from 9:30 to 11:15 adds 0.5,
        // 1 and 0.25 to hours 9, 10 and 11. Since b never passes the day's end, the slot stays
        // within 0 to 23.
        for (qint64 h = a - (a - f.dayStart) % TicksPerHour; h < b; h += TicksPerHour) {
            const qint64 overlap = std::min(b, h + TicksPerHour) - std::max(a, h);
            const double part = double(overlap) / TicksPerHour;
            out.horas[size_t((h - f.dayStart) / TicksPerHour)].horasEnTurno += part;
            hours[bearer] += part;
        }
        from.reset();
    };
    for (const ShiftMark &m : f.turnos) {
        // A second login while on shift keeps the first time, and a logout without a login is
        // ignored by close.
        if (m.login && !since[m.idUsuario])
            since[m.idUsuario] = m.at;
        else if (!m.login)
            close(m.idUsuario, m.at);
    }
    // Whoever is still on shift is counted up to the limit. close finds the key already there, so
    // the map does not grow while it is being walked.
    for (auto &[bearer, from] : since)
        if (from)
            close(bearer, limit);
}

} // namespace

Stat statOf(std::vector<double> values)
{
    Stat s;
    s.n = int(values.size());
    // The early return also protects interpolated, whose size() - 1 would wrap around on an empty
    // list.
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.mediana = interpolated(values, 0.5);
    s.p90 = interpolated(values, 0.9);
    return s;
}

Figures compute(const Facts &f)
{
    Figures out;
    out.dayStart = f.dayStart;
    const qint64 dayEnd = f.dayStart + DateTime::TicksPerDay;
    // This test has to come before hourOf, which does not check its index; the midnight ending the
    // day belongs to the next one.
    const auto inDay = [&](std::optional<qint64> at) { return at && *at >= f.dayStart && *at < dayEnd; };
    const auto hourOf = [&](qint64 at) -> Hour & { return out.horas[size_t((at - f.dayStart) / TicksPerHour)]; };

    Samples all;
    std::map<QString, Samples> byType;
    std::map<qint32, Samples> byBearer;
    std::map<qint32, int> finished;
    std::set<qint32> active;
    for (const TransferFacts &t : f.traslados) {
        if (inDay(t.creado))
            ++hourOf(t.creado).solicitados;
        // The road covers the whole history and each milestone is tested by itself, so a transfer
        // started yesterday and finished today counts as finished today but not as started.
        const Road r = roadOf(t);
        if (inDay(r.fin)) {
            ++hourOf(*r.fin).finalizados;
            ++finished[r.finalizadoPor];
            active.insert(r.finalizadoPor);
        }
        if (inDay(r.cancelado)) {
            ++(r.porConsola ? hourOf(*r.cancelado).canceladosConsola : hourOf(*r.cancelado).canceladosCamillero);
            Reasons &why = out.cancelaciones[cancelReason(t)];
            ++(r.porConsola ? why.b : why.a);
        }
        for (const Note &n : t.notas) {
            if (inDay(n.at) && n.kind == codes::ObservacionDemora)
                ++out.pausas[n.text.trimmed()].a;
            else if (inDay(n.at) && n.kind == codes::ObservacionPostergacion)
                ++out.pausas[n.text.trimmed()].b;
        }
        // Durations belong to the day of the start, so a transfer that ends after midnight still
        // gives its full length here.
        if (!inDay(r.comienzo))
            continue;
        ++hourOf(*r.comienzo).comenzados;
        active.insert(r.camillero);
        // The pairs follow the order of the Measure enum, which indexes them.
        const std::pair<std::optional<qint64>, std::optional<qint64>> spans[MeasureCount] = {
            {r.asignado, r.comienzo}, {r.comienzo, r.retiro}, {r.retiro, r.destino}, {r.comienzo, r.fin}};
        const QString type = t.tipo.isEmpty() ? QStringLiteral("SIN TIPO") : t.tipo;
        for (int m = 0; m < MeasureCount; ++m) {
            const auto &[from, to] = spans[m];
            if (!from || !to)
                continue;
            // A span missing either end gives no sample, so n can differ between the measures of
            // one group.
            const double value = seconds(*to - *from);
            for (Samples *s : {&all, &byType[type], &byBearer[r.camillero]})
                (*s)[size_t(m)].push_back(value);
        }
    }
    out.total = statsOf(all);
    for (const auto &[name, samples] : byType)
        out.porTipo.push_back({name, 0, statsOf(samples)});

    std::map<qint32, double> hours;
    // Adds to out.horas as well as filling hours.
    addShifts(f, out, hours);
    for (const auto &[bearer, h] : hours)
        if (h > 0)
            active.insert(bearer);
    for (const auto &[bearer, counts] : f.pulseras)
        if (counts.total() > 0)
            active.insert(bearer);
    const auto nameOf = [&](qint32 bearer) {
        const auto found = f.camilleros.find(bearer);
        return found == f.camilleros.end() ? QStringLiteral("Usuario %1").arg(bearer) : found->second;
    };
    for (qint32 bearer : active) {
        const auto readings = f.pulseras.find(bearer);
        out.camilleros.push_back({bearer, nameOf(bearer), readings == f.pulseras.end() ? wristband::Counts() : readings->second,
                                  finished[bearer], hours[bearer]});
    }
    for (const auto &[bearer, samples] : byBearer)
        out.porCamillero.push_back({nameOf(bearer), bearer, statsOf(samples)});
    // The id breaks ties between equal names, which keeps the order the same from run to run.
    // porTipo needs no sort, coming from a map keyed by name.
    const auto byName = [](const auto &a, const auto &b) {
        const int order = QString::compare(a.nombre, b.nombre, Qt::CaseInsensitive);
        return order < 0 || (order == 0 && a.idUsuario < b.idUsuario);
    };
    std::sort(out.camilleros.begin(), out.camilleros.end(), byName);
    std::sort(out.porCamillero.begin(), out.porCamillero.end(), byName);
    return out;
}

} // namespace service::report

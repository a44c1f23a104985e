/*
 * Turns a played plan into the report's JSON. One pass over the transfers fills counters per hour,
 * time samples per step, and tallies per reason and per bearer; a second pass over the shifts
 * gives the hours that the rates are divided by, and the rows are then written from those tables.
 * Inside the tables a bearer is known by its position in the plan. The service's ids are put in
 * only as rows are written, so the id lists must run parallel to the plan's own lists.
 */
#include "PlanFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace simulator {

using Json = nlohmann::ordered_json;

namespace {

// The position is what ties a name to its samples: entry k names the times that figuresOf takes
// from spans[k], so both lists must keep the same order and length.
const char *const Measures[] = {"asignacionComienzo", "comienzoRetiro", "retiroDestino", "comienzoFin"};

double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The median and the 90th percentile, each between the two closest ranks.
Json statJson(std::vector<double> v)
{
    // With no samples, v.size() - 1 would wrap round to a huge index, so the empty case leaves
    // here with a complete row of zeros.
    if (v.empty())
        return {{"n", 0}, {"mediana", 0.0}, {"p90", 0.0}};
    std::sort(v.begin(), v.end());
    // For {10, 20, 30, 40} the 0.9 point has h = 2.7, so it lies between ranks 2 and 3 and gives
    // 30 + 0.7 * 10 = 37; the median has h = 1.5 and gives 25. The cap on hi matters for a single
    // sample, where lo is already the last rank.
    const auto at = [&](double p) {
        const double h = double(v.size() - 1) * p;
        const size_t lo = size_t(h), hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (h - double(lo)) * (v[hi] - v[lo]);
    };
    return {{"n", int(v.size())}, {"mediana", rounded(at(0.5), 1)}, {"p90", rounded(at(0.9), 1)}};
}

using Samples = std::array<std::vector<double>, 4>;

// An idUsuario of 0 means the group is not a person, and the key is then left out, as for the
// total and the types.
Json groupJson(const std::string &name, const Samples &s, int idUsuario = 0)
{
    Json g = {{"nombre", name}};
    if (idUsuario)
        g["idUsuario"] = idUsuario;
    for (size_t m = 0; m < 4; ++m)
        g[Measures[m]] = statJson(s[m]);
    return g;
}

// A missing mark counts as outside, and so does a mark at exactly Day, which belongs to the next
// day. figuresOf relies on this before it uses a mark to index its 24 hours.
bool inDay(const std::optional<Seconds> &at)
{
    return at && *at >= 0 && *at < Day;
}

// Hours on shift of each bearer within the day, up to when the day is looked at, by hour too.
void shiftHours(const DayPlan &plan, std::vector<double> &byBearer, std::array<double, 24> &byHour)
{
    for (size_t b = 0; b < plan.camilleros.size(); ++b) {
        for (const Shift &s : plan.camilleros[b].turnos) {
            // A shift begun before midnight counts from 0, and one still open, or closed after
            // EndOfPlay, counts up to EndOfPlay.
            const Seconds from = std::max<Seconds>(s.login, 0), to = std::min(s.logout.value_or(EndOfPlay), EndOfPlay);
            for (Seconds h = 0; h < 24; ++h) {
                // Zero or negative for an hour the shift doesn't touch. A shift from 6:30 to 8:15
                // adds 0.5, 1 and 0.25 to hours 6, 7 and 8, and 1.75 to its bearer.
                const Seconds overlap = std::min(to, (h + 1) * Hour) - std::max(from, h * Hour);
                if (overlap > 0) {
                    byHour[size_t(h)] += double(overlap) / Hour;
                    byBearer[b] += double(overlap) / Hour;
                }
            }
        }
    }
}

// Null rather than 0 when there were no hours, so that "no rate" differs from "nothing done". 7
// transfers in 8 hours give 0.88.
Json ratio(double count, double hours)
{
    return hours > 0 ? Json(rounded(count / hours, 2)) : Json();
}

} // namespace

Json figuresOf(const DayPlan &plan, const PlayedIds &ids)
{
    // Hides the simulator's Hour constant inside this function, which is why hourOf below spells
    // out simulator::Hour.
    struct Hour {
        int solicitados = 0, comenzados = 0, finalizados = 0, canceladosCamillero = 0, canceladosConsola = 0;
    };
    std::array<Hour, 24> hours{};
    Samples total;
    std::map<std::string, Samples> byType;
    std::map<int, Samples> byBearer;
    // In cancels the pair is bearer, then console; in pauses it is delays, then postponements.
    std::map<std::string, std::pair<int, int>> cancels, pauses;
    std::vector<int> finished(plan.camilleros.size()), scanned(plan.camilleros.size()), typed(plan.camilleros.size()),
        skipped(plan.camilleros.size());
    const auto hourOf = [](Seconds at) { return size_t(at / simulator::Hour); };
    for (const TransferPlan &t : plan.traslados) {
        const Marks &m = t.marks;
        // Each event counts in its own hour: a transfer created at 10:50, started at 11:05 and
        // finished at 11:40 adds to hour 10 once and to hour 11 twice. The creation time has no
        // inDay test, so it must lie within the day.
        ++hours[hourOf(t.creado)].solicitados;
        if (inDay(m.fin)) {
            ++hours[hourOf(*m.fin)].finalizados;
            ++finished[size_t(m.camillero)];
        }
        if (inDay(m.canceladoCamillero)) {
            ++hours[hourOf(*m.canceladoCamillero)].canceladosCamillero;
            ++cancels[m.motivoCancelacion].first;
        }
        if (inDay(m.canceladoConsola)) {
            ++hours[hourOf(*m.canceladoConsola)].canceladosConsola;
            ++cancels[m.motivoCancelacion].second;
        }
        // Counted before the test on the start, so the reasons of a transfer that was postponed
        // and never started are kept.
        for (const std::string &r : m.demoras)
            ++pauses[r].first;
        for (const std::string &r : m.postergaciones)
            ++pauses[r].second;
        // Readings and times belong to the day the walk started. A walk that began before midnight
        // and ended after it still gives its times, though its end is not counted as finished
        // above.
        if (!inDay(m.comienzo))
            continue;
        ++hours[hourOf(*m.comienzo)].comenzados;
        scanned[size_t(m.camillero)] += m.escaneadas;
        typed[size_t(m.camillero)] += m.tipeadas;
        skipped[size_t(m.camillero)] += m.salteadas;
        // A missing mark drops only the spans that use it: a walk cancelled after the pickup still
        // gives the first two. The last span covers the whole walk, so it overlaps the two before
        // it.
        const std::optional<Seconds> spans[4][2] = {
            {m.asignado, m.comienzo}, {m.comienzo, m.retiro}, {m.retiro, m.destino}, {m.comienzo, m.fin}};
        for (size_t k = 0; k < 4; ++k) {
            if (!spans[k][0] || !spans[k][1])
                continue;
            const double value = double(*spans[k][1] - *spans[k][0]);
            // The maps create an entry on first use, so a type or bearer without any sample gets
            // no row in the report.
            for (Samples *s : {&total, &byType[t.tipoNombre], &byBearer[m.camillero]})
                (*s)[k].push_back(value);
        }
    }
    std::vector<double> onShift(plan.camilleros.size());
    std::array<double, 24> shiftByHour{};
    shiftHours(plan, onShift, shiftByHour);

    Json out;
    out["dia"] = ids.dia;
    out["referenciaPorHora"] = 3.0;
    Json hourRows = Json::array();
    for (size_t h = 0; h < 24; ++h)
        hourRows.push_back({{"hora", int(h)}, {"solicitados", hours[h].solicitados}, {"comenzados", hours[h].comenzados},
                            {"finalizados", hours[h].finalizados}, {"canceladosCamillero", hours[h].canceladosCamillero},
                            {"canceladosConsola", hours[h].canceladosConsola}, {"horasEnTurno", rounded(shiftByHour[h], 2)},
                            {"porCamilleroHora", ratio(hours[h].finalizados, shiftByHour[h])}});
    out["horas"] = hourRows;
    Json types = Json::array(), bearers = Json::array();
    for (const auto &[name, s] : byType)
        types.push_back(groupJson(name, s));
    for (const auto &[b, s] : byBearer)
        bearers.push_back(groupJson(plan.camilleros[size_t(b)].fullName(), s, ids.camilleros[size_t(b)]));
    out["tiempos"] = {{"total", groupJson("Todos", total)}, {"porTipo", types}, {"porCamillero", bearers}};
    Json cancelRows = Json::array(), pauseRows = Json::array();
    for (const auto &[reason, n] : cancels)
        cancelRows.push_back({{"motivo", reason}, {"camillero", n.first}, {"consola", n.second}});
    for (const auto &[reason, n] : pauses)
        pauseRows.push_back({{"motivo", reason}, {"demoras", n.first}, {"postergaciones", n.second}});
    out["cancelaciones"] = cancelRows;
    out["pausas"] = pauseRows;
    Json wristbands = Json::array(), work = Json::array();
    for (size_t b = 0; b < plan.camilleros.size(); ++b) {
        // A bearer without readings gets no row, which also keeps the percentage from dividing by
        // zero. 8 scanned, 1 typed and 1 skipped give 80.0.
        const int readings = scanned[b] + typed[b] + skipped[b];
        const int id = ids.camilleros[b];
        const std::string name = plan.camilleros[b].fullName();
        if (readings)
            wristbands.push_back({{"idUsuario", id}, {"nombre", name}, {"escaneadas", scanned[b]}, {"tipeadas", typed[b]},
                                  {"salteadas", skipped[b]}, {"porcentajeEscaneadas", rounded(100.0 * scanned[b] / readings, 1)}});
        // Either one is enough for a row; a bearer who finished transfers but has no hours in the
        // day shows a null porHora.
        if (onShift[b] > 0 || finished[b])
            work.push_back({{"idUsuario", id}, {"nombre", name}, {"finalizados", finished[b]},
                            {"horasEnTurno", rounded(onShift[b], 2)}, {"porHora", ratio(finished[b], onShift[b])}});
    }
    out["pulseras"] = wristbands;
    out["productividad"] = work;

    // What "Requieren atención" must hold when the day is looked at, each once.
    const auto transferId = [&](int ti) { return ids.traslados[size_t(ti)]; };
    // Takes the bearer from the transfer itself, not from its marks as the counts above do.
    const auto holder = [&](int ti) { return ids.camilleros[size_t(plan.traslados[size_t(ti)].camillero)]; };
    out["atencion"] = Json::array({
        {{"tipo", "sinComenzar"}, {"idTraslado", transferId(plan.urgenteSinComenzar)}, {"idUsuario", holder(plan.urgenteSinComenzar)}},
        {{"tipo", "sinComenzar"}, {"idTraslado", transferId(plan.programadoSinComenzar)}, {"idUsuario", holder(plan.programadoSinComenzar)}},
        {{"tipo", "silencio"}, {"idTraslado", transferId(plan.trasladoSilencioso)}, {"idUsuario", ids.camilleros[size_t(plan.silencioso)]}},
    });
    return out;
}

} // namespace simulator

/*
 * Builds a hospital's day in memory from one seed: people, transfers and the writes that DayPlayer
 * later sends. Planner::run makes the people first, then takes the request times in order; each
 * transfer picks a bearer, and the DayWalk functions append its writes and fill its marks. What is
 * kept per bearer steers later picks, so transfers must be planned in time order. Shift writes
 * come last because a walk can lengthen a shift, and a final sort gives the playing order. The
 * draws share one Dice, so adding or moving one changes the rest of the day for a given seed.
 */
#include "DayPlan.h"

#include "DayWalk.h"

#include <algorithm>
#include <stdexcept>

namespace simulator {

const std::vector<std::string> MotivosPostergar = {"PACIENTE EN ESTUDIO", "PACIENTE NO ESTÁ LISTO", "FALTA PERSONAL DE ENFERMERÍA",
                                                   "PEDIDO DEL MÉDICO"};
// planTransfer draws from this list by an index from 0 to 3, so it must keep at least four
// entries.
const std::vector<std::string> MotivosCancelar = {"PACIENTE DADO DE ALTA", "ESTUDIO SUSPENDIDO", "PACIENTE SE NIEGA AL TRASLADO",
                                                  "TRASLADO DUPLICADO"};
const std::vector<std::string> MotivosDemorar = {"ASCENSOR FUERA DE SERVICIO", "PACIENTE DESCOMPENSADO", "ESPERA EN DESTINO",
                                                 "CAMBIO DE MEDIO DE TRANSPORTE"};
const std::vector<std::string> MotivosNoLectura = {"CÓDIGO DAÑADO", "CÓDIGO AUSENTE", "CÁMARA NO FUNCIONA", "PULSERA ILEGIBLE"};

namespace {

// requestTimes takes three off Transfers for the late ones that run adds, so 547 are spread over
// the hours.
constexpr int Bearers = 55, Transfers = 550, Patients = 320;
constexpr int Morning = 26, Afternoon = 19; // the other 10 work nights
// walk squeezes its steps to end around this time. The two minutes left before EndOfPlay are what
// addShifts puts between the end of a walk and the logout.
constexpr Seconds LastEnd = 23 * Hour + 57 * Minute;
// Transfers asked for in each hour of a general hospital's day: few at night, a morning peak.
const std::vector<int> HourWeights = {6, 5, 4, 4, 4, 6, 10, 18, 34, 42, 44, 42, 34, 32, 36, 38, 34, 28, 22, 18, 14, 12, 10, 8};

struct Type {
    int id;
    const char *name;
    int weight;
    double roundTrip;
    Seconds leadMin, leadMax; // from the request to the time it is scheduled for
};
// Position matters as well as id: planTransfer draws an index into this list, and run takes rows
// 0, 1 and 5 directly. Id 1 is what makes newTransfer mark a transfer as urgent.
const std::vector<Type> Types = {{1, "URGENTE", 12, 0.05, 0, 0},          {2, "PROGRAMADO", 36, 0.05, 5 * Minute, 30 * Minute},
                                 {3, "ESTUDIO", 26, 0.65, 10 * Minute, 30 * Minute}, {4, "ALTA", 10, 0, 10 * Minute, 40 * Minute},
                                 {5, "INTERCONSULTA", 6, 0.65, 10 * Minute, 30 * Minute}, {6, "INTERNO", 10, 0.05, 5 * Minute, 20 * Minute}};
const std::vector<int> Origins = {1, 2, 3, 4, 5, 12};
// Site 12 is in both lists, which is why newTransfer has to turn down a destination equal to the
// origin.
const std::vector<int> Destinations = {6, 7, 8, 9, 10, 11, 12, 13, 14};
const std::vector<std::string> FirstNames = {"Ana", "Carlos", "Lucía", "Martín", "Sofía", "Diego", "Valeria", "Pablo", "Camila", "Jorge",
                                             "Paula", "Andrés", "Florencia", "Gustavo", "Natalia", "Ricardo", "Julieta", "Hernán",
                                             "Mariana", "Sergio", "Romina", "Fernando", "Laura", "Esteban", "Silvina", "Raúl", "Carla",
                                             "Tomás", "Agustina", "Matías"};
const std::vector<std::string> LastNames = {"Acosta", "Benítez", "Castro", "Domínguez", "Escobar", "Figueroa", "Giménez", "Herrera",
                                            "Ibáñez", "Juárez", "Ledesma", "Molina", "Navarro", "Ortiz", "Peralta", "Quiroga", "Ríos",
                                            "Sosa", "Torres", "Urquiza", "Vega", "Zárate", "Aguirre", "Bustos", "Cabrera", "Duarte",
                                            "Funes", "Godoy", "Luna", "Medina", "Ojeda"};

class Planner {
public:
    explicit Planner(unsigned seed) : m_dice(seed) {}
    DayPlan run();

private:
    void addBearers();
    void addPatients();
    std::vector<Seconds> requestTimes();
    bool onShift(int b, Seconds t, Seconds margin) const;
    Seconds loginFor(int b, Seconds t) const; // of the shift holding t, or the next one
    int pickBearer(Seconds t, int except = -1);
    int newTransfer(Seconds created, const Type &type);
    void handOut(int ti, int bearer, Seconds at, Write::Kind how);
    void planTransfer(Seconds created);
    int planLate(Seconds created, const Type &type);
    void addShifts();

    Dice m_dice;
    DayPlan m_plan;
    // When each bearer's last planned walk ends; it starts a day back so that everybody counts as
    // free at first.
    std::vector<Seconds> m_freeAt;
    // Set by planLate; pickBearer passes over these bearers from then on.
    std::vector<bool> m_reserved;
    // Hand-outs so far, a reassigned transfer counting for both bearers. It decides between
    // bearers who are free equally soon.
    std::vector<int> m_load;
    std::vector<std::vector<std::pair<Seconds, Seconds>>> m_walks; // each bearer's: handed to them, and its end
};

void Planner::addBearers()
{
    for (int i = 0; i < Bearers; ++i) {
        BearerPlan b;
        b.usuario = "cam" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        b.password = "camilla-" + std::to_string(1000 + i * 37);
        b.nombre = FirstNames[size_t(i * 7) % FirstNames.size()];
        // The steps 7 and 11 share no factor with the 30 first and 31 last names, so each list is
        // used up before it repeats. A first name comes back after 30 bearers, when the last name
        // has moved on by 20 or 21 places, so no two of the 55 share a full name.
        b.apellido = LastNames[size_t(i * 11 + i / 31) % LastNames.size()];
        const auto in = [&](Seconds at) { return at + m_dice.between(-10, 5) * Minute; };
        const auto out = [&](Seconds at) { return at + m_dice.between(0, 10) * Minute; };
        // A night bearer has two shifts: the end of the one begun at 23:00 the day before, hence
        // the negative time, and the start of tonight's, which has no logout. loginFor relies on
        // this time order.
        if (i < Morning)
            b.turnos = {{in(7 * Hour), out(15 * Hour)}};
        else if (i < Morning + Afternoon)
            b.turnos = {{in(15 * Hour), out(23 * Hour)}};
        else
            b.turnos = {{in(-1 * Hour), out(7 * Hour)}, {in(23 * Hour), std::nullopt}};
        m_plan.camilleros.push_back(b);
    }
    m_freeAt.assign(Bearers, -Day);
    m_reserved.assign(Bearers, false);
    m_load.assign(Bearers, 0);
    m_walks.assign(Bearers, {});
}

void Planner::addPatients()
{
    for (int i = 0; i < Patients; ++i) {
        PatientPlan p;
        // Unique because it is built from the index, which matters since a transfer names its
        // patient by this number. The document numbers are drawn and may repeat.
        p.numeroAdmision = "ADM-3" + std::to_string(10000 + i);
        p.documento = std::to_string(20000000 + m_dice.between(0, 29999999));
        p.nombre = m_dice.pick(FirstNames);
        p.apellido = m_dice.pick(LastNames);
        p.sexo = m_dice.chance(0.5) ? "F" : "M";
        // The fixed digits keep the date valid without a calendar: months 01 to 09 and days 10 to
        // 19.
        p.nacimiento = std::to_string(m_dice.between(1930, 2015)) + "-0" + std::to_string(m_dice.between(1, 9)) + "-1"
                       + std::to_string(m_dice.between(0, 9)) + "T00:00:00";
        m_plan.pacientes.push_back(p);
    }
}

// The normal transfers' request times, spread over the hours by weight (the last hour only up to
// 23:20, so every one of them can still end before the day is looked at).
std::vector<Seconds> Planner::requestTimes()
{
    const int normal = Transfers - 3;
    int total = 0;
    for (int w : HourWeights)
        total += w;
    std::vector<int> counts(24);
    std::vector<std::pair<double, int>> remainders;
    int given = 0;
    for (int h = 0; h < 24; ++h) {
        // Hour 10, with weight 44 out of 505, is due 547 * 44 / 505 = 47.66 requests. It gets 47
        // now, and its .66 competes for one of those the rounding down leaves over.
        const double exact = double(normal) * HourWeights[size_t(h)] / total;
        counts[size_t(h)] = int(exact);
        given += counts[size_t(h)];
        remainders.push_back({exact - counts[size_t(h)], h});
    }
    // Largest remainder first, the earlier hour on a tie. With these weights 14 requests are left
    // over; hours 7 and 19 both stand at 19.497, and the last one goes to hour 7, which ends with
    // 20 against 19.
    std::sort(remainders.begin(), remainders.end(), [](auto &a, auto &b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
    // Each of the 24 remainders is below 1, so fewer than 24 requests are left over and i stays
    // inside the list.
    for (size_t i = 0; given < normal; ++i, ++given)
        ++counts[size_t(remainders[i].second)];
    std::vector<Seconds> times;
    for (int h = 0; h < 24; ++h)
        for (int n = 0; n < counts[size_t(h)]; ++n)
            times.push_back(h * Hour + m_dice.between(0, h == 23 ? 20 * Minute - 1 : Hour - 1));
    std::sort(times.begin(), times.end());
    return times;
}

// The margin leaves out a bearer about to go: with a logout at 15:05 and a margin of 20 minutes,
// 14:50 is already too late. A shift without a logout has no such limit.
bool Planner::onShift(int b, Seconds t, Seconds margin) const
{
    for (const Shift &s : m_plan.camilleros[size_t(b)].turnos)
        if (s.login <= t && (!s.logout || t + margin < *s.logout))
            return true;
    return false;
}

// Takes the first shift not yet over at t, which may still lie ahead: at noon a night bearer gets
// tonight's login. When all the shifts are over it falls back on the last one's login.
Seconds Planner::loginFor(int b, Seconds t) const
{
    for (const Shift &s : m_plan.camilleros[size_t(b)].turnos)
        if (!s.logout || t < *s.logout)
            return s.login;
    return m_plan.camilleros[size_t(b)].turnos.back().login;
}

// The dispatcher's pick: a bearer on shift (not about to leave) free soonest, the least loaded
// first; failing that anyone on shift, or the next to arrive.
int Planner::pickBearer(Seconds t, int except)
{
    // Bearers with more than 20 minutes left are tried first; the margin is dropped when there are
    // none.
    for (const Seconds margin : {Seconds(20 * Minute), Seconds(0)}) {
        int best = -1;
        for (int b = 0; b < Bearers; ++b) {
            if (b == except || m_reserved[size_t(b)] || !onShift(b, t, margin))
                continue;
            // Free times before t are raised to t, so at 10:00 bearers free since 9:10 and since
            // 9:55 are equal and the smaller load decides. A full tie stays with the lower index.
            if (best < 0 || std::pair(std::max(m_freeAt[size_t(b)], t), m_load[size_t(b)])
                                < std::pair(std::max(m_freeAt[size_t(best)], t), m_load[size_t(best)]))
                best = b;
        }
        if (best >= 0)
            return best;
    }
    int next = -1;
    for (int b = 0; b < Bearers; ++b)
        if (b != except && !m_reserved[size_t(b)] && (next < 0 || loginFor(b, t) < loginFor(next, t)))
            next = b;
    return next;
}

// Appends the drawn transfer and returns its index. The append can move the vector's storage, so a
// reference to a transfer must be taken after this call, not held across it.
int Planner::newTransfer(Seconds created, const Type &type)
{
    TransferPlan t;
    t.tipo = type.id;
    t.tipoNombre = type.name;
    t.urgente = type.id == 1;
    t.origen = m_dice.pick(Origins);
    const size_t destinations = m_dice.weighted({85, 12, 3}) + 1;
    // Only neighbouring destinations have to differ, so with three of them the first may come back
    // as the third.
    while (t.destinos.size() < destinations) {
        const int d = m_dice.pick(Destinations);
        if (d != t.origen && (t.destinos.empty() || t.destinos.back() != d))
            t.destinos.push_back(d);
    }
    t.idaYVuelta = m_dice.chance(type.roundTrip);
    t.medio = int(m_dice.between(1, 6));
    t.paciente = m_dice.chance(0.04) ? -1 : int(m_dice.between(0, Patients - 1));
    t.creado = created;
    // Late in the evening nothing is scheduled past 23:25: the day must end with it done.
    t.programado = std::min(created + m_dice.between(type.leadMin, type.leadMax), std::max(created, 23 * Hour + 25 * Minute));
    m_plan.traslados.push_back(t);
    return int(m_plan.traslados.size()) - 1;
}

// The console gives the transfer to `bearer`; their phone loads it soon after (or once they log in).
void Planner::handOut(int ti, int bearer, Seconds at, Write::Kind how)
{
    TransferPlan &t = m_plan.traslados[size_t(ti)];
    m_plan.writes.emplace_back(how, at, ti, bearer);
    // A second hand-out overwrites these marks, so they name the bearer who holds the transfer
    // last, while the plan's camillero keeps the one given at creation.
    t.marks.asignado = at;
    t.marks.camillero = bearer;
    ++m_load[size_t(bearer)];
    m_plan.writes.emplace_back(Write::Leer, std::max(at, loginFor(bearer, at)) + m_dice.between(5, 40), ti, bearer);
}

void Planner::planTransfer(Seconds created)
{
    // These repeat the weights in Types in the same order, so the index drawn picks the matching
    // row; change both together.
    const Type &type = Types[m_dice.weighted({12, 36, 26, 10, 6, 10})];
    const int ti = newTransfer(created, type);
    TransferPlan &t = m_plan.traslados[size_t(ti)];
    t.camillero = pickBearer(created);
    handOut(ti, t.camillero, created, Write::Crear);
    int bearer = t.camillero;
    // A postponement adds 10 to 40 minutes, so none is made from 22:00 on, which leaves the walk
    // room before LastEnd.
    const bool postponed = !t.urgente && created < 22 * Hour && m_dice.chance(0.06);
    // Given to another bearer a few minutes later (3 %).
    if (!t.urgente && !postponed && m_dice.chance(0.03)) {
        const Seconds at = created + m_dice.between(60, 300);
        bearer = pickBearer(at, bearer);
        handOut(ti, bearer, at, Write::Reasignar);
    }
    const Seconds handed = t.marks.asignado;
    // The latest of three times: a reaction time after the hand-out, a short rest after the
    // bearer's previous walk, and a minute after login. At least 60 seconds after both hand-out
    // and login also puts the start behind the phone's load, which comes at most 40 seconds after
    // the later of the two.
    Seconds start = std::max({handed + m_dice.between(t.urgente ? 60 : 120, t.urgente ? 300 : 600),
                              m_freeAt[size_t(bearer)] + m_dice.between(60, 180), loginFor(bearer, handed) + 60});
    if (!t.urgente)
        start = std::max(start, t.programado - m_dice.between(0, 300));
    // Cancelled by the console (4 %), before or during the walk.
    std::optional<Seconds> cancel;
    if (m_dice.chance(0.04))
        cancel = created + m_dice.between(2, 25) * Minute;
    TransferWriter out(m_plan, ti, cancel);
    Seconds end = start;
    // Cancelled before the start, a transfer has no walk. Otherwise the walk is timed to its full
    // end, which is then compared with the cancellation.
    if (!cancel || *cancel >= start) {
        if (postponed)
            start = postpone(out, m_dice, bearer, start) + m_dice.between(60, 180);
        // After 23:50 less than 7 minutes would be left to squeeze a walk into, so the plan is
        // given up.
        if (start > LastEnd - 7 * Minute)
            throw std::logic_error("transfer " + std::to_string(ti) + " asked for at " + std::to_string(created) + " would start at "
                                   + std::to_string(start) + " (bearer " + std::to_string(bearer) + ", free at " + std::to_string(m_freeAt[size_t(bearer)]) + ", due " + std::to_string(t.programado) + ", login " + std::to_string(loginFor(bearer, handed)) + "), too late to end within the day");
        end = walk(out, m_dice, bearer, start, LastEnd);
    }
    // A cancellation drawn for after the end of the walk is dropped, since the transfer is over by
    // then.
    if (cancel && *cancel < end) {
        m_plan.writes.emplace_back(Write::Cancelar, *cancel, ti, -1, 0, 0, MotivosCancelar[size_t(m_dice.between(0, 3))]);
        t.marks.canceladoConsola = cancel;
        t.marks.motivoCancelacion = m_plan.writes.back().text;
        end = *cancel;
    }
    // A transfer cancelled before it began took none of the bearer's time, so their free time
    // stays as it was.
    if (t.marks.comienzo || !t.marks.postergaciones.empty()) {
        m_freeAt[size_t(bearer)] = end;
        m_walks[size_t(bearer)].push_back({handed, end});
    }
}

// A transfer made late on purpose, given to the bearer free soonest, who then gets nothing more.
int Planner::planLate(Seconds created, const Type &type)
{
    const int ti = newTransfer(created, type);
    TransferPlan &t = m_plan.traslados[size_t(ti)];
    // Always a known patient and one way, whatever newTransfer drew. run sets the scheduled time
    // afterwards through traslados.back(), so it must do so before another transfer is appended.
    t.paciente = 0;
    t.idaYVuelta = false;
    t.camillero = pickBearer(created);
    m_reserved[size_t(t.camillero)] = true;
    handOut(ti, t.camillero, created, Write::Crear);
    return ti;
}

// Runs once planning is over, when m_walks is complete. With a logout at 15:05, a walk handed over
// at 14:50 and ending at 15:12 moves the logout to 15:14.
void Planner::addShifts()
{
    for (int b = 0; b < Bearers; ++b) {
        for (Shift &s : m_plan.camilleros[size_t(b)].turnos) {
            // Nobody leaves in the middle of a walk: the shift runs on until the last one ends.
            for (const auto &[handed, end] : m_walks[size_t(b)])
                if (s.logout && end > s.login && handed < *s.logout && end + 2 * Minute > *s.logout)
                    s.logout = end + 2 * Minute;
            m_plan.writes.emplace_back(Write::Ingresar, s.login, -1, b);
            if (s.logout)
                m_plan.writes.emplace_back(Write::Salir, *s.logout, -1, b);
        }
    }
}

DayPlan Planner::run()
{
    addBearers();
    addPatients();
    const std::vector<Seconds> requests = requestTimes();
    const Type &programado = Types[1], &urgente = Types[0], &interno = Types[5];
    bool lateScheduled = false, silent = false, lateUrgent = false;
    for (const Seconds at : requests) {
        // The late ones are slipped in when the first request at or past their time comes up,
        // which keeps the transfers in order of creation.
        if (!lateScheduled && at >= 22 * Hour + 40 * Minute) {
            lateScheduled = true;
            m_plan.programadoSinComenzar = planLate(22 * Hour + 40 * Minute, programado);
            m_plan.traslados.back().programado = 23 * Hour;
        }
        if (!silent && at >= 23 * Hour + 15 * Minute) {
            silent = true;
            m_plan.trasladoSilencioso = planLate(23 * Hour + 15 * Minute, interno);
            m_plan.silencioso = m_plan.traslados.back().camillero;
            m_plan.traslados.back().programado = 23 * Hour + 15 * Minute;
            // Made without a cancellation time, since this transfer has to stay open until the day
            // is looked at.
            TransferWriter out(m_plan, m_plan.trasladoSilencioso, std::nullopt);
            walkAndGoSilent(out, m_plan.silencioso, std::max(23 * Hour + 17 * Minute + 30, m_freeAt[size_t(m_plan.silencioso)] + Minute));
        }
        planTransfer(at);
    }
    lateUrgent = true;
    // Normal requests stop at 23:19:59, so this one can follow the loop and still be in order.
    m_plan.urgenteSinComenzar = planLate(23 * Hour + 20 * Minute, urgente);
    m_plan.traslados.back().programado = 23 * Hour + 20 * Minute;
    // The first two flags need a request at or after 22:40 and 23:15. A seed that draws none that
    // late ends here, without a plan.
    if (!lateScheduled || !silent || !lateUrgent)
        throw std::logic_error("the late transfers were not all planned");
    addShifts();
    // In time order; at one second, logins first and logouts last.
    const auto rank = [](const Write &w) { return w.kind == Write::Ingresar ? 0 : w.kind == Write::Salir ? 2 : 1; };
    // Stable because writes at one second rely on the order they were added in: a pause record,
    // for one, goes before the state change it belongs to.
    std::stable_sort(m_plan.writes.begin(), m_plan.writes.end(),
                     [&](const Write &a, const Write &b) { return std::pair(a.at, rank(a)) < std::pair(b.at, rank(b)); });
    return m_plan;
}

} // namespace

DayPlan makePlan(unsigned seed)
{
    return Planner(seed).run();
}

} // namespace simulator

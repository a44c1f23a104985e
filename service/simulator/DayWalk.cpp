/*
 * Turns one transfer into the timed writes of the bearer's phone. stepsOf draws the whole walk as
 * steps with relative times, then walk fits them into the time available and sends each through a
 * TransferWriter, which can refuse a write. The marks are set when the state write behind them was
 * accepted, so they agree with what will be played. postpone runs before walk and returns the time
 * the transfer resumes; walkAndGoSilent replaces walk for the one bearer who stops midway.
 */
#include "DayWalk.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace simulator {

namespace {

// The demo hospital's sites whose code a bearer may type at a destination.
const std::map<int, std::string> SiteCodes = {{6, "SIT-0610"}, {7, "SIT-0620"}, {8, "SIT-0630"}, {9, "SIT-0702"}, {12, "SIT-0830"}};

// Times are relative to the step before, so a step can be inserted, or the rest cut off, without
// correcting its neighbours.
struct Step {
    enum Kind { Origen, Pulsera, EnCamino, Destino, Retorno, Demora, Fin, Cancelar } kind;
    Seconds before = 0; // since the step before
    int code = 0;       // a wristband's state; a destination's site
    Forma forma = Forma::Escaneada;
    bool typed = false, skipped = false;
    Seconds length = 0; // of a delay
    std::string reason = {};

    Step(Kind k, Seconds b, int c = 0, Forma f = Forma::Escaneada) : kind(k), before(b), code(c), forma(f) {}
};

Forma drawForma(Dice &d)
{
    // The order of the weights is the order of the tests below: scanned, typed, skipped.
    const size_t i = d.weighted({82, 12, 6});
    return i == 0 ? Forma::Escaneada : i == 1 ? Forma::Tipeada : Forma::Salteada;
}

// The steps the application walks for this transfer, each with the time it takes.
std::vector<Step> stepsOf(const TransferPlan &t, Dice &d)
{
    // With a patient, one destination and no return the steps are Origen, Pulsera 4, EnCamino,
    // Destino, Pulsera 16, Fin. A round trip puts Pulsera 14, Pulsera 15 and Retorno after the
    // destination. Without a patient the wristbands and EnCamino are left out.
    std::vector<Step> steps;
    const bool persona = t.paciente >= 0;
    const auto pulsera = [&](int code, Seconds before) {
        Step s(Step::Pulsera, before, code, drawForma(d));
        if (s.forma == Forma::Salteada)
            s.reason = d.pick(MotivosNoLectura);
        steps.push_back(s);
    };
    steps.emplace_back(Step::Origen, d.between(120, 540));
    if (persona) {
        pulsera(4, d.between(30, 180));
        steps.emplace_back(Step::EnCamino, d.between(20, 120));
    }
    Seconds wait = 0; // at a destination, for a patient who needs no wristband reading
    for (size_t i = 0; i < t.destinos.size(); ++i) {
        const bool last = i + 1 == t.destinos.size();
        Step destino(Step::Destino, wait + d.between(180, 900), t.destinos[i]);
        // Only a site listed in SiteCodes can be typed, so the lookup with at() in walk always
        // finds its code.
        destino.typed = SiteCodes.count(t.destinos[i]) && d.chance(0.05);
        steps.push_back(destino);
        wait = 0;
        if (last && !t.idaYVuelta)
            break;
        const Seconds stay = d.between(300, last ? 2400 : 1800);
        if (persona) {
            pulsera(14, d.between(20, 60));
            pulsera(15, stay);
        } else {
            // There is no wristband step to carry the stay, so it is added to the next Destino or
            // to Retorno.
            wait = stay;
        }
    }
    if (t.idaYVuelta) {
        Step back(Step::Retorno, wait + d.between(180, 720));
        back.skipped = d.chance(0.1);
        if (back.skipped)
            back.reason = d.pick(MotivosNoLectura);
        steps.push_back(back);
    }
    if (persona)
        pulsera(16, d.between(30, 240));
    steps.emplace_back(Step::Fin, d.between(10, 90));

    // A delay on the way (8 %), after a step before the end.
    if (d.chance(0.08)) {
        Step delay(Step::Demora, d.between(10, 60));
        delay.length = d.between(180, 900);
        delay.reason = d.pick(MotivosDemorar);
        // Goes in at position 1 at the earliest, right after the origin, and just before Fin at
        // the latest.
        steps.insert(steps.begin() + d.between(1, std::int64_t(steps.size()) - 1), delay);
    }
    // Cancelled by the bearer (3 %) after the origin, the wristband or the pickup.
    if (d.chance(0.03)) {
        // At most one less than the number of steps, so Fin is always dropped. Keeping 2 of a
        // patient's walk without a delay leaves Origen and Pulsera 4, followed by Cancelar.
        const auto keep = size_t(d.between(1, std::min<std::int64_t>(3, std::int64_t(steps.size()) - 1)));
        steps.erase(steps.begin() + std::ptrdiff_t(keep), steps.end());
        Step cancel(Step::Cancelar, d.between(30, 300));
        cancel.reason = d.pick(MotivosCancelar);
        steps.push_back(cancel);
    }
    return steps;
}

std::string typedNote(const std::string &element, const std::string &code, bool wristband)
{
    // Site 6 gives "SE LEYO EL DESTINO SIT-0610 MANUALMENTE"; a wristband's note ends in "tipeado"
    // as well.
    return "SE LEYO EL " + element + " " + code + " MANUALMENTE" + (wristband ? " tipeado" : "");
}

} // namespace

// The one way into the plan for the helpers below, which pass -1 as the transfer and have it
// filled in here. False means the write was left out, and the caller must then not set the mark
// that goes with it.
bool TransferWriter::add(Write w)
{
    if (cut(w.at))
        return false;
    w.transfer = m_transfer;
    m_plan.writes.push_back(std::move(w));
    return true;
}

bool TransferWriter::estado(Seconds at, int bearer, int code, int site)
{
    return add(Write(Write::Estado, at, -1, bearer, code, site));
}

bool TransferWriter::nota(Seconds at, int bearer, int kind, std::string text)
{
    return add(Write(Write::Nota, at, -1, bearer, kind, 0, std::move(text)));
}

bool TransferWriter::evento(Seconds at, int bearer, std::string evento, std::string detail)
{
    return add(Write(Write::Evento, at, -1, bearer, 0, 0, std::move(evento), std::move(detail)));
}

bool TransferWriter::pausa(Seconds at, int bearer, int state)
{
    return add(Write(Write::Pausa, at, -1, bearer, state));
}

bool TransferWriter::leerPausa(Seconds at, int bearer)
{
    return add(Write(Write::LeerPausa, at, -1, bearer));
}

// Puts the transfer on hold before it has begun. The returned time is when it resumes, and
// planTransfer starts the walk a little after it.
Seconds postpone(TransferWriter &out, Dice &dice, int bearer, Seconds at)
{
    const std::string reason = dice.pick(MotivosPostergar);
    out.pausa(at, bearer, 0);
    if (out.estado(at, bearer, 17))
        out.marks().postergaciones.push_back(reason);
    out.nota(at, bearer, 15, reason);
    out.evento(at, bearer, "POSTERGADO", reason);
    const Seconds back = at + dice.between(10, 40) * Minute;
    out.leerPausa(back, bearer);
    // Back to 0, the state saved in the pause record, because the walk has not started yet.
    out.estado(back, bearer, 0);
    out.nota(back, bearer, 16, "TRASLADO REANUDADO");
    out.evento(back, bearer, "REANUDADO", "Traslado reanudado");
    return back;
}

Seconds walk(TransferWriter &out, Dice &dice, int bearer, Seconds start, Seconds latest)
{
    const TransferPlan &t = out.transfer();
    Marks &m = out.marks();
    const std::vector<Step> steps = stepsOf(t, dice);
    Seconds total = 0;
    for (const Step &s : steps)
        total += s.before + s.length;
    // Shrinks a walk that would run past latest and never stretches one. With 5400 seconds of
    // steps and 1800 left the scale is 1/3, so a leg of 900 seconds takes 300.
    const double scale = total > latest - start ? double(latest - start) / double(total) : 1.0;
    // The floor of 5 seconds keeps steps from falling on the same second, however much they are
    // squeezed.
    const auto span = [&](Seconds s) { return std::max<Seconds>(5, Seconds(std::lround(double(s) * scale))); };
    const std::string admision = t.paciente >= 0 ? out.admision() : std::string();

    Seconds at = start;
    if (out.estado(at, bearer, 2)) {
        m.comienzo = at;
        m.camillero = bearer;
    }
    out.evento(at, bearer, "COMENZADO", "Traslado comenzado");
    // The last state accepted, kept so that a delay can save it and return to it.
    int state = 2;
    for (const Step &s : steps) {
        at += span(s.before);
        switch (s.kind) {
        case Step::Origen:
            if (out.estado(at, bearer, 3))
                state = 3;
            break;
        case Step::Pulsera:
            if (s.forma == Forma::Tipeada)
                out.nota(at, bearer, 18, typedNote("PACIENTE", admision, true));
            // Once the state is refused, neither the counters nor the note of a skipped reading
            // may follow.
            if (!out.estado(at, bearer, s.code))
                break;
            state = s.code;
            if (s.code == 4 && !m.retiro)
                m.retiro = at;
            ++(s.forma == Forma::Escaneada ? m.escaneadas : s.forma == Forma::Tipeada ? m.tipeadas : m.salteadas);
            if (s.forma == Forma::Salteada)
                out.nota(at, bearer, s.code == 4 ? 3 : 6, s.reason);
            break;
        case Step::EnCamino:
            if (out.estado(at, bearer, 5))
                state = 5;
            break;
        case Step::Destino:
            if (s.typed)
                out.nota(at, bearer, 18, typedNote("DESTINO", SiteCodes.at(s.code), false));
            if (out.estado(at, bearer, 6, s.code)) {
                state = 6;
                // The first destination reached, and only after a pickup: a transfer without a
                // patient has no retiro and so gets no destino.
                if (m.retiro && !m.destino)
                    m.destino = at;
            }
            break;
        case Step::Retorno:
            // Naming the origin as the site makes DayPlayer move the transfer back there.
            if (out.estado(at, bearer, 7, t.origen))
                state = 7;
            if (s.skipped)
                out.nota(at, bearer, 6, s.reason);
            break;
        case Step::Demora:
            // Saved before the change to 17, so the pause record holds the state to resume. A
            // delay in state 5 goes 5, 17, 5.
            out.pausa(at, bearer, state);
            if (out.estado(at, bearer, 17))
                m.demoras.push_back(s.reason);
            out.nota(at, bearer, 17, s.reason);
            out.evento(at, bearer, "DEMORADO", s.reason);
            at += span(s.length);
            out.leerPausa(at, bearer);
            out.estado(at, bearer, state);
            out.nota(at, bearer, 16, "TRASLADO REANUDADO");
            out.evento(at, bearer, "REANUDADO", "Traslado reanudado");
            break;
        case Step::Fin:
            if (out.estado(at, bearer, 8))
                m.fin = at;
            out.evento(at, bearer, "FINALIZADO", "Traslado finalizado");
            break;
        case Step::Cancelar:
            if (out.estado(at, bearer, 10)) {
                m.canceladoCamillero = at;
                m.motivoCancelacion = s.reason;
            }
            out.nota(at, bearer, 13, s.reason);
            out.evento(at, bearer, "CANCELADO", s.reason);
            break;
        }
    }
    // The full end, even when the last writes were refused; planTransfer needs it to tell whether
    // the cancellation came first.
    return at;
}

// Draws nothing and sets its marks without checking the writes, so it needs a writer with no
// cancellation, as run gives it. From 23:17:30 the states fall at 23:21:00, 23:23:00 and 23:24:10,
// and nothing follows state 5.
void walkAndGoSilent(TransferWriter &out, int bearer, Seconds start)
{
    Marks &m = out.marks();
    out.estado(start, bearer, 2);
    out.evento(start, bearer, "COMENZADO", "Traslado comenzado");
    m.comienzo = start;
    m.camillero = bearer;
    out.estado(start + 210, bearer, 3);
    out.estado(start + 330, bearer, 4);
    m.retiro = start + 330;
    ++m.escaneadas;
    out.estado(start + 400, bearer, 5);
}

} // namespace simulator

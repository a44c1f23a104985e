#pragma once

// One transfer's part of the day as its bearer's phone writes it: a postponement from the board,
// then the walk from the start to the end, as the application sends it (the state of each step,
// the note of a typed or skipped reading, the delay's pause and its resume, the events). A cut
// (the console's cancellation) drops what would come at or after it; the marks follow only what
// was written.

#include "DayPlan.h"
#include "Dice.h"

namespace simulator {

class TransferWriter {
public:
    TransferWriter(DayPlan &plan, int transfer, std::optional<Seconds> cut) : m_plan(plan), m_transfer(transfer), m_cut(cut) {}

    bool estado(Seconds at, int bearer, int code, int site = 0);
    bool nota(Seconds at, int bearer, int kind, std::string text);
    bool evento(Seconds at, int bearer, std::string evento, std::string detail);
    bool pausa(Seconds at, int bearer, int state);
    bool leerPausa(Seconds at, int bearer);
    bool cut(Seconds at) const { return m_cut && at >= *m_cut; }
    Marks &marks() { return m_plan.traslados[size_t(m_transfer)].marks; }
    const TransferPlan &transfer() const { return m_plan.traslados[size_t(m_transfer)]; }
    const std::string &admision() const { return m_plan.pacientes[size_t(transfer().paciente)].numeroAdmision; }

private:
    bool add(Write w);

    DayPlan &m_plan;
    int m_transfer;
    std::optional<Seconds> m_cut;
};

// Postponed from the board at `at` (state 0 saved, reason of class P), resumed a while later;
// the time it was resumed.
Seconds postpone(TransferWriter &out, Dice &dice, int bearer, Seconds at);

// The walk from its start at `start`; the time the bearer is free again. A walk that would end
// after `latest` is played faster, every step shortened alike.
Seconds walk(TransferWriter &out, Dice &dice, int bearer, Seconds start, Seconds latest);

// The silent bearer's walk: started, the origin and the wristband read, picked up, then nothing.
void walkAndGoSilent(TransferWriter &out, int bearer, Seconds start);

} // namespace simulator

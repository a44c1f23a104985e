// A device's writes to a transfer's progress: its state, its current site and its pauses. The
// service owns whether a transfer is still open and who holds it, so a write that would undo the
// console (walk a cancelled or finished transfer on, or one given to another bearer) changes
// nothing, and the device is answered with the transfer as it stands.

#include "Hospital.h"

#include "records/Codes.h"

namespace service {

using namespace records;

namespace {

// Past a closed state or another holder, only a repeat of what the transfer already holds goes.
bool mayMove(const Traslado &stored, std::optional<qint32> writer)
{
    return codes::isActiveState(stored.idEstado) && (!writer || *writer == stored.idUsuarioCamillero);
}

Hospital::StateWrite taken(Ref<Traslado> stored, Ref<TrasladoPausa> pausa = nullptr)
{
    return {Hospital::StateWrite::Outcome::Stored, std::move(stored), false, std::move(pausa)};
}

Hospital::StateWrite refusal(Ref<Traslado> stored, std::optional<qint32> writer)
{
    const bool otherBearer = writer && *writer != stored->idUsuarioCamillero;
    return {Hospital::StateWrite::Outcome::Conflict, std::move(stored), otherBearer, nullptr};
}

} // namespace

// A transfer's console fields (bearer, schedule, patient, sites, type, note) stay the console's:
// the device's full record only moves the progress it owns, the state and the current site.
// The stamp moves past the device's own stamp too (when plausible), so its next read brings the
// list back (with any console change that was made meanwhile) instead of skipping over it.
Hospital::StateWrite Hospital::writeEstado(qint32 id, const Traslado &received, std::optional<qint32> writer)
{
    auto write = m_db.write();
    auto stored = traslado(id);
    if (!stored)
        return {};
    if (!mayMove(*stored, writer)) {
        if (received.idEstado == stored->idEstado)
            return taken(stored);
        return refusal(stored, writer);
    }
    const Traslado before = *stored;
    stored->idEstado = received.idEstado;
    stored->idSitioActual = received.idSitioActual;
    stored->fechaModificacion = m_clock.next(received.fechaModificacion);
    saveRecord(m_db, *stored);
    noteTransferWrite(&before, *stored, false);
    return taken(stored);
}

Hospital::StateWrite Hospital::writeDestinoActual(qint32 id, const Traslado &received, std::optional<qint32> writer)
{
    auto write = m_db.write();
    auto stored = traslado(id);
    if (!stored)
        return {};
    if (!mayMove(*stored, writer)) {
        if (received.idSitioActual == stored->idSitioActual)
            return taken(stored);
        return refusal(stored, writer);
    }
    stored->idSitioActual = received.idSitioActual;
    stored->fechaModificacion = m_clock.next();
    saveRecord(m_db, *stored);
    noteChange(id);
    return taken(stored);
}

Hospital::StateWrite Hospital::writePausa(const TrasladoPausa &pausa, std::optional<qint32> writer)
{
    auto write = m_db.write();
    auto stored = traslado(pausa.idTraslado);
    if (!stored)
        return {};
    if (!mayMove(*stored, writer)) {
        const auto last = this->pausa(pausa.idTraslado);
        if (last && last->idEstado == pausa.idEstado)
            return taken(stored, last);
        return refusal(stored, writer);
    }
    return taken(stored, std::make_shared<TrasladoPausa>(addPausa(pausa)));
}

// Only the last pause of a transfer matters: it holds the state to restore.
TrasladoPausa Hospital::addPausa(TrasladoPausa pausa)
{
    auto write = m_db.write();
    m_db.exec("DELETE FROM TrasladosPausados WHERE idTraslado = ?1", {qint64(pausa.idTraslado)});
    pausa.id = 0;
    saveRecord(m_db, pausa);
    noteChange(pausa.idTraslado);
    return pausa;
}

} // namespace service

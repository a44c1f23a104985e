// The board's side of a walk: while the step screen is shown the refresh keeps the bearer
// reachable with a light load, and when the service says the transfer walked has ended (the
// console cancelled it, gave it to another bearer, or it was closed) the walk ends there.
#include "ui/board/BoardChat.h"
#include "ui/board/MenuManagement.h"
#include "ui/board/TransferFate.h"
#include "ui/board/WalkShown.h"
#include "ui/dialogs/DialogManagement.h"
#include "ui/shell/StepScreen.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "platform/SoundPlayer.h"
#include "records/Json.h"
#include "server/SessionManagement.h"
#include "ui/kit/Panel.h"

#include <algorithm>

using namespace records;

void MenuManagement::trasladosWhileWalking(const RefList<Traslado> &answer)
{
    const auto user = login();
    if (!user || !board::walkShown())
        return; // the walk ended while the answer travelled
    std::vector<qint32> mine;
    for (const auto &t : answer)
        if (t->idUsuarioCamillero == user->idUsuario)
            mine.push_back(t->idTraslado);
    // Heard now and shown on the step screen; the board does not ring for them again.
    if (!m_newTransfers.look(mine).empty()) {
        if (m_services.sound)
            m_services.sound->play(soundNuevo);
        if (auto *pasos = shell::StepScreen::current())
            pasos->showNuevoTraslado();
    }

    const auto walked = shell::StepScreen::current()->getTrasladoActual();
    if (!codes::isActiveState(walked->idEstado))
        return; // finished or cancelled by the bearer: the walk has ended already
    const auto it = std::find_if(answer.begin(), answer.end(),
                                 [&](const auto &t) { return t->idTraslado == walked->idTraslado; });
    // A non-empty answer holds every transfer of the bearer's: one missing has left them.
    const Traslado *record = it == answer.end() ? nullptr : it->get();
    if (const auto why = board::endedByService(record, user->idUsuario))
        endTransferByService(walked->idTraslado, record, *why);
}

void MenuManagement::followTransferFates()
{
    auto *session = server::SessionManagement::Instance();
    if (!session || m_superseded)
        return;
    m_superseded = QObject::connect(&session->state(), &server::ExecutionQueueState::superseded, m_root.get(),
                                    [this](qint32 idTraslado, const QByteArray &body) { onSuperseded(idTraslado, body); });
}

void MenuManagement::onSuperseded(qint32 idTraslado, const QByteArray &body)
{
    if (!login())
        return; // a write of a session that has ended
    QString unreadable;
    const auto record = json::read<Traslado>(body, &unreadable);
    if (!record)
        m_services.log.line(QStringLiteral("The service's record of transfer %1 cannot be read (%2): the board reloads it")
                                .arg(idTraslado)
                                .arg(unreadable));
    // A 409 says the transfer is closed or another bearer's; a record that says otherwise is not
    // taken for the truth, and the reload brings it.
    const auto why = record ? board::endedByService(&*record, login()->idUsuario) : std::nullopt;
    endTransferByService(idTraslado, why ? &*record : nullptr,
                         why.value_or(QStringLiteral("El traslado ya no está disponible")));
}

void MenuManagement::endTransferByService(qint32 idTraslado, const Traslado *record, const QString &why)
{
    auto *gdm = data::GenericDataManagement::Instance();
    auto *pasos = shell::StepScreen::current();
    const auto walked = pasos ? pasos->getTrasladoActual() : nullptr;
    const bool walking = walked && walked->idTraslado == idTraslado;
    const auto held = gdm ? gdm->getTrasladoById(idTraslado) : nullptr;
    const auto user = login();
    // Told once: a second word of the same end (the 409 after the light load saw it) finds the
    // device already holding it.
    const bool heldOpen = held && user && !board::endedByService(held.get(), user->idUsuario);
    if (!walking && !heldOpen)
        return;
    m_services.log.line(QStringLiteral("Transfer %1 ended by the service: %2").arg(idTraslado).arg(why));

    // The device takes the service's word for whether it is open and who holds it; the rest of
    // the record comes with the reload.
    if (held && record) {
        held->idEstado = record->idEstado;
        held->idUsuarioCamillero = record->idUsuarioCamillero;
    } else if (held) {
        std::erase(gdm->getReadBuffer().Traslados.data, held);
    }
    const bool enCurso = walking || (_trasladoEnCurso && _trasladoEnCurso->idTraslado == idTraslado);
    if (walking) {
        pasos->closeWalk();
        if (m_chat->isOpen())
            m_chat->dismiss();
    }
    if (enCurso) {
        _trasladoEnCurso.reset();
        setEstadoCamillero(true);
        setEstadoTraslado(QStringLiteral("SIN TRASLADO ACTIVO"));
    }
    if (walking)
        setMenuActual(QStringLiteral("menu")); // rebuilds the "Activos" tab
    else
        populateGrid();
    if (auto *dialogs = DialogManagement::Instance())
        dialogs->ShowSimpleDialog(DialogManagement::DialogIcon::WARNING, QStringLiteral("Traslado"), why, [this] {
            // Back on the board, which reloads: the bearer's status follows what it then holds.
            StartRefresh();
        });
}

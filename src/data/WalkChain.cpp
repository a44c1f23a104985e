// The light load while the bearer walks a transfer: the messages, and whether anything of the
// bearer's transfers changed (a cancel or a reassignment at the console, a new assignment). The
// answer is not merged: the board decides what it means for the walk.

#include "GenericDataManagement.h"
#include "ListCaps.h"

#include "records/Json.h"

namespace data {

using GDM = GenericDataManagement;

void GDM::LoadWhileWalking()
{
    LoadMensajes();
    auto *sm = session("the transfers");
    // The walk's own writes go first; should the service refuse one, its answer says why.
    if (!sm || transferWriteWaiting(*sm))
        return;
    const auto id = bearerId("the transfers");
    if (!id)
        return;
    const quint64 began = m_transferWrites;
    get(QStringLiteral("/Traslados?idUsuario=%1&fechaModificacion=%2").arg(*id, sm->lastUpdateTraslados()),
        [this, began](QByteArray &r, QString *why) { return onTrasladosWhileWalkingOk(r, why, began); }, {},
        listCap<records::Traslado>().bytes);
}

bool GDM::onTrasladosWhileWalkingOk(QByteArray &response, QString *why, quint64 began)
{
    // Read with defaults, a transfer without its keys would look reassigned or ended.
    auto list = readTrasladosAnswer(response, why);
    if (!list)
        return false;
    if (list->empty() || answerOutdated(began, "walk's"))
        return true;
    if (auto *board = BoardCalls::current())
        board->trasladosWhileWalking(*list);
    return true;
}

} // namespace data

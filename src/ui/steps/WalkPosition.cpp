// Where the walk of the transfer in progress stands, kept sealed in the queue's file with the
// writes that moved it: a restart resumes at that very step, a confirmation that waited for "next"
// included. Without one (another device walked the transfer, or the walk began before this was
// kept) the start falls back to the resume table of the state codes.
#include "ui/steps/PasosManagement.h"

#include "data/GenericDataManagement.h"
#include "platform/Log.h"
#include "records/Codes.h"
#include "server/SessionManagement.h"
#include "ui/kit/Button.h"
#include "ui/kit/Panel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString bits(std::initializer_list<bool> flags)
{
    QString out;
    for (bool f : flags)
        out += f ? u'1' : u'0';
    return out;
}

QJsonValue optionalId(const std::optional<qint32> &id)
{
    return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

} // namespace

QByteArray PasosManagement::positionRecord() const
{
    QString accesorios;
    for (bool pending : _trasladosAccesoriosCuidadosChecked)
        accesorios += pending ? u'1' : u'0';
    const QJsonObject record{
        {QStringLiteral("idEstado"), _traslado->idEstado},
        {QStringLiteral("idSitioActual"), optionalId(_traslado->idSitioActual)},
        {QStringLiteral("pasos"), bits({_MedioTransporteChecked, _OrigenChecked, _PacienteChecked, _PacienteDestinoInChecked,
                                        _PacienteDestinoOutChecked, _PacienteReturnChecked, _PacienteEndChecked,
                                        _DestinoChecked, _RetornoChecked})},
        {QStringLiteral("enCamino"), _isInPaciente},
        {QStringLiteral("origen"), _OrigenActual},
        {QStringLiteral("destino"), _DestinoActual},
        {QStringLiteral("accesorios"), accesorios},
    };
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

void PasosManagement::savePosition()
{
    auto *queue = server::SessionManagement::Instance();
    if (!queue || !_traslado)
        return;
    const bool over = records::codes::isCompletedState(_traslado->idEstado);
    queue->setWalkPosition(_traslado->idTraslado, over ? QByteArray() : positionRecord());
}

bool PasosManagement::restorePosition()
{
    auto *queue = server::SessionManagement::Instance();
    const QByteArray bytes = queue ? queue->walkPosition(_traslado->idTraslado) : QByteArray();
    if (bytes.isEmpty())
        return false;
    const QJsonObject r = QJsonDocument::fromJson(bytes).object();
    const QString pasos = r.value(QStringLiteral("pasos")).toString();
    const QString accesorios = r.value(QStringLiteral("accesorios")).toString();
    const QJsonValue actual = r.value(QStringLiteral("idSitioActual"));
    const bool sameSite = actual.isNull() ? !_traslado->idSitioActual
                                          : _traslado->idSitioActual && *_traslado->idSitioActual == actual.toInt();
    // The position speaks for the state it was saved at: a transfer the service holds at another
    // state (walked on elsewhere, or changed by the console) starts from its state code instead.
    if (pasos.size() != 9 || r.value(QStringLiteral("idEstado")).toInt(-1) != _traslado->idEstado || !sameSite) {
        m_services.log.line(QStringLiteral("Transfer %1: the walk position kept on the device is for another state; "
                                           "resuming from the state code")
                                .arg(_traslado->idTraslado));
        return false;
    }
    bool *flags[] = {&_MedioTransporteChecked, &_OrigenChecked, &_PacienteChecked, &_PacienteDestinoInChecked,
                     &_PacienteDestinoOutChecked, &_PacienteReturnChecked, &_PacienteEndChecked, &_DestinoChecked,
                     &_RetornoChecked};
    for (int i = 0; i < 9; ++i)
        *flags[i] = pasos[i] == u'1';
    _isInPaciente = r.value(QStringLiteral("enCamino")).toBool();
    _OrigenActual = r.value(QStringLiteral("origen")).toInt();
    _DestinoActual = r.value(QStringLiteral("destino")).toInt();
    if (accesorios.size() == qsizetype(_trasladosAccesoriosCuidadosChecked.size()))
        for (qsizetype i = 0; i < accesorios.size(); ++i)
            _trasladosAccesoriosCuidadosChecked[size_t(i)] = accesorios[i] == u'1';
    refreshLeg();
    m_services.log.line(QStringLiteral("Transfer %1: the walk resumes where the device left it").arg(_traslado->idTraslado));
    return true;
}

void PasosManagement::showPendingConfirmation()
{
    // The wristband at the origin was confirmed and "next" (which writes that the patient is on
    // the way) not pressed yet: the same confirmation waits for it again.
    if (!_isInPaciente)
        return;
    showConfirmation(pnlLecturaCorrecta, {QStringLiteral("PACIENTE"), nombrePaciente()});
    btnProximo->setInteractable(true);
}

// Where the walk of the transfer in progress stands, kept sealed in the queue's file with the
// writes that moved it: a restart resumes at that very step, a confirmation that waited for "next"
// included. Without one (another device walked the transfer, or the walk began before this was
// kept) the start falls back to the resume table of the state codes.
#include "ui/steps/PasosSequencer.h"

#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepNames.h"
#include "ui/steps/StepPanels.h"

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

QByteArray PasosSequencer::positionRecord() const
{
    const steps::Walk &w = m_walk;
    QString accesorios;
    for (bool pending : w._trasladosAccesoriosCuidadosChecked)
        accesorios += pending ? u'1' : u'0';
    const QJsonObject record{
        {QStringLiteral("idEstado"), w._traslado->idEstado},
        {QStringLiteral("idSitioActual"), optionalId(w._traslado->idSitioActual)},
        {QStringLiteral("pasos"),
         bits({w._MedioTransporteChecked, w._OrigenChecked, w._PacienteChecked, w._PacienteDestinoInChecked,
               w._PacienteDestinoOutChecked, w._PacienteReturnChecked, w._PacienteEndChecked, w._DestinoChecked,
               w._RetornoChecked})},
        {QStringLiteral("enCamino"), w._isInPaciente},
        {QStringLiteral("origen"), w._OrigenActual},
        {QStringLiteral("destino"), w._DestinoActual},
        {QStringLiteral("accesorios"), accesorios},
    };
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

void PasosSequencer::savePosition()
{
    steps::Walk &w = m_walk;
    auto *queue = server::SessionManagement::Instance();
    if (!queue || !w._traslado)
        return;
    const bool over = records::codes::isCompletedState(w._traslado->idEstado);
    queue->setWalkPosition(w._traslado->idTraslado, over ? QByteArray() : positionRecord());
}

bool PasosSequencer::restorePosition()
{
    steps::Walk &w = m_walk;
    auto *queue = server::SessionManagement::Instance();
    const QByteArray bytes = queue ? queue->walkPosition(w._traslado->idTraslado) : QByteArray();
    if (bytes.isEmpty())
        return false;
    const QJsonObject r = QJsonDocument::fromJson(bytes).object();
    const QString pasos = r.value(QStringLiteral("pasos")).toString();
    const QString accesorios = r.value(QStringLiteral("accesorios")).toString();
    const QJsonValue actual = r.value(QStringLiteral("idSitioActual"));
    const bool sameSite = actual.isNull() ? !w._traslado->idSitioActual
                                          : w._traslado->idSitioActual && *w._traslado->idSitioActual == actual.toInt();
    // The position speaks for the state it was saved at: a transfer the service holds at another
    // state (walked on elsewhere, or changed by the console) starts from its state code instead.
    if (pasos.size() != 9 || r.value(QStringLiteral("idEstado")).toInt(-1) != w._traslado->idEstado || !sameSite) {
        m_pasos.services().log.line(
            QStringLiteral("Transfer %1: the walk position kept on the device is for another state; "
                           "resuming from the state code")
                .arg(w._traslado->idTraslado));
        return false;
    }
    bool *flags[] = {&w._MedioTransporteChecked,
                     &w._OrigenChecked,
                     &w._PacienteChecked,
                     &w._PacienteDestinoInChecked,
                     &w._PacienteDestinoOutChecked,
                     &w._PacienteReturnChecked,
                     &w._PacienteEndChecked,
                     &w._DestinoChecked,
                     &w._RetornoChecked};
    for (int i = 0; i < 9; ++i)
        *flags[i] = pasos[i] == u'1';
    w._isInPaciente = r.value(QStringLiteral("enCamino")).toBool();
    w._OrigenActual = r.value(QStringLiteral("origen")).toInt();
    w._DestinoActual = r.value(QStringLiteral("destino")).toInt();
    if (accesorios.size() == qsizetype(w._trasladosAccesoriosCuidadosChecked.size()))
        for (qsizetype i = 0; i < accesorios.size(); ++i)
            w._trasladosAccesoriosCuidadosChecked[size_t(i)] = accesorios[i] == u'1';
    refreshLeg();
    m_pasos.services().log.line(
        QStringLiteral("Transfer %1: the walk resumes where the device left it").arg(w._traslado->idTraslado));
    return true;
}

void PasosSequencer::showPendingConfirmation()
{
    // The wristband at the origin was confirmed and "next" (which writes that the patient is on
    // the way) not pressed yet: the same confirmation waits for it again.
    if (!m_walk._isInPaciente)
        return;
    showConfirmation(m_pasos.panels().pnlLecturaCorrecta(),
                     {QStringLiteral("PACIENTE"), steps::nombrePaciente(m_walk)});
    m_pasos.panels().btnProximo()->setInteractable(true);
}

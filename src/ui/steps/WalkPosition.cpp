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
    QString accesorios;
    for (bool pending : m_walk._trasladosAccesoriosCuidadosChecked)
        accesorios += pending ? u'1' : u'0';
    const QJsonObject record{
        {QStringLiteral("idEstado"), m_walk._traslado->idEstado},
        {QStringLiteral("idSitioActual"), optionalId(m_walk._traslado->idSitioActual)},
        {QStringLiteral("pasos"), bits({m_walk._MedioTransporteChecked, m_walk._OrigenChecked, m_walk._PacienteChecked, m_walk._PacienteDestinoInChecked,
                                        m_walk._PacienteDestinoOutChecked, m_walk._PacienteReturnChecked, m_walk._PacienteEndChecked,
                                        m_walk._DestinoChecked, m_walk._RetornoChecked})},
        {QStringLiteral("enCamino"), m_walk._isInPaciente},
        {QStringLiteral("origen"), m_walk._OrigenActual},
        {QStringLiteral("destino"), m_walk._DestinoActual},
        {QStringLiteral("accesorios"), accesorios},
    };
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

void PasosSequencer::savePosition()
{
    auto *queue = server::SessionManagement::Instance();
    if (!queue || !m_walk._traslado)
        return;
    const bool over = records::codes::isCompletedState(m_walk._traslado->idEstado);
    queue->setWalkPosition(m_walk._traslado->idTraslado, over ? QByteArray() : positionRecord());
}

bool PasosSequencer::restorePosition()
{
    auto *queue = server::SessionManagement::Instance();
    const QByteArray bytes = queue ? queue->walkPosition(m_walk._traslado->idTraslado) : QByteArray();
    if (bytes.isEmpty())
        return false;
    const QJsonObject r = QJsonDocument::fromJson(bytes).object();
    const QString pasos = r.value(QStringLiteral("pasos")).toString();
    const QString accesorios = r.value(QStringLiteral("accesorios")).toString();
    const QJsonValue actual = r.value(QStringLiteral("idSitioActual"));
    const bool sameSite = actual.isNull() ? !m_walk._traslado->idSitioActual
                                          : m_walk._traslado->idSitioActual && *m_walk._traslado->idSitioActual == actual.toInt();
    // The position speaks for the state it was saved at: a transfer the service holds at another
    // state (walked on elsewhere, or changed by the console) starts from its state code instead.
    if (pasos.size() != 9 || r.value(QStringLiteral("idEstado")).toInt(-1) != m_walk._traslado->idEstado || !sameSite) {
        m_pasos.services().log.line(QStringLiteral("Transfer %1: the walk position kept on the device is for another state; "
                                           "resuming from the state code")
                                .arg(m_walk._traslado->idTraslado));
        return false;
    }
    bool *flags[] = {&m_walk._MedioTransporteChecked, &m_walk._OrigenChecked, &m_walk._PacienteChecked, &m_walk._PacienteDestinoInChecked,
                     &m_walk._PacienteDestinoOutChecked, &m_walk._PacienteReturnChecked, &m_walk._PacienteEndChecked, &m_walk._DestinoChecked,
                     &m_walk._RetornoChecked};
    for (int i = 0; i < 9; ++i)
        *flags[i] = pasos[i] == u'1';
    m_walk._isInPaciente = r.value(QStringLiteral("enCamino")).toBool();
    m_walk._OrigenActual = r.value(QStringLiteral("origen")).toInt();
    m_walk._DestinoActual = r.value(QStringLiteral("destino")).toInt();
    if (accesorios.size() == qsizetype(m_walk._trasladosAccesoriosCuidadosChecked.size()))
        for (qsizetype i = 0; i < accesorios.size(); ++i)
            m_walk._trasladosAccesoriosCuidadosChecked[size_t(i)] = accesorios[i] == u'1';
    refreshLeg();
    m_pasos.services().log.line(QStringLiteral("Transfer %1: the walk resumes where the device left it").arg(m_walk._traslado->idTraslado));
    return true;
}

void PasosSequencer::showPendingConfirmation()
{
    // The wristband at the origin was confirmed and "next" (which writes that the patient is on
    // the way) not pressed yet: the same confirmation waits for it again.
    if (!m_walk._isInPaciente)
        return;
    showConfirmation(m_pasos.panels().pnlLecturaCorrecta(), {QStringLiteral("PACIENTE"), steps::nombrePaciente(m_walk)});
    m_pasos.panels().btnProximo()->setInteractable(true);
}

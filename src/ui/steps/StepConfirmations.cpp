// What confirms each step: the state code written and the step flags afterwards. Each gives the
// name of what it confirmed, taken before the walk moves on.
#include "ui/steps/PasosSequencer.h"

#include "ui/steps/DetailPanel.h"
#include "ui/steps/PasosManagement.h"
#include "ui/steps/StepNames.h"

#include "records/Codes.h"

using namespace records;

// No state code is written for this step: the flag in the walk is the only thing that changes.
QString PasosSequencer::confirmMedioTransporte()
{
    const QString element = stepElement(steps::Step::MedioTransporte, true);
    m_walk._MedioTransporteChecked = true;
    return element;
}

// Accessories are confirmed one at a time, the one at _accesorioCuidadoIndex, and like the means
// of transport they write no state code.
QString PasosSequencer::confirmAccesorioCuidado()
{
    const QString element = steps::nombreAccesorio(m_walk);
    const qint32 i = m_walk._accesorioCuidadoIndex;
    // This list runs the other way from the step flags: true is still to be read, so confirming
    // clears the entry. The index starts at -1, and the sign test has to come before the cast,
    // which would turn -1 into a huge number. Out of range, nothing changes.
    if (i >= 0 && size_t(i) < m_walk._trasladosAccesoriosCuidadosChecked.size())
        m_walk._trasladosAccesoriosCuidadosChecked[size_t(i)] = false;
    return element;
}

QString PasosSequencer::confirmOrigen()
{
    const QString element = steps::nombreSitio(m_walk._traslado->idSitioOrigen);
    writeEstado(codes::EstadoOrigenConfirmado);
    m_walk._OrigenChecked = true;
    return element;
}

// _isInPaciente is what showPendingConfirmation tests after a restart to put this confirmation
// back on screen. The two destination wristband flags are set to done here, so those readings are
// not asked for unless something clears them later.
QString PasosSequencer::confirmPaciente()
{
    const QString element = steps::nombrePaciente(m_walk);
    m_walk._PacienteChecked = m_walk._isInPaciente = true;
    writeEstado(codes::EstadoPacienteConfirmado);
    m_walk._PacienteDestinoInChecked = m_walk._PacienteDestinoOutChecked = true;
    return element;
}

QString PasosSequencer::confirmDestino()
{
    m_pasos.detail().populateAll();
    const QString element = steps::nombreSitio(m_walk._DestinoActual); // the destination just reached
    // The site reached has to be stored before SetDestino picks the next leg. It is also one of
    // the values restorePosition compares, together with the state code, before it accepts a saved
    // position.
    m_walk._traslado->idSitioActual = m_walk._DestinoActual;
    writeEstado(codes::EstadoDestinoConfirmado);
    // The result of SetDestino is kept because destinationFlags needs it to set the flags for what
    // comes next.
    const int siguiente = SetDestino();
    refreshLeg();
    destinationFlags(siguiente);
    return element;
}

QString PasosSequencer::confirmPacienteDestinoIn()
{
    const QString element = steps::nombrePaciente(m_walk);
    m_walk._PacienteDestinoInChecked = true;
    writeEstado(codes::EstadoPacienteEntroDestino);
    return element;
}

QString PasosSequencer::confirmPacienteDestinoOut()
{
    const QString element = steps::nombrePaciente(m_walk);
    m_walk._PacienteDestinoOutChecked = true;
    writeEstado(codes::EstadoPacienteSalioDestino);
    SetDestino();
    refreshLeg();
    m_walk._PacienteDestinoInChecked = m_walk._PacienteDestinoOutChecked = true;
    // On a round trip the reading just made also stands for the patient's return, so that step is
    // marked done and the way back to the origin is opened. Otherwise both flags stay as they
    // were.
    if (m_walk._traslado->idaYVuelta) {
        m_walk._PacienteReturnChecked = true;
        m_walk._RetornoChecked = false;
    }
    return element;
}

QString PasosSequencer::confirmPacienteReturn()
{
    const QString element = steps::nombrePaciente(m_walk);
    writeEstado(codes::EstadoPacienteRetorno);
    m_walk._PacienteReturnChecked = true;
    return element;
}

QString PasosSequencer::confirmRetorno()
{
    const QString element = steps::nombreSitio(m_walk._traslado->idSitioOrigen);
    writeEstado(codes::EstadoRetornoConfirmado);
    m_walk._RetornoChecked = true;
    return element;
}

QString PasosSequencer::confirmPacienteEnd()
{
    const QString element = steps::nombrePaciente(m_walk);
    writeEstado(codes::EstadoPacienteFinal);
    m_walk._PacienteEndChecked = true;
    return element;
}

#pragma once

#include "records/Records.h"
#include "ui/steps/StepTable.h"

#include <QStringList>
#include <vector>

namespace steps {

// Where the walk of the transfer in progress stands, and the records it walks. Plain data: the
// sequencer owns the one walk and changes it; the step screen's other parts read it.
struct Walk {
    // Step flags: true means done or not needed.
    bool _MedioTransporteChecked = false;
    bool _OrigenChecked = false;
    bool _PacienteChecked = false;
    bool _PacienteDestinoInChecked = false;
    bool _PacienteDestinoOutChecked = false;
    bool _PacienteReturnChecked = false;
    bool _PacienteEndChecked = false;
    bool _DestinoChecked = false;
    bool _RetornoChecked = false;

    qint32 _accesorioCuidadoIndex = -1;
    bool _isInPaciente = false;
    bool _origenNoCode = false, _destinoNoCode = false, _retornoNoCode = false;
    qint32 _OrigenActual = 0, _DestinoActual = 0;
    Step _queEscanear = Step::None; // the reading the screen waits for

    records::Ref<records::Traslado> _traslado;
    records::Ref<records::Paciente> _paciente;
    records::RefList<records::TrasladoDestino> _destinos;
    records::Ref<records::Sitio> _origen, _destino;
    records::Ref<records::MedioTransporte> _transporte;
    QStringList _accesoriosCuidados;
    records::RefList<records::TrasladoAccesorioCuidado> _trasladosAccesoriosCuidados;
    std::vector<bool> _trasladosAccesoriosCuidadosChecked; // true: still to be read
};

} // namespace steps

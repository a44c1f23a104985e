#pragma once

#include "ui/steps/CodeMatch.h"
#include "ui/steps/StepTable.h"

#include <QString>

class PasosManagement;

// The code checks: the reading button opens the scanner on the step's element, and the text read
// or typed is checked against the code the step expects, one handler per expected reading.
class CodeChecks {
public:
    explicit CodeChecks(PasosManagement &pasos);

    void btnLeerClick();
    void onMedioTransporteOk(const QString &codigo);
    void onAccesorioCuidadoOk(const QString &codigo);
    void onOrigenOk(const QString &codigo);
    void onDestinoOk(const QString &codigo);
    void onRetornoOk(const QString &codigo);
    void onPacienteOk(const QString &codigo);
    void onPacienteDestinoInOk(const QString &codigo);
    void onPacienteDestinoOutOk(const QString &codigo);
    void onPacienteReturnOk(const QString &codigo);
    void onPacienteEndOk(const QString &codigo);
    void onCancel() {}

private:
    void leer(steps::Step step, const QString &codigo);
    steps::Verdict coincide(steps::Step step, const QString &codigo) const;
    void confirmarLectura();
    void preguntarPaciente(steps::Step step);
    void stayOnStep(); // the reading does not count: the step is shown again

    PasosManagement &m_pasos;
};

#pragma once

// The steps of a walk and what each one is: one row per step with its texts, highlights, what
// confirms it, what the scanner and a skipped reading say of it. The steps' names are text only
// where the log and the scenarios meet them.

#include <QString>
#include <QStringView>
#include <optional>

class PasosSequencer;

namespace steps {

enum class Step {
    None, // no step on screen: before the first and after the walk
    MedioTransporte,
    AccesorioCuidado,
    Origen,
    Paciente,
    PacienteDestinoIn,
    PacienteDestinoOut,
    Destino,
    PacienteReturn,
    Retorno,
    PacienteEnd,
};

// The board's header, then the step panel's three labels over the element's name.
struct StepTexts {
    QStringView header, accion, lea, titulo;
};

// The sections of the detail panels that stand out while the step is on screen.
struct Highlights {
    bool transporte = false, accesorios = false, origen = false, destino = false, paciente = false;
};

struct StepRow {
    Step step;
    QStringView name;
    StepTexts conCodigo;
    StepTexts sinCodigo; // a site without a code to read; empty for the other steps
    Highlights highlights;
    // The confirmation: the title of its panel, and what applies it to the walk (the element it names).
    QStringView confirmado;
    QString (PasosSequencer::*confirm)();
    // The scanner's window title and what a code that does not match says.
    QStringView ventana;
    QStringView mismatch;
    bool wristband;
    // A skipped reading: what the panel names, and the kind of the observation with the reason.
    QStringView tipoCodigo;
    qint32 skipKind;
};

// The row of a step; none for Step::None.
const StepRow *stepRow(Step step);

// The step's name as the log and the scenarios write it; empty for Step::None.
QString stepName(Step step);
// The step a name stands for; none for a name that is no step's (the empty one included).
std::optional<Step> stepFromName(QStringView name);

} // namespace steps

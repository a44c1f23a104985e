/*
 * Finds what the screen, the scanner and the log need to know about a step, by its enum value or
 * by its name. stepRow is the one way into the table: stepName reads the name from the row it
 * returns, and stepFromName goes through the enum and asks it for each step in turn. The table is
 * constant and knows nothing of the current walk. A row's confirm pointer leads to the
 * PasosSequencer method that changes the walk, and needs a sequencer object to be called on.
 */
#include "ui/steps/StepTable.h"

#include "records/Codes.h"
#include "ui/steps/PasosSequencer.h"

namespace steps {

using namespace records;

namespace {

// Texts used by more than one row. A QStringView owns no characters, which is fine here because
// string literals last as long as the program.
constexpr QStringView kPaciente = u"PACIENTE";
constexpr QStringView kPulsera = u"PULSERA DE PACIENTE";
constexpr QStringView kNoPaciente = u"El código escaneado no corresponde al paciente";
constexpr QStringView kNoOrigen = u"El código escaneado no corresponde al sitio de origen";

} // namespace

// The rows are static, so the pointer returned stays valid and callers may keep it. Fields are
// filled by position, and neighbouring texts have the same type, so a swapped pair still compiles.
// They are not interchangeable: for Retorno the confirmation and the skipped reading say RETORNO,
// while the scanner's window says ORIGEN. Five rows, from PacienteDestinoIn to PacienteEnd without
// Destino, share ObservacionRetornoNoLeido, so that kind alone does not tell which step was
// skipped.
const StepRow *stepRow(Step step)
{
    using S = PasosSequencer;
    // Highlights: transport, accessories, origin, destination, patient.
    static const StepRow kRows[] = {
        {Step::MedioTransporte, u"MedioTransporte",
         {u"BUSCAR MEDIO DE TRANSPORTE", u"BUSQUE EL MEDIO DE TRANSPORTE", u"Y LEA SU CODIGO", u"MEDIO DE TRANSPORTE"},
         {},
         {true, false, false, false, false},
         u"MEDIO DE TRANSPORTE", &S::confirmMedioTransporte,
         u"MEDIO DE TRANSPORTE", u"El código escaneado no corresponde al transporte", false,
         u"MEDIO DE TRANSPORTE", codes::ObservacionMedioNoLeido},
        {Step::AccesorioCuidado, u"AccesorioCuidado",
         {u"BUSCAR ACCESORIO", u"BUSQUE EL ACCESORIO INDICADO", u"Y LEA SU CODIGO", u"ACCESORIO"},
         {},
         {false, true, false, false, false},
         u"ACCESORIO Y/O CUIDADO", &S::confirmAccesorioCuidado,
         u"ACCESORIO Y/O CUIDADO", u"El código escaneado no corresponde al accesorio", false,
         u"ACCESORIO Y/O CUIDADO", codes::ObservacionAccesorioNoLeido},
        {Step::Origen, u"Origen",
         {u"IR AL ORIGEN", u"IR AL ORIGEN", u"Y LEER EL CODIGO DEL LUGAR", u"ORIGEN"},
         {u"IR AL ORIGEN", u"IR AL ORIGEN", u"", u"ORIGEN"},
         {false, false, true, false, false},
         u"ORIGEN", &S::confirmOrigen,
         u"ORIGEN", kNoOrigen, false,
         u"ORIGEN", codes::ObservacionOrigenNoLeido},
        {Step::Paciente, u"Paciente",
         {u"LEER PULSERA DE PACIENTE", u"VERIFIQUE EL PACIENTE", u"LEYENDO EL CODIGO DE SU PULSERA", kPaciente},
         {},
         {false, false, true, false, true},
         kPaciente, &S::confirmPaciente,
         kPaciente, kNoPaciente, true,
         kPulsera, codes::ObservacionPacienteNoLeido},
        {Step::PacienteDestinoIn, u"PacienteDestinoIn",
         {u"LEER PULSERA DE PACIENTE", u"PACIENTE INGRESA A DESTINO", u"LEA EL CODIGO ANTES DE INGRESAR", kPaciente},
         {},
         {false, false, false, true, true},
         kPaciente, &S::confirmPacienteDestinoIn,
         kPaciente, kNoPaciente, true,
         kPulsera, codes::ObservacionRetornoNoLeido},
        {Step::PacienteDestinoOut, u"PacienteDestinoOut",
         {u"LEER PULSERA DE PACIENTE", u"ESPERE AL PACIENTE", u"LEA LA PULSERA CUANDO SALGA", kPaciente},
         {},
         {false, false, false, true, true},
         kPaciente, &S::confirmPacienteDestinoOut,
         kPaciente, kNoPaciente, true,
         kPulsera, codes::ObservacionRetornoNoLeido},
        {Step::Destino, u"Destino",
         {u"IR A DESTINO", u"IR AL DESTINO", u"Y LEA EL CODIGO DEL LUGAR", u"DESTINO"},
         {u"IR A DESTINO", u"IR AL DESTINO", u"", u"DESTINO"},
         {false, false, false, true, false},
         u"DESTINO", &S::confirmDestino,
         u"DESTINO", u"El código escaneado no corresponde al sitio de destino", false,
         u"DESTINO", codes::ObservacionDestinoNoLeido},
        {Step::PacienteReturn, u"PacienteReturn",
         {u"LEER PULSERA DE PACIENTE", u"ESPERE AL PACIENTE", u"LEA EL CODIGO DE SU PULSERA AL SALIR", kPaciente},
         {},
         {false, false, false, true, true},
         kPaciente, &S::confirmPacienteReturn,
         kPaciente, kNoPaciente, true,
         kPulsera, codes::ObservacionRetornoNoLeido},
        {Step::Retorno, u"Retorno",
         {u"REGRESAR A ORIGEN", u"RETORNE AL ORIGEN...", u"REGRESE Y LEA EL CODIGO DEL LUGAR", u"ORIGEN"},
         {u"REGRESAR A ORIGEN", u"POR FAVOR", u"REGRESE AL ORIGEN", u"ORIGEN"},
         {false, false, true, false, false},
         u"RETORNO", &S::confirmRetorno,
         u"ORIGEN", kNoOrigen, false,
         u"RETORNO", codes::ObservacionRetornoNoLeido},
        {Step::PacienteEnd, u"PacienteEnd",
         {u"TERMINAR TRASLADO", u"TERMINE EL TRASLADO", u"ESCANEE LA PULSERA DEL PACIENTE", kPaciente},
         {},
         {false, false, false, false, true},
         kPaciente, &S::confirmPacienteEnd,
         kPaciente, kNoPaciente, true,
         kPulsera, codes::ObservacionRetornoNoLeido},
    };
    // The search compares the step itself and not its position, so the order of the rows does not
    // have to follow the enum.
    for (const StepRow &row : kRows)
        if (row.step == step)
            return &row;
    // Reached for Step::None, which has no row, so a caller that may hold None must test the
    // result.
    return nullptr;
}

// toString makes a QString with its own copy of the characters, independent of the table.
QString stepName(Step step)
{
    const StepRow *row = stepRow(step);
    return row ? row->name.toString() : QString();
}

// The comparison is exact, capitals included: "Origen" matches at i = 3 and gives Step::Origen,
// while "origen" gives nothing.
std::optional<Step> stepFromName(QStringView name)
{
    // Starts after None and ends at PacienteEnd, the last value of the enum. The row is used
    // without a null test, so every step in this range must have one. A step added after
    // PacienteEnd would not be found until this bound is moved.
    for (int i = int(Step::None) + 1; i <= int(Step::PacienteEnd); ++i)
        if (stepRow(Step(i))->name == name)
            return Step(i);
    return std::nullopt;
}

} // namespace steps

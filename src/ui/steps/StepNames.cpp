/*
 * Turns the records behind a walk into the names the step screen shows. The functions taking a
 * site id or an accessory ask the data service, while the patient's display name comes from the
 * record the walk already holds. The service pointer is tested before each use, so without a
 * service the lookups give an empty string or a null reference instead of failing.
 */
#include "ui/steps/StepNames.h"

#include "data/GenericDataManagement.h"
#include "ui/steps/Walk.h"
#include "ui/transfer/TrasladoTexts.h"

namespace steps {

QString nombrePaciente(const records::Paciente &paciente)
{
    return transfer::upperTrim(paciente.apellido) + QStringLiteral(", ") + transfer::upperTrim(paciente.nombre);
}

data::GenericDataManagement *service()
{
    return data::GenericDataManagement::Instance();
}

QString nombrePaciente(const Walk &walk)
{
    return walk._paciente ? nombrePaciente(*walk._paciente) : QString();
}

QString nombreSitio(qint32 idSitio)
{
    auto *gdm = service();
    const auto sitio = gdm ? gdm->getSitiosByID(idSitio) : nullptr;
    return sitio ? transfer::upperTrim(sitio->nombre) : QString();
}

records::Ref<records::AccesorioCuidado> accesorioActual(const Walk &walk)
{
    auto *gdm = service();
    const qint32 i = walk._accesorioCuidadoIndex;
    // Covers the starting index of -1 as well as one past the end, which lets callers pass a walk
    // that has no accessory to read.
    if (!gdm || i < 0 || size_t(i) >= walk._trasladosAccesoriosCuidados.size())
        return nullptr;
    return gdm->getAccesorioCuidadoByID(walk._trasladosAccesoriosCuidados[size_t(i)]->idAccesorioCuidado);
}

QString nombreAccesorio(const Walk &walk)
{
    const auto accesorio = accesorioActual(walk);
    return accesorio ? transfer::upperTrim(accesorio->nombre) : QString();
}

// Unlike nombrePaciente, this looks the patient up by the transfer's admission number and returns
// the surname as stored, without trimming or capitals.
QString apellido(const Walk &walk)
{
    auto *gdm = service();
    const auto paciente = gdm && walk._traslado ? gdm->getPacienteByCodigo(walk._traslado->numeroAdmision) : nullptr;
    return paciente ? paciente->apellido.value_or(QString()) : QString();
}

} // namespace steps

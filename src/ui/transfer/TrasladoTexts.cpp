/*
 * Works out the texts and the current leg of a transfer from its records, without touching any
 * screen element. The name functions share upperTrim() and cutText(), so a missing text becomes
 * empty and long names are cut alike. The two leg functions return positions in the destination
 * list, or the negative markers, and leave it to the caller to turn them into names. The dialog
 * functions build their text line by line and mark the next destination through highlighted().
 */
#include "ui/transfer/TrasladoTexts.h"

#include "records/Codes.h"
#include "server/UtilsManagement.h"

#include <QTextBoundaryFinder>

namespace transfer {

using namespace records;

namespace {

QString trimmed(const Text &text)
{
    return text.value_or(QString()).trimmed();
}

QString highlighted(const QString &name)
{
    return QStringLiteral("<b><color=blue>") + name + QStringLiteral(" (próximo)</color></b>\n");
}

// The last position whose site is the current one, or -1.
int lastPositionOf(const std::vector<qint32> &sites, qint32 site)
{
    // Searching from the end makes a site that is visited twice count as its later visit: in {5,
    // 7, 5} with current site 5 the result is 2.
    for (int k = int(sites.size()) - 1; k >= 0; --k)
        if (sites[size_t(k)] == site)
            return k;
    return -1;
}

} // namespace

QString upperTrim(const Text &text)
{
    return trimmed(text).toUpper();
}

QString cutText(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text; // no more code units than characters allowed
    // Counted and cut in whole characters as the reader sees them (an emoji, a flag, a letter
    // with its accent), never inside one.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype cut = -1;
    // With limit 3, "abcd" sets the cut at the third boundary, and the fourth proves there is
    // more, giving "abc...". A text of exactly 3 characters but more code units never gets past
    // the limit and is returned whole below.
    while (characters.toNextBoundary() != -1) {
        if (++count == limit)
            cut = characters.position();
        else if (count > limit)
            return text.left(cut) + QStringLiteral("...");
    }
    return text;
}

QString patientName(const Paciente &paciente)
{
    QString name = upperTrim(paciente.apellido);
    // A missing kind compares unequal to the code, so such a patient is treated as no person. The
    // cut below applies to surname and name together, not to each.
    if (paciente.tipoPaciente == codes::PacientePersona)
        name += QStringLiteral(", ") + upperTrim(paciente.nombre);
    return cutText(name, kPatientNameLimit);
}

QString ageAndDocument(const Paciente &paciente)
{
    if (paciente.tipoPaciente != codes::PacientePersona)
        return {};
    return server::UtilsManagement::getElapsedYears(paciente.fechaNacimiento) + QStringLiteral(" - ")
           + upperTrim(paciente.idDocumentoTipo) + QStringLiteral(": ") + paciente.documentoNumero.value_or(QString());
}

AccessoryColumns accessoryColumns(const QStringList &names)
{
    constexpr int kLines = 6;
    AccessoryColumns columns;
    // The sixth line is given up to the count only when there are more than six names. Six names
    // are all shown; with eight, five are shown and the last line reads "Y 3 MÁS".
    const int shown = names.size() > kLines ? kLines - 1 : int(names.size());
    auto append = [&](int number, const QString &line) {
        QString &column = number <= 3 ? columns.first : columns.second;
        column += line;
        if (number != 3 && number != kLines)
            column += QLatin1Char('\n');
    };
    for (int i = 0; i < shown; ++i)
        append(i + 1, cutText(upperTrim(names[i]), kAccessoryNameLimit));
    if (names.size() > kLines)
        append(kLines, QStringLiteral("Y %1 MÁS").arg(names.size() - shown));
    return columns;
}

Leg cardLeg(const std::vector<qint32> &sites, const OptInt &idSitioActual, qint32 idEstado)
{
    // With no current site yet, the leg runs from the origin to the first destination, or to
    // nothing when the list is empty.
    if (!idSitioActual)
        return {kLegOrigin, sites.empty() ? kLegNone : 0};
    const int k = lastPositionOf(sites, *idSitioActual);
    if (k < 0)
        return {};
    const bool last = k == int(sites.size()) - 1;
    // In this state the leg moves on to the next destination: for three sites and k = 0 it is {0,
    // 1}. After the last one there is no next, so only the end is filled.
    if (idEstado == codes::EstadoPacienteSalioDestino)
        return last ? Leg{kLegNone, k} : Leg{k, k + 1};
    return {k == 0 ? kLegOrigin : k - 1, k};
}

Leg panelLeg(const std::vector<qint32> &sites, const OptInt &idSitioActual, qint32 idEstado)
{
    if (sites.empty())
        return {kLegOrigin, kLegNone};
    if (!idSitioActual)
        return {kLegOrigin, 0};
    const int k = lastPositionOf(sites, *idSitioActual);
    // This must come after the test for an empty list, since the last position is taken from its
    // size.
    if (k < 0)
        return {int(sites.size()) - 1, kLegOrigin};
    const bool last = k == int(sites.size()) - 1;
    // At the last destination this state has no next leg to show, so it falls through to the cases
    // below.
    if (idEstado == codes::EstadoPacienteSalioDestino && !last)
        return {k, k + 1};
    if (k == 0)
        return {kLegOrigin, k};
    // For three sites, k = 1 gives {0, 1}, while k = 2 gives {2, 2}: at the last of several
    // destinations both ends are that site.
    return {last ? k : k - 1, k};
}

QString cardDestinationsText(const Traslado &traslado, const Place &origin, const std::vector<Place> &destinations)
{
    QString text;
    const int count = int(destinations.size());
    for (int k = 0; k < count; ++k) {
        if (traslado.idSitioActual) {
            if (destinations[size_t(k)].idSitio != *traslado.idSitioActual)
                continue;
            // The last destination has no successor, so its own name is listed, without
            // highlighting.
            text += k + 1 < count ? highlighted(destinations[size_t(k + 1)].nombre.toUpper())
                                  : destinations[size_t(k)].nombre.toUpper() + QLatin1Char('\n');
        } else {
            const QString name = destinations[size_t(k)].nombre.toUpper();
            text += k == 0 ? highlighted(name) : name + QLatin1Char('\n');
        }
    }
    if (traslado.idaYVuelta)
        text += QStringLiteral("Retorno a ") + origin.nombre.toUpper();
    return text;
}

QString panelDestinationsText(const Traslado &traslado, const Place &origin, const std::vector<Place> &destinations)
{
    QString text;
    const int count = int(destinations.size());
    for (int k = 0; k < count; ++k) {
        const Place &here = destinations[size_t(k)];
        if (!traslado.idSitioActual)
            text += k == 0 ? highlighted(here.nombre) : here.nombre + QLatin1Char('\n');
        else if (here.idSitio == *traslado.idSitioActual) {
            if (k + 1 < count)
                text += highlighted(destinations[size_t(k + 1)].nombre);
        } else
            text += here.nombre + QLatin1Char('\n');
    }
    // An empty current site also differs from the origin's, so the return line is there before the
    // first arrival and is left out only once the patient is back at the origin.
    if (traslado.idaYVuelta && traslado.idSitioActual != origin.idSitio)
        text += QStringLiteral("Retorno a ") + origin.nombre;
    return text;
}

} // namespace transfer

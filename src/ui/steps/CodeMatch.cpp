/*
 * Compares a scanned or typed text with the code a step expects and answers with a verdict,
 * keeping no state between calls. Expected values are trimmed and put in capitals first, and blank
 * ones cannot match. The reading is then parsed: a plain one is compared as text, while a GS1 one
 * must be valid before its fields are looked at, locations and assets for printed codes,
 * identifying numbers for wristbands.
 */
#include "ui/steps/CodeMatch.h"

#include "records/CodeReading.h"
#include "records/Gs1Identifiers.h"

#include <algorithm>

namespace steps {

namespace {

QString expected(const records::Text &text)
{
    return text.value_or(QString()).trimmed().toUpper();
}

// A hyphen or blank is of neither class, so it ends a field, and so does a letter beside a digit:
// in AB1234 the number 1234 stands whole.
bool sameClass(QChar neighbour, QChar edge)
{
    return (neighbour.isDigit() && edge.isDigit()) || (neighbour.isLetter() && edge.isLetter());
}

bool identifies(const records::CodeField &field)
{
    const auto id = records::gs1::identifierNamed(field.ai);
    return id && id->meaning == records::gs1::Meaning::Identifier;
}

// 18 digits whose last is their GS1 check digit: the number may be the patient's GSRN.
bool hasGsrnForm(const QString &number)
{
    if (number.size() != 18)
        return false;
    // The range test keeps out digits of other scripts, which QChar::isDigit would let through.
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return false;
    return records::gs1::checkDigit(QStringView(number).left(17)) == number.back().digitValue();
}

} // namespace

bool holdsWholeField(const QString &reading, const QString &number)
{
    if (number.isEmpty())
        return false;
    if (number.size() < 4)
        return reading == number;
    // The search moves on by one after a rejected hit. For 1234 in 91234-1234 the hit at 1 fails
    // on the 9 before it, and the one at 6 passes between the hyphen and the end.
    for (qsizetype at = reading.indexOf(number); at >= 0; at = reading.indexOf(number, at + 1)) {
        const qsizetype after = at + number.size();
        const bool cleanBefore = at == 0 || !sameClass(reading[at - 1], number.front());
        const bool cleanAfter = after == reading.size() || !sameClass(reading[after], number.back());
        if (cleanBefore && cleanAfter)
            return true;
    }
    return false;
}

Verdict checkPrintedCode(const QString &leido, const records::Text &esperado)
{
    const QString codigo = expected(esperado);
    if (codigo.isEmpty())
        return Verdict::Mismatch;
    // Tried before parsing, so an expected code that is itself a GS1 string matches when read back
    // exactly, whatever its validity.
    if (leido.toUpper().trimmed() == codigo)
        return Verdict::Match;
    const records::CodeReading reading = records::parseCodeReading(leido);
    if (!reading.isGs1())
        return reading.text.toUpper() == codigo ? Verdict::Match : Verdict::Mismatch;
    if (!reading.valid())
        return Verdict::InvalidGs1;
    QStringList candidates;
    if (const auto *gln = reading.field(u"414")) {
        const auto *extension = reading.field(u"254");
        // A location with an extension is a part of the place its GLN names, not the place.
        if (extension)
            candidates << gln->value + extension->value
                       << QStringLiteral("(414)%1(254)%2").arg(gln->value, extension->value);
        else
            candidates << gln->value;
    }
    for (QStringView ai : {u"8004", u"8003"})
        if (const auto *f = reading.field(ai))
            candidates << f->value;
    for (const QString &c : candidates)
        if (c.trimmed().toUpper() == codigo)
            return Verdict::Match;
    return Verdict::Mismatch;
}

Verdict checkWristband(const QString &leido, const records::Paciente &paciente)
{
    QStringList numbers;
    for (const records::Text *number : {&paciente.numeroAdmision, &paciente.documentoNumero})
        if (const QString n = expected(*number); !n.isEmpty())
            numbers << n;
    const records::CodeReading reading = records::parseCodeReading(leido);
    if (!reading.isGs1()) {
        const QString text = reading.text.toUpper();
        for (const QString &n : numbers)
            if (holdsWholeField(text, n))
                return Verdict::Match;
        return Verdict::Mismatch;
    }
    if (!reading.valid())
        return Verdict::InvalidGs1;
    // Tested before the patient's numbers, so a badge cannot match through another of its fields.
    if (reading.field(u"8017"))
        return Verdict::CarerBadge;
    // A short number is the whole reading or nothing: never one field among others.
    numbers.removeIf([](const QString &n) { return n.size() < 4; });
    // A patient known by a GSRN is only the one whose GSRN the wristband carries, whatever its
    // other fields say.
    const records::CodeField *gsrn = reading.field(u"8018");
    // The list holds the admission and document numbers; if either has the form, a differing GSRN
    // ends the check as a mismatch.
    if (gsrn && std::any_of(numbers.cbegin(), numbers.cend(), hasGsrnForm))
        return numbers.contains(gsrn->value) ? Verdict::Match : Verdict::Mismatch;
    for (const QString &n : numbers)
        for (const records::CodeField &f : reading.fields)
            if ((f.ai == u"8018" || f.ai == u"8019" || identifies(f)) && f.value.trimmed().toUpper() == n)
                return Verdict::Match;
    return Verdict::Mismatch;
}

} // namespace steps

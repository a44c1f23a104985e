/*
 * Takes a typed-code note apart into element and code, then judges the code against what the
 * transfer expects. Site, transport and accessory codes must match whole, while a patient's number
 * may be one field inside a longer reading. The answer has three values: accepted, refused, or
 * none when there is nothing to judge by.
 */
#include "TypedCodes.h"

namespace service::typed {

namespace {

const QString Prefix = QStringLiteral("SE LEYO EL ");
const QString Suffix = QStringLiteral(" MANUALMENTE");
// Added by the phone to a typed wristband's note, so the wristband readings can be counted.
const QString TypedMark = QStringLiteral(" tipeado");
const QStringList Elements = {QStringLiteral("MEDIO DE TRANSPORTE"), QStringLiteral("ACCESORIO Y/O CUIDADO"),
                              QStringLiteral("ORIGEN"), QStringLiteral("DESTINO"), QStringLiteral("PACIENTE")};

QString normal(const QString &code)
{
    // Applied to both sides of a comparison, so " ab12 " typed equals "AB12" expected.
    return code.trimmed().toUpper();
}

bool sameClass(QChar a, QChar b)
{
    // Spaces and punctuation belong to neither class, so they count as a field's edge next to
    // digits and letters alike.
    return (a.isDigit() && b.isDigit()) || (a.isLetter() && b.isLetter());
}

bool equalsAny(const QString &code, const QStringList &expected)
{
    const QString typed = normal(code);
    // Blank expected codes are passed over; otherwise an empty typed code would match a code the
    // transfer lacks.
    for (const QString &e : expected)
        if (!normal(e).isEmpty() && normal(e) == typed)
            return true;
    return false;
}

} // namespace

std::optional<Reading> parse(const QString &observacion)
{
    QString text = observacion;
    // The mark stands after the suffix, so it has to go before the suffix can be checked.
    if (text.endsWith(TypedMark))
        text.chop(TypedMark.size());
    if (!text.startsWith(Prefix) || !text.endsWith(Suffix))
        return std::nullopt;
    text = text.mid(Prefix.size(), text.size() - Prefix.size() - Suffix.size());
    // "SE LEYO EL ORIGEN AB12 MANUALMENTE" is by now "ORIGEN AB12" and gives ORIGEN with AB12. The
    // space after the element keeps a longer word from matching; an element alone gives an empty
    // code.
    for (const QString &element : Elements)
        if (text.startsWith(element + u' ') || text == element)
            return Reading{element, text.mid(element.size() + 1)};
    return std::nullopt;
}

bool wholeField(const QString &reading, const QString &number)
{
    const QString code = normal(reading);
    const QString n = normal(number);
    if (n.isEmpty())
        return false;
    if (n.size() < 4)
        return code == n;
    // Goes on past an unclean match: for 1234 in "91234 1234", the match at 1 follows a 9 and is
    // refused, the one at 6 follows a space and is accepted.
    for (qsizetype at = code.indexOf(n); at >= 0; at = code.indexOf(n, at + 1)) {
        const qsizetype end = at + n.size();
        const bool cleanStart = at == 0 || !sameClass(code[at - 1], n.front());
        const bool cleanEnd = end == code.size() || !sameClass(code[end], n.back());
        if (cleanStart && cleanEnd)
            return true;
    }
    return false;
}

std::optional<bool> accepted(const QString &observacion, const Expected &expected)
{
    const auto reading = parse(observacion);
    if (!reading)
        return std::nullopt;
    const QString &e = reading->elemento;
    QStringList codes;
    if (e == u"MEDIO DE TRANSPORTE")
        codes = {expected.medio};
    else if (e == u"ACCESORIO Y/O CUIDADO")
        codes = expected.accesorios;
    else if (e == u"DESTINO")
        codes = expected.destinos;
    else if (e == u"ORIGEN")
        // The origin's title also asks for the origin on the way back.
        codes = {expected.origen};
    if (e != u"PACIENTE") {
        // With no code left the answer is none, not false: the typed code was not refused, there
        // is nothing to compare it with.
        codes.removeAll(QString());
        if (codes.isEmpty())
            return std::nullopt;
        return equalsAny(reading->codigo, codes);
    }
    // Remembers whether some number was usable. With "" and "12345" expected, a reading of "99" is
    // refused; with only blanks the answer is none.
    bool any = false;
    for (const QString &number : expected.paciente) {
        any = any || !normal(number).isEmpty();
        if (wholeField(reading->codigo, number))
            return true;
    }
    return any ? std::optional<bool>(false) : std::nullopt;
}

} // namespace service::typed

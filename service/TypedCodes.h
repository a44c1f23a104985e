#pragma once

// Whether a code typed by hand on the bearer's phone was what the step expected. The phone
// records every typed code before it checks it ("SE LEYO EL <element> <code> MANUALMENTE"), so
// the record alone does not tell an accepted code from a refused one: the console compares it
// with the transfer's own elements, by the rules the phone confirms a reading with.

#include <QString>
#include <QStringList>

#include <optional>

namespace service::typed {

struct Expected {
    QString medio;              // the means of transport's code
    QStringList accesorios;     // the transfer's accessories' codes
    QString origen;             // the origin site's code
    QStringList destinos;       // the destination sites' codes
    QStringList paciente;       // the patient's admission and document numbers
};

struct Reading {
    QString elemento; // "MEDIO DE TRANSPORTE", "ACCESORIO Y/O CUIDADO", "ORIGEN", "DESTINO", "PACIENTE"
    QString codigo;
};

// The element and the code of a typed-code note; none when the text is of another form.
std::optional<Reading> parse(const QString &observacion);
// True when the typed code is one the step could have expected; none when the note cannot be
// read or names an element the transfer has no code for.
std::optional<bool> accepted(const QString &observacion, const Expected &expected);
// A number as a whole field of a reading: the characters just before and after it are not of
// its own class (digits next to digits, letters next to letters); short numbers (under 4
// characters) only as the whole reading.
bool wholeField(const QString &reading, const QString &number);

} // namespace service::typed

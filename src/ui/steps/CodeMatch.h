#pragma once

#include "records/Records.h"

// How a read or typed code is compared with what the step expects. The reading is parsed first
// (records/CodeReading.h); the matchers compare whole fields, never a part of one.
namespace steps {

enum class Verdict {
    Match,
    Mismatch,
    InvalidGs1,  // a GS1 string with a wrong check digit or a field that cannot be read
    CarerBadge,  // a bearer's or carer's badge (GSRN of a provider) where a wristband is asked
};

// A printed code of a site, a means of transport or an accessory: equal to the whole reading once
// both are in capitals without surrounding blanks, or, in a GS1 reading, to the location
// (414, with its extension 254 when the label carries one), the individual asset (8004) or the
// returnable asset (8003). An expected code that is empty never matches.
Verdict checkPrintedCode(const QString &leido, const records::Text &esperado);
// A wristband: the admission number, failing that the document number, as a whole field of a
// plain reading (see holdsWholeField), or equal to the GSRN (8018), the service relation (8019)
// or one whole identifying field of a GS1 reading; a patient with a number of GSRN form is only
// matched by a GS1 reading through its GSRN, when it carries one. A number shorter than 4
// characters never matches a GS1 reading, and one that is absent or blank never matches.
Verdict checkWristband(const QString &leido, const records::Paciente &paciente);

// `number` (in capitals, without surrounding blanks) stands in `reading` (the same) as a whole
// field: the characters just before and after it, if any, are not of its own class (a digit next
// to a digit, a letter next to a letter). A number shorter than 4 characters must be the whole
// reading.
bool holdsWholeField(const QString &reading, const QString &number);

inline bool codigoCoincide(const QString &leido, const records::Text &esperado)
{
    return checkPrintedCode(leido, esperado) == Verdict::Match;
}
inline bool pulseraCoincide(const QString &leido, const records::Paciente &paciente)
{
    return checkWristband(leido, paciente) == Verdict::Match;
}

} // namespace steps

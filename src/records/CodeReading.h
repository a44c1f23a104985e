#pragma once

// A code as the scanner hands it over (decoded by the camera, sent by a hardware scanner or typed),
// turned into fields before anything compares it: a GS1 element string into its application
// identifiers and values, anything else into one plain text.

#include <QList>
#include <QString>

namespace records {

struct CodeField {
    enum class Check { None, Valid, Wrong }; // the field's GS1 check digit, when it has one
    QString ai;
    QString value;
    Check check = Check::None;
};

struct CodeReading {
    enum class Form { Plain, Gs1 };
    Form form = Form::Plain;
    // Plain: the reading without surrounding blanks and without the scanner's symbology
    // identifier. GS1: the reading as given.
    QString text;
    // GS1: the fields in the order read, as far as they could be read.
    QList<CodeField> fields;
    // GS1: why the string cannot be trusted (an unknown or malformed field, a wrong check digit);
    // empty when every field was read and every check digit holds.
    QString problem;

    bool isGs1() const { return form == Form::Gs1; }
    bool valid() const { return problem.isEmpty(); }
    // The first field with this AI, or none.
    const CodeField *field(QStringView ai) const;
};

// A reading is GS1 when it carries a GS1 symbology identifier ("]C1", "]d2", "]Q3", "]e0", "]J1"),
// begins with FNC1 (sent as the group separator), is written as printed under the bars
// ("(8018)...(8019)..."), or begins with an AI and holds a group separator. Pure: no I/O.
CodeReading parseCodeReading(const QString &reading);

// The group separator (FNC1 inside a GS1 element string).
inline constexpr QChar kGroupSeparator = QChar(0x1D);

} // namespace records

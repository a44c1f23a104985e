#pragma once

// The GS1 application identifiers a hospital's labels and wristbands carry, with the form of their
// values, and the GS1 check digit.

#include <QStringView>
#include <optional>

namespace records::gs1 {

// What a field's value says: an identifier may carry the hospital's own number; dates and
// quantities never do.
enum class Meaning { Identifier, Date, Quantity, Other };

struct Identifier {
    QStringView ai;
    int minLength, maxLength; // of the value; equal for a fixed-length field
    int digits;               // leading characters of the value that must be digits (at most its length)
    int checkDigitAt;         // 1-based position of a check digit over the digits before it; 0 for none
    Meaning meaning;

    bool fixedLength() const { return minLength == maxLength; }
};

// The identifier whose AI is exactly `ai`.
std::optional<Identifier> identifierNamed(QStringView ai);
// The identifier whose AI begins `text` (AIs are prefix-free, so at most one does).
std::optional<Identifier> identifierAtStart(QStringView text);

// The mod-10 check digit of GS1 keys over `digits` (the digits before the check digit).
int checkDigit(QStringView digits);

// The GS1 character set 82, the only one field values may use.
bool isCset82(QChar c);

} // namespace records::gs1

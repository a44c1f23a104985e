#pragma once

#include <QColor>
#include <QString>

namespace kit {

// The system sets label texts with its own small markup: "\n", <b>...</b>, <color=NAME>...</color>
// (a colour name, #RGB, #RRGGBB or #RRGGBBAA) and <size=N>...</size> (N in reference pixels of a
// 1080-wide layout). These turn it into Qt rich text (for drawing) or plain text (for reading).
// Everything else is text: other tags, unbalanced tags and HTML characters are escaped, so a
// name like "<img src=x>" shows as written and loads nothing.

// Qt rich text for a Text item with textFormat RichText.
QString toRichText(const QString &systemText);

// The text with the recognised markup removed; unbalanced or unknown tags stay as written.
QString plainText(const QString &systemText);

// A <color=...> value as the markup reads it; invalid when it names no colour.
QColor markupColor(QStringView value);

// Logical pixels for a <size=N> value: scaled from the reference layout, never below the body size,
// then by the text scale (TextScale.h).
int markupPixelSize(int referencePixels);

inline constexpr double kReferenceToLogical = 0.4; // 1080 reference pixels across ~ 432 logical
inline constexpr int kMinimumTextPixels = 16;

} // namespace kit

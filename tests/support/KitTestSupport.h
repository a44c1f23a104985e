#pragma once

#include <QString>
#include <ostream>

// Readable texts in failure messages of the UI-state layer's tests.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

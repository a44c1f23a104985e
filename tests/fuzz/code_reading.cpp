// A code as a scanner hands it over (camera, hardware scanner, typed): any bytes, as UTF-8 or as
// Latin-1, turned into fields. A GS1 reading that holds is made of known fields within their lengths.

#include "records/CodeReading.h"
#include "records/Gs1Identifiers.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString &text)
{
    const records::CodeReading r = records::parseCodeReading(text);
    if (!r.isGs1() || !r.valid())
        return;
    if (r.fields.isEmpty())
        std::abort();
    for (const records::CodeField &f : r.fields) {
        const auto id = records::gs1::identifierNamed(f.ai);
        if (!id || f.value.size() < id->minLength || f.value.size() > id->maxLength
            || f.check == records::CodeField::Check::Wrong)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    check(QString::fromUtf8(bytes));
    check(QString::fromLatin1(bytes));
    return 0;
}

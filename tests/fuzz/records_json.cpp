// The JSON reader of every record type, as a server's answer or a request's body reaches it: one
// object, a list, and the {"data":[...]} envelope, all from the same bytes.

#include "RecordTypes.h"

#include "records/Json.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::forEachRecordType([&]<class R>() {
        QString error;
        records::json::read<R>(text, &error);
        records::json::readList<R>(text, &error);
        records::json::readData<R>(text, &error);
    });
    return 0;
}

// The queue-file loader: the numbered line form and the earlier forms, damaged anyhow.

#include "platform/KeyStore.h"
#include "server/QueueFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const platform::Cipher cipher(QByteArray(32, 'k'));
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const server::queuefile::Contents contents = server::queuefile::decode(bytes, cipher);
    // What loads is written back as the next save would; it must read back the same.
    QByteArray again = server::queuefile::header();
    quint64 number = 0;
    for (const auto &entry : contents.items)
        again += server::queuefile::encodeItem(*entry.item, ++number, cipher);
    for (const auto &[idTraslado, record] : contents.positions)
        again += server::queuefile::encodePosition(idTraslado, record, ++number, cipher);
    const server::queuefile::Contents reread = server::queuefile::decode(again, cipher);
    if (reread.items.size() != contents.items.size() || reread.positions != contents.positions || !reread.setAside.empty()
        || reread.lost != 0 || !reread.findings.isEmpty())
        __builtin_trap();
    return 0;
}

// The queue-file loader: the current line form and the earlier JSON form, damaged anyhow.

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
    for (const auto &item : contents.items)
        again += server::queuefile::encodeItem(*item, cipher);
    const server::queuefile::Contents reread = server::queuefile::decode(again, cipher);
    if (reread.items.size() != contents.items.size() || !reread.setAside.empty())
        __builtin_trap();
    return 0;
}

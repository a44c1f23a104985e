// The cache-file decoder. The first byte picks a record type; the rest is the body of a file of
// that type, framed and given its digest here so the decoder gets past the frame to the records.
// The bytes as they came are also read as a file of sites, for the frame's own checks.

#include "RecordTypes.h"

#include "platform/KeyStore.h"
#include "store/CacheCodec.h"

#include <cstdint>

namespace {

template <class R>
void decodeBody(QByteArrayView body, const platform::Cipher &cipher, bool earlier)
{
    const store::cache::Sealing sealing = earlier ? store::cache::Sealing::earlier() : store::cache::Sealing{};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        store::cache::writeHeader(out, store::cache::schemaOf<R>(sealing));
    }
    bytes += body;
    bytes = store::cache::seal(bytes);
    QString why;
    if constexpr (std::is_same_v<R, records::RegistroDispositivo>)
        store::cache::decodeRecord<R>(bytes, cipher, &why);
    else
        store::cache::decodeList<R>(bytes, cipher, &why);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const platform::Cipher cipher(QByteArray(32, 'k'));
    const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    store::cache::decodeList<records::Sitio>(raw, cipher, &why);
    if (size == 0)
        return 0;
    // Bit 0: the earlier form; the rest: which of the 19 record types.
    const int type = (data[0] >> 1) % 19;
    int index = 0;
    fuzz::forEachRecordType([&]<class R>() {
        if (index++ == type)
            decodeBody<R>(QByteArrayView(raw).sliced(1), cipher, data[0] & 1);
    });
    return 0;
}

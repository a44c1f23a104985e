/*
 * Feeds the list decoder of the cache codec hand-made bytes and the encoder's own output. The
 * first test writes bodies with a wrong count, length, flag or date inside a valid frame and
 * expects each to be refused with its exact reason. The second sends a list through encoder and
 * decoder and checks that absent, null, empty and non-Latin texts stay distinct.
 */
#include "store/CacheCodec.h"

#include <QDataStream>
#include <gtest/gtest.h>
#include <functional>

using namespace store;
using records::Motivo;

namespace {

// A cache file of reasons whose frame is sound (header, digest) around the body `write` makes:
// what the decoder sees when the bytes were written wrongly rather than damaged afterwards.
QByteArray framed(const std::function<void(QDataStream &)> &write)
{
    // The stream writes straight into `bytes`, so header and body are there when it is moved into
    // the seal; nothing may go through `out` after that.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    cache::writeHeader(out, cache::schemaOf<Motivo>());
    write(out);
    return cache::seal(std::move(bytes));
}

// One reason, field by field as the encoder writes it; `nombre` as a raw length and bytes.
void motivo(QDataStream &out, quint32 nameLength, const QByteArray &nameBytes, quint8 claseFlag = 0,
            qint64 ticks = 638'000'000'000'000'000)
{
    // The order must match the encoder's. The same `ticks` fills both dates, so a bad value spoils
    // both, and a final flag of 0 means no text follows it.
    out << qint32(7) << quint8(1) << nameLength;
    // Raw data carries no length of its own, so the length announced above can disagree with the
    // bytes that follow.
    out.writeRawData(nameBytes.constData(), int(nameBytes.size()));
    out << ticks << quint8(0) << ticks << quint8(0) << claseFlag;
}

// Encoding and decoding must use the same key.
const platform::Cipher cipher(QByteArray(32, '\x2a'));

TEST(CacheCodec, ABodyWrittenWronglyIsRefusedWithItsReasonAndNeverReadPastItsEnd)
{
    // "ab" as big-endian UTF-16. The explicit 4 is needed: without it the array would end at the
    // first zero byte and be empty.
    const QByteArray ab("\0a\0b", 4);
    const struct {
        const char *name;
        std::function<void(QDataStream &)> body;
        const char *why;
    } cases[] = {
        {"fewer records than counted", [&](QDataStream &o) { o << quint32(2); motivo(o, 4, ab); }, "the records end too soon"},
        {"a count of four thousand million", [&](QDataStream &o) { o << quint32(0xFFFFFFFF); motivo(o, 4, ab); },
         "the records end too soon"},
        {"a text longer than the file", [&](QDataStream &o) { o << quint32(1); motivo(o, 1000, ab); },
         "the records end too soon"},
        {"a text of almost 4 GiB", [&](QDataStream &o) { o << quint32(1); motivo(o, 0xFFFFFFFE, ab); },
         "the records end too soon"},
        {"a text of an odd length", [&](QDataStream &o) { o << quint32(1); motivo(o, 3, ab); }, "a text of an odd byte length"},
        {"a presence flag of 2", [&](QDataStream &o) { o << quint32(1); motivo(o, 4, ab, 2); }, "a flag of 2"},
        {"a date before year one", [&](QDataStream &o) { o << quint32(1); motivo(o, 4, ab, 0, -1); },
         "a date-time out of range"},
        {"bytes after the records", [&](QDataStream &o) { o << quint32(1); motivo(o, 4, ab); o << quint8(0); },
         "unexpected bytes after the records"},
        {"no count at all", [](QDataStream &) {}, "the records end too soon"},
    };
    // The reason is compared too, so a body refused on other grounds, such as its header, does not
    // pass.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(cache::decodeList<Motivo>(framed(c.body), cipher, &why));
        EXPECT_EQ(why, QString::fromLatin1(c.why));
    }
}

TEST(CacheCodec, TextsKeepNullEmptyAndWideCharactersAsWritten)
{
    // The last character takes a surrogate pair: 8 UTF-16 units for 7 characters, so 16 bytes.
    const QString wide = QStringLiteral("Ñandú 🚑");
    Motivo m;
    m.idMotivo = 3;
    m.clase = QString();               // present but null
    const records::RefList<Motivo> written{std::make_shared<Motivo>(m), std::make_shared<Motivo>(m)};
    // Built from a literal, this text is empty but not null, unlike a default QString.
    written[0]->nombre = QString(QLatin1StringView(""));
    written[1]->nombre = wide;
    written[1]->clase.reset();

    QString why;
    const auto read = cache::decodeList<Motivo>(cache::encodeList(written, cipher), cipher, &why);
    ASSERT_TRUE(read) << why.toStdString();
    ASSERT_EQ(read->size(), 2u);
    EXPECT_TRUE((*read)[0]->nombre && (*read)[0]->nombre->isEmpty() && !(*read)[0]->nombre->isNull());
    EXPECT_TRUE((*read)[0]->clase && (*read)[0]->clase->isNull());
    EXPECT_EQ((*read)[1]->nombre, wide);
    EXPECT_FALSE((*read)[1]->clase);
}

} // namespace

/*
 * Recognises the queued writes that set a transfer's state and extracts the transfer's id, from
 * the path for a PUT and from the JSON payload for a POST. Anything malformed yields no id rather
 * than an error.
 */
#include "TransferStateWrite.h"

#include <QStringView>
#include <limits>
#include <nlohmann/json.hpp>

namespace server {

namespace {

// A decimal id as the write operations put it in a path: digits only, within 32 bits.
std::optional<qint32> idIn(QStringView text)
{
    // 2147483647 has ten digits, so a longer text is turned away.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    // toInt() alone would also take a sign or surrounding spaces.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    // Ten digits can still overflow: 9999999999 clears `ok`.
    const qint32 id = text.toInt(&ok);
    return ok ? std::optional<qint32>(id) : std::nullopt;
}

std::optional<qint32> idTrasladoIn(const QString &payload)
{
    const QByteArray bytes = payload.toUtf8();
    // With exceptions off, bad JSON gives a discarded value, which is not an object.
    const nlohmann::json record = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!record.is_object())
        return std::nullopt;
    const auto found = record.find("idTraslado");
    if (found == record.end() || !found->is_number_integer())
        return std::nullopt;
    const auto id = found->get<long long>();
    if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(id);
}

} // namespace

std::optional<qint32> transferStateOf(const UpdateComponent &write)
{
    const QStringView call(write.call);
    if (write.method == u"PUT") {
        static const QString destino = QStringLiteral("/Traslados/UpdateDestino/");
        static const QString traslado = QStringLiteral("/Traslados/");
        // The longer prefix goes first: "/Traslados/UpdateDestino/7" also starts with
        // "/Traslados/", and would leave "UpdateDestino/7", which is no id.
        if (call.startsWith(destino))
            return idIn(call.mid(destino.size()));
        if (call.startsWith(traslado))
            return idIn(call.mid(traslado.size()));
        return std::nullopt;
    }
    if (write.method == u"POST" && call == u"/TrasladosPausados")
        return idTrasladoIn(write.payload);
    return std::nullopt;
}

} // namespace server

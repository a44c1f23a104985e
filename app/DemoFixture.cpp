/*
 * Reads a fixture into a list of requests and completes their bodies just before sending.
 * readDemoFixture() checks the whole list first, so one malformed request yields none of it.
 * fixtureBody() runs later, request by request, because the answers it draws on exist only once
 * earlier requests were sent.
 */
#include "DemoFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace app {

std::optional<QList<FixtureRequest>> readDemoFixture(const QByteArray &json, const QDateTime &now, QString *why)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isArray()) {
        *why = doc.isNull() ? error.errorString() : QStringLiteral("not a list of requests");
        return std::nullopt;
    }
    QList<FixtureRequest> requests;
    for (const QJsonValue &item : doc.array()) {
        const QString path = item[QLatin1String("path")].toString();
        QJsonObject body = item[QLatin1String("body")].toObject();
        if (!path.startsWith(u"/admin/") || !item[QLatin1String("body")].isObject()) {
            *why = QStringLiteral("request %1 needs an admin path and a body").arg(requests.size() + 1);
            return std::nullopt;
        }
        // take() removes enMinutos as it reads it, so only fechaHora is sent. With now at
        // 10:00:00, 1.5 adds 90 seconds and gives 10:01:30; a negative number gives a time in the
        // past.
        if (body.contains(QLatin1String("enMinutos"))) {
            const QDateTime at = now.addSecs(qint64(body.take(QLatin1String("enMinutos")).toDouble() * 60));
            body.insert(QLatin1String("fechaHora"), at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        }
        requests.append({path, body, item[QLatin1String("as")].toString()});
    }
    return requests;
}

std::optional<QByteArray> fixtureBody(const FixtureRequest &request, const QHash<QString, QJsonObject> &answers,
                                      QString *why)
{
    QJsonObject body = request.body;
    for (auto it = body.begin(); it != body.end(); ++it) {
        // toString() is empty for a value that is not text, so numbers and nested objects stay
        // unchanged and only top-level text is replaced.
        const QString text = it.value().toString();
        if (!text.startsWith(u'@'))
            continue;
        const QString name = text.mid(1).section(u'.', 0, 0), field = text.section(u'.', 1);
        const QJsonValue value = answers.value(name).value(field);
        if (value.isUndefined()) {
            *why = QStringLiteral("%1 names no answer kept before it").arg(text);
            return std::nullopt;
        }
        // The kept value goes in with its JSON type: for "@bearer.id", a numeric id stays a
        // number.
        it.value() = value;
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace app

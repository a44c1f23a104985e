#pragma once

// A fixture for the embedded demo service: admin requests sent once it listens, so a scenario
// runs on data of its own beside the demo hospital. The file is a JSON array of
// {"path": "/admin/...", "body": {...}, "as": "name"}, each sent as a POST in order. A request
// named with "as" keeps its answer; a later body's text "@name.field" takes that field of it (the
// id the service gave a new bearer, say). A transfer's body may say "enMinutos" (minutes from the
// moment of loading) in place of its "fechaHora".

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace app {

struct FixtureRequest {
    QString path;
    QJsonObject body;
    QString as; // empty: the answer is not kept
};

// The requests of a fixture, or nothing and why when it is not one.
std::optional<QList<FixtureRequest>> readDemoFixture(const QByteArray &json, const QDateTime &now, QString *why);

// The body to send: every "@name.field" text replaced by that field of the answer kept as name.
// Nothing, and why, when it names an answer or field that is not there.
std::optional<QByteArray> fixtureBody(const FixtureRequest &request, const QHash<QString, QJsonObject> &answers,
                                      QString *why);

} // namespace app

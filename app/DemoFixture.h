#pragma once

// A fixture for the embedded demo service: admin requests sent once it listens, so a scenario
// runs on transfers of its own beside the demo hospital. The file is a JSON array of
// {"path": "/admin/...", "body": {...}}, each sent as a POST in order. A transfer's body may say
// "enMinutos" (minutes from the moment of loading) in place of its "fechaHora".

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace app {

struct FixtureRequest {
    QString path;
    QByteArray body;
};

// The requests of a fixture, or nothing and why when it is not one.
std::optional<QList<FixtureRequest>> readDemoFixture(const QByteArray &json, const QDateTime &now, QString *why);

} // namespace app

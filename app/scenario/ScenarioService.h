#pragma once

// The scenario runner's look at what the hospital service received (its "/admin/requests"
// record): how many requests match a pattern, and in which order the writes arrived.
//
// A pattern is "METHOD /path-prefix [body fragment]": the method exactly, the path (with its
// query) beginning with the prefix, and, when given, the body containing the fragment, e.g.
// "GET /Traslados?", "PUT /UsuariosCamilleros/1 \"activo\":false", "POST /UsuariosCamillerosObservaciones LOGIN".

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace scenario {

struct ReceivedRequest {
    QString method;
    QString path; // with its query
    QString body;
};

struct RequestPattern {
    QString method;
    QString pathPrefix;
    QString bodyPart; // empty: any body

    bool matches(const ReceivedRequest &request) const;
};

std::optional<RequestPattern> parseRequestPattern(const QString &text, QString *why);

// "N" or "N..M" (both bounds included).
struct CountRange {
    int min = 0;
    int max = 0;
};
std::optional<CountRange> parseCountRange(const QString &text);

// Why the expectation does not hold, or nothing when it holds.
std::optional<QString> checkRequestCount(const QList<ReceivedRequest> &received, const QString &pattern,
                                         const CountRange &range);
// The latest writes (every method but GET) that match any of the patterns are, in arrival order,
// one per pattern in the patterns' order. Earlier matching writes do not count, so a scenario can
// check each path's writes right after it, on a service that has seen the paths before.
std::optional<QString> checkWriteOrder(const QList<ReceivedRequest> &received, const QStringList &patterns);

// What the service at baseUrl received so far, asked with its admin token; nothing (and why)
// when it does not answer.
std::optional<QList<ReceivedRequest>> fetchReceivedRequests(const QString &baseUrl, const QString &adminToken,
                                                            QString *why);
// Sends one request to the admin interface of the service at baseUrl (the console's part in a
// scenario); nothing when it was answered 2xx, else why.
std::optional<QString> sendAdminRequest(const QString &baseUrl, const QString &adminToken, const QString &method,
                                        const QString &path, const QByteArray &body);
// Changes the faults the service at baseUrl injects ("/admin/faults"): a JSON plan such as
// {"status":500,"count":-1,"writes":true}, or an empty one to clear them (all but a delay); why it
// failed, or nothing.
std::optional<QString> setServiceFaults(const QString &baseUrl, const QString &adminToken, const QString &plan);
// The same record read from a JSON answer of "/admin/requests".
std::optional<QList<ReceivedRequest>> readReceivedRequests(const QByteArray &json, QString *why);

} // namespace scenario

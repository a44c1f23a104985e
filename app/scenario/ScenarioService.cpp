/*
 * Judges what the demo service has received against short written patterns, and talks to that
 * service's admin interface. The record is fetched as JSON and turned into a list of requests; the
 * count and order checks then work on that list alone, without the network. Fetching, admin
 * requests and fault plans all go through one sending function. Checks and commands return none on
 * success and a reason on failure, while functions that yield a value return none on failure.
 */
#include "ScenarioService.h"

#include "DemoService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace scenario {
namespace {

// The longest piece of a body, in characters, put into a failure message; a body of exactly this
// length is still shown whole.
constexpr int BodyShown = 160;

QString shown(const ReceivedRequest &r, bool withBody = false)
{
    QString text = r.method + u' ' + r.path;
    if (withBody && !r.body.isEmpty())
        text += u' ' + (r.body.size() > BodyShown ? r.body.left(BodyShown) + QStringLiteral("...") : r.body);
    return text;
}

// Leaves the bodies out to keep a list of several requests readable; the order check shows the
// body of the one write that did not fit.
QString listed(const QList<ReceivedRequest> &requests)
{
    if (requests.isEmpty())
        return QStringLiteral("none");
    QStringList names;
    for (const ReceivedRequest &r : requests)
        names << shown(r);
    return names.join(QStringLiteral(", "));
}

// Everything that is not GET or HEAD counts as a write, DELETE included.
bool isWrite(const ReceivedRequest &r)
{
    return r.method != u"GET" && r.method != u"HEAD";
}

} // namespace

// The path test is a plain prefix, so /items also matches /items/7 and /itemsets. The body part
// may stand anywhere in the body, with case and blanks exactly as written, and an empty one
// matches any body.
bool RequestPattern::matches(const ReceivedRequest &request) const
{
    return request.method == method && request.path.startsWith(pathPrefix)
           && (bodyPart.isEmpty() || request.body.contains(bodyPart));
}

// The first blank ends the method and the second ends the path; later blanks belong to the body
// part. POST /items a b has its blanks at 4 and 11, giving the path /items and the body part a b.
std::optional<RequestPattern> parseRequestPattern(const QString &text, QString *why)
{
    const int methodEnd = text.indexOf(u' ');
    const QString method = text.left(methodEnd);
    // With no blank methodEnd is -1, and with a leading one it is 0; both are refused here. So is
    // a lower-case method, which could not equal a received upper-case one.
    const bool methodOk = methodEnd > 0 && method == method.toUpper()
                          && std::all_of(method.begin(), method.end(), [](QChar c) { return c.isLetter(); });
    if (!methodOk || !text.mid(methodEnd + 1).startsWith(u'/')) {
        *why = QStringLiteral("a request is written \"METHOD /path-prefix [body fragment]\", not \"%1\"").arg(text);
        return std::nullopt;
    }
    RequestPattern pattern;
    pattern.method = method;
    const int pathEnd = text.indexOf(u' ', methodEnd + 1);
    pattern.pathPrefix = pathEnd < 0 ? text.mid(methodEnd + 1) : text.mid(methodEnd + 1, pathEnd - methodEnd - 1);
    if (pathEnd >= 0)
        pattern.bodyPart = text.mid(pathEnd + 1);
    return pattern;
}

// 3 gives 3 to 3 and 2..4 gives 2 to 4, both ends included. Refused are 4..2, a negative minimum,
// an open end such as 2.. and more than two bounds.
std::optional<CountRange> parseCountRange(const QString &text)
{
    const QStringList bounds = text.split(QStringLiteral(".."));
    if (bounds.size() > 2)
        return std::nullopt;
    bool ok = false;
    const int min = bounds[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    int max = min;
    if (bounds.size() == 2) {
        max = bounds[1].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (min < 0 || max < min)
        return std::nullopt;
    return CountRange{min, max};
}

// A range of 0 to 0 holds only when nothing matched, which is how a script says that a request
// must not have been sent.
std::optional<QString> checkRequestCount(const QList<ReceivedRequest> &received, const QString &text,
                                         const CountRange &range)
{
    QString why;
    const auto pattern = parseRequestPattern(text, &why);
    if (!pattern)
        return why;
    int n = 0;
    for (const ReceivedRequest &r : received)
        n += pattern->matches(r) ? 1 : 0;
    if (n >= range.min && n <= range.max)
        return std::nullopt;
    const QString wanted = range.min == range.max ? QString::number(range.min)
                                                  : QStringLiteral("%1 to %2").arg(range.min).arg(range.max);
    return QStringLiteral("the service received %1 request(s) matching \"%2\", expected %3 (%4 received in all)")
        .arg(n).arg(text, wanted).arg(received.size());
}

// Compares the last n matching writes with the n patterns, position by position. With patterns A,
// B the record A, A, B holds, since its last two are A, B; A, B, A fails, since they are B, A.
// Reads and writes that fit no pattern are dropped first and may lie in between.
std::optional<QString> checkWriteOrder(const QList<ReceivedRequest> &received, const QStringList &texts)
{
    QList<RequestPattern> patterns;
    for (const QString &text : texts) {
        QString why;
        const auto pattern = parseRequestPattern(text, &why);
        if (!pattern)
            return why;
        patterns << *pattern;
    }
    QList<ReceivedRequest> matching;
    for (const ReceivedRequest &r : received)
        if (isWrite(r) && std::any_of(patterns.begin(), patterns.end(), [&r](const RequestPattern &p) { return p.matches(r); }))
            matching << r;
    const qsizetype n = patterns.size();
    // Also keeps the start position passed to mid below from becoming negative.
    if (matching.size() < n)
        return QStringLiteral("the service received %1 matching write(s), expected at least %2: %3")
            .arg(matching.size()).arg(n).arg(listed(matching));
    const QList<ReceivedRequest> latest = matching.mid(matching.size() - n);
    for (qsizetype i = 0; i < n; ++i) {
        if (!patterns[i].matches(latest[i]))
            return QStringLiteral("of the latest %1 matching writes (%2), write %3 is %4, expected \"%5\"")
                .arg(n).arg(listed(latest)).arg(i + 1).arg(shown(latest[i], true), texts[i]);
    }
    return std::nullopt;
}

std::optional<QList<ReceivedRequest>> readReceivedRequests(const QByteArray &json, QString *why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Covers both text that does not parse and valid JSON that is something other than a list.
    if (!document.isArray()) {
        *why = QStringLiteral("the service's record of requests is not a JSON list (%1)").arg(error.errorString());
        return std::nullopt;
    }
    QList<ReceivedRequest> requests;
    for (const QJsonValue &value : document.array()) {
        // An entry that is no object, or lacks a field, does not fail the read: the missing parts
        // become empty strings and the entry still counts in the total.
        const QJsonObject entry = value.toObject();
        requests << ReceivedRequest{entry.value(u"method").toString(), entry.value(u"path").toString(),
                                    entry.value(u"body").toString()};
    }
    return requests;
}

// A blocking call: the service answers on its own threads, and the runner's check must see the
// record as it stands now, without letting the application run in between.
namespace {

// The demo service's host and port, or why there is none.
std::optional<QUrl> demoServiceUrl(const QString &baseUrl, QString *why)
{
    const QUrl url(baseUrl);
    if (baseUrl.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        *why = QStringLiteral("the service's admin interface is only known for the embedded demo service (--demo)");
        return std::nullopt;
    }
    return url;
}

// Sets why only when it returns none, and names the address, method and path along with the
// client's own reason.
std::optional<QByteArray> sendToService(const QString &baseUrl, const QString &adminToken, const QString &method,
                                        const QString &path, const QByteArray &body, QString *why)
{
    const auto url = demoServiceUrl(baseUrl, why);
    if (!url)
        return std::nullopt;
    QString failure;
    app::DemoModule *client = app::demoClient(&failure);
    std::optional<QByteArray> answer;
    // With no client, or a method other than these three, no call is made and answer stays empty,
    // which is reported as a failure below. The body is not used for GET, and port 80 applies when
    // the address names none.
    if (client && method == u"GET")
        answer = client->get(url->host(), url->port(80), path, adminToken, &failure);
    else if (client && method == u"POST")
        answer = client->post(url->host(), url->port(80), path, body, adminToken, &failure);
    else if (client && method == u"PUT")
        answer = client->put(url->host(), url->port(80), path, body, adminToken, &failure);
    if (!answer)
        *why = QStringLiteral("the service at %1 did not accept %2 %3 (%4)").arg(baseUrl, method, path, failure);
    return answer;
}

} // namespace

std::optional<QList<ReceivedRequest>> fetchReceivedRequests(const QString &baseUrl, const QString &adminToken,
                                                            QString *why)
{
    const auto body = sendToService(baseUrl, adminToken, QStringLiteral("GET"), QStringLiteral("/admin/requests"), {}, why);
    // Whichever of the two stages fails has already written its reason into why.
    return body ? readReceivedRequests(*body, why) : std::nullopt;
}

// Here a value means failure. The service's answer is dropped, so a caller learns only that the
// request was accepted.
std::optional<QString> sendAdminRequest(const QString &baseUrl, const QString &adminToken, const QString &method,
                                        const QString &path, const QByteArray &body)
{
    QString why;
    return sendToService(baseUrl, adminToken, method, path, body, &why) ? std::nullopt : std::optional<QString>(why);
}

// An empty plan clears the faults; any other text is sent on as it is, without checking that it is
// JSON.
std::optional<QString> setServiceFaults(const QString &baseUrl, const QString &adminToken, const QString &plan)
{
    // Clearing keeps a delay the demo was started with (--demo-latency).
    const QByteArray body = plan.isEmpty()
        ? QByteArrayLiteral(R"({"status":0,"count":0,"dropCount":0,"dropAfterCount":0,"writes":false,"path":""})")
        : plan.toUtf8();
    return sendAdminRequest(baseUrl, adminToken, QStringLiteral("POST"), QStringLiteral("/admin/faults"), body);
}

} // namespace scenario

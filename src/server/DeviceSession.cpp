/*
 * Obtains, keeps, swaps and ends the tokens that authorize requests to the service. logIn() and
 * renew() share post(), whose response judge() classifies; a token found there goes to adopt(),
 * which sets another bearer's token aside, saves and resumes the write queue. Tokens to be ended
 * collect in m_ending until endWhenSent() finds that no queued write needs them; sendEnd() then
 * asks the service to end each and forgets it once that is confirmed. The state is written whole
 * by save() and read back by load() in the constructor.
 */
#include "DeviceSession.h"

#include "ExecutionQueueState.h"
#include "HttpOutcome.h"
#include "ServiceUrl.h"
#include "SessionManagement.h"
#include "platform/Log.h"
#include "store/Storage.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Json = nlohmann::json;

constexpr std::chrono::milliseconds sessionTimeout{20'000};
constexpr platform::Duration endRetry{30'000};
// The queue's file drops an accepted write a moment after the acceptance: a token ended sooner
// would leave a write that a kill brings back with no token to go with.
constexpr platform::Duration endGrace{5'000};
// save() seals and load() opens with these same bytes, so the two uses must stay in step.
const QByteArray sealedAs = QByteArrayLiteral("sesion del dispositivo");

QString serviceWords(const QByteArray &body)
{
    // Parsing is told not to throw: a body that is not JSON, such as an HTML error page, gives a
    // discarded value, which is no object, and the result is an empty string.
    const Json answer = Json::parse(body.begin(), body.end(), nullptr, false);
    if (answer.is_object() && answer.value("error", Json()).is_string())
        return QString::fromStdString(answer["error"].get<std::string>());
    return {};
}

} // namespace

DeviceSession::DeviceSession(platform::Services &services, store::Storage &storage, const ExecutionQueueState &queue,
                             QString serviceUrl)
    : m_services(services), m_storage(storage), m_queue(queue), m_serviceUrl(withoutTrailingSlash(std::move(serviceUrl)))
{
    // Comes first because the endWhenSent() below works on the m_ending list read here.
    load();
    connect(&queue, &ExecutionQueueState::pendingChanged, this, [this] { endWhenSent(); });
    endWhenSent(); // a logout of an earlier run whose writes have gone since
}

DeviceSession::~DeviceSession()
{
    m_retry.stop();
    m_grace.stop();
}

QByteArray DeviceSession::authorization() const
{
    return authorizationFor(0);
}

QByteArray DeviceSession::authorizationFor(qint32 author) const
{
    const QString token = tokenFor(author);
    return token.isEmpty() ? QByteArray() : QByteArrayLiteral("Bearer ") + token.toLatin1();
}

QString DeviceSession::tokenFor(qint32 author) const
{
    // Author 0 stands for an unknown author and takes the token held now. With token B held for
    // bearer 7 and A kept for bearer 5, authors 0 and 7 get B, 5 gets A, and 9 gets an empty
    // string.
    if (author == 0 || author == m_bearer)
        return m_token;
    for (const Earlier &earlier : m_earlier)
        if (earlier.bearer == author)
            return earlier.token;
    return {};
}

void DeviceSession::logIn(const QString &usuario, const QString &password, Done done)
{
    m_services.log.line(QStringLiteral("DEVICE login of %1 at the service").arg(usuario));
    const Json credentials = {{"usuario", usuario.toStdString()}, {"password", password.toStdString()}};
    post({}, QByteArray::fromStdString(credentials.dump()), std::move(done));
}

void DeviceSession::renew(qint32 idUsuario, Done done)
{
    // A token is traded only for its own bearer: with bearer 5's token held, renew(7) still posts,
    // but with an empty authorization.
    const bool held = !m_token.isEmpty() && m_bearer == idUsuario;
    m_services.log.line(held ? QStringLiteral("DEVICE session of bearer %1 renewed at the service").arg(idUsuario)
                             : QStringLiteral("DEVICE holds no token of bearer %1").arg(idUsuario));
    post(held ? authorization() : QByteArray(), QByteArrayLiteral("{}"), std::move(done));
}

void DeviceSession::post(const QByteArray &authorization, const QByteArray &body, Done done)
{
    QString why;
    const auto url = urlUnder(m_serviceUrl, QLatin1String(call), &why);
    if (!url) {
        m_services.log.error(QStringLiteral("DEVICE session route cannot be formed: ") + why);
        // A default Result means NoAnswer, and here done runs before post() returns.
        done(Result{});
        return;
    }
    platform::HttpRequest request;
    request.method = QStringLiteral("POST");
    request.url = url->toString(QUrl::FullyEncoded);
    request.body = body;
    request.headerName = QByteArrayLiteral("Content-Type");
    request.headerValue = QByteArrayLiteral("application/json");
    request.authorization = authorization;
    request.timeout = sessionTimeout;
    m_busy = true;
    auto watch = m_life.watch();
    m_services.http.send(request, [this, watch, done = std::move(done)](const platform::HttpResponse &response) {
        if (!LifeToken::alive(watch))
            return;
        // Cleared before done runs, so the callback finds busy() false and may start another call.
        m_busy = false;
        // judge() finishes first: when the answer is a token, it has already been adopted and the
        // queue resumed by the time done sees the result.
        done(judge(response));
    });
}

DeviceSession::Result DeviceSession::judge(const platform::HttpResponse &response)
{
    platform::Log &log = m_services.log;
    Result result;
    // These cases keep the default NoAnswer, so an outage or a 503 is not mistaken for a refusal
    // of the credentials. Only statuses from 200 to 499 reach the switch.
    if (!response.completed || response.status >= 500 || response.status < 200) {
        log.line(QStringLiteral("DEVICE no answer from the session route: ") + errorText(response));
        return result;
    }
    switch (response.status) {
    case 404:
        log.line(QStringLiteral("DEVICE the service speaks the bare contract: no device token"));
        result.answer = Answer::ContractOnly;
        return result;
    case 401:
    case 403:
        result.answer = Answer::Refused;
        result.message = serviceWords(response.body);
        return result;
    case 429:
        result.answer = Answer::Throttled;
        result.message = serviceWords(response.body);
        return result;
    default:
        break;
    }
    const Json answer = Json::parse(response.body.begin(), response.body.end(), nullptr, false);
    // The order of the tests matters: value() throws on anything but an object, and get() on the
    // wrong type. Another status such as 204, or an empty token, is logged and ends as NoAnswer.
    if (response.status != 200 || !answer.is_object() || !answer.value("token", Json()).is_string()
        || !answer.value("idUsuario", Json()).is_number_integer() || answer["token"].get<std::string>().empty()) {
        log.error(QStringLiteral("DEVICE unreadable answer of the session route (HTTP status %1)").arg(response.status));
        return result;
    }
    result.answer = Answer::Token;
    result.idUsuario = answer["idUsuario"].get<qint32>();
    adopt(QString::fromStdString(answer["token"].get<std::string>()), result.idUsuario);
    return result;
}

// If bearer 5 holds A and bearer 7 logs in with B, A moves to m_earlier under 5 and is listed in
// m_ending. If 5 then returns with C, the entry for A is erased, B is set aside in its turn, and A
// stays in m_ending, where no author leads to it any more, so it falls due.
void DeviceSession::adopt(const QString &token, qint32 idUsuario)
{
    // The bearer's own writes go with their new token from now on; a token of theirs that was to
    // end is no longer needed by any of them.
    std::erase_if(m_earlier, [idUsuario](const Earlier &earlier) { return earlier.bearer == idUsuario; });
    if (!m_token.isEmpty() && m_bearer != idUsuario) {
        // Another bearer at this phone: the writes queued until now are the earlier bearer's, and
        // go with their token, which ends once they are sent.
        m_earlier.push_back({m_token, m_bearer});
        if (!m_ending.contains(m_token))
            m_ending << m_token;
        m_services.log.line(QStringLiteral("DEVICE token of bearer %1 kept until the writes queued while they were logged "
                                           "in are sent")
                                .arg(m_bearer));
    }
    m_token = token;
    m_bearer = idUsuario;
    m_loggedIn = idUsuario;
    // Should the service hand back a token already listed to end, it is in use again and must not
    // be ended.
    m_ending.removeAll(token);
    save();
    m_services.log.line(QStringLiteral("DEVICE token of bearer %1 held").arg(idUsuario));
    // Writes the service refused to the last token go with this one.
    if (auto *queue = SessionManagement::Instance())
        queue->resumeAfterLogin();
    endWhenSent();
}

void DeviceSession::end()
{
    // A second logout changes nothing. The token is only listed here and stays in m_token, because
    // the writes still queued are sent with it; sendEnd() clears it later.
    if (m_token.isEmpty() || m_ending.contains(m_token))
        return;
    m_ending << m_token;
    save();
    endWhenSent();
}

void DeviceSession::loggedIn(qint32 idUsuario)
{
    if (idUsuario == m_loggedIn)
        return;
    // m_token and m_bearer stay as they are; what moves is the author given to writes queued from
    // now on, and with it the answers of earlierBearer().
    m_loggedIn = idUsuario;
    save();
    if (tokenFor(idUsuario).isEmpty() && !m_token.isEmpty())
        m_services.log.line(QStringLiteral("DEVICE bearer %1 logged in without a token of theirs: their writes wait for "
                                           "their next online login")
                                .arg(idUsuario));
}

QStringList DeviceSession::dueToEnd()
{
    if (m_ending.isEmpty())
        return {};
    auto *queue = SessionManagement::Instance();
    // Without the queue object the authors are unknown, so a single pending write holds back every
    // token.
    if (!queue)
        return m_queue.pending() > 0 ? QStringList() : m_ending;
    // With A of bearer 5 and B of bearer 7 both listed, and two writes of 5 pending, A is struck
    // out and only B is due. A pending write with author 0 holds back the current token, since
    // tokenFor(0) gives that one.
    QStringList due = m_ending;
    for (const auto &[author, writes] : queue->pendingByAuthor())
        due.removeAll(tokenFor(author));
    return due;
}

void DeviceSession::endWhenSent()
{
    // A running grace timer is left alone rather than restarted, so frequent changes of the queue
    // cannot keep postponing the end.
    if (m_grace.active() || dueToEnd().isEmpty())
        return;
    auto watch = m_life.watch();
    m_grace = m_services.scheduler.once(endGrace, [this, watch] {
        if (!LifeToken::alive(watch))
            return;
        // Asked afresh, because a write queued during the grace may need a token that was due when
        // the timer was set. The list is a copy, so sendEnd() may change m_ending while the loop
        // runs.
        for (const QString &token : dueToEnd())
            sendEnd(token);
    });
}

void DeviceSession::sendEnd(const QString &token)
{
    QString why;
    const auto url = urlUnder(m_serviceUrl, QLatin1String(call), &why);
    // A token stays in m_ending until its end is confirmed, so a later pass can find it due again;
    // m_endsInFlight keeps that pass from sending a second DELETE.
    if (!url || m_endsInFlight.contains(token))
        return;
    platform::HttpRequest request;
    request.method = QStringLiteral("DELETE");
    request.url = url->toString(QUrl::FullyEncoded);
    request.authorization = QByteArrayLiteral("Bearer ") + token.toLatin1();
    request.timeout = sessionTimeout;
    m_endsInFlight << token;
    auto watch = m_life.watch();
    m_services.http.send(request, [this, watch, token](const platform::HttpResponse &response) {
        if (!LifeToken::alive(watch))
            return;
        m_endsInFlight.removeAll(token);
        // Ended now, ended before (401), or never a token (404): nothing is left to end.
        const bool over = response.completed && (response.status < 300 || response.status == 401 || response.status == 404);
        if (!over) {
            m_services.log.line(QStringLiteral("DEVICE session end not answered (%1); tried again later").arg(errorText(response)));
            auto again = m_life.watch();
            m_retry.stop();
            // One timer serves all tokens: a further failure restarts it, and endWhenSent() goes
            // through everything due. As the grace applies again, the next attempt comes about 35
            // seconds after the failure, 30 plus 5.
            m_retry = m_services.scheduler.once(endRetry, [this, again] {
                if (LifeToken::alive(again))
                    endWhenSent();
            });
            return;
        }
        m_services.log.line(QStringLiteral("DEVICE session ended at the service"));
        m_ending.removeAll(token);
        std::erase_if(m_earlier, [&token](const Earlier &earlier) { return earlier.token == token; });
        // True after a plain logout. If another bearer has logged in meanwhile, m_token is theirs,
        // differs from the one ended, and stays.
        if (token == m_token) {
            m_token.clear();
            m_bearer = 0;
        }
        save();
    });
}

// The exchange stands last in the condition, so only a 401 that passes the other tests sets
// m_endedDue, and several reads refused together give one ended(). With no token held, a read sent
// without one matches too, both values being empty.
void DeviceSession::noteAnswer(const QByteArray &sentAuthorization, const platform::HttpResponse &response)
{
    // A refusal of a token this device no longer holds says nothing about the one it holds.
    if (!response.completed || response.status != 401 || sentAuthorization != authorization()
        || std::exchange(m_endedDue, true))
        return;
    m_services.log.line(QStringLiteral("DEVICE the service refused this device's token: the bearer must log in again"));
    // Told on the next turn, after the answer's own caller has finished with it.
    auto watch = m_life.watch();
    m_services.scheduler.soon([this, watch] {
        if (!LifeToken::alive(watch))
            return;
        // Cleared before the signal, so a refusal noted while the slots run can be announced in
        // its turn.
        m_endedDue = false;
        emit ended();
    });
}

void DeviceSession::load()
{
    const auto bytes = m_storage.read(QLatin1String(fileName));
    if (!bytes)
        return;
    const auto opened = m_storage.cipher().open(*bytes, sealedAs);
    // Bytes that do not open and text that does not parse both end as a non-object: the file is
    // set aside and the session starts without a token.
    const Json held = opened ? Json::parse(opened->begin(), opened->end(), nullptr, false) : Json();
    if (!held.is_object()) {
        m_storage.setAside(QLatin1String(fileName), QStringLiteral("it does not open under this device's key"));
        return;
    }
    if (held.value("token", Json()).is_string() && held.value("idUsuario", Json()).is_number_integer()) {
        m_token = QString::fromStdString(held["token"].get<std::string>());
        m_bearer = held["idUsuario"].get<qint32>();
    }
    // A file from before the bearer logged in was kept: the token's bearer was the last.
    m_loggedIn = held.value("enTelefono", Json()).is_number_integer() ? held["enTelefono"].get<qint32>() : m_bearer;
    // In both lists an entry of the wrong type is skipped by itself, so it does not cost the
    // others.
    if (const Json ending = held.value("terminar", Json()); ending.is_array())
        for (const auto &t : ending)
            if (t.is_string())
                m_ending << QString::fromStdString(t.get<std::string>());
    if (const Json earlier = held.value("anteriores", Json()); earlier.is_array())
        for (const auto &e : earlier)
            if (e.is_object() && e.value("token", Json()).is_string() && e.value("idUsuario", Json()).is_number_integer())
                m_earlier.push_back({QString::fromStdString(e["token"].get<std::string>()), e["idUsuario"].get<qint32>()});
}

void DeviceSession::save()
{
    Json ending = Json::array();
    for (const QString &t : m_ending)
        ending.push_back(t.toStdString());
    Json earlier = Json::array();
    for (const Earlier &e : m_earlier)
        earlier.push_back({{"token", e.token.toStdString()}, {"idUsuario", e.bearer}});
    // The keys must match those load() looks up, since it passes over an absent one without an
    // error. m_endsInFlight is not stored: after a restart a token still listed to end is simply
    // asked about again.
    const Json held = {{"token", m_token.toStdString()}, {"idUsuario", m_bearer}, {"terminar", ending}, {"anteriores", earlier},
                       {"enTelefono", m_loggedIn}};
    // On the worker, away from the login's frames: until it lands, a read gives these bytes.
    m_storage.replaceInBackground(QLatin1String(fileName),
                                  m_storage.cipher().seal(QByteArray::fromStdString(held.dump()), sealedAs));
}

} // namespace server

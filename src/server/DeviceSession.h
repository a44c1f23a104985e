#pragma once

#include "LifeToken.h"
#include "platform/Http.h"
#include "platform/Registered.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace store {
class Storage;
}

namespace server {

class ExecutionQueueState;

// The device's session with a service that gives device tokens: the token of the bearer logged in
// here, kept sealed in the private data directory like the push token and sent with every read and
// queued write; got at an online login, traded for a new one at the remembered bearer's return,
// ended at logout once the writes made with it have been sent. Phones are shared: when another
// bearer logs in, the earlier bearer's token is kept, sealed too, for the writes queued while they
// were logged in, and ended once those are sent. A service that answers 404 to the session route
// speaks the bare contract only, and the device then works without tokens.
class DeviceSession : public QObject, public platform::Registered<DeviceSession> {
    Q_OBJECT
public:
    static constexpr const char *fileName = "/sesion.dat";
    static constexpr const char *call = "/Dispositivos/Sesion";

    enum class Answer { Token, Refused, Throttled, ContractOnly, NoAnswer };
    struct Result {
        Answer answer = Answer::NoAnswer;
        qint32 idUsuario = 0; // whose token it is, for Token
        QString message;      // the service's own words, for Refused and Throttled
    };
    using Done = std::function<void(const Result &)>;

    // serviceUrl: the base URL the session route lives under (the one for reads).
    DeviceSession(platform::Services &services, store::Storage &storage, const ExecutionQueueState &queue,
                  QString serviceUrl);
    ~DeviceSession() override;

    void logIn(const QString &usuario, const QString &password, Done done);
    // The remembered bearer's return: the token held for them, traded for a new one. Without one
    // the service answers Refused (or ContractOnly, for a service of the bare contract).
    void renew(qint32 idUsuario, Done done);
    // Logout: the token ends at the service once the writes queued until now are sent.
    void end();
    // The bearer now logged in at this phone, with a token (an online login) or without one yet
    // (the phone's own check, the service silent): the writes queued from now on are theirs.
    void loggedIn(qint32 idUsuario);
    // Whose writes are queued now: the bearer logged in last; 0 before any login.
    qint32 author() const { return m_loggedIn; }
    bool busy() const { return m_busy; }

    // "Bearer TOKEN" for the Authorization header, or nothing without a token.
    QByteArray authorization() const;
    // Whose token is held; 0 for none.
    qint32 bearer() const { return m_token.isEmpty() ? 0 : m_bearer; }
    // What a queued write goes with: the token of its author (UpdateComponent::author), the one
    // held when the author is not known, nothing when the author's token is no longer held.
    QByteArray authorizationFor(qint32 author) const;
    // Whether the write's author is a bearer who was logged in here before the one logged in now:
    // a 401 then says their token is no longer good, not that this bearer must log in again.
    bool earlierBearer(qint32 author) const { return author != 0 && m_loggedIn != 0 && author != m_loggedIn; }
    // Every read's answer passes here, with the Authorization it was sent with: a 401 for the
    // token held means it opens nothing any more. (A queued write's 401 holds the queue, which
    // this session's next token lets go.)
    void noteAnswer(const QByteArray &sentAuthorization, const platform::HttpResponse &response);

signals:
    // The service refused the token (or its absence): the bearer must log in again.
    void ended();

private:
    struct Earlier {
        QString token;
        qint32 bearer = 0;
    };
    QString tokenFor(qint32 author) const;
    QStringList dueToEnd();
    void post(const QByteArray &authorization, const QByteArray &body, Done done);
    Result judge(const platform::HttpResponse &response);
    void adopt(const QString &token, qint32 idUsuario);
    void endWhenSent();
    void sendEnd(const QString &token);
    void load();
    void save();

    platform::Services &m_services;
    store::Storage &m_storage;
    const ExecutionQueueState &m_queue;
    QString m_serviceUrl;
    QString m_token;
    qint32 m_bearer = 0;
    qint32 m_loggedIn = 0;
    bool m_busy = false;
    bool m_endedDue = false;
    std::vector<Earlier> m_earlier; // earlier bearers' tokens, for the writes queued while they were logged in
    QStringList m_ending;           // tokens to end once no queued write goes with them
    QStringList m_endsInFlight;
    platform::TimerHandle m_retry;
    platform::TimerHandle m_grace;
    LifeToken m_life;
};

} // namespace server

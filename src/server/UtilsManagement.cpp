/*
 * Asks the service whether it answers, through DataManagement's read routine, and records the
 * result in the connectivity state before running the caller's stored action. Probes start from a
 * caller or from the network coming back; their answers may arrive later and are ignored once this
 * object is gone, which the life token tells. The same class gives a device id, kept in memory
 * after the first call, and static age helpers that take the time from the registered instance.
 */
#include "UtilsManagement.h"

#include "DataManagement.h"
#include "HttpOutcome.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Reachability.h"
#include "records/Age.h"
#include "store/Storage.h"

#include <QSysInfo>
#include <QUuid>

namespace server {

namespace {
const QString probePath = QStringLiteral("/checkConnection");
const QString terminalFile = QStringLiteral("/terminal.id");
} // namespace

UtilsManagement::UtilsManagement(platform::Services &services, store::Storage &storage)
    : m_services(services), m_storage(storage)
{
    m_connectivity.setReachable(services.reachability.reachable());
    // m_connectivity is the context object, so the connection ends with it and the lambda is not
    // called on a destroyed object.
    QObject::connect(&services.reachability, &platform::Reachability::changed, &m_connectivity,
                     [this] { reachabilityChanged(); });
}

void UtilsManagement::reachabilityChanged()
{
    const bool reachable = m_services.reachability.reachable();
    m_connectivity.setReachable(reachable);
    DataManagement *data = DataManagement::Instance();
    // Nothing to ask without a network, and nothing to learn while the service is known to answer.
    if (!reachable || m_connectivity.serviceAnswering() || !data)
        return;
    // Back on a network after the service stopped answering: ask it now rather than wait for the
    // next refresh cycle (there is none on the step screen). No stored action is called.
    auto watch = m_life.watch();
    // Builds one callback for each outcome; both drop the text they get and note only whether
    // there was an answer.
    const auto note = [this, watch](bool answered) {
        return [this, watch, answered](const QString &) {
            if (LifeToken::alive(watch))
                m_connectivity.noteProbe(answered);
        };
    };
    data->GetData(probePath, note(true), note(false));
}

UtilsManagement::~UtilsManagement() = default;

void UtilsManagement::callStored(const Action &stored)
{
    // A copy: the action may start another probe, which replaces the stored one while it runs.
    const Action action = stored;
    if (action)
        runGuarded(m_services.log, QStringLiteral("Probe action"), action);
}

void UtilsManagement::isInternetAvailable(Action actionAvailable, Action actionUnavailable)
{
    // Stored before anything can answer, the immediate path below included, since callStored() is
    // given these members.
    _actionAvailable = std::move(actionAvailable);
    _actionUnavailable = std::move(actionUnavailable);
    DataManagement *data = DataManagement::Instance();
    if (!m_services.reachability.reachable() || !data) {
        if (!data)
            m_services.log.line(QStringLiteral("Probe without a read service: server counted unreachable"));
        // Noted first, so an action that looks at the connectivity sees this result.
        m_connectivity.noteProbe(false);
        callStored(_actionUnavailable);
        return;
    }
    auto watch = m_life.watch();
    data->GetData(
        probePath,
        [this, watch](const QString &) {
            if (!LifeToken::alive(watch))
                return;
            m_connectivity.noteProbe(true);
            callStored(_actionAvailable);
        },
        [this, watch](const QString &) {
            if (!LifeToken::alive(watch))
                return;
            m_connectivity.noteProbe(false);
            callStored(_actionUnavailable);
        });
}

void UtilsManagement::isInternetAvailableInternal(Action actionAvailable, Action actionUnavailable)
{
    _actionAvailableInternal = std::move(actionAvailable);
    _actionUnavailableInternal = std::move(actionUnavailable);
    DataManagement *data = DataManagement::Instance();
    // Unlike isInternetAvailable(), this notes nothing and calls nothing when no probe can be
    // sent.
    if (!m_services.reachability.reachable() || !data)
        return;
    auto watch = m_life.watch();
    data->GetData(
        probePath,
        [this, watch](const QString &) {
            if (!LifeToken::alive(watch))
                return;
            m_connectivity.noteProbe(true);
            callStored(_actionAvailableInternal);
        },
        // A failed quiet probe calls nothing; the bearer only sees it on the connection strip.
        [this, watch](const QString &) {
            if (LifeToken::alive(watch))
                m_connectivity.noteProbe(false);
        });
}

// Tries the id in memory, the platform's, the stored file and last a new random one; the first
// usable one is kept in m_terminal for later calls.
QString UtilsManagement::getTerminal()
{
    if (!m_terminal.isEmpty())
        return m_terminal;
    m_terminal = QString::fromLatin1(QSysInfo::machineUniqueId());
    if (!m_terminal.isEmpty())
        return m_terminal;
    if (auto stored = m_storage.read(terminalFile)) {
        const QString id = QString::fromLatin1(stored->trimmed());
        if (!QUuid::fromString(id).isNull()) {
            m_terminal = id;
            return m_terminal;
        }
        // Set aside before a new id is written under the same name, so the unusable text is not
        // simply overwritten.
        m_storage.setAside(terminalFile, QStringLiteral("not a device id"));
    }
    m_terminal = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_storage.replace(terminalFile, m_terminal.toLatin1());
    return m_terminal;
}

records::DateTime UtilsManagement::now()
{
    UtilsManagement *self = Instance();
    const QDateTime local = self ? self->m_services.clock.now() : platform::SystemClock().now();
    return records::DateTime::fromQDateTime(local, records::DateTime::Kind::Local);
}

// The age helpers only add the current time; the rules, including what a missing date gives, are
// in the records functions.
QString UtilsManagement::getElapsedYears(const records::OptDateTime &fechaNacimiento)
{
    return records::elapsedYearsText(fechaNacimiento, now());
}

bool UtilsManagement::isBirthDay(const records::OptDateTime &fechaNacimento)
{
    return records::isBirthDay(fechaNacimento, now());
}

qint32 UtilsManagement::getElapsedDays(const records::DateTime &fechaIngreso)
{
    return records::elapsedDays(fechaIngreso, now());
}

} // namespace server

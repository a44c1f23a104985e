/*
 * Counts up from a stored start time and writes the elapsed time into a label. start() loads the
 * kept starts, adds and saves one if the transfer has none, then lets a one-second timer call
 * tick(). The time is worked out afresh from the stored moment at each tick rather than by adding
 * seconds, so late ticks cause no drift.
 */
#include "ui/steps/TransferClock.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "store/Storage.h"
#include "ui/kit/Label.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kFile = QStringLiteral("/comienzos.dat");
// Transfers end; a device that never saw the end of some must not keep them for ever.
constexpr qsizetype kKept = 32;

} // namespace

TransferClock::TransferClock(platform::Services &services, store::Storage *storage, kit::Label &label)
    : m_services(services), m_storage(storage), m_label(label)
{
}

TransferClock::~TransferClock()
{
    // The timer's callback uses this object and its label, so it must not run after they are gone.
    m_timer.stop();
}

QString TransferClock::text(qint64 seconds)
{
    // A device clock that was set back gives a negative difference; it is shown as 00:00.
    seconds = std::max<qint64>(seconds, 0);
    // 65 seconds give "EN CURSO 01:05"; 3725 give h = 1, m = 62 % 60 = 2, s = 5, so "EN CURSO
    // 1:02:05".
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QString ms = QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("EN CURSO ") + (h > 0 ? QString::number(h) + u':' + ms : ms);
}

void TransferClock::start(qint32 idTraslado)
{
    load();
    m_current = idTraslado;
    // A transfer already known keeps its first start, so starting it again does not reset the
    // count.
    if (!m_starts.contains(idTraslado)) {
        if (m_starts.size() >= kKept) {
            // Iterators of a QHash compare by value here, so this finds the earliest date, not the
            // lowest id.
            auto oldest = std::min_element(m_starts.begin(), m_starts.end());
            m_starts.erase(oldest);
        }
        m_starts.insert(idTraslado, m_services.clock.now());
        save();
    }
    tick();
    m_timer.stop();
    m_timer = m_services.scheduler.repeat(std::chrono::seconds(1), [this] { tick(); });
}

void TransferClock::stop()
{
    m_timer.stop();
}

void TransferClock::forget(qint32 idTraslado)
{
    load();
    if (idTraslado == m_current)
        stop();
    if (m_starts.remove(idTraslado))
        save();
}

void TransferClock::tick()
{
    const QDateTime started = m_starts.value(m_current);
    m_label.setText(text(started.isValid() ? started.secsTo(m_services.clock.now()) : 0));
}

void TransferClock::load()
{
    if (m_loaded || !m_storage)
        return;
    // Set before the read, so a missing or unreadable file is not tried again.
    m_loaded = true;
    const auto bytes = m_storage->read(kFile);
    if (!bytes)
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (!doc.isObject()) {
        m_storage->setAside(kFile, error.errorString());
        return;
    }
    const QJsonObject starts = doc.object();
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        bool ok = false;
        const qint32 id = it.key().toInt(&ok);
        const QDateTime at = QDateTime::fromString(it.value().toString(), Qt::ISODateWithMs);
        if (ok && at.isValid())
            m_starts.insert(id, at);
    }
}

void TransferClock::save()
{
    if (!m_storage)
        return;
    QJsonObject starts;
    for (auto it = m_starts.begin(); it != m_starts.end(); ++it)
        starts.insert(QString::number(it.key()), it.value().toString(Qt::ISODateWithMs));
    // Losing the last change to a crash only moves the clock's start; no folder sync is needed.
    m_storage->replace(kFile, QJsonDocument(starts).toJson(QJsonDocument::Compact), store::Durability::AtomicOnly);
}

/*
 * Sends diagnostic lines to the Qt log or keeps them in memory, and prepares server answers for
 * logging. One mutex guards the kept lines, the watched counts and the listener. Masking is a
 * separate step: line() stores and forwards its text as given.
 */
#include "platform/Log.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcCamillero, "camillero")
Q_LOGGING_CATEGORY(lcHttp, "camillero.http")

namespace platform {

void QtLog::line(const QString &text)
{
    qCInfo(lcCamillero).noquote() << text;
}

void CaptureLog::line(const QString &text)
{
    // Copied under the lock but called after it is released: a listener that calls lines() or
    // count() would otherwise block on the non-recursive mutex.
    std::function<void()> listener;
    {
        const std::lock_guard lock(m_mutex);
        // With a keep of 2 and lines a, b, adding c drops a; watched counts are not lowered.
        if (m_keep != everyLine && m_lines.size() >= m_keep)
            m_lines.removeFirst();
        m_lines.append(text);
        for (auto it = m_watched.begin(); it != m_watched.end(); ++it)
            if (text.contains(it.key()))
                ++it.value();
        // Forwarding under the lock keeps both logs in the same order, so the other log must not
        // call back into this one.
        if (m_forward)
            m_forward->line(text);
        listener = m_listener;
    }
    if (listener)
        listener();
}

void CaptureLog::setListener(std::function<void()> listener)
{
    const std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

QStringList CaptureLog::lines() const
{
    const std::lock_guard lock(m_mutex);
    return m_lines;
}

bool CaptureLog::contains(const QString &part) const
{
    return count(part) > 0;
}

int CaptureLog::count(const QString &part) const
{
    const std::lock_guard lock(m_mutex);
    if (const auto watched = m_watched.constFind(part); watched != m_watched.cend())
        return watched.value();
    return int(std::count_if(m_lines.cbegin(), m_lines.cend(), [&](const QString &l) { return l.contains(part); }));
}

void CaptureLog::watch(const QString &part)
{
    const std::lock_guard lock(m_mutex);
    // Watching a part again leaves its running count untouched.
    if (!m_watched.contains(part))
        m_watched.insert(part, int(std::count_if(m_lines.cbegin(), m_lines.cend(),
                                                 [&](const QString &l) { return l.contains(part); })));
}

void CaptureLog::clear()
{
    const std::lock_guard lock(m_mutex);
    m_lines.clear();
    // The parts stay watched and count again from zero.
    for (int &n : m_watched)
        n = 0;
}

QString withSecretsMasked(const QString &json)
{
    // Escaped characters are consumed in pairs, so a \" inside a value does not end it and the
    // remainder is masked too.
    static const QRegularExpression secret(
        QStringLiteral(R"re(("(?:password|pushNotificationID)"\s*:\s*)"(?:[^"\\]|\\.)*(?:"|\\?$))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = json;
    masked.replace(secret, QStringLiteral("\\1\"***\""));
    return masked;
}

QString quotedAnswer(const QByteArray &body)
{
    constexpr qsizetype quoted = 1024;
    // Exactly 1024 bytes are still quoted whole, without the length note.
    if (body.size() <= quoted)
        return withSecretsMasked(QString::fromUtf8(body));
    // A character cut in two at the end shows as one replacement mark.
    return withSecretsMasked(QString::fromUtf8(body.first(quoted))) + QStringLiteral(" ... (%1 bytes)").arg(body.size());
}

} // namespace platform

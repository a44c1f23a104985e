/*
 * Sends diagnostic lines to Qt logging or keeps them in memory, and prepares server answers for
 * logging. One mutex guards the kept lines and the listener; the readers work on a copy taken
 * under it. An answer is shortened first and masked second, so the masking has to cope with text
 * that ends anywhere.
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
    std::function<void()> listener;
    {
        const std::lock_guard lock(m_mutex);
        // Drops the oldest line before adding: with a limit of 3, the fourth line pushes out the
        // first.
        if (m_keep != everyLine && m_lines.size() >= m_keep)
            m_lines.removeFirst();
        m_lines.append(text);
        // Forwarding under the lock keeps both logs in the same order, so the forward target must
        // not call back into this log: the mutex is not recursive.
        if (m_forward)
            m_forward->line(text);
        // Copied so that it runs after the lock is released; a listener can then call lines() or
        // clear() without deadlocking.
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
    const QStringList all = lines();
    return int(std::count_if(all.cbegin(), all.cend(), [&](const QString &l) { return l.contains(part); }));
}

void CaptureLog::clear()
{
    const std::lock_guard lock(m_mutex);
    m_lines.clear();
}

QString withSecretsMasked(const QString &json)
{
    // The value may end at its closing quote or at the end of the text, even just after a lone
    // backslash. Escaped quotes count as part of the value. For example, {"password":"ab becomes
    // {"password":"***".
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
    if (body.size() <= quoted)
        return withSecretsMasked(QString::fromUtf8(body));
    // A character cut in two at the end shows as one replacement mark.
    return withSecretsMasked(QString::fromUtf8(body.first(quoted))) + QStringLiteral(" ... (%1 bytes)").arg(body.size());
}

} // namespace platform

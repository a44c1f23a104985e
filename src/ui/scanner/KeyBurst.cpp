/*
 * Collects characters while each follows the last quickly enough, and yields them on an Enter that
 * is just as quick; either way Enter empties the buffer.
 */
#include "ui/scanner/KeyBurst.h"

#include "platform/Clock.h"

bool KeyBurst::quick(const QDateTime &now) const
{
    if (!m_last.isValid())
        return false;
    const qint64 gap = m_last.msecsTo(now);
    return gap >= 0 && gap < kMaxGap.count();
}

std::optional<QString> KeyBurst::press(const QString &text, bool enter)
{
    const QDateTime now = m_clock.now();
    if (enter) {
        std::optional<QString> code;
        if (m_keys.size() >= kMinLength && quick(now))
            code = m_keys;
        clear();
        return code;
    }
    // m_last stays put: characters at 0 and 60 ms with a Shift at 30 ms between them still count
    // as a pause.
    if (text.isEmpty())
        return std::nullopt;
    if (!quick(now))
        m_keys.clear(); // a pause: whatever came before was typed by a person
    m_keys += text;
    m_last = now;
    return std::nullopt;
}

void KeyBurst::clear()
{
    m_keys.clear();
    m_last = QDateTime();
}

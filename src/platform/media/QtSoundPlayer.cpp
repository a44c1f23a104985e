/*
 * Keeps one sound effect per clip name, filled in the constructor and looked up by play(). The
 * names in clips() serve both as keys and as file names, so a new clip needs an entry there and a
 * matching resource.
 */
#include "platform/media/QtSoundPlayer.h"

#include "platform/Log.h"

#include <QSoundEffect>
#include <QUrl>

namespace platform::media {

namespace {

const QStringList &clips()
{
    static const QStringList names{QStringLiteral("leido"), QStringLiteral("error"), QStringLiteral("nuevo")};
    return names;
}

} // namespace

QtSoundPlayer::QtSoundPlayer(Log &log) : m_log(log)
{
    for (const QString &clip : clips()) {
        auto effect = std::make_shared<QSoundEffect>();
        effect->setSource(QUrl(source(clip)));
        m_effects.insert(clip, effect);
    }
}

QtSoundPlayer::~QtSoundPlayer() = default;

QString QtSoundPlayer::source(const QString &clip)
{
    return QStringLiteral("qrc:/sounds/") + clip + QStringLiteral(".wav");
}

void QtSoundPlayer::play(const QString &clip)
{
    const auto found = m_effects.constFind(clip);
    if (found == m_effects.constEnd()) {
        m_log.line(QStringLiteral("Sound: no clip named ") + clip);
        return;
    }
    QSoundEffect &effect = **found;
    m_log.line(QStringLiteral("Sound: ") + clip);
    // Loading reports no failure to the constructor, so the effect's status is checked at each
    // play; a clip that failed stays in the table and is logged every time.
    if (effect.status() == QSoundEffect::Error) {
        m_log.line(QStringLiteral("Sound: the clip ") + clip + QStringLiteral(" cannot be played here"));
        return;
    }
    effect.play();
}

} // namespace platform::media

#pragma once

#include "platform/SoundPlayer.h"

#include <QHash>
#include <QString>
#include <memory>

class QSoundEffect;

namespace platform {
class Log;
}

namespace platform::media {

// The screen's clips through QSoundEffect, loaded when the player is made so the first play is
// not late: "leido" (a code was read) and "nuevo" (a new transfer was assigned). A clip that is
// unknown or cannot be played is logged and skipped.
class QtSoundPlayer final : public SoundPlayer {
public:
    explicit QtSoundPlayer(Log &log);
    ~QtSoundPlayer() override;

    void play(const QString &clip) override;
    // The resource each clip is read from.
    static QString source(const QString &clip);

private:
    Log &m_log;
    QHash<QString, std::shared_ptr<QSoundEffect>> m_effects;
};

} // namespace platform::media

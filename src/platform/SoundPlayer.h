#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Plays a short clip of the screen layout once, by name ("leido" for a code read that matches,
// "error" for one that does not, "nuevo" for a new transfer). A clip that cannot be played is
// skipped: a missing sound never holds the bearer.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &clip) = 0;
};

// Test double: records what was played.
class FakeSoundPlayer final : public SoundPlayer {
public:
    void play(const QString &clip) override { played.append(clip); }
    QStringList played;
};

} // namespace platform

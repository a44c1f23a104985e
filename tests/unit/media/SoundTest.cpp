// The clips are built from the sound theme into the library's resources as WAV, the one format
// QSoundEffect plays on every platform.
#include "platform/Log.h"
#include "platform/media/QtSoundPlayer.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

TEST(QtSoundPlayer, EveryClipIsAPcmWaveInTheResourcesAndAnUnknownOneIsSkipped)
{
    for (const QString &clip : {QStringLiteral("leido"), QStringLiteral("error"), QStringLiteral("nuevo")}) {
        QFile file(QUrl(platform::media::QtSoundPlayer::source(clip)).path().prepend(u':'));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(clip);
        const QByteArray head = file.read(22);
        EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 8) == "WAVEfmt ") << qPrintable(clip);
        EXPECT_EQ(quint8(head[20]), 1) << qPrintable(clip) << " is PCM";
    }
    platform::CaptureLog log;
    platform::media::QtSoundPlayer player(log);
    player.play(QStringLiteral("aplauso"));
    EXPECT_TRUE(log.contains(QStringLiteral("Sound: no clip named aplauso")));
}

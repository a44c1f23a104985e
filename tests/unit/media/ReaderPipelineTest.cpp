// The reading pipeline's hand-offs: one worker, frames dropped while it decodes, each text handed
// back to the UI thread once per reading.
#include "MediaTestSupport.h"

#include "platform/media/DecodeWorker.h"
#include "platform/media/VideoFrames.h"

#include <gtest/gtest.h>
#include <QThread>
#include <future>
#include <semaphore>

using namespace media_test;
using platform::media::DecodeWorker;

TEST(DecodeWorker, FramesArrivingWhileOneDecodesAreDroppedAndTheTextComesBackOnTheUiThread)
{
    std::binary_semaphore entered(0);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> decodes{0};
    QList<std::pair<quint64, QString>> found;
    QThread *foundOn = nullptr;

    DecodeWorker worker(
        [&](const QVideoFrame &, quint64) {
            ++decodes;
            entered.release();
            released.wait();
            return QStringLiteral("PAC-000123");
        },
        [&](quint64 reading, const QString &text) {
            found.append({reading, text});
            foundOn = QThread::currentThread();
        });

    const QVideoFrame frame = platform::media::frameFromImage(QImage(64, 48, QImage::Format_Grayscale8));
    ASSERT_TRUE(worker.offer(frame, 7));
    entered.acquire();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(worker.offer(frame, 7)) << "frame " << i << " came while the worker was busy";
    release.set_value();
    worker.waitIdle();
    EXPECT_TRUE(found.isEmpty()) << "the text waits for the UI thread's event loop";
    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], std::make_pair(quint64(7), QStringLiteral("PAC-000123")));
    EXPECT_EQ(foundOn, QThread::currentThread());
    EXPECT_EQ(decodes.load(), 1);
    const DecodeWorker::Counts counts = worker.counts();
    EXPECT_EQ(counts.offered, 11u);
    EXPECT_EQ(counts.dropped, 10u);
    EXPECT_EQ(counts.decoded, 1u);
    EXPECT_TRUE(worker.offer(frame, 8)) << "an idle worker takes the next frame";
    worker.waitIdle();
}

TEST(VideoCodeReader, ABurstOfFramesGivesOneTextPerReading)
{
    StillCamera camera;
    const QImage code = onSheet(codePicture(QStringLiteral("code128")));
    QImage scene(1280, 720, QImage::Format_Grayscale8);
    scene.fill(Qt::white);
    QPainter(&scene).drawImage(300, 200, code);
    // A camera's frames are new ones each time; a sink ignores the frame it already holds.
    const QVideoFrame frames[] = {platform::media::nv12FrameFromImage(scene), platform::media::nv12FrameFromImage(scene)};

    camera.reader->reset();
    camera.reader->start();
    // Thirty frames as fast as the camera can push them, twice, with the event loop turning
    // between the bursts as it would.
    for (int burst = 0; burst < 2; ++burst) {
        for (int i = 0; i < 30; ++i)
            camera.source->sink().setVideoFrame(frames[i % 2]);
        camera.reader->waitIdle();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(camera.texts, QStringList{QStringLiteral("MT-00017")});
    const DecodeWorker::Counts counts = camera.reader->counts();
    EXPECT_EQ(counts.offered, counts.decoded + counts.dropped);
    EXPECT_EQ(counts.offered, 30u) << "after its text the reading offers no more frames";
    EXPECT_GT(counts.dropped, 0u);

    // Another reading reads the same code again.
    camera.reader->reset();
    camera.reader->start();
    camera.source->sink().setVideoFrame(frames[0]);
    camera.reader->waitIdle();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(camera.texts.size(), 2);
}

TEST(VideoCodeReader, ATextDecodedForAReadingThatEndedIsNotDelivered)
{
    StillCamera camera;
    camera.source->setImage(onSheet(codePicture(QStringLiteral("qr"))));
    camera.reader->reset();
    camera.reader->start();
    camera.scheduler.runPending();
    camera.reader->waitIdle();
    camera.reader->stop(); // the scanner closed while the text was on its way
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(camera.texts.isEmpty());
    EXPECT_FALSE(camera.source->active());

    // The camera's frames also stop reaching the decoder until the next reading.
    const quint64 offered = camera.reader->counts().offered;
    camera.source->sink().setVideoFrame(platform::media::frameFromImage(codePicture(QStringLiteral("qr"))));
    EXPECT_EQ(camera.reader->counts().offered, offered);
}

TEST(VideoCodeReader, TheTorchFollowsTheReaderAndGoesOffWithTheCamera)
{
    StillCamera camera;
    camera.reader->reset();
    camera.reader->start();
    camera.reader->setTorch(true);
    EXPECT_TRUE(camera.source->torch());
    camera.reader->stop();
    EXPECT_FALSE(camera.source->torch());
}

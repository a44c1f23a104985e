// The camera code reader on 1280x720 camera-like frames (NV12, a QR and a Code 128 in a cluttered,
// slightly soft and noisy scene): frames per second on its one worker and the delay from a frame
// to the text's callback on the UI thread, against ZXing-C++'s own ReadBarcodes with the same
// hints on the same frames' luminance. Prints figures; the ratio is the last line.
//
//     media_bench [Google Benchmark options]

#include "platform/Log.h"
#include "platform/ManualScheduler.h"
#include "platform/media/ReaderHints.h"
#include "platform/media/StillImageFrameSource.h"
#include "platform/media/VideoCodeReader.h"
#include "platform/media/VideoFrames.h"

#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

namespace {

using platform::media::VideoCodeReader;

QImage scene(int variant, bool withCodes)
{
    QRandomGenerator random(quint32(17 + variant));
    QImage image(1280, 720, QImage::Format_Grayscale8);
    QPainter painter(&image);
    QLinearGradient light(0, 0, 1280, 720);
    light.setColorAt(0, QColor(170, 170, 170));
    light.setColorAt(1, QColor(225, 225, 225));
    painter.fillRect(image.rect(), light);
    // A bedside: shapes, lines and printed words around the two labels.
    for (int i = 0; i < 60; ++i) {
        const int grey = int(random.bounded(40, 200));
        painter.fillRect(QRect(int(random.bounded(1280)), int(random.bounded(720)), int(random.bounded(20, 160)),
                               int(random.bounded(6, 90))),
                         QColor(grey, grey, grey));
    }
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    for (int i = 0; i < 40; ++i)
        painter.drawLine(int(random.bounded(1280)), int(random.bounded(720)), int(random.bounded(1280)), int(random.bounded(720)));
    painter.setFont(QFont(QStringLiteral("Roboto"), 14));
    for (int i = 0; i < 25; ++i)
        painter.drawText(int(random.bounded(1200)), int(random.bounded(20, 720)), QStringLiteral("HAB. %1 CAMA %2").arg(i * 7).arg(i % 3));
    if (withCodes) {
        painter.drawImage(220 + variant * 10, 180, QImage(QStringLiteral(CODES_DIR "/qr.png")));
        painter.drawImage(700 - variant * 10, 330, QImage(QStringLiteral(CODES_DIR "/code128.png")));
    }
    painter.end();
    // A camera's softness and sensor noise.
    QImage soft = image.scaled(640, 360, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .scaled(1280, 720, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < soft.height(); ++y) {
        uchar *line = soft.scanLine(y);
        for (int x = 0; x < soft.width(); ++x)
            line[x] = uchar(std::clamp(int(line[x]) + int(random.bounded(-8, 9)), 0, 255));
    }
    return soft;
}

// Four frames of the scene; a sink takes a frame only when it is a new one.
std::vector<QVideoFrame> frames(bool withCodes)
{
    std::vector<QVideoFrame> made;
    for (int variant = 0; variant < 4; ++variant)
        made.push_back(platform::media::nv12FrameFromImage(scene(variant, withCodes)));
    return made;
}


void BM_ZXingReadBarcodes(benchmark::State &state)
{
    const ZXing::DecodeHints hints = platform::media::readerHints();
    std::vector<QVideoFrame> mapped = frames(state.range(0));
    for (QVideoFrame &frame : mapped)
        frame.map(QVideoFrame::ReadOnly);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        QVideoFrame &frame = mapped[i++ % mapped.size()];
        const ZXing::ImageView view(frame.bits(0), frame.width(), frame.height(), ZXing::ImageFormat::Lum, frame.bytesPerLine(0));
        const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
        found += results.size();
        benchmark::DoNotOptimize(results.data());
    }
    for (QVideoFrame &frame : mapped)
        frame.unmap();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["found"] = double(found) / double(state.iterations());
}

// With codes, each frame is a new reading and gives a text. Without, the frames belong to one
// reading, as while the bearer aims: every fourth is searched thoroughly, and none gives a text.
void BM_ReaderPipeline(benchmark::State &state)
{
    const std::vector<QVideoFrame> shown = frames(state.range(0));
    platform::CaptureLog log;
    platform::ManualScheduler scheduler;
    auto source = std::make_unique<platform::media::StillImageFrameSource>(scheduler);
    QVideoSink &sink = source->sink();
    VideoCodeReader reader(std::move(source), log);
    qint64 deliveredAt = 0;
    QElapsedTimer clock;
    clock.start();
    reader.setDecodedHandler([&](const QString &) { deliveredAt = clock.nsecsElapsed(); });
    reader.start();

    size_t i = 0, delivered = 0;
    qint64 delaySum = 0, delayMax = 0;
    const bool withCodes = state.range(0);
    reader.reset();
    for (auto _ : state) {
        if (withCodes)
            reader.reset();
        deliveredAt = 0;
        const qint64 shownAt = clock.nsecsElapsed();
        sink.setVideoFrame(shown[i++ % shown.size()]);
        // The UI thread's loop would run meanwhile; here it waits for the worker, then turns.
        reader.waitIdle();
        QCoreApplication::sendPostedEvents();
        if (deliveredAt) {
            ++delivered;
            delaySum += deliveredAt - shownAt;
            delayMax = std::max(delayMax, deliveredAt - shownAt);
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["delivered"] = double(delivered) / double(state.iterations());
    state.counters["delay_ms"] = delivered ? double(delaySum) / double(delivered) / 1e6 : 0;
    state.counters["delay_max_ms"] = double(delayMax) / 1e6;
}

// Keeps each benchmark's time per frame (the median when repeated) for the closing ratios.
class Ratio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                perFrame[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> perFrame;
};

} // namespace

BENCHMARK(BM_ZXingReadBarcodes)->ArgName("codes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderPipeline)->ArgName("codes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *codes : {"1", "0"}) {
        const double zxing = reporter.perFrame[std::string("BM_ZXingReadBarcodes/codes:") + codes + "/real_time"];
        const double reader = reporter.perFrame[std::string("BM_ReaderPipeline/codes:") + codes + "/real_time"];
        if (zxing > 0 && reader > 0)
            std::printf("frames %s codes: reader pipeline / ZXing ReadBarcodes per frame %.3f (%.1f fps against %.1f fps)\n",
                        *codes == '1' ? "with" : "without", reader / zxing, 1e3 / reader, 1e3 / zxing);
    }
    benchmark::Shutdown();
    return 0;
}

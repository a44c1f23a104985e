// The camera code reader on 1280x720 camera-like frames (NV12, a QR and a Code 128 in a cluttered,
// slightly soft and noisy scene) against ZXing-C++'s own ReadBarcodes with the same hints on the
// same frames' luminance: the time per frame through the whole pipeline (the sink, the decode
// worker, the text handed back to the UI thread) over the library's alone.
//
// The two sides run in alternated pairs: in each pair both read the same block of frames, one
// right after the other, and which goes first alternates from pair to pair, so a change of the
// machine's load falls on both. Each pair gives a ratio; the figure is their median. The pairs
// with codes and without alternate too.
//
//     media_bench [--pairs N] [--frames K]

#include "LoadAverage.h"

#include "platform/Log.h"
#include "platform/ManualScheduler.h"
#include "platform/media/CodeDecoder.h"
#include "platform/media/ReaderHints.h"
#include "platform/media/StillImageFrameSource.h"
#include "platform/media/VideoCodeReader.h"
#include "platform/media/VideoFrames.h"

#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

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

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// ZXing-C++ alone, on the luminance plane of frames mapped beforehand.
class Library {
public:
    explicit Library(const std::vector<QVideoFrame> &shown) : m_frames(shown)
    {
        for (QVideoFrame &frame : m_frames)
            frame.map(QVideoFrame::ReadOnly);
    }
    ~Library()
    {
        for (QVideoFrame &frame : m_frames)
            frame.unmap();
    }

    // Milliseconds per frame over `count` frames.
    double block(int count)
    {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            const QVideoFrame &frame = m_frames[m_next++ % m_frames.size()];
            const ZXing::ImageView view(frame.bits(0), frame.width(), frame.height(), ZXing::ImageFormat::Lum,
                                        frame.bytesPerLine(0));
            const ZXing::Results results = ZXing::ReadBarcodes(view, m_hints);
            found += results.size();
            benchmark::DoNotOptimize(results.data());
        }
        return double(clock.nsecsElapsed()) / 1e6 / count;
    }

    size_t found = 0;

private:
    const ZXing::DecodeHints m_hints = platform::media::readerHints();
    std::vector<QVideoFrame> m_frames;
    size_t m_next = 0;
};

// The reader's decoder alone, on this thread, searching as the reader does: what the pipeline's
// hand-offs add is the reader's time over this one.
class Decoder {
public:
    Decoder(const std::vector<QVideoFrame> &shown, bool newReadings) : m_frames(shown), m_newReadings(newReadings) {}

    double block(int count)
    {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            const bool thorough = m_newReadings || m_next % 4 == 0;
            const QString text = m_decoder.decode(m_frames[m_next++ % m_frames.size()], QRectF(0, 0, 1, 1),
                                                  thorough ? platform::media::Search::Thorough : platform::media::Search::Quick);
            benchmark::DoNotOptimize(text.constData());
        }
        return double(clock.nsecsElapsed()) / 1e6 / count;
    }

private:
    platform::media::CodeDecoder m_decoder;
    std::vector<QVideoFrame> m_frames;
    bool m_newReadings;
    size_t m_next = 0;
};

// The reader as the scanner uses it. With codes, each frame is a new reading and gives a text.
// Without, the frames belong to one reading, as while the bearer aims: every fourth is searched
// thoroughly, and none gives a text.
class Pipeline {
public:
    Pipeline(const std::vector<QVideoFrame> &shown, bool newReadings)
        : m_frames(shown), m_newReadings(newReadings),
          m_source(new platform::media::StillImageFrameSource(m_scheduler)),
          m_reader(std::unique_ptr<platform::media::FrameSource>(m_source), m_log)
    {
        m_clock.start();
        m_reader.setDecodedHandler([this](const QString &) { m_deliveredAt = m_clock.nsecsElapsed(); });
        m_reader.start();
        m_reader.reset();
    }

    double block(int count)
    {
        const qint64 start = m_clock.nsecsElapsed();
        for (int i = 0; i < count; ++i) {
            if (m_newReadings)
                m_reader.reset();
            m_deliveredAt = 0;
            const qint64 shownAt = m_clock.nsecsElapsed();
            m_source->sink().setVideoFrame(m_frames[m_next++ % m_frames.size()]);
            // The UI thread's loop would run meanwhile; here it waits for the worker, then turns.
            m_reader.waitIdle();
            QCoreApplication::sendPostedEvents();
            ++shown;
            if (m_deliveredAt)
                delays.push_back(double(m_deliveredAt - shownAt) / 1e6);
        }
        return double(m_clock.nsecsElapsed() - start) / 1e6 / count;
    }

    size_t shown = 0;
    std::vector<double> delays; // frame shown to text delivered, ms

private:
    std::vector<QVideoFrame> m_frames;
    bool m_newReadings;
    platform::CaptureLog m_log;
    platform::ManualScheduler m_scheduler;
    platform::media::StillImageFrameSource *m_source; // owned by the reader
    VideoCodeReader m_reader;
    QElapsedTimer m_clock;
    qint64 m_deliveredAt = 0;
    size_t m_next = 0;
};

struct Kind {
    const char *name;
    Library library;
    Decoder decoder;
    Pipeline pipeline;
    std::vector<double> ratios, libraryMs, decoderMs, pipelineMs;
};

void pair(Kind &kind, int index, int count, bool record)
{
    const bool libraryFirst = (index & 1) == 0;
    double library = 0, pipeline = 0;
    // The decoder alone goes in the middle either way.
    if (libraryFirst)
        library = kind.library.block(count);
    else
        pipeline = kind.pipeline.block(count);
    const double decoder = kind.decoder.block(count);
    if (libraryFirst)
        pipeline = kind.pipeline.block(count);
    else
        library = kind.library.block(count);
    if (!record)
        return;
    kind.ratios.push_back(pipeline / library);
    kind.libraryMs.push_back(library);
    kind.decoderMs.push_back(decoder);
    kind.pipelineMs.push_back(pipeline);
    std::printf("  %-8s %4d  %-8s %10.2f %10.2f %10.2f %8.3f\n", kind.name, index + 1, libraryFirst ? "ZXing" : "reader",
                library, decoder, pipeline, pipeline / library);
    std::fflush(stdout);
}

void summary(const Kind &kind, double target)
{
    const auto [low, high] = std::minmax_element(kind.ratios.begin(), kind.ratios.end());
    const double ratio = median(kind.ratios);
    std::printf("frames %s codes: reader / ReadBarcodes per frame, median of %zu pairs %.3f [%.3f..%.3f] "
                "(%.2f ms against %.2f ms, %.1f fps against %.1f fps; the decoder alone %.2f ms); target at most %.2f: %s\n",
                kind.name, kind.ratios.size(), ratio, *low, *high, median(kind.pipelineMs), median(kind.libraryMs),
                1e3 / median(kind.pipelineMs), 1e3 / median(kind.libraryMs), median(kind.decoderMs), target,
                ratio <= target ? "within target" : "MISSES target");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The camera code reader against ZXing-C++'s ReadBarcodes"));
    parser.addHelpOption();
    const QCommandLineOption pairs(QStringLiteral("pairs"), QStringLiteral("Timed pairs of each kind."), QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption frameCount(QStringLiteral("frames"), QStringLiteral("Frames each side reads in a pair (a multiple of 4)."), QStringLiteral("K"), QStringLiteral("8"));
    parser.addOptions({pairs, frameCount});
    parser.process(application);
    const int pairCount = std::max(1, parser.value(pairs).toInt());
    // A multiple of four: each block of a reading holds the same share of thorough searches.
    const int count = std::max(4, parser.value(frameCount).toInt() / 4 * 4);

    const std::vector<QVideoFrame> withCodes = frames(true), without = frames(false);
    Kind kinds[] = {{"with", Library(withCodes), Decoder(withCodes, true), Pipeline(withCodes, true), {}, {}, {}, {}},
                    {"without", Library(without), Decoder(without, false), Pipeline(without, false), {}, {}, {}, {}}};

    const QString loadBefore = benchsupport::loadAverage();
    std::printf("1280x720 NV12 frames, %d a side in each pair, %d pairs of each kind after one untimed:\n", count, pairCount);
    std::printf("  %-8s %4s  %-8s %10s %10s %10s %8s\n", "codes", "pair", "first", "ZXing ms", "decoder ms", "reader ms", "ratio");
    for (int index = -1; index < pairCount; ++index)
        for (Kind &kind : kinds)
            pair(kind, index, count, index >= 0);

    std::printf("\n");
    for (const Kind &kind : kinds)
        summary(kind, 1.05);
    const Pipeline &coded = kinds[0].pipeline;
    const auto slowest = std::max_element(coded.delays.begin(), coded.delays.end());
    std::printf("with codes: %zu texts from %zu frames; frame to text on the UI thread median %.2f ms, max %.2f ms; "
                "ReadBarcodes found %.2f a frame\n",
                coded.delays.size(), coded.shown, median(coded.delays), slowest == coded.delays.end() ? 0.0 : *slowest,
                double(kinds[0].library.found) / double((pairCount + 1) * count));
    std::printf("without codes: %zu texts from %zu frames\n", kinds[1].pipeline.delays.size(), kinds[1].pipeline.shown);
    std::printf("load average: %s before, %s after\n", qPrintable(loadBefore), qPrintable(benchsupport::loadAverage()));
    return 0;
}

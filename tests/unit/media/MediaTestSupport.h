#pragma once

// Pictures for the code reader's tests: the encoders' files, the ways a camera spoils them, and
// the real pipeline (still-image camera, decode worker, reader) that reads them.

#include "platform/Log.h"
#include "platform/ManualScheduler.h"
#include "platform/media/StillImageFrameSource.h"
#include "platform/media/VideoCodeReader.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

namespace media_test {

inline QImage codePicture(const QString &name)
{
    return QImage(QStringLiteral(CODES_DIR "/") + name + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The code on a wider white sheet, as a camera frames it.
inline QImage onSheet(const QImage &code)
{
    QImage sheet(code.width() + 120, code.height() + 120, QImage::Format_Grayscale8);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(60, 60, code);
    return sheet;
}

inline QImage rotated(const QImage &image, int degrees)
{
    return image.transformed(QTransform().rotate(degrees));
}

inline QImage scaledDown(const QImage &image)
{
    return image.scaled(image.size() * 0.6, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A 5x5 box blur: edges of about two pixels, as a slightly unfocused camera gives.
inline QImage blurred(const QImage &image)
{
    QImage out(image.size(), QImage::Format_Grayscale8);
    const int r = 2;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int sum = 0, n = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = std::clamp(x + dx, 0, image.width() - 1), sy = std::clamp(y + dy, 0, image.height() - 1);
                    sum += image.constScanLine(sy)[sx];
                    ++n;
                }
            out.scanLine(y)[x] = uchar(sum / n);
        }
    return out;
}

// Dark grey ink on light grey paper: 60 grey levels between them instead of 255.
inline QImage lowContrast(const QImage &image)
{
    QImage out = image.copy();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            uchar &p = out.scanLine(y)[x];
            p = uchar(110 + p * 60 / 255);
        }
    return out;
}

// The reader as the application builds it, on a camera that sees one picture.
struct StillCamera {
    platform::CaptureLog log;
    platform::ManualScheduler scheduler;
    platform::media::StillImageFrameSource *source = nullptr;
    std::unique_ptr<platform::media::VideoCodeReader> reader;
    QStringList texts;

    StillCamera()
    {
        auto still = std::make_unique<platform::media::StillImageFrameSource>(scheduler);
        source = still.get();
        reader = std::make_unique<platform::media::VideoCodeReader>(std::move(still), log);
        reader->setDecodedHandler([this](const QString &text) { texts.append(text); });
    }

    // The text of the first frame of a new reading, or nothing.
    QString readOnce(const QImage &picture)
    {
        source->setImage(picture);
        texts.clear();
        reader->reset();
        reader->start();
        scheduler.runPending();
        reader->waitIdle();
        QCoreApplication::sendPostedEvents();
        reader->stop();
        return texts.isEmpty() ? QString() : texts.constFirst();
    }
};

} // namespace media_test

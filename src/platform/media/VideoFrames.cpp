#include "platform/media/VideoFrames.h"

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <cstring>

namespace platform::media {

QVideoFrame frameFromImage(const QImage &image)
{
    // QImage's ARGB32 is B, G, R, A in memory on little-endian machines, BGRA8888 to a video frame.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(pixels.size(), QVideoFrameFormat::Format_BGRA8888));
    if (pixels.isNull() || !frame.map(QVideoFrame::WriteOnly))
        return {};
    const int rowBytes = pixels.width() * 4;
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), pixels.constScanLine(y), rowBytes);
    frame.unmap();
    return frame;
}

QVideoFrame nv12FrameFromImage(const QImage &image)
{
    // NV12 wants even sizes: the chroma plane holds one sample pair per 2x2 block.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8).copy(0, 0, image.width() & ~1, image.height() & ~1);
    QVideoFrame frame(QVideoFrameFormat(grey.size(), QVideoFrameFormat::Format_NV12));
    if (grey.isNull() || !frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y), grey.width());
    for (int y = 0; y < grey.height() / 2; ++y)
        std::memset(frame.bits(1) + y * frame.bytesPerLine(1), 128, grey.width());
    frame.unmap();
    return frame;
}

} // namespace platform::media

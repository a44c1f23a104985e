#pragma once

class QImage;
class QVideoFrame;

namespace platform::media {

// A picture as a frame in memory, the way a video sink carries it: 32-bit BGRA, or NV12 (the
// luminance plane and half-size chroma most phone cameras give) for camera-like frames.
QVideoFrame frameFromImage(const QImage &image);
QVideoFrame nv12FrameFromImage(const QImage &image);

} // namespace platform::media

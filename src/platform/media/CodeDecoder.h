#pragma once

#include <QRectF>
#include <QString>

class QImage;
class QVideoFrame;

namespace platform::media {

// One grey picture as the decoder reads it: 8-bit luminance samples, not owned. Packed YUV
// frames keep a luminance sample every other byte (pixelStride 2).
struct LumaView {
    const uchar *data = nullptr;
    int width = 0;
    int height = 0;
    int rowStride = 0;
    int pixelStride = 1;
};

// How grey becomes black and white. Every search thresholds against each pixel's neighbourhood
// (sharp prints, uneven light); a thorough one, when that finds nothing, searches the matrix codes
// again against the whole picture's histogram (faint, low-contrast prints). The linear codes
// always read against the histogram.
enum class Search { Quick, Thorough };

// Reads the codes hospital wristbands and asset labels carry (QR, Data Matrix, Code 128,
// Code 39, EAN-13, ITF) with ZXing-C++. The area is the part of the picture to search, in
// fractions of its width and height (the scanner window); an empty text means no code there.
// Safe to call from any thread: it keeps no state.
class CodeDecoder {
public:
    QString decode(const LumaView &picture, const QRectF &area = QRectF(0, 0, 1, 1), Search search = Search::Thorough) const;
    QString decode(const QImage &image, const QRectF &area = QRectF(0, 0, 1, 1), Search search = Search::Thorough) const;
    // Maps the frame for reading; a frame whose pixels cannot be read decodes to nothing.
    QString decode(const QVideoFrame &frame, const QRectF &area = QRectF(0, 0, 1, 1), Search search = Search::Thorough) const;
};

} // namespace platform::media

/*
 * Reads the first valid barcode out of a grey view, an image or a video frame and gives back its
 * text, or an empty string if there is none. The image overload converts to 8-bit grey and passes
 * on to the grey one; the frame overload reads mapped pixels in place where lumaOf() knows the
 * layout, and otherwise goes through the image overload. All paths end in read(), which crops to
 * the area, searches once with the local hints and, for a thorough search, once more with the
 * histogram hints.
 */
#include "platform/media/CodeDecoder.h"
#include "platform/media/LumaPyramid.h"
#include "platform/media/ReaderHints.h"

#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace platform::media {

namespace {

// A thorough search's second pass: the matrix codes against the whole picture's histogram.
ZXing::DecodeHints againstHistogram(ZXing::DecodeHints hints)
{
    // The hints come in by value, so the caller's set stays unchanged. Intersecting the formats
    // keeps only matrix codes that were already enabled.
    return hints.setBinarizer(ZXing::Binarizer::GlobalHistogram).setFormats(hints.formats() & ZXing::BarcodeFormat::MatrixCodes);
}

// For one layer of a LumaPyramid: the downscaling is the pyramid's.
const ZXing::DecodeHints &layerHints(bool histogram)
{
    // Built on the first call and constant afterwards; C++ makes that initialisation thread-safe,
    // so decoding threads can share them.
    static const ZXing::DecodeHints local = readerHints().setTryDownscale(false);
    static const ZXing::DecodeHints global = againstHistogram(local);
    return histogram ? global : local;
}

// For a colour picture, whose grey picture and layers the library makes itself.
const ZXing::DecodeHints &pictureHints(bool histogram)
{
    static const ZXing::DecodeHints local = readerHints();
    static const ZXing::DecodeHints global = againstHistogram(local);
    return histogram ? global : local;
}

// The first code of the layers, largest first: what one search with downscaling would read.
ZXing::Result firstCode(LumaPyramid &layers, bool histogram)
{
    for (int i = 0; i < layers.size(); ++i)
        if (ZXing::Result result = ZXing::ReadBarcode(layers.layer(i), layerHints(histogram)); result.isValid())
            return result;
    // A default result is not valid, which read() takes as no code found.
    return {};
}

// Turns fractions into pixels: an area of (0.25, 0.25, 0.5, 0.5) on a 640x480 view gives left 160,
// top 120 and a size of 320x240.
ZXing::ImageView cropped(const ZXing::ImageView &view, const QRectF &area)
{
    const QRectF whole(0, 0, 1, 1);
    const QRectF part = area.intersected(whole);
    // An area that is empty or lies wholly outside the picture also leaves the full view to be
    // searched.
    if (part.isEmpty() || part == whole)
        return view;
    const int left = int(part.left() * view.width());
    const int top = int(part.top() * view.height());
    // Truncation could bring a thin strip down to 0 pixels, so at least one is kept.
    const int width = std::max(1, int(part.width() * view.width()));
    const int height = std::max(1, int(part.height() * view.height()));
    return view.cropped(left, top, width, height);
}

QString read(const ZXing::ImageView &view, const QRectF &area, Search search)
{
    if (view.width() <= 0 || view.height() <= 0)
        return {};
    const ZXing::ImageView part = cropped(view, area);
    ZXing::Result result;
    // Grey views share one pyramid between both passes; colour views are left to the library.
    if (part.format() == ZXing::ImageFormat::Lum) {
        const ZXing::DecodeHints &hints = pictureHints(false);
        LumaPyramid layers(part, hints.tryDownscale() ? hints.downscaleThreshold() : 0, hints.downscaleFactor());
        result = firstCode(layers, false);
        if (!result.isValid() && search == Search::Thorough)
            result = firstCode(layers, true);
    } else {
        result = ZXing::ReadBarcode(part, pictureHints(false));
        if (!result.isValid() && search == Search::Thorough)
            result = ZXing::ReadBarcode(part, pictureHints(true));
    }
    if (!result.isValid())
        return {};
    // A GS1 symbol keeps its symbology identifier ("]d2", "]C1", "]Q3"), as hardware scanners
    // send it: it is what tells a GS1 element string from a plain text that looks like one.
    const QString text = QString::fromStdString(result.text());
    if (result.contentType() == ZXing::ContentType::GS1)
        return QString::fromStdString(result.symbologyIdentifier()) + text;
    return text;
}

// The luminance plane of the YUV layouts cameras give, read in place.
std::optional<ZXing::ImageView> lumaOf(const QVideoFrame &frame)
{
    using F = QVideoFrameFormat;
    const int w = frame.width(), h = frame.height();
    switch (frame.pixelFormat()) {
    case F::Format_NV12:
    case F::Format_NV21:
    case F::Format_YUV420P:
    case F::Format_YUV422P:
    case F::Format_YV12:
    case F::Format_IMC1:
    case F::Format_IMC2:
    case F::Format_IMC3:
    case F::Format_IMC4:
    case F::Format_Y8:
        return ZXing::ImageView(frame.bits(0), w, h, ZXing::ImageFormat::Lum, frame.bytesPerLine(0), 1);
    // Bytes run Y U Y V, so luminance sits at 0, 2, 4; in UYVY it sits at 1, 3, 5, hence the start
    // one byte in.
    case F::Format_YUYV:
        return ZXing::ImageView(frame.bits(0), w, h, ZXing::ImageFormat::Lum, frame.bytesPerLine(0), 2);
    case F::Format_UYVY:
        return ZXing::ImageView(frame.bits(0) + 1, w, h, ZXing::ImageFormat::Lum, frame.bytesPerLine(0), 2);
    // Four-byte colour layouts keep their colour format, which sends them down the library branch
    // of read(). The alpha byte is ignored.
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
        return ZXing::ImageView(frame.bits(0), w, h, ZXing::ImageFormat::XRGB, frame.bytesPerLine(0));
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
        return ZXing::ImageView(frame.bits(0), w, h, ZXing::ImageFormat::BGRX, frame.bytesPerLine(0));
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
        return ZXing::ImageView(frame.bits(0), w, h, ZXing::ImageFormat::XBGR, frame.bytesPerLine(0));
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:
        return ZXing::ImageView(frame.bits(0), w, h, ZXing::ImageFormat::RGBX, frame.bytesPerLine(0));
    default:
        return std::nullopt;
    }
}

} // namespace

QString CodeDecoder::decode(const LumaView &picture, const QRectF &area, Search search) const
{
    if (!picture.data)
        return {};
    return read(ZXing::ImageView(picture.data, picture.width, picture.height, ZXing::ImageFormat::Lum, picture.rowStride,
                                 picture.pixelStride),
                area, search);
}

QString CodeDecoder::decode(const QImage &image, const QRectF &area, Search search) const
{
    // The view passed on does not own its pixels, so this local must live until decoding returns.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    // Rows are padded to four bytes: a 641-pixel row takes 644, so the stride cannot be taken from
    // the width.
    return decode(LumaView{grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()), 1}, area, search);
}

QString CodeDecoder::decode(const QVideoFrame &frame, const QRectF &area, Search search) const
{
    // Mapping is not const, so it is done on a copy, which shares the frame's buffer.
    QVideoFrame mapped = frame;
    if (mapped.map(QVideoFrame::ReadOnly)) {
        const std::optional<ZXing::ImageView> view = lumaOf(mapped);
        // The view points into mapped memory, so reading must finish before unmap().
        QString text = view ? read(*view, area, search) : QString();
        mapped.unmap();
        // A known layout settles the answer even when the text is empty; only a failed mapping or
        // an unknown layout goes on to the conversion.
        if (view)
            return text;
    }
    // Textures and other layouts: through Qt's own conversion.
    return decode(frame.toImage(), area, search);
}

} // namespace platform::media

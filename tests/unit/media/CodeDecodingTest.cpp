// Pictures from real encoders, spoiled the ways a phone camera spoils them, through the whole
// reading pipeline: still-image camera, decode worker, reader.
#include "MediaTestSupport.h"

#include "platform/media/CodeDecoder.h"
#include "platform/media/ReaderHints.h"
#include "platform/media/VideoFrames.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace media_test;

namespace {

// picture is the base name that codePicture() turns into a PNG path; text is the whole expected
// content, compared exactly.
struct Code {
    const char *picture;
    const char *text;
};

const Code codes[] = {
    {"qr", "PAC-000123"},
    {"datamatrix", "CAMA-0042"},
    {"code128", "MT-00017"},
    {"code39", "SITIO-12"},
    {"ean13", "8412345678905"}, // the encoder adds the check digit
    {"itf", "12345678"},
    // GS1 symbols keep their symbology identifier and their group separators.
    {"gs1-datamatrix", "]d28018950123450000000018\x1d" "91ADM-240101"},
    {"gs1-128", "]C18018950123450000000018\x1d" "801942"},
};

// apply returns a new image and leaves its argument alone, so one sheet serves every spoil in
// turn.
struct Spoil {
    const char *name;
    std::function<QImage(const QImage &)> apply;
};

const Spoil spoils[] = {
    {"as printed", [](const QImage &i) { return i; }},
    {"turned 90 degrees", [](const QImage &i) { return rotated(i, 90); }},
    {"upside down", [](const QImage &i) { return rotated(i, 180); }},
    {"scaled down", [](const QImage &i) { return scaledDown(i); }},
    {"blurred", [](const QImage &i) { return blurred(i); }},
    {"low contrast", [](const QImage &i) { return lowContrast(i); }},
};

} // namespace

TEST(CodeDecoding, EveryFormatReadsToItsExactTextHoweverTheCameraSeesIt)
{
    // One camera serves all 36 readings, six codes by six spoils. readOnce() clears the texts and
    // resets the reader first, so a text left from the previous picture cannot pass for this one.
    StillCamera camera;
    for (const Code &code : codes) {
        const QImage sheet = onSheet(codePicture(QString::fromLatin1(code.picture)));
        ASSERT_FALSE(sheet.isNull()) << code.picture;
        for (const Spoil &spoil : spoils)
            EXPECT_EQ(camera.readOnce(spoil.apply(sheet)), QString::fromLatin1(code.text))
                << code.picture << ", " << spoil.name;
    }
}

TEST(CodeDecoding, APictureWithoutACodeReadsToNothing)
{
    QImage scene(640, 480, QImage::Format_Grayscale8);
    scene.fill(200);
    QPainter painter(&scene);
    painter.setPen(Qt::black);
    for (int i = 0; i < 40; ++i)
        painter.drawLine(i * 16, 0, 640 - i * 9, 480);
    painter.setFont(QFont(QStringLiteral("Roboto"), 24));
    painter.drawText(QRect(40, 200, 560, 80), QStringLiteral("HABITACIÓN 214 - PLANTA 2"));
    // The painter has to finish with the scene before it is handed over as the camera's picture.
    painter.end();

    StillCamera camera;
    EXPECT_EQ(camera.readOnce(scene), QString());
    // An empty text would also result if the frame had never reached the decoder; a count of 1
    // rules that out.
    EXPECT_EQ(camera.reader->counts().decoded, 1u) << "the frame was searched, and held nothing";
}

TEST(CodeDecoding, CameraLayoutsAndTheScannerWindow)
{
    // A phone camera gives NV12; the decode area is the scanner window: a code outside it is not
    // read, one inside it is.
    const QImage code = onSheet(codePicture(QStringLiteral("qr")));
    // The frame is twice as wide as the sheet and the code goes in its right half. In the decode
    // area's fractions that is x from 0.5 to 1, while the left half stays white.
    QImage frame(code.width() * 2, code.height(), QImage::Format_Grayscale8);
    frame.fill(Qt::white);
    // The temporary painter ends with this statement, so the frame is complete before it is
    // converted below.
    QPainter(&frame).drawImage(code.width(), 0, code);

    platform::media::CodeDecoder decoder;
    EXPECT_EQ(decoder.decode(platform::media::nv12FrameFromImage(frame)), u"PAC-000123");
    // The quick search over the whole frame must find the code too, although it fills only half of
    // the width.
    EXPECT_EQ(decoder.decode(platform::media::nv12FrameFromImage(frame), QRectF(0, 0, 1, 1), platform::media::Search::Quick),
              u"PAC-000123");
    // The same picture in the other frame layout, with the window exactly on the half that holds
    // the code.
    EXPECT_EQ(decoder.decode(platform::media::frameFromImage(frame), QRectF(0.5, 0, 0.5, 1)), u"PAC-000123");
    // The window covers only the white half, so the code next to it must not be reported.
    EXPECT_EQ(decoder.decode(platform::media::nv12FrameFromImage(frame), QRectF(0, 0, 0.5, 1)), QString());
}

namespace {

// A code filling much of a 1280x720 frame, out of focus: too soft to read at full size, sharp
// enough once downscaled.
QImage largeAndSoft(const QImage &code, int width, int height, int side = 580, int blur = 6)
{
    const QImage big = code.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    QImage frame(width, height, QImage::Format_Grayscale8);
    frame.fill(200);
    QPainter(&frame).drawImage((width - big.width()) / 2, (height - big.height()) / 2, big);
    return frame.scaled(width / blur, height / blur, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage inFrame(const QImage &sheet)
{
    QImage frame(1280, 720, QImage::Format_Grayscale8);
    frame.fill(190);
    QPainter(&frame).drawImage((1280 - sheet.width()) / 2, (720 - sheet.height()) / 2, sheet);
    return frame;
}

// What ZXing-C++'s own ReadBarcode reads with the reader's hints, searching as the reader does.
QString libraryReads(const QImage &picture, platform::media::Search search)
{
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(), ZXing::ImageFormat::Lum,
                                int(picture.bytesPerLine()));
    ZXing::Result result = ZXing::ReadBarcode(view, platform::media::readerHints());
    if (!result.isValid() && search == platform::media::Search::Thorough)
        result = ZXing::ReadBarcode(view, platform::media::readerHints()
                                              .setBinarizer(ZXing::Binarizer::GlobalHistogram)
                                              .setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix));
    const std::string prefix = result.contentType() == ZXing::ContentType::GS1 ? result.symbologyIdentifier() : "";
    return result.isValid() ? QString::fromStdString(prefix + result.text()) : QString();
}

// The picture's grey samples every other byte, as packed YUV frames hold them.
std::vector<uchar> everyOtherByte(const QImage &picture)
{
    std::vector<uchar> packed(size_t(picture.width()) * size_t(picture.height()) * 2, 128);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            packed[(size_t(y) * size_t(picture.width()) + size_t(x)) * 2] = picture.constScanLine(y)[x];
    return packed;
}

} // namespace

TEST(CodeDecoding, ReadsWhatTheLibraryReadsWithTheSameHints)
{
    // The reader makes the picture's downscaled copy itself, and only when the picture held
    // nothing: whatever it reads, ZXing-C++'s one search with downscaling reads too.
    const QImage qr = codePicture(QStringLiteral("qr"));
    const QImage soft = largeAndSoft(qr, 1280, 720);
    ASSERT_EQ(ZXing::ReadBarcode(ZXing::ImageView(soft.constBits(), soft.width(), soft.height(), ZXing::ImageFormat::Lum,
                                                  int(soft.bytesPerLine())),
                                 platform::media::readerHints().setTryDownscale(false))
                  .isValid(),
              false)
        << "the soft code reads at full size; it no longer shows the downscaled copy";
    struct Case {
        const char *name;
        QImage picture;
    };
    std::vector<Case> cases{
        {"large and soft: only the downscaled copy reads it", soft},
        {"large and soft, turned 90 degrees", rotated(soft, 90)},
        // Downscaled only while the smaller side is over 500 pixels.
        // A copy would read this one; the library makes none.
        {"large and soft in a 960x500 frame", largeAndSoft(codePicture(QStringLiteral("datamatrix")), 960, 500, 290, 10)},
        {"large and soft in a 1600x501 frame", largeAndSoft(qr, 1600, 501)},
        {"a frame without a code", inFrame(QImage(300, 200, QImage::Format_Grayscale8))},
    };
    cases.back().picture.fill(170);
    for (const Code &code : codes) {
        const QImage sheet = onSheet(codePicture(QString::fromLatin1(code.picture)));
        cases.push_back({code.picture, inFrame(sheet)});
        cases.push_back({code.picture, inFrame(lowContrast(blurred(sheet)))});
    }
    const platform::media::CodeDecoder decoder;
    for (const Case &c : cases) {
        const QImage &p = c.picture;
        const std::vector<uchar> packed = everyOtherByte(p);
        for (const auto search : {platform::media::Search::Quick, platform::media::Search::Thorough}) {
            const QString expected = libraryReads(p, search);
            EXPECT_EQ(decoder.decode(platform::media::LumaView{p.constBits(), p.width(), p.height(), int(p.bytesPerLine()), 1},
                                     QRectF(0, 0, 1, 1), search),
                      expected)
                << c.name << (search == platform::media::Search::Quick ? ", quick" : ", thorough");
            EXPECT_EQ(decoder.decode(platform::media::LumaView{packed.data(), p.width(), p.height(), p.width() * 2, 2},
                                     QRectF(0, 0, 1, 1), search),
                      expected)
                << c.name << ", every other byte";
        }
    }
    EXPECT_EQ(libraryReads(soft, platform::media::Search::Quick), u"PAC-000123");
}

// Pictures from real encoders, spoiled the ways a phone camera spoils them, through the whole
// reading pipeline: still-image camera, decode worker, reader.
#include "MediaTestSupport.h"

#include "platform/media/CodeDecoder.h"
#include "platform/media/VideoFrames.h"

#include <gtest/gtest.h>
#include <functional>

using namespace media_test;

namespace {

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
    painter.end();

    StillCamera camera;
    EXPECT_EQ(camera.readOnce(scene), QString());
    EXPECT_EQ(camera.reader->counts().decoded, 1u) << "the frame was searched, and held nothing";
}

TEST(CodeDecoding, CameraLayoutsAndTheScannerWindow)
{
    // A phone camera gives NV12; the decode area is the scanner window: a code outside it is not
    // read, one inside it is.
    const QImage code = onSheet(codePicture(QStringLiteral("qr")));
    QImage frame(code.width() * 2, code.height(), QImage::Format_Grayscale8);
    frame.fill(Qt::white);
    QPainter(&frame).drawImage(code.width(), 0, code);

    platform::media::CodeDecoder decoder;
    EXPECT_EQ(decoder.decode(platform::media::nv12FrameFromImage(frame)), u"PAC-000123");
    EXPECT_EQ(decoder.decode(platform::media::nv12FrameFromImage(frame), QRectF(0, 0, 1, 1), platform::media::Search::Quick),
              u"PAC-000123");
    EXPECT_EQ(decoder.decode(platform::media::frameFromImage(frame), QRectF(0.5, 0, 0.5, 1)), u"PAC-000123");
    EXPECT_EQ(decoder.decode(platform::media::nv12FrameFromImage(frame), QRectF(0, 0, 0.5, 1)), QString());
}

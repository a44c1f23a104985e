#pragma once

#include <ZXing/DecodeHints.h>

namespace platform::media {

// How the reader asks ZXing-C++ to search a frame: the formats hospital wristbands and asset
// labels use, rotation tried for the linear codes (a label held sideways; the matrix codes read
// in any orientation on their own), harder tries for blurred and faint prints, one code a frame.
inline ZXing::DecodeHints readerHints()
{
    return ZXing::DecodeHints()
        .setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::Code128
                    | ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::ITF)
        .setTryHarder(true)
        .setTryRotate(true)
        .setMaxNumberOfSymbols(1);
}

} // namespace platform::media

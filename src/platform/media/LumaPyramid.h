#pragma once

#include <ZXing/ImageView.h>

#include <cstdint>
#include <vector>

namespace platform::media {

// A grey picture and its downscaled copies, the layers ZXing-C++ searches when it may try
// downscaling: while the smaller side of the last layer is over `threshold` pixels, another layer
// of 1/`factor` its size, each pixel the rounded mean of a factor x factor block. Searched one by
// one with downscaling off, they read what one search with it on reads. Here a copy is made only
// when the larger layers held nothing, and once for both passes of a thorough search.
class LumaPyramid {
public:
    // `picture` is luminance (ImageFormat::Lum, any pixel and row stride) and must outlive this.
    LumaPyramid(const ZXing::ImageView &picture, int threshold, int factor);

    int size() const { return m_count; }
    // Layer 0 is the picture itself; each other is made the first time it is asked for.
    ZXing::ImageView layer(int index);

private:
    int m_factor;
    int m_count = 1;
    std::vector<ZXing::ImageView> m_layers;
    std::vector<std::vector<uint8_t>> m_pixels; // of the made layers
    std::vector<uint16_t> m_sums;               // a row of block columns' sums, while making one
};

} // namespace platform::media

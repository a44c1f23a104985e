/*
 * Counts the layers a picture allows, then averages each smaller one from the layer before it when
 * layer() first needs it, and keeps it. Views in m_layers point into the buffers of m_pixels;
 * these stay put when the outer vector grows, since moving a vector keeps its heap block.
 */
#include "platform/media/LumaPyramid.h"

#include <algorithm>
#include <cstddef>

namespace platform::media {

// A factor of 1 would never shrink the sides and the count would not end, hence the minimum of 2.
// With threshold 500 and factor 3, 1280x720 is followed by 426x240, so the count is 2.
LumaPyramid::LumaPyramid(const ZXing::ImageView &picture, int threshold, int factor) : m_factor(std::max(2, factor))
{
    m_layers.push_back(picture);
    for (int w = picture.width(), h = picture.height(); threshold > 0 && std::min(w, h) > threshold;
         w /= m_factor, h /= m_factor)
        ++m_count;
}

ZXing::ImageView LumaPyramid::layer(int index)
{
    while (int(m_layers.size()) <= index) {
        const ZXing::ImageView from = m_layers.back();
        const int n = m_factor;
        const int width = from.width() / n, height = from.height() / n;
        std::vector<uint8_t> &pixels = m_pixels.emplace_back(size_t(width) * size_t(height));
        m_sums.resize(size_t(width) * size_t(n));
        const int stride = from.pixStride();
        for (int y = 0; y < height; ++y) {
            // The n rows of the block summed column by column (the compiler vectorises this for
            // packed rows), then each block's n columns.
            std::fill(m_sums.begin(), m_sums.end(), uint16_t(0));
            for (int row = 0; row < n; ++row) {
                const uint8_t *line = from.data(0, y * n + row);
                if (stride == 1)
                    for (size_t x = 0; x < m_sums.size(); ++x)
                        m_sums[x] = uint16_t(m_sums[x] + line[x]);
                else
                    for (size_t x = 0; x < m_sums.size(); ++x)
                        m_sums[x] = uint16_t(m_sums[x] + line[std::ptrdiff_t(x) * stride]);
            }
            uint8_t *out = pixels.data() + size_t(y) * size_t(width);
            const int area = n * n;
            for (int x = 0; x < width; ++x) {
                // Starting from half the area rounds to nearest: for n = 3, a sum of 40 gives 44 /
                // 9 = 4 and 41 gives 45 / 9 = 5.
                int sum = area / 2;
                for (int column = 0; column < n; ++column)
                    sum += m_sums[size_t(x) * size_t(n) + size_t(column)];
                out[x] = uint8_t(sum / area);
            }
        }
        m_layers.emplace_back(pixels.data(), width, height, ZXing::ImageFormat::Lum);
    }
    return m_layers[size_t(index)];
}

} // namespace platform::media

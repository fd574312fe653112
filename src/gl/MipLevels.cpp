/*
 * Makes the next smaller mip level by averaging blocks of 2x2 texels, each channel on its own.
 */
#include "gl/MipLevels.h"

Image halfSizeLevel(const Image& level)
{
    Image half;
    half.format = level.format;
    half.bytesPerPixel = level.bytesPerPixel;
    // Odd sides round down, but never below 1: 5x1 becomes 2x1, and the fifth column is not read.
    half.width = level.width > 1 ? level.width / 2 : 1;
    half.height = level.height > 1 ? level.height / 2 : 1;
    const int channels = level.bytesPerPixel;
    half.pixels.resize(static_cast<size_t>(half.width) * half.height * channels);
    // A side of 1 reads its one texel twice.
    const int stepX = level.width > 1 ? 1 : 0;
    const int stepY = level.height > 1 ? 1 : 0;
    const auto at = [&](int x, int y, int c) {
        return static_cast<int>(level.pixels[(static_cast<size_t>(y) * level.width + x) * channels + c]);
    };
    for (int y = 0; y < half.height; ++y) {
        const int y0 = y * (stepY + 1);
        for (int x = 0; x < half.width; ++x) {
            const int x0 = x * (stepX + 1);
            for (int c = 0; c < channels; ++c) {
                // Averages each row, then the two results, rounding halves up each time: 10, 13
                // over 20, 20 gives 12 and 20, then 16. The result cannot exceed 255, so the cast
                // loses nothing.
                const int upper = (at(x0, y0, c) + at(x0 + stepX, y0, c) + 1) >> 1;
                const int lower = (at(x0, y0 + stepY, c) + at(x0 + stepX, y0 + stepY, c) + 1) >> 1;
                half.pixels[(static_cast<size_t>(y) * half.width + x) * channels + c] =
                    static_cast<unsigned char>((upper + lower + 1) >> 1);
            }
        }
    }
    return half;
}

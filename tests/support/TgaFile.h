#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

// Writes small TGA files for the texture tests.
struct TgaLayout {
    TgaLayout(int width_, int height_, int channels_, bool runLength_ = false, bool topLeftOrigin_ = false,
            std::string id_ = {})
        : width(width_), height(height_), channels(channels_), runLength(runLength_),
          topLeftOrigin(topLeftOrigin_), id(std::move(id_))
    {
    }

    int width;
    int height;
    int channels;        // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
    bool runLength;      // image type 10/11 instead of 2/3
    bool topLeftOrigin;
    std::string id;      // optional image id field
};

using Rgba = std::array<uint8_t, 4>;

// Pixel (x, y), counted from the picture's top-left corner, as R, G, B, A; grey
// files store R (and A).
using PixelFunction = std::function<Rgba(int x, int y)>;

inline std::string tgaFile(const TgaLayout& layout, const PixelFunction& pixel)
{
    std::string out(18, '\0');
    out[0] = static_cast<char>(layout.id.size());
    const bool grey = layout.channels <= 2;
    out[2] = static_cast<char>((grey ? 3 : 2) + (layout.runLength ? 8 : 0));
    out[12] = static_cast<char>(layout.width & 0xFF);
    out[13] = static_cast<char>(layout.width >> 8);
    out[14] = static_cast<char>(layout.height & 0xFF);
    out[15] = static_cast<char>(layout.height >> 8);
    out[16] = static_cast<char>(layout.channels * 8);
    out[17] = static_cast<char>((layout.topLeftOrigin ? 0x20 : 0) | (layout.channels % 2 == 0 ? 8 : 0));
    out += layout.id;

    auto encode = [&](const Rgba& c) {
        switch (layout.channels) {
        case 1: return std::string{static_cast<char>(c[0])};
        case 2: return std::string{static_cast<char>(c[0]), static_cast<char>(c[3])};
        case 3: return std::string{static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0])};
        default:
            return std::string{static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]),
                               static_cast<char>(c[3])};
        }
    };
    // Stored rows run from the top when the origin bit is set, else from the bottom.
    std::string pixels;
    for (int row = 0; row < layout.height; ++row) {
        int y = layout.topLeftOrigin ? row : layout.height - 1 - row;
        for (int x = 0; x < layout.width; ++x)
            pixels += encode(pixel(x, y));
    }
    if (!layout.runLength)
        return out + pixels;

    // Repeat packets for runs of equal pixels, one-pixel raw packets otherwise.
    const size_t size = static_cast<size_t>(layout.channels);
    const size_t count = pixels.size() / size;
    for (size_t i = 0; i < count;) {
        size_t run = 1;
        while (i + run < count && run < 128 && pixels.compare(i * size, size, pixels, (i + run) * size, size) == 0)
            ++run;
        if (run > 1)
            out += static_cast<char>(0x80 | (run - 1));
        else
            out += '\0';
        out += pixels.substr(i * size, size);
        i += run;
    }
    return out;
}

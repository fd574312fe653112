/*
 * Colours stay double-precision, non-premultiplied values while a picture is painted, and are
 * clamped and rounded to bytes on output, as a TGA string or a PNG file. Text is rasterised one
 * glyph at a time into a coverage mask that goes through Image::blend, which clips, so text may
 * hang over the edge. A Typeface loads its font once, and both measuring and drawing derive their
 * scale from the vertical metrics read then.
 */
#include "Image.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_image_write.h>
#include <stb_truetype.h>

namespace {

unsigned char toByte(double value)
{
    double v = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    return static_cast<unsigned char>(std::lround(v * 255.0));
}

// C++ keeps the sign of the dividend, hence the second step: for n = 8, -1 gives -1, then 7.
int wrapIndex(int i, int n) { return ((i % n) + n) % n; }

const stbtt_fontinfo* fontOf(const void* info) { return static_cast<const stbtt_fontinfo*>(info); }

}  // namespace

Image::Image(int width, int height, int channels, Color fill)
    : width(width), height(height), channels(channels), pixels(size_t(width) * height, fill)
{
}

void Image::blend(int x, int y, const Color& color, double coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0)
        return;
    Color& dst = at(x, y);
    // Colours are not premultiplied, so the mix is divided by the resulting alpha. White at half
    // coverage over a clear pixel gives 0.5 / 0.5 = 1: still white, at alpha 0.5. The loop needs
    // the old dst.a, so alpha is stored last.
    double a = coverage * color.a;
    double outA = a + dst.a * (1.0 - a);
    for (int k = 0; k < 3; ++k) {
        double premultiplied = color[k] * a + dst[k] * dst.a * (1.0 - a);
        dst[k] = outA > 0.0 ? premultiplied / outA : color[k];
    }
    dst.a = outA;
}

Color Image::sample(double u, double v) const
{
    // Pixel centres lie at half units: u = 0.5 gives column 0 alone, while u = 0 gives fx = -1 and
    // tx = 0.5, the mean of the last and first columns.
    double fx = std::floor(u - 0.5), fy = std::floor(v - 0.5);
    double tx = u - 0.5 - fx, ty = v - 0.5 - fy;
    int x0 = wrapIndex(int(fx), width), y0 = wrapIndex(int(fy), height);
    int x1 = wrapIndex(x0 + 1, width), y1 = wrapIndex(y0 + 1, height);
    Color top = at(x0, y0) * (1.0 - tx) + at(x1, y0) * tx;
    Color bottom = at(x0, y1) * (1.0 - tx) + at(x1, y1) * tx;
    return top * (1.0 - ty) + bottom * ty;
}

std::string Image::tgaBytes() const
{
    std::string bytes(18, '\0');
    bytes[2] = channels == 1 ? 3 : 2;
    // Sizes are stored low byte first in two bytes, so 300 becomes 44, 1; a side may not exceed
    // 65535.
    bytes[12] = char(width & 0xFF);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF);
    bytes[15] = char(height >> 8);
    bytes[16] = char(channels * 8);
    bytes[17] = channels == 4 ? 8 : 0;  // alpha bits; origin bit clear: bottom-up rows
    bytes.reserve(bytes.size() + size_t(width) * height * channels);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Color& c = at(x, y);
            if (channels == 1) {
                bytes += char(toByte(c.r));
                continue;
            }
            // TGA stores blue before green and red.
            bytes += char(toByte(c.b));
            bytes += char(toByte(c.g));
            bytes += char(toByte(c.r));
            if (channels == 4)
                bytes += char(toByte(c.a));
        }
    }
    return bytes;
}

void Image::writePng(const std::filesystem::path& path) const
{
    std::vector<unsigned char> rgba;
    rgba.reserve(size_t(width) * height * 4);
    for (const Color& c : pixels) {
        // The PNG has four channels whatever the image has. Grey is repeated from red, and alpha
        // counts only in four-channel images, so a three-channel picture with the default alpha of
        // 0 still shows.
        bool grey = channels == 1;
        rgba.push_back(toByte(c.r));
        rgba.push_back(toByte(grey ? c.r : c.g));
        rgba.push_back(toByte(grey ? c.r : c.b));
        rgba.push_back(channels == 4 ? toByte(c.a) : 255);
    }
    stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4);
}

Typeface::Typeface(const std::string& path) : fontInfo(sizeof(stbtt_fontinfo))
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("font missing (package fonts-dejavu-core): " + path);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The font info keeps a pointer into data rather than a copy, so data must stay unchanged for
    // as long as the font is used.
    auto* font = reinterpret_cast<stbtt_fontinfo*>(fontInfo.data());
    if (!stbtt_InitFont(font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw std::runtime_error("not a TrueType font: " + path);
    stbtt_GetFontVMetrics(font, &ascent, &descent, &lineGap);
}

// The descent is negative below the baseline, so subtracting it gives the full height.
double Typeface::scaleForHeight(double pixelHeight) const { return pixelHeight / double(ascent - descent); }

double Typeface::width(const std::string& text, double pixelHeight, double widthFactor) const
{
    double scale = scaleForHeight(pixelHeight) * widthFactor;
    double total = 0.0;
    // Each byte is taken as one code point, so text must be Latin-1. Reading it as unsigned keeps
    // 0xFC at 252 instead of a negative number.
    for (unsigned char c : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(fontOf(info()), c, &advance, &bearing);
        total += advance * scale;
    }
    return total;
}

void Typeface::draw(Image& image, const std::string& text, double x, double y, double pixelHeight,
                    const Color& color, double widthFactor) const
{
    const stbtt_fontinfo* font = fontOf(info());
    double scaleY = scaleForHeight(pixelHeight);
    double scaleX = scaleY * widthFactor;
    for (unsigned char c : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(font, c, &advance, &bearing);
        // The whole part of the pen position picks the pixel and the fraction shifts the outline:
        // x = 10.25 draws at pixel 10 with shift 0.25. The box and the bitmap must get the same
        // scale and shift, or the mask would not fit.
        double fx = std::floor(x), fy = std::floor(y);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(font, c, float(scaleX), float(scaleY), float(x - fx),
                                            float(y - fy), &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // A space has an empty box but still moves the pen.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> coverage(size_t(w) * h);
            stbtt_MakeCodepointBitmapSubpixel(font, coverage.data(), w, h, w, float(scaleX), float(scaleY),
                                              float(x - fx), float(y - fy), c);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    image.blend(int(fx) + x0 + i, int(fy) + y0 + j, color, coverage[size_t(j) * w + i] / 255.0);
        }
        x += advance * scaleX;
    }
}

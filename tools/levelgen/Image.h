#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

using Color = glm::dvec4;  // r, g, b, a in [0, 1]

// A picture with row 0 at the top, written as an uncompressed TGA.
class Image {
public:
    Image(int width, int height, int channels, Color fill = Color(0.0, 0.0, 0.0, 0.0));

    Color& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Color& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Paints colour over the pixel with the given coverage.
    void blend(int x, int y, const Color& color, double coverage);
    // Bilinear sample, wrapping at the borders; u, v in pixels.
    Color sample(double u, double v) const;

    // Type 2 (RGB/RGBA) or 3 (grey), rows bottom-up, origin bit clear.
    std::string tgaBytes() const;
    void writePng(const std::filesystem::path& path) const;  // for looking at it

    int width, height, channels;
    std::vector<Color> pixels;
};

// Text drawn with a TrueType font from the system (fonts-dejavu-core).
class Typeface {
public:
    explicit Typeface(const std::string& path);
    // Draws text with its baseline at y, starting at x; pixelHeight is the
    // ascent-to-descent height; widthFactor stretches it horizontally.
    void draw(Image& image, const std::string& utf8Latin1, double x, double y, double pixelHeight,
              const Color& color, double widthFactor = 1.0) const;
    double width(const std::string& text, double pixelHeight, double widthFactor = 1.0) const;

    // Raw access for the bitmap font.
    std::vector<unsigned char> data;
    double scaleForHeight(double pixelHeight) const;
    int ascent = 0, descent = 0, lineGap = 0;
    const void* info() const { return fontInfo.data(); }

private:
    std::vector<unsigned char> fontInfo;  // stbtt_fontinfo, kept opaque here
};

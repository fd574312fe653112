#include "Font.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <stb_truetype.h>

namespace font {
namespace {

constexpr int cell = 64;
constexpr int margin = 2;  // keeps neighbouring glyphs out of the filtering
// DejaVu Sans Mono metrics (units per em 2048): advance 1233, ascent 1901,
// descent -483.
constexpr double advanceUnits = 1233.0, heightUnits = 1901.0 + 483.0;

}  // namespace

double quadHeight() { return advance * (heightUnits * cell / (cell - 2.0 * margin)) / advanceUnits; }

Image texture(const Typeface& mono)
{
    const auto* info = static_cast<const stbtt_fontinfo*>(mono.info());
    if (mono.ascent - mono.descent != int(heightUnits))
        throw std::runtime_error("unexpected font: the character quad assumes DejaVu Sans Mono");
    Image image(1024, 1024, 4, Color(1.0, 1.0, 1.0, 0.0));
    const double scaleY = (cell - 2.0 * margin) / double(mono.ascent - mono.descent);
    int advanceWidth = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info, 'M', &advanceWidth, &bearing);
    const double scaleX = double(cell) / advanceWidth;
    const double baseline = margin + mono.ascent * scaleY;
    for (int code = 32; code < 256; ++code) {
        if (code >= 127 && code < 160)
            continue;  // control codes have no glyph
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(info, code, float(scaleX), float(scaleY), &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0)
            continue;
        std::vector<unsigned char> coverage(size_t(w) * h);
        stbtt_MakeCodepointBitmap(info, coverage.data(), w, h, w, float(scaleX), float(scaleY), code);
        int cellX = (code % 16) * cell, cellY = (code / 16) * cell;
        int baseY = cellY + int(std::lround(baseline));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int px = cellX + x0 + i, py = baseY + y0 + j;
                if (px < cellX + 1 || px >= cellX + cell - 1 || py < cellY + 1 || py >= cellY + cell - 1)
                    continue;  // never bleed into the next cell
                image.at(px, py).a = coverage[size_t(j) * w + i] / 255.0;
            }
    }
    return image;
}

Mesh charMesh()
{
    // Glyph 0 is the top-left cell; the game shifts the texture coordinates
    // for every other code.
    const double h = quadHeight() / 2.0;
    const double u0 = 0.0, u1 = 1.0 / 16.0, v0 = 15.0 / 16.0, v1 = 1.0;
    auto v = [](double x, double y, double u, double vv) { return Vertex{V3(x, y, 0.0), V2(u, vv), V3(0, 0, 1)}; };
    Mesh mesh;
    mesh.quad(v(0.0, -h, u0, v0), v(advance, -h, u1, v0), v(advance, h, u1, v1), v(0.0, h, u0, v1));
    return mesh;
}

}  // namespace font

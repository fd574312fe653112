#include "Font.h"

#include <algorithm>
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

// The dark rim that keeps the letters readable on the light sky as on the
// dark road. A cell is drawn twice as narrow as it is high, so the rim is
// twice as wide in texels as it is high: about three pixels all round on screen.
constexpr double outlineRadiusX = 6.0, outlineRadiusY = 3.0;
constexpr double outlineGrey = 0.08;

// How much of the rim covers each texel: the strongest glyph coverage within
// the rim's ellipse, fading over its last texel.
std::vector<double> outlineCoverage(const std::vector<double>& glyph)
{
    std::vector<double> rim(glyph.size(), 0.0);
    const int rx = int(std::ceil(outlineRadiusX)), ry = int(std::ceil(outlineRadiusY));
    for (int y = 1; y < cell - 1; ++y)
        for (int x = 1; x < cell - 1; ++x) {
            double strongest = 0.0;
            for (int dy = -ry; dy <= ry; ++dy)
                for (int dx = -rx; dx <= rx; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sx >= cell || sy < 0 || sy >= cell)
                        continue;
                    const double source = glyph[size_t(sy) * cell + sx];
                    if (source <= strongest)
                        continue;
                    // Distance in rim radii; 1 at the ellipse's edge.
                    const double d = std::hypot(dx / outlineRadiusX, dy / outlineRadiusY);
                    const double fade = std::clamp((1.0 - d) * outlineRadiusY + 0.5, 0.0, 1.0);
                    strongest = std::max(strongest, source * fade);
                }
            rim[size_t(y) * cell + x] = strongest;
        }
    return rim;
}

// White glyph over its dark rim, with straight (not premultiplied) alpha.
void paintOutlinedGlyph(Image& image, int cellX, int cellY, const std::vector<double>& glyph)
{
    const std::vector<double> rim = outlineCoverage(glyph);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const double g = glyph[size_t(y) * cell + x];
            const double alpha = g + (1.0 - g) * rim[size_t(y) * cell + x];
            if (alpha <= 0.0)
                continue;
            const double grey = (g + (alpha - g) * outlineGrey) / alpha;
            image.at(cellX + x, cellY + y) = Color(grey, grey, grey, alpha);
        }
}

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
        std::vector<double> glyph(size_t(cell) * cell, 0.0);
        const int baseY = int(std::lround(baseline));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int x = x0 + i, y = baseY + y0 + j;
                if (x < 1 || x >= cell - 1 || y < 1 || y >= cell - 1)
                    continue;  // never bleed into the next cell
                glyph[size_t(y) * cell + x] = coverage[size_t(j) * w + i] / 255.0;
            }
        paintOutlinedGlyph(image, (code % 16) * cell, (code / 16) * cell, glyph);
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

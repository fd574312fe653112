/*
 * Builds the gauge meshes and paints the one texture they share; the region constants tie the two
 * together, so meshes and painting must keep using the same rectangles. The dial, needle and bar
 * are modelled about their own origins, while the plate, label and rim carry their HUD positions
 * in their vertices. Texture v runs up but image rows run down, so painting flips the vertical
 * axis. The dial marks and the needle's modelled direction both start from restAngle, which keeps
 * pointer and scale in step.
 */
#include "HudGauges.h"

#include <algorithm>
#include <cmath>

namespace hud {
namespace {

constexpr double pi = 3.14159265358979323846;

// Regions of hud.tga in texture coordinates.
const V2 dialLow(0.0, 0.0), dialHigh(0.5, 1.0);
// The regions must not overlap. With v = 1 at image row 0, this one covers columns 512 to 767 and
// rows 0 to 63 of the 1024 x 512 image.
const V2 needleLow(0.5, 0.875), needleHigh(0.75, 1.0);
const V2 plateLow(0.5, 0.5), plateHigh(0.75, 0.875);
const V2 barLow(0.75, 0.5), barHigh(0.8125, 1.0);
const V2 rimLow(0.8125, 0.5), rimHigh(1.0, 0.875);
const V2 labelLow(0.8125, 0.875), labelHigh(1.0, 1.0);
constexpr double dialTexels = 250.0;  // dial radius within its 512 x 512 region

Vertex flat(double x, double y, V2 uv) { return Vertex{V3(x, y, 0.0), uv, V3(0, 0, 1)}; }

void rectangle(Mesh& mesh, double x0, double y0, double x1, double y1, V2 uv0, V2 uv1)
{
    mesh.quad(flat(x0, y0, uv0), flat(x1, y0, V2(uv1.x, uv0.y)), flat(x1, y1, uv1), flat(x0, y1, V2(uv0.x, uv1.y)));
}

// Pixel painting in the image's own coordinates (y down).
double coverage(double distance, double halfWidth) { return std::clamp(halfWidth + 0.5 - distance, 0.0, 1.0); }

// Paints by distance to the segment, so the ends come out round. Coverage fades over one texel: at
// width 6 it is 1 at distance 2.5, 0.5 at 3 and 0 at 3.5. The ends must differ, since the
// projection divides by the squared length.
void line(Image& image, V2 a, V2 b, double width, const Color& color)
{
    int x0 = int(std::floor(std::min(a.x, b.x) - width)), x1 = int(std::ceil(std::max(a.x, b.x) + width));
    int y0 = int(std::floor(std::min(a.y, b.y) - width)), y1 = int(std::ceil(std::max(a.y, b.y) + width));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            V2 p(x + 0.5, y + 0.5);
            double t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0, 1.0);
            image.blend(x, y, color, coverage(glm::length(p - (a + t * (b - a))), width / 2.0));
        }
}

// Overwrites the region's texels without blending, so text on top has to be drawn afterwards.
// colorAt gets the texel centre as fractions of the region, with v growing upwards; the end column
// and row are left to the neighbour.
template <typename F>
void fillRegion(Image& image, V2 low, V2 high, F colorAt)
{
    int x0 = int(low.x * image.width), x1 = int(high.x * image.width);
    int y0 = int((1.0 - high.y) * image.height), y1 = int((1.0 - low.y) * image.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.at(x, y) = colorAt((x + 0.5 - x0) / (x1 - x0), 1.0 - (y + 0.5 - y0) / (y1 - y0));
}

}  // namespace

Mesh dial()
{
    // The face fills only 250 of the region's 256 texels from centre to edge, so the quad is
    // enlarged to 0.27648 to make the painted circle land on dialRadius.
    double half = dialRadius * 256.0 / dialTexels;
    Mesh mesh;
    rectangle(mesh, -half, -half, half, half, dialLow, dialHigh);
    return mesh;
}

Mesh needle()
{
    const V2 along(std::cos(restAngle), std::sin(restAngle)), across(-along.y, along.x);
    // Every vertex samples the middle of a region of one colour, so filtering cannot pull in its
    // neighbours.
    const V2 centre = (needleLow + needleHigh) / 2.0;
    auto at = [&](V2 p) { return flat(p.x, p.y, centre); };
    Mesh mesh;
    // The tip at 0.235 just overlaps the long marks, whose inner ends lie at 208 / 250 * 0.27,
    // about 0.225.
    V2 tip = 0.235 * along, tailLeft = -0.05 * along + 0.014 * across, tailRight = -0.05 * along - 0.014 * across;
    mesh.triangle(at(tailRight), at(tip), at(tailLeft));
    const int sides = 12;  // the hub
    for (int k = 0; k < sides; ++k) {
        double a0 = 2 * pi * k / sides, a1 = 2 * pi * (k + 1) / sides;
        mesh.triangle(at(V2(0)), at(0.024 * V2(std::cos(a0), std::sin(a0))), at(0.024 * V2(std::cos(a1), std::sin(a1))));
    }
    return mesh;
}

Mesh turbo()
{
    Mesh mesh;
    rectangle(mesh, -0.028, 0.0, 0.028, turboHeight, barLow, barHigh);
    return mesh;
}

Mesh back()
{
    Mesh mesh;
    // plate around the bar, with the label below it
    V3 b = turboBase;
    rectangle(mesh, b.x - 0.06, b.y - 0.025, b.x + 0.06, b.y + turboHeight + 0.025, plateLow, plateHigh);
    rectangle(mesh, b.x - 0.08, b.y - 0.085, b.x + 0.08, b.y - 0.03, labelLow, labelHigh);
    // rim around the dial, outside the dial face so that it never covers it
    const int sides = 48;
    // The ring starts 0.002 inside the dial's radius, so no gap shows between them.
    const double inner = dialRadius - 0.002, outer = dialRadius + 0.025;
    for (int k = 0; k < sides; ++k) {
        double a0 = 2 * pi * k / sides, a1 = 2 * pi * (k + 1) / sides;
        auto ring = [&](double r, double a) {
            // light from the top left: the texture's u is the brightness
            double light = 0.5 + 0.5 * std::cos(a - 0.75 * pi);
            // Keeps u between 0.05 and 0.95 of the region, so that filtering stays off the
            // neighbouring bar.
            V2 uv = rimLow + (rimHigh - rimLow) * V2(0.05 + 0.9 * light, 0.5);
            return flat(dialCentre.x + r * std::cos(a), dialCentre.y + r * std::sin(a), uv);
        };
        mesh.quad(ring(inner, a0), ring(outer, a0), ring(outer, a1), ring(inner, a1));
    }
    return mesh;
}

Image texture(const Typeface& bold)
{
    Image image(1024, 512, 4);
    // Dial face: dark glass, white marks every 5 km/h, numbers every 20.
    const V2 c(256.0, 256.0);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            double r = glm::length(V2(x + 0.5, y + 0.5) - c);
            // Fades alpha over one texel at the circle's edge; the corners of the region end up
            // fully transparent.
            double inside = std::clamp(dialTexels + 0.5 - r, 0.0, 1.0);
            double shade = 0.10 + 0.08 * (1.0 - r / dialTexels);
            image.at(x, y) = Color(shade * 0.8, shade * 0.9, shade * 1.3, 0.82 * inside);
        }
    for (int kmh = 0; kmh <= int(maxKmh); kmh += 5) {
        // Speed turns clockwise from restAngle: at 100 km/h the angle is pi / 2, so dir is (0,
        // -1), straight up in the image.
        double angle = restAngle - kmh * radiansPerKmh;
        V2 dir(std::cos(angle), -std::sin(angle));  // image y runs down
        bool major = kmh % 20 == 0, medium = kmh % 10 == 0;
        double length = major ? 34.0 : (medium ? 22.0 : 12.0);
        double width = major ? 6.0 : (medium ? 3.5 : 2.0);
        Color color = kmh >= 160 ? Color(1.0, 0.25, 0.15, 1.0) : Color(0.95, 0.95, 0.95, 1.0);
        line(image, c + (dialTexels - 8.0) * dir, c + (dialTexels - 8.0 - length) * dir, width, color);
        if (kmh % 40 == 0) {
            std::string label = std::to_string(kmh);
            double size = 46.0;
            // The text is centred across this point by half its width, and its baseline is lowered
            // by 0.3 of its size to centre it roughly in height.
            V2 at = c + (dialTexels - 78.0) * dir;
            bold.draw(image, label, at.x - bold.width(label, size) / 2.0, at.y + size * 0.3, size, color);
        }
    }
    bold.draw(image, "km/h", c.x - bold.width("km/h", 40.0) / 2.0, c.y + 110.0, 40.0, Color(0.8, 0.85, 0.95, 1.0));

    fillRegion(image, needleLow, needleHigh, [](double, double) { return Color(1.0, 0.3, 0.12, 1.0); });
    fillRegion(image, barLow, barHigh, [](double u, double v) {
        Color low(1.0, 0.85, 0.15, 1.0), high(1.0, 0.25, 0.05, 1.0);
        Color col = low + (high - low) * v;
        double edge = std::min(u, 1.0 - u);
        // Scales alpha along with the colour: both drop to 0.75 at the long sides and reach full
        // strength a sixth of the way in.
        return col * (0.75 + 0.25 * std::min(edge * 6.0, 1.0));
    });
    fillRegion(image, plateLow, plateHigh, [](double u, double v) {
        double edge = std::min(std::min(u, 1.0 - u), std::min(v, 1.0 - v));
        double border = edge < 0.04 ? 1.0 : 0.0;
        return Color(0.55 * border + 0.08, 0.6 * border + 0.09, 0.7 * border + 0.13, 0.8);
    });
    fillRegion(image, rimLow, rimHigh, [](double u, double) {
        double g = 0.35 + 0.6 * u;
        return Color(g, g, g * 1.05, 1.0);
    });
    fillRegion(image, labelLow, labelHigh, [](double, double) { return Color(0.08, 0.09, 0.13, 0.8); });
    // The label quad is 0.16 x 0.055 units on 192 x 64 texels: widen the letters.
    double size = 52.0, widen = (192.0 / 0.16) / (64.0 / 0.055);
    double w = bold.width("TURBO", size, widen);
    bold.draw(image, "TURBO", 1024.0 * labelLow.x + (192.0 - w) / 2.0, 48.0, size, Color(1.0, 0.7, 0.2, 1.0), widen);
    return image;
}

}  // namespace hud

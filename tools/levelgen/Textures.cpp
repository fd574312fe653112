/*
 * Paints the surface textures by evaluating a colour formula at each texel. A shared helper walks
 * the image and passes normalised coordinates to a lambda, which layers noise, stripes and blends
 * into one colour. Several images are atlases whose halves or quarters hold different materials,
 * so the thresholds at 0.5 must agree with the texture coordinates of the meshes. The arch also
 * gets lettering, drawn over the finished picture.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace {

constexpr double pi = 3.14159265358979323846;

Color rgb(double r, double g, double b) { return Color(r, g, b, 1.0); }

// The weight is not clamped, so a caller passing t outside 0 to 1 extrapolates past the two
// colours.
Color mix(const Color& a, const Color& b, double t) { return a + (b - a) * t; }

// Fills the image from f(u, v) with u, v in [0, 1) measured in texels' centres,
// v running up the image as the texture coordinates do.
template <typename F>
Image paint(int width, int height, int channels, F f)
{
    Image image(width, height, channels);
    // Row 0 is the top of the image and gets the largest v: with 256 rows it is about 0.998, and
    // the bottom row about 0.002.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = f((x + 0.5) / width, 1.0 - (y + 0.5) / height);
    return image;
}

}  // namespace

Image asphaltTexture()
{
    return paint(512, 512, 3, [](double u, double v) {
        // The factor on u and v equals the period passed to the noise, so the pattern completes
        // whole periods across the image and meets itself at the borders. Change both together.
        double grain = tileFbm2(u * 64, v * 64, 64, 3, 11);
        double patches = tileFbm2(u * 4, v * 4, 4, 3, 12);
        double shade = 0.27 + 0.10 * (grain - 0.5) + 0.06 * (patches - 0.5);
        Color c = rgb(shade, shade, shade * 1.04);
        // Solid white edge lines and a dashed centre line (v repeats every 13 units).
        double edge = std::min(u, 1.0 - u);
        // The first step fades the line in from the road's edge and the second fades it out again,
        // leaving full white between 0.033 and 0.062 of the width.
        double paint = smoothstep(0.028, 0.033, edge) * (1.0 - smoothstep(0.062, 0.067, edge));
        // With a repeat of 13 units, the 0.45 gives dashes of 5.85 units and gaps of 7.15.
        double centre = (1.0 - smoothstep(0.008, 0.013, std::abs(u - 0.5))) *
                        (std::fmod(v, 1.0) < 0.45 ? 1.0 : 0.0);
        double white = std::max(paint, centre) * (0.85 + 0.15 * grain);
        return mix(c, rgb(0.92, 0.92, 0.88), white);
    });
}

Image kerbTexture()
{
    return paint(256, 256, 3, [](double u, double v) {
        double grain = tileFbm2(u * 32, v * 32, 32, 2, 21);
        if (u < 0.5) {  // red and white blocks, two per texture repeat
            // Red covers v from 0 to 0.25 and from 0.5 to 0.75. The kerb mesh repeats v every 4
            // units, so each block is one unit long.
            bool red = std::fmod(v * 2.0, 1.0) < 0.5;
            Color c = red ? rgb(0.78, 0.08, 0.07) : rgb(0.93, 0.93, 0.9);
            return c * (0.9 + 0.2 * grain);
        }
        double g = 0.62 + 0.15 * (grain - 0.5);
        // A darker joint starts at each quarter of the repeat, thus every unit along the kerb, and
        // is about 2.5 texels thick.
        double joint = std::fmod(v * 4.0, 1.0) < 0.04 ? 0.8 : 1.0;
        return rgb(g, g, g * 0.97) * joint;
    });
}

Image grassTexture()
{
    return paint(512, 512, 3, [](double u, double v) {
        double blades = tileFbm2(u * 96, v * 96, 96, 2, 31);
        double clumps = tileFbm2(u * 8, v * 8, 8, 4, 32);
        double flowers = tileNoise2(u * 160, v * 160, 160, 33);
        Color c = mix(rgb(0.20, 0.42, 0.12), rgb(0.42, 0.60, 0.20), clumps);
        c *= 0.82 + 0.36 * blades;
        // The blend starts from zero at the threshold, so flowers have soft rims: noise of 0.98
        // gives a weight of 0.6.
        if (flowers > 0.93)
            c = mix(c, rgb(0.95, 0.9, 0.45), (flowers - 0.93) * 12.0);
        // The scaling above also touched alpha, so it is set back to opaque.
        c.a = 1.0;
        return c;
    });
}

Image sandTexture()
{
    return paint(256, 256, 3, [](double u, double v) {
        double grain = tileFbm2(u * 64, v * 64, 64, 2, 41);
        double layers = tileFbm2(u * 4, v * 4, 4, 3, 42);
        Color c = mix(rgb(0.80, 0.70, 0.50), rgb(0.62, 0.52, 0.38), layers);
        c *= 0.9 + 0.2 * grain;
        c.a = 1.0;
        return c;
    });
}

Image waterTexture()
{
    return paint(256, 256, 3, [](double u, double v) {
        double waves = tileFbm2(u * 8, v * 8, 8, 4, 51);
        // The waves shift the ripples sideways to break up their grid. As the waves themselves
        // repeat over the image, the shifted pattern still tiles.
        double ripples = tileFbm2(u * 32 + waves, v * 32, 32, 2, 52);
        Color c = mix(rgb(0.05, 0.22, 0.38), rgb(0.10, 0.42, 0.55), waves);
        c = mix(c, rgb(0.75, 0.88, 0.95), smoothstep(0.68, 0.8, ripples) * 0.5);
        c.a = 1.0;
        return c;
    });
}

Image treeTexture()
{
    return paint(256, 256, 3, [](double u, double v) {
        if (u < 0.5) {
            // Eight times as many noise cells across as along stretch the grain into vertical
            // streaks. The period of 24 is what the bark's half of the image spans in u.
            double streaks = tileFbm2(u * 48, v * 6, 24, 3, 61);
            double g = 0.75 + 0.5 * (streaks - 0.5);
            return rgb(0.36 * g, 0.24 * g, 0.14 * g);
        }
        double leaves = tileFbm2(u * 32, v * 32, 32, 3, 62);
        double speckle = tileNoise2(u * 96, v * 96, 96, 63);
        Color c = mix(rgb(0.09, 0.28, 0.08), rgb(0.28, 0.52, 0.16), leaves);
        c *= 0.85 + 0.3 * speckle;
        c.a = 1.0;
        return c;
    });
}

Image rockTexture()
{
    return paint(256, 256, 3, [](double u, double v) {
        double coarse = tileFbm2(u * 6, v * 6, 6, 4, 71);
        double fine = tileFbm2(u * 48, v * 48, 48, 2, 72);
        double moss = smoothstep(0.55, 0.7, tileFbm2(u * 5, v * 5, 5, 3, 73));
        double g = 0.38 + 0.25 * (coarse - 0.5) + 0.12 * (fine - 0.5);
        // Moss is held to a weight of 0.7 so that the stone's shading still shows through.
        return mix(rgb(g, g * 0.97, g * 0.92), rgb(0.25, 0.38, 0.15), moss * 0.7);
    });
}

Image barrierTexture()
{
    return paint(256, 256, 3, [](double u, double v) {
        double grain = tileFbm2(u * 32, v * 32, 32, 2, 81);
        if (v >= 0.5) {  // rail: galvanised steel with two grooves, v up the rail
            double across = (v - 0.5) * 2.0;
            // The sine's absolute value is zero at across = 0, 0.5 and 1, where the steel is
            // darkest, and peaks at 0.25 and 0.75.
            double groove = std::abs(std::sin(across * pi * 2.0));
            double g = 0.55 + 0.25 * groove + 0.06 * (grain - 0.5);
            bool stripe = std::fmod(u * 4.0, 1.0) < 0.5 && across > 0.35 && across < 0.65;
            return stripe ? rgb(0.85, 0.1, 0.08) : rgb(g, g, g * 1.03);
        }
        double g = 0.32 + 0.1 * (grain - 0.5);
        return rgb(g, g, g);
    });
}

Image chequerTexture()
{
    // grey: only black and white squares
    return paint(64, 64, 1, [](double u, double v) {
        // Eight squares a side is an even number, so the alternation carries on across a repeat.
        bool black = (int(u * 8) + int(v * 8)) % 2 == 0;
        return black ? rgb(0.06, 0.06, 0.06) : rgb(0.95, 0.95, 0.95);
    });
}

Image archTexture(const Typeface& bold)
{
    Image image = paint(512, 256, 3, [](double u, double v) {
        if (v >= 0.5) {  // banner: chequered borders around a blue field
            double across = (v - 0.5) * 2.0;
            if (across < 0.16 || across > 0.84) {
                bool black = (int(u * 64) + int(across * 12.5)) % 2 == 0;
                return black ? rgb(0.06, 0.06, 0.06) : rgb(0.95, 0.95, 0.95);
            }
            return rgb(0.05, 0.18, 0.55);
        }
        bool red = std::fmod(v * 16.0, 1.0) < 0.5;  // pillars: red and white bands
        return red ? rgb(0.8, 0.1, 0.08) : rgb(0.93, 0.93, 0.9);
    });
    // The banner is 21 x 1.8 units on 512 x 128 texels: the letters are drawn
    // narrow so that they look right once stretched over the beam.
    const std::string word = "ZIEL";
    // One texel covers 21/512 units across but 1.8/128 up, a stretch of about 2.92. Times 0.36
    // that is 1.05, close to natural proportions.
    const double height = 100.0, narrow = 0.36;
    double width = bold.width(word, height, narrow);
    // The three centres are the middles of the banner's thirds. The width must be measured with
    // the same height and narrowing as the drawing, or the words would sit off centre.
    for (double centre : {512.0 / 6.0, 256.0, 512.0 * 5.0 / 6.0})
        bold.draw(image, word, centre - width / 2.0, 96.0, height, rgb(1.0, 0.85, 0.1), narrow);
    return image;
}

Image snailTexture()
{
    return paint(512, 512, 3, [](double u, double v) {
        if (u < 0.5 && v < 0.5) {  // skin: warm yellow-green, darker spots, lighter belly (v small)
            double spots = tileFbm2(u * 24, v * 24, 12, 3, 91);
            // The edges run from high to low, so the light colour is strongest at v = 0 and gone
            // by 0.2. The body mesh puts the rim of its sole near v = 0.08, inside that range.
            Color c = mix(rgb(0.62, 0.72, 0.30), rgb(0.86, 0.84, 0.52), smoothstep(0.2, 0.0, v));
            return mix(c, rgb(0.40, 0.50, 0.18), smoothstep(0.55, 0.7, spots) * 0.7);
        }
        if (u >= 0.5 && v < 0.5) {  // shell: bands across the tube (u), along the spiral (v)
            // The quadrant is half the image wide, so the six cycles per unit of u give three
            // bands here.
            double band = 0.5 + 0.5 * std::sin((u - 0.5) * 2.0 * pi * 6.0);
            double streak = tileFbm2(u * 64, v * 16, 32, 2, 92);
            Color c = mix(rgb(0.55, 0.27, 0.10), rgb(0.85, 0.58, 0.28), band);
            return c * (0.85 + 0.3 * streak);
        }
        if (u < 0.5)
            return rgb(0.97, 0.97, 0.95);  // eye white
        return rgb(0.05, 0.04, 0.06);      // pupil
    });
}

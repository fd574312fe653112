/*
 * Supplies seeded random numbers and smooth noise. The noise hashes the lattice points around a
 * position and blends their values, so it depends on nothing but its arguments, while the
 * generator carries state and its results depend on the order of the calls. The octave sums add
 * finer and weaker layers and divide by the total weight. The tiling versions wrap the lattice
 * indices before hashing, so opposite edges read the same values.
 */
#include "Noise.h"

#include <cmath>

uint64_t Rng::next()
{
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// stays below 1.
double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::uniform(double low, double high) { return low + (high - low) * uniform(); }

namespace {

double lattice(int64_t x, int64_t y, int64_t z, uint32_t seed)
{
    // Negative coordinates wrap to large unsigned values, which is well defined and keeps them
    // distinct.
    uint64_t h = uint64_t(x) * 0x8DA6B343ull ^ uint64_t(y) * 0xD8163841ull ^
                 uint64_t(z) * 0xCB1AB31Full ^ uint64_t(seed) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
double fade(double t) { return t * t * (3.0 - 2.0 * t); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

int64_t wrap(int64_t value, int period)
{
    // The remainder takes the sign of value: -1 with period 8 gives -1, which becomes 7.
    int64_t m = value % period;
    return m < 0 ? m + period : m;
}

}  // namespace

double valueNoise2(double x, double y, uint32_t seed) { return valueNoise3(x, y, 0.0, seed); }

double valueNoise3(double x, double y, double z, uint32_t seed)
{
    // Floor, not a plain cast: -0.3 belongs to cell -1 with fraction 0.7.
    double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int64_t ix = int64_t(fx), iy = int64_t(fy), iz = int64_t(fz);
    double tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    double c[2];
    for (int k = 0; k < 2; ++k) {
        double a = lerp(lattice(ix, iy, iz + k, seed), lattice(ix + 1, iy, iz + k, seed), tx);
        double b = lerp(lattice(ix, iy + 1, iz + k, seed), lattice(ix + 1, iy + 1, iz + k, seed), tx);
        c[k] = lerp(a, b, ty);
    }
    return lerp(c[0], c[1], tz);
}

double fbm2(double x, double y, int octaves, uint32_t seed)
{
    return fbm3(x, y, 0.0, octaves, seed);
}

double fbm3(double x, double y, double z, int octaves, uint32_t seed)
{
    double sum = 0.0, amplitude = 0.5, total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, or the layers would repeat one pattern at different sizes.
        // At least one octave is needed, as total would otherwise be zero.
        sum += amplitude * valueNoise3(x, y, z, seed + uint32_t(i) * 101u);
        total += amplitude;
        x *= 2.0;
        y *= 2.0;
        z *= 2.0;
        amplitude *= 0.5;
    }
    return sum / total;
}

double tileNoise2(double x, double y, int period, uint32_t seed)
{
    double fx = std::floor(x), fy = std::floor(y);
    int64_t ix = int64_t(fx), iy = int64_t(fy);
    double tx = fade(x - fx), ty = fade(y - fy);
    auto at = [&](int64_t i, int64_t j) { return lattice(wrap(i, period), wrap(j, period), 0, seed); };
    double a = lerp(at(ix, iy), at(ix + 1, iy), tx);
    double b = lerp(at(ix, iy + 1), at(ix + 1, iy + 1), tx);
    return lerp(a, b, ty);
}

double tileFbm2(double x, double y, int period, int octaves, uint32_t seed)
{
    double sum = 0.0, amplitude = 0.5, total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * tileNoise2(x, y, period, seed + uint32_t(i) * 101u);
        total += amplitude;
        x *= 2.0;
        y *= 2.0;
        // The period doubles with the coordinates: with period 4, the second octave covers 8 cells
        // over the same stretch and still closes at its edge.
        period *= 2;
        amplitude *= 0.5;
    }
    return sum / total;
}

double smoothstep(double edge0, double edge1, double x)
{
    // The edges must differ. With edge0 above edge1 the ramp falls: edges 1 and 0 at x 0.25 give t
    // 0.75 and a result of about 0.84.
    double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

double clamp01(double x) { return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x); }

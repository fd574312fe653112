#pragma once
#include <cstdint>

// Our own seeded generator: the level must come out identical on every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next();
    double uniform();                          // [0, 1)
    double uniform(double low, double high);   // [low, high)

private:
    uint64_t state;
};

// Smooth value noise in [0, 1] on an integer lattice; seed picks the pattern.
double valueNoise2(double x, double y, uint32_t seed);
double valueNoise3(double x, double y, double z, uint32_t seed);
// Sums of octaves, still in [0, 1].
double fbm2(double x, double y, int octaves, uint32_t seed);
double fbm3(double x, double y, double z, int octaves, uint32_t seed);
// Value noise that repeats every `period` lattice cells in x and y, for
// textures that tile.
double tileNoise2(double x, double y, int period, uint32_t seed);
double tileFbm2(double x, double y, int period, int octaves, uint32_t seed);

double smoothstep(double edge0, double edge1, double x);
double clamp01(double x);

// Prints, for every math library function the race's tick reaches, a hash of
// its results over many inputs: the same lines on x86-64 and arm64 (and on
// x86-64 with glibc's FMA variants switched off) mean the function gives the
// same bits everywhere. Linked as the race is, so the functions are the ones a
// tick calls (ours, where the library's differ: src/race/ExactMath.h).
// Usage: float_function_bits [INPUTS_PER_FUNCTION]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint64_t fnv(uint64_t hash, float value)
{
    // Machines make different NaNs (x86's is negative): a NaN is a NaN.
    if (std::isnan(value))
        value = NAN;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A small, fixed generator: the inputs are the same on every machine.
struct Inputs {
    uint64_t state;
    uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 32);
    }
    // Uniform in [low, high): the ranges the race works in.
    float in(float low, float high) { return low + (high - low) * float(next() >> 8) * (1.0f / 16777216.0f); }
    // Any bit pattern: every exponent, subnormals, infinities and NaNs included.
    float anyBits()
    {
        const uint32_t bits = next();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

struct Row {
    const char* name;
    uint64_t (*hash)(Inputs& inputs, long count);
};

template <typename One>
uint64_t hashOne(Inputs& inputs, long count, float low, float high, One function)
{
    uint64_t hash = 1469598103934665603ull;
    for (long i = 0; i < count; ++i) {
        const float x = (i % 4 == 3) ? inputs.anyBits() : inputs.in(low, high);
        hash = fnv(hash, function(x));
    }
    return hash;
}

template <typename Two>
uint64_t hashTwo(Inputs& inputs, long count, float low, float high, float lowB, float highB, Two function)
{
    uint64_t hash = 1469598103934665603ull;
    for (long i = 0; i < count; ++i) {
        const bool wild = i % 4 == 3;
        const float a = wild ? inputs.anyBits() : inputs.in(low, high);
        const float b = wild ? inputs.anyBits() : inputs.in(lowB, highB);
        hash = fnv(hash, function(a, b));
    }
    return hash;
}

const Row rows[] = {
    {"sin", [](Inputs& in, long n) { return hashOne(in, n, -64.0f, 64.0f, [](float x) { return sinf(x); }); }},
    {"cos", [](Inputs& in, long n) { return hashOne(in, n, -64.0f, 64.0f, [](float x) { return cosf(x); }); }},
    {"sincos-sin", [](Inputs& in, long n) {
         return hashOne(in, n, -64.0f, 64.0f, [](float x) {
             float s, c;
             sincosf(x, &s, &c);
             return s;
         });
     }},
    {"sincos-cos", [](Inputs& in, long n) {
         return hashOne(in, n, -64.0f, 64.0f, [](float x) {
             float s, c;
             sincosf(x, &s, &c);
             return c;
         });
     }},
    {"acos", [](Inputs& in, long n) { return hashOne(in, n, -1.0f, 1.0f, [](float x) { return acosf(x); }); }},
    {"asin", [](Inputs& in, long n) { return hashOne(in, n, -1.0f, 1.0f, [](float x) { return asinf(x); }); }},
    {"atan2", [](Inputs& in, long n) {
         return hashTwo(in, n, -100.0f, 100.0f, -100.0f, 100.0f, [](float y, float x) { return atan2f(y, x); });
     }},
    {"exp", [](Inputs& in, long n) { return hashOne(in, n, -30.0f, 30.0f, [](float x) { return expf(x); }); }},
    {"pow", [](Inputs& in, long n) {
         return hashTwo(in, n, 0.0f, 2.0f, -4.0f, 4.0f, [](float x, float y) { return powf(x, y); });
     }},
};

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    for (const Row& row : rows) {
        Inputs inputs{0x4b52u};
        std::printf("%-11s %016llx\n", row.name, static_cast<unsigned long long>(row.hash(inputs, count)));
    }
    return 0;
}

#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Noise.h"
#include "audio/WavFile.h"

namespace sounds {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double peakLevel = 0.85;  // of full scale, for every sound

using Samples = std::vector<double>;

Samples silence(double seconds) { return Samples(size_t(std::lround(seconds * soundRate)), 0.0); }

double timeOf(size_t i) { return double(i) / soundRate; }

// Scales to the common peak and quantises; a silent buffer stays silent.
std::string toWav(const Samples& samples)
{
    double peak = 0.0;
    for (double s : samples)
        peak = std::max(peak, std::fabs(s));
    const double scale = peak > 0.0 ? peakLevel * 32767.0 / peak : 0.0;
    WavSound sound;
    sound.sampleRate = soundRate;
    sound.channels = 1;
    sound.bitsPerSample = 16;
    sound.samples.reserve(samples.size() * 2);
    for (double s : samples) {
        const int16_t value = int16_t(std::lround(std::clamp(s * scale, -32767.0, 32767.0)));
        sound.samples.push_back(uint8_t(uint16_t(value) & 0xFF));
        sound.samples.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return encodeWav(sound);
}

// White noise through a two-pole resonator at hz. Run over the loop twice and
// kept from the second pass, so that its end flows into its start.
Samples loopedResonantNoise(size_t length, double hz, double q, uint64_t seed)
{
    Rng rng(seed);
    Samples white(length);
    for (double& s : white)
        s = rng.uniform(-1.0, 1.0);
    const double w = 2.0 * pi * hz / soundRate;
    const double r = std::exp(-w / (2.0 * q));
    const double a1 = 2.0 * r * std::cos(w), a2 = -r * r;
    Samples out(length);
    double y1 = 0.0, y2 = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < length; ++i) {
            const double y = (1.0 - r) * white[i] + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            out[i] = y;
        }
    return out;
}

// One-pole low-pass, for the short bursts.
void lowPass(Samples& samples, double hz)
{
    const double a = 1.0 - std::exp(-2.0 * pi * hz / soundRate);
    double y = 0.0;
    for (double& s : samples)
        s = y += a * (s - y);
}

void normaliseInto(Samples& mix, const Samples& part, double level)
{
    double peak = 0.0;
    for (double s : part)
        peak = std::max(peak, std::fabs(s));
    if (peak > 0.0)
        for (size_t i = 0; i < mix.size() && i < part.size(); ++i)
            mix[i] += level * part[i] / peak;
}

// A struck bell: a few partials, each dying away, starting at `start` seconds.
void addBell(Samples& mix, double start, double hz, double level, double decay)
{
    struct Partial {
        double ratio, level, decay;
    };
    static const Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.0, 0.12, 0.4}, {4.2, 0.05, 0.25}};
    const size_t first = size_t(std::lround(start * soundRate));
    for (size_t i = first; i < mix.size(); ++i) {
        const double t = timeOf(i - first);
        const double attack = std::min(t / 0.002, 1.0);
        for (const Partial& p : partials)
            mix[i] += level * p.level * attack * std::exp(-t / (decay * p.decay)) * std::sin(2.0 * pi * hz * p.ratio * t);
    }
}

// The last few milliseconds fade out, so a one-shot never ends with a click.
void fadeTail(Samples& samples, double seconds)
{
    const size_t n = std::min(samples.size(), size_t(seconds * soundRate));
    for (size_t k = 0; k < n; ++k)
        samples[samples.size() - 1 - k] *= double(k) / double(n);
}

}  // namespace

// A small two-stroke motor: a buzzy stack of harmonics over engineHz with the
// strongest at the fundamental, a lumpy firing beat at half of it, soft
// clipping for grit, and a little mechanical noise.
std::string engineLoop()
{
    Samples loop = silence(1.0);
    Samples rattle = silence(1.0);
    normaliseInto(rattle, loopedResonantNoise(loop.size(), 700.0, 1.5, 11), 0.12);
    for (size_t i = 0; i < loop.size(); ++i) {
        const double t = timeOf(i);
        double tone = 0.0;
        for (int n = 1; n <= 12; ++n)
            tone += std::pow(double(n), -1.3) * std::sin(2.0 * pi * engineHz * n * t + 0.7 * n * n);
        const double beat = 1.0 + 0.25 * std::sin(2.0 * pi * engineHz / 2.0 * t);
        loop[i] = std::tanh(1.4 * tone * beat) + rattle[i];
    }
    return toWav(loop);
}

// Rushing air and a rising whine: resonant noise at 1.8 kHz, breathing six
// times a second, under two whine tones.
std::string turboLoop()
{
    Samples loop = silence(1.0);
    Samples air = loopedResonantNoise(loop.size(), 1800.0, 4.0, 23);
    normaliseInto(loop, air, 0.7);
    for (size_t i = 0; i < loop.size(); ++i) {
        const double t = timeOf(i);
        loop[i] *= 1.0 + 0.2 * std::sin(2.0 * pi * 6.0 * t);
        loop[i] += 0.25 * std::sin(2.0 * pi * 2400.0 * t + 4.0 * std::sin(2.0 * pi * 3.0 * t)) +
                   0.1 * std::sin(2.0 * pi * 3000.0 * t);
    }
    return toWav(loop);
}

// A tyre squeal: a wavering tone near 1.1 kHz with its octave, fluttering,
// over hissing noise.
std::string skidLoop()
{
    Samples loop = silence(1.0);
    Samples hiss = loopedResonantNoise(loop.size(), 3000.0, 2.0, 37);
    normaliseInto(loop, hiss, 0.2);
    for (size_t i = 0; i < loop.size(); ++i) {
        const double t = timeOf(i);
        const double phase = 2.0 * pi * 1100.0 * t + (60.0 / 7.0) * std::sin(2.0 * pi * 7.0 * t);
        const double flutter = 0.8 + 0.2 * std::sin(2.0 * pi * 13.0 * t);
        loop[i] += flutter * (0.7 * std::sin(phase) + 0.25 * std::sin(2.0 * phase));
    }
    return toWav(loop);
}

// A dull hit: a low body falling from 110 to 40 Hz, and a short muffled crack.
std::string thud()
{
    Samples body = silence(0.5);
    double phase = 0.0;
    for (size_t i = 0; i < body.size(); ++i) {
        const double t = timeOf(i);
        phase += 2.0 * pi * (40.0 + 70.0 * std::exp(-t / 0.05)) / soundRate;
        body[i] = std::min(t / 0.003, 1.0) * std::exp(-t / 0.12) * std::sin(phase);
    }
    Rng rng(53);
    Samples crack = silence(0.5);
    for (size_t i = 0; i < crack.size(); ++i)
        crack[i] = rng.uniform(-1.0, 1.0) * std::exp(-timeOf(i) / 0.02);
    lowPass(crack, 900.0);
    Samples mix = silence(0.5);
    normaliseInto(mix, body, 1.0);
    normaliseInto(mix, crack, 0.5);
    for (double& s : mix)
        s = std::tanh(1.5 * s);
    fadeTail(mix, 0.01);
    return toWav(mix);
}

// Two bell notes a fourth apart: E6, then A6.
std::string lapChime()
{
    Samples mix = silence(1.0);
    addBell(mix, 0.0, 1318.51, 0.8, 0.25);
    addBell(mix, 0.13, lapChimeHz, 1.0, 0.3);
    fadeTail(mix, 0.05);
    return toWav(mix);
}

// A rising C major arpeggio up to C7, the last note ringing longer.
std::string bestLapChime()
{
    Samples mix = silence(1.3);
    const double notes[] = {1046.5, 1318.51, 1567.98};
    for (int k = 0; k < 3; ++k)
        addBell(mix, 0.09 * k, notes[k], 0.7, 0.2);
    addBell(mix, 0.27, bestLapChimeHz, 1.0, 0.4);
    fadeTail(mix, 0.05);
    return toWav(mix);
}

std::vector<std::pair<std::string, std::string>> all()
{
    return {{"motor.wav", engineLoop()}, {"turbo.wav", turboLoop()},   {"reifen.wav", skidLoop()},
            {"aufprall.wav", thud()},    {"runde.wav", lapChime()},    {"bestzeit.wav", bestLapChime()}};
}

}  // namespace sounds

#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "audio/WavFile.h"

// Figures of a recording, for tests that listen to what the game played.
namespace sound {

// One channel as floats in [-1, 1] (the first channel of a stereo file).
inline std::vector<float> monoSamples(const WavSound& wav)
{
    std::vector<float> out;
    const size_t frames = wav.frameCount();
    const size_t frameBytes = size_t(wav.channels * wav.bitsPerSample / 8);
    out.reserve(frames);
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* p = wav.samples.data() + f * frameBytes;
        if (wav.bitsPerSample == 8)
            out.push_back((float(p[0]) - 128.0f) / 128.0f);
        else
            out.push_back(float(int16_t(uint16_t(p[0] | p[1] << 8))) / 32768.0f);
    }
    return out;
}

// A stretch of a recording: samples [begin, end) at rate.
struct Window {
    const std::vector<float>& samples;
    int rate;
    size_t begin, end;

    static Window seconds(const std::vector<float>& samples, int rate, double from, double to)
    {
        const auto at = [&](double t) { return std::min(samples.size(), size_t(std::max(t, 0.0) * rate)); };
        return {samples, rate, at(from), at(to)};
    }
    size_t size() const { return end > begin ? end - begin : 0; }
};

inline double rms(const Window& w)
{
    double sum = 0.0;
    for (size_t i = w.begin; i < w.end; ++i)
        sum += double(w.samples[i]) * w.samples[i];
    return w.size() ? std::sqrt(sum / double(w.size())) : 0.0;
}

// The window's samples under a Hann taper, which keeps a strong tone from
// leaking into its neighbours.
inline std::vector<double> tapered(const Window& w)
{
    const double pi = 3.14159265358979323846;
    const size_t n = w.size();
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = (0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(n > 1 ? n - 1 : 1))) * w.samples[w.begin + i];
    return out;
}

// Amplitude of the sine at hz in tapered samples (Goertzel): a pure tone of
// amplitude a reads about a / 2.
inline double toneLevel(const std::vector<double>& taperedSamples, int rate, double hz)
{
    const size_t n = taperedSamples.size();
    if (n < 2)
        return 0.0;
    const double k = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (double x : taperedSamples) {
        const double s = x + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2.0 * std::sqrt(std::max(s1 * s1 + s2 * s2 - k * s1 * s2, 0.0)) / double(n);
}

inline double toneLevel(const Window& w, double hz) { return toneLevel(tapered(w), w.rate, hz); }

// The strongest frequency between lowHz and highHz, searched in 1 Hz steps.
inline double dominantFrequency(const Window& w, double lowHz, double highHz)
{
    const std::vector<double> samples = tapered(w);
    double best = lowHz, bestLevel = -1.0;
    for (double hz = lowHz; hz <= highHz; hz += 1.0) {
        const double level = toneLevel(samples, w.rate, hz);
        if (level > bestLevel) {
            bestLevel = level;
            best = hz;
        }
    }
    return best;
}

}  // namespace sound

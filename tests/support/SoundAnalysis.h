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

// Amplitude of the sine at hz in the window (Goertzel, Hann-windowed): a pure
// tone of amplitude a reads about a / 2.
inline double toneLevel(const Window& w, double hz)
{
    const size_t n = w.size();
    if (n < 2)
        return 0.0;
    const double pi = 3.14159265358979323846;
    const double k = 2.0 * std::cos(2.0 * pi * hz / w.rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(n - 1));
        const double s = hann * w.samples[w.begin + i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(n);
}

// The strongest frequency between lowHz and highHz, searched in 1 Hz steps.
inline double dominantFrequency(const Window& w, double lowHz, double highHz)
{
    double best = lowHz, bestLevel = -1.0;
    for (double hz = lowHz; hz <= highHz; hz += 1.0) {
        const double level = toneLevel(w, hz);
        if (level > bestLevel) {
            bestLevel = level;
            best = hz;
        }
    }
    return best;
}

}  // namespace sound

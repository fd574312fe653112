#include "audio/SoundCues.h"
#include <algorithm>
#include <cmath>

namespace {

// The engine idles below its recorded pitch and sings higher with the speed;
// open throttle lifts it a little, as a loaded engine does.
constexpr float idlePitch = 0.6f;
constexpr float pitchPerKmh = 0.014f;
constexpr float throttlePitch = 0.2f;
constexpr float lowestPitch = 0.5f;
constexpr float highestPitch = 3.0f;

constexpr float idleGain = 0.35f;
constexpr float throttleGain = 0.3f;
constexpr float speedGain = 0.3f;
constexpr float loudSpeedKmh = 80.0f;

constexpr float turboGain = 0.8f;

// Tyres squeal only when they slide hard, and only at speed.
constexpr float skidSpeedKmh = 10.0f;
constexpr float slideFrom = 0.3f;
constexpr float slideFull = 0.8f;
constexpr float skidLoudest = 0.7f;

constexpr float fullImpact = 12.0f;
constexpr float quietestThud = 0.25f;
constexpr double thudPause = 0.3;  // one crash, one thud

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

float enginePitch(float speedKmh, float throttle)
{
    return std::clamp(idlePitch + pitchPerKmh * std::fabs(speedKmh) + throttlePitch * clamp01(throttle), lowestPitch,
                      highestPitch);
}

float engineGain(float speedKmh, float throttle)
{
    return clamp01(idleGain + throttleGain * clamp01(throttle) + speedGain * clamp01(std::fabs(speedKmh) / loudSpeedKmh));
}

float skidGain(float speedKmh, float grip)
{
    if (std::fabs(speedKmh) < skidSpeedKmh)
        return 0.0f;
    const float slide = 1.0f - clamp01(grip);
    if (slide <= slideFrom)
        return 0.0f;
    return skidLoudest * clamp01((slide - slideFrom) / (slideFull - slideFrom));
}

float thudGain(float impact)
{
    if (impact < SoundCues::hardHit)
        return 0.0f;
    return quietestThud + (1.0f - quietestThud) * clamp01((impact - SoundCues::hardHit) / (fullImpact - SoundCues::hardHit));
}

SoundMix SoundCues::next(const SoundSnapshot& now, double frameSeconds)
{
    SoundMix mix;
    mix.audible = now.audible;
    mix.enginePitch = enginePitch(now.speedKmh, now.throttle);
    if (now.audible) {
        mix.engineGain = engineGain(now.speedKmh, now.throttle);
        mix.turboGain = now.turbo ? turboGain : 0.0f;
        mix.skidGain = skidGain(now.speedKmh, now.grip);
    }

    sinceThud += std::max(frameSeconds, 0.0);
    if (started && now.audible) {
        const float gain = thudGain(now.hit);
        if (gain > 0.0f && sinceThud >= thudPause) {
            mix.thudGain = gain;
            sinceThud = 0.0;
        }
        // A faster lap is the news; the first crossing only starts the clock.
        if (now.lapEnd == SoundSnapshot::LapEnd::BestLap)
            mix.chime = Chime::BestLap;
        else if (now.lapEnd == SoundSnapshot::LapEnd::Lap)
            mix.chime = Chime::Lap;
    }
    started = true;
    return mix;
}

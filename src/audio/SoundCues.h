#pragma once

// What the sound needs to know of one frame of play, read from the world.
struct SoundSnapshot {
    float speedKmh = 0.0f;        // signed: negative while reversing
    float throttle = 0.0f;        // engine force over its current maximum, 0..1
    bool turbo = false;           // the turbo burns
    float grip = 1.0f;            // the weakest grip of the wheels on the ground: 1 holds, less slides
    // The hardest hit the frame's ticks reported: m/s the chassis lost against
    // the level beyond what driving does; 0: none (a restart or rescue is none).
    float hit = 0.0f;
    // What the frame's ticks reported of the laps: none ended, one ended, or
    // one beat this run's best (the first lap always does).
    enum class LapEnd { None, Lap, BestLap } lapEnd = LapEnd::None;
    bool audible = true;          // sound switched on and the game not paused
};

enum class Chime { None, Lap, BestLap };

// Levels for one frame: gain and pitch of the three loops, and the one-shots to start now.
struct SoundMix {
    bool audible = true;
    float enginePitch = 1.0f;
    float engineGain = 0.0f;
    float turboGain = 0.0f;
    float skidGain = 0.0f;
    float thudGain = 0.0f;  // above zero: start the thud at this gain
    Chime chime = Chime::None;
};

// Turns each frame's snapshot into a mix; the only memory is the pause after a
// thud. No clock and no randomness: the same frames give the same mix.
class SoundCues {
public:
    SoundMix next(const SoundSnapshot& now, double frameSeconds);

    // A hit above this (m/s lost within one tick, beyond what gravity and the
    // engine can do) thuds.
    static constexpr float hardHit = 3.0f;

private:
    bool started = false;
    double sinceThud = 1e9;
};

// The pure level rules, for tests and for the mix.
float enginePitch(float speedKmh, float throttle);
float engineGain(float speedKmh, float throttle);
float skidGain(float speedKmh, float grip);
float thudGain(float impact);

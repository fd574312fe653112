#pragma once
#include <cmath>
#include <cstdint>

// What the player asks of the snail in one tick. Sampled once per tick from
// the keyboard (or a gamepad, or a replay), so that a run can be recorded and
// played back exactly.
struct TickInput {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool brake = false;    // Space
    bool turbo = false;    // Left Ctrl
    bool restart = false;  // R, pressed since the last tick
    bool rescue = false;   // Backspace
    float steer = 0.0f;    // analog deflection -1 (right) .. 1 (left); 0 without a gamepad
};

// Analog steering travels as a signed byte in replays; the tick only ever sees
// the quantised value, so live play and its replay steer alike.
inline int8_t steerToByte(float steer)
{
    if (!(steer > -1.0f))  // also NaN
        return steer < 0.0f ? int8_t(-127) : int8_t(0);
    if (steer >= 1.0f)
        return int8_t(127);
    return int8_t(std::lround(steer * 127.0f));
}

inline float steerFromByte(int8_t value)
{
    return value < -127 ? -1.0f : float(value) / 127.0f;
}

inline float quantisedSteer(float steer) { return steerFromByte(steerToByte(steer)); }

inline bool operator==(const TickInput& a, const TickInput& b)
{
    return a.up == b.up && a.down == b.down && a.left == b.left && a.right == b.right && a.brake == b.brake &&
           a.turbo == b.turbo && a.restart == b.restart && a.rescue == b.rescue &&
           steerToByte(a.steer) == steerToByte(b.steer);
}

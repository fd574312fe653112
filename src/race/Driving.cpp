#include "race/Driving.h"
#include <algorithm>
#include <cmath>

namespace {

// Below this speed the snail counts as standing for the reverse/brake choice.
constexpr float standingSpeed = 1.0f;
constexpr float snapToStraight = 0.1f;
constexpr double turboDrainPerSecond = 0.5;
constexpr double turboRechargePerSecond = 0.1;
constexpr double turboUnlockReserve = 0.1;

// Turns the wheels back toward straight by rate, only while rolling forward.
float centre(float steering, float speed, float rate)
{
    if (steering > 0.0f && speed > 0.0f)
        steering -= rate;
    if (steering < 0.0f && speed > 0.0f)
        steering += rate;
    return steering;
}

}  // namespace

DriveCommand driveCommand(const DriveKeys& keys, float speed, float maxEngineForce, float brakeForce)
{
    DriveCommand command;
    if (keys.space) {
        command.brakeValue = brakeForce;
        return command;
    }
    if (keys.up) {
        if (speed <= -standingSpeed)
            command.brakeValue = brakeForce;
        else
            command.engineForce = maxEngineForce;
    } else if (keys.down) {
        if (speed >= standingSpeed)
            command.brakeValue = brakeForce;
        else
            command.engineForce = -maxEngineForce;
    }
    return command;
}

float steeringDamping(float speed)
{
    return std::exp(-0.25f * std::sqrt(std::fabs(speed)));
}

float steerStep(float steering, bool left, bool right, float speed, float clamp, float increment)
{
    const float step = increment * steeringDamping(speed);
    bool rightSteered = false;
    if (right && steering > -clamp) {
        steering -= step;
        rightSteered = true;
    }
    // While a key steers the wheels still centre at half rate, so letting go
    // of a long turn does not leave them at full lock.
    if (left && steering < clamp) {
        steering += step;
        return centre(steering, speed, step * 0.5f);
    }
    if (rightSteered)
        return centre(steering, speed, step * 0.5f);

    steering = centre(steering, speed, step);
    if (steering > -snapToStraight && steering < snapToStraight)
        steering = 0.0f;
    return steering;
}

float analogSteerStep(float steering, float deflection, float speed, float clamp, float increment)
{
    const float step = increment * steeringDamping(speed);
    const float target = std::clamp(deflection, -1.0f, 1.0f) * clamp;
    return steering + std::clamp(target - steering, -step, step);
}

bool turboStep(TurboState& turbo, bool controlHeld, double dt)
{
    if (turbo.reserve > turboUnlockReserve)
        turbo.locked = false;

    if (controlHeld) {
        if (turbo.locked || turbo.reserve <= 0.0) {
            // A drained turbo gives the normal engine back at once instead of
            // keeping the boost for as long as the key stays down.
            turbo.locked = true;
            turbo.active = false;
            turbo.maxEngineForce = normalEngineForce;
            return false;
        }
        turbo.maxEngineForce = turboEngineForce;
        turbo.active = true;
        turbo.reserve -= dt * turboDrainPerSecond;
        return true;
    }

    turbo.maxEngineForce = normalEngineForce;
    turbo.active = false;
    if (turbo.reserve >= 1.0)
        return false;
    turbo.reserve += dt * turboRechargePerSecond;
    return true;
}

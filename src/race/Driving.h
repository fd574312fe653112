#pragma once

// The driving rules of the frame update, free of the world so they can be
// checked alone. Speeds are km/h, signed (negative while reversing).

struct DriveKeys {
    bool up = false;
    bool down = false;
    bool space = false;
};

struct DriveCommand {
    float engineForce = 0.0f;
    float brakeValue = 0.0f;
};

// Up drives (or brakes while still rolling backward), Down brakes (or reverses
// once nearly stopped), space always brakes.
DriveCommand driveCommand(const DriveKeys& keys, float speed, float maxEngineForce, float brakeForce);

// Less steering per frame the faster the snail goes: exp(-0.25 * sqrt(|v|)).
float steeringDamping(float speed);

// One frame of steering. Positive is left. Without a key the wheels centre,
// but only while rolling forward; near zero they snap straight.
float steerStep(float steering, bool left, bool right, float speed, float clamp, float increment);

// One tick of analog steering: the wheels turn toward deflection (-1..1) times
// the clamp, at most as fast as a held key turns them.
float analogSteerStep(float steering, float deflection, float speed, float clamp, float increment);

struct TurboState {
    double reserve = 1.0;
    bool active = false;
    bool locked = false;
    float maxEngineForce = 5000.0f;
};

constexpr float normalEngineForce = 2000.0f;
constexpr float turboEngineForce = 5000.0f;

// Burns the reserve while Control is held, locks when it is used up, recharges
// otherwise. Returns whether the reserve changed (the gauge must follow).
bool turboStep(TurboState& turbo, bool controlHeld, double dt);

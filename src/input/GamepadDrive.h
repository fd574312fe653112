#pragma once
#include "race/TickInput.h"

struct GLFWgamepadstate;

// What a gamepad asks of the snail, in the standard (Xbox-style) layout that
// GLFW's gamepad API reports: left stick or d-pad steers, right trigger or A
// drives, left trigger or B brakes and reverses, X burns the turbo, Y restarts,
// Back held for a second quits, Start pauses.

constexpr float stickDeadZone = 0.15f;       // a worn stick rests a little off centre
constexpr float stickFullDeflection = 0.95f; // from here on the stick is the arrow key
constexpr float triggerThreshold = -0.5f;    // a quarter of the trigger's travel (-1 released .. 1 full)
constexpr double backHoldSeconds = 1.0;

struct PadDrive {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool turbo = false;
    bool restart = false;  // Y held
    bool back = false;     // Back held
    float steer = 0.0f;    // -1 (right) .. 1 (left), 0 when a full deflection steers like the key
};

// The pad's buttons and axes as driving commands. A stick pushed all the way
// steers exactly as the arrow key does; in between it sets how far the wheels turn.
PadDrive padDrive(const GLFWgamepadstate& pad);

// Keyboard and pad together: either may drive, brake, steer or burn the turbo;
// an arrow key held wins over the stick's analog deflection.
TickInput withPad(TickInput keys, const PadDrive& pad);

// The pad's state between ticks: Y restarts once per press, Back quits only
// when held for a second. A pad plugged out forgets what it held.
class GamepadControls {
public:
    // One tick's input: the keyboard's merged with the pad's (null: no pad connected).
    TickInput merge(const TickInput& keys, const GLFWgamepadstate* pad);
    // True once Back has been held for backHoldSeconds without a break.
    bool quitHeld(const GLFWgamepadstate* pad, double now);
    // True once per press of Start. Asked every frame: while paused no tick runs.
    bool startPressed(const GLFWgamepadstate* pad);

    bool restartWasHeld = false;
    double backHeldSince = -1.0;  // negative: Back is up
    bool startWasHeld = false;
};


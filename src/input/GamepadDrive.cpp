/*
 * Turns a raw GLFW pad state into driving commands and merges them with the keyboard's input for
 * one tick. The merge runs the state through padDrive and withPad, then adds the restart. The quit
 * and start checks read the pad on their own, and each keeps its own memory of the previous call,
 * so one can be asked without disturbing the others.
 */
#include "input/GamepadDrive.h"
#include <GLFW/glfw3.h>
#include <cmath>

namespace {

bool pressed(const GLFWgamepadstate& pad, int button) { return pad.buttons[button] == GLFW_PRESS; }

bool triggerDown(const GLFWgamepadstate& pad, int axis) { return pad.axes[axis] > triggerThreshold; }

// The stick's x without its dead zone, rescaled so that steering starts at 0
// just outside it and reaches 1 at a full deflection. NaN reads as centred.
float deflection(float x)
{
    const float size = std::fabs(x);
    // Written as a negated comparison because NaN compares false and so ends up here too.
    if (!(size > stickDeadZone))
        return 0.0f;
    // A stick at 0.55 gives (0.55 - 0.15) / 0.8 = 0.5; the cap holds anything beyond 0.95 at
    // exactly 1, which padDrive compares against.
    const float scaled = std::fmin(1.0f, (size - stickDeadZone) / (stickFullDeflection - stickDeadZone));
    return x < 0.0f ? -scaled : scaled;
}

}  // namespace

PadDrive padDrive(const GLFWgamepadstate& pad)
{
    PadDrive drive;
    const float stick = deflection(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
    drive.left = pressed(pad, GLFW_GAMEPAD_BUTTON_DPAD_LEFT) || stick <= -1.0f;
    drive.right = pressed(pad, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT) || stick >= 1.0f;
    // Stick right is +x, steering right is negative.
    if (!drive.left && !drive.right)
        drive.steer = -stick;
    drive.up = triggerDown(pad, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER) || pressed(pad, GLFW_GAMEPAD_BUTTON_A);
    drive.down = triggerDown(pad, GLFW_GAMEPAD_AXIS_LEFT_TRIGGER) || pressed(pad, GLFW_GAMEPAD_BUTTON_B);
    drive.turbo = pressed(pad, GLFW_GAMEPAD_BUTTON_X);
    drive.restart = pressed(pad, GLFW_GAMEPAD_BUTTON_Y);
    drive.back = pressed(pad, GLFW_GAMEPAD_BUTTON_BACK);
    return drive;
}

TickInput withPad(TickInput keys, const PadDrive& pad)
{
    keys.up = keys.up || pad.up;
    keys.down = keys.down || pad.down;
    keys.left = keys.left || pad.left;
    keys.right = keys.right || pad.right;
    keys.turbo = keys.turbo || pad.turbo;
    // Left and right already include the pad's by now, so its d-pad also rules out analog
    // steering.
    if (!keys.left && !keys.right && keys.steer == 0.0f)
        keys.steer = pad.steer;
    return keys;
}

TickInput GamepadControls::merge(const TickInput& keys, const GLFWgamepadstate* pad)
{
    if (!pad) {
        // A pad that comes back with Y down therefore counts as a new press.
        restartWasHeld = false;
        return keys;
    }
    const PadDrive drive = padDrive(*pad);
    TickInput in = withPad(keys, drive);
    in.restart = in.restart || (drive.restart && !restartWasHeld);
    restartWasHeld = drive.restart;
    return in;
}

bool GamepadControls::quitHeld(const GLFWgamepadstate* pad, double now)
{
    if (!pad || !padDrive(*pad).back) {
        backHeldSince = -1.0;
        return false;
    }
    // The first call with Back down only starts the clock: pressed at 10.0, it quits from 11.0 on.
    // The time must not be negative, as that marks Back as up.
    if (backHeldSince < 0.0)
        backHeldSince = now;
    return now - backHeldSince >= backHoldSeconds;
}

bool GamepadControls::startPressed(const GLFWgamepadstate* pad)
{
    const bool held = pad && pad->buttons[GLFW_GAMEPAD_BUTTON_START] == GLFW_PRESS;
    const bool pressed = held && !startWasHeld;
    startWasHeld = held;
    return pressed;
}


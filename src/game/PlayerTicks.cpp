#include "game/PlayerTicks.h"
#include <GLFW/glfw3.h>

TickInput samplePlayerInput(PlayerControls& controls)
{
    Input& keys = *controls.input;
    TickInput in;
    in.up = keys.keyDown(GLFW_KEY_UP);
    in.down = keys.keyDown(GLFW_KEY_DOWN);
    in.left = keys.keyDown(GLFW_KEY_LEFT);
    in.right = keys.keyDown(GLFW_KEY_RIGHT);
    in.brake = keys.keyDown(GLFW_KEY_SPACE);
    in.turbo = keys.keyDown(GLFW_KEY_LEFT_CONTROL);
    in.rescue = keys.keyDown(GLFW_KEY_BACKSPACE);  // held; a rescue comes once per press
    // Set by the R key; the next sampled tick takes (and clears) it, so a short
    // press between two ticks is not lost and a held key restarts only once.
    in.restart = controls.restartKeyPressed;
    controls.restartKeyPressed = false;
    GLFWgamepadstate pad;
    const bool padConnected = keys.gamepad(pad);
    return controls.pad.merge(in, padConnected ? &pad : nullptr);
}

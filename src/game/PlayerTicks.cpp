#include "game/PlayerTicks.h"
#include <GLFW/glfw3.h>
#include "input/Input.h"
#include "game/GameOptions.h"
#include "input/GamepadDrive.h"

namespace {

class PlayerTickSource : public TickSource {
public:
    bool next(const Race&, TickInput& in) override
    {
        in = samplePlayerInput();
        return true;
    }
};

PlayerTickSource playerSource;
TickSource* current = &playerSource;

}  // namespace

TickInput samplePlayerInput()
{
    Input& keys = input();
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
    in.restart = gOptions.restartKeyPressed;
    gOptions.restartKeyPressed = false;
    GLFWgamepadstate pad;
    const bool padConnected = keys.gamepad(pad);
    return gamepadControls().merge(in, padConnected ? &pad : nullptr);
}

TickSource& tickSource() { return *current; }

void setTickSource(TickSource* source) { current = source ? source : &playerSource; }

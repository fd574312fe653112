#pragma once
#include "input/GamepadDrive.h"
#include "input/Input.h"
#include "input/KeyLayout.h"
#include "race/TickSource.h"

// What the player drives with, handed to the world: the input seam (GLFW's,
// or a test's), the keyboard layout, the restart the R key latched since the
// last tick, and the pad's state between ticks.
struct PlayerControls {
    Input* input = &glfwInput();
    KeyNames* layout = &glfwKeyNames();
    bool restartKeyPressed = false;  // R since the last tick: the key callback sets it, the tick takes it
    GamepadControls pad;
};

// The player at the keyboard and the pad, read through the controls' input,
// and the restart the R key latched (which it takes).
TickInput samplePlayerInput(PlayerControls& controls);

// The ticks' source while nobody else drives: the player.
class PlayerTickSource : public TickSource {
public:
    explicit PlayerTickSource(PlayerControls& controls_) : controls(controls_) {}
    bool next(const Race&, TickInput& in) override
    {
        in = samplePlayerInput(controls);
        return true;
    }

private:
    PlayerControls& controls;
};

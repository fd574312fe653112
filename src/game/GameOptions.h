#pragma once
#include "gl/RenderOptions.h"

// Everything the game is switched by, in one object the game owns (as it
// owns gWorld): the option keys' render options, and the latches and seams
// that the key callback, tests and the benchmark set.
struct GameOptions {
    RenderOptions render;
    bool restartKeyPressed = false;  // R since the last tick: the key callback sets it, the tick takes it
    bool warmUpHeap = true;          // false: warmUpHeap leaves the allocator as it is (the benchmark compares)
};

extern GameOptions gOptions;

// Puts every render option back to its start value (tests use it between cases).
void resetRenderOptions();

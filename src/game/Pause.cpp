#include "game/Pause.h"
#include <GLFW/glfw3.h>
#include "game/World.h"

const char* const pauseText = "Pause";

bool isPauseKey(int key) { return key == 'P' || key == GLFW_KEY_PAUSE; }

void togglePause(World& world)
{
    world.paused = !world.paused;
    world.pausedForWindow = false;
}

void pauseForWindow(World& world)
{
    if (!world.paused)
        world.pausedForWindow = true;
    world.paused = true;
}

void windowBack(World& world)
{
    // Only a pause the window caused ends with it; P stays the player's.
    if (world.pausedForWindow)
        world.paused = false;
    world.pausedForWindow = false;
}

#include "game/Pause.h"
#include <GLFW/glfw3.h>
#include "game/World.h"

const char* const pauseText = "Pause";

bool isPauseKey(int key) { return key == 'P' || key == GLFW_KEY_PAUSE; }

void togglePause(World& world) { world.paused = !world.paused; }

void pauseForWindow(World& world) { world.paused = true; }

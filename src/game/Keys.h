#pragma once
#include <string>

class World;

// Option keys on world, on press only. key is a GLFW key code, action GLFW_PRESS or GLFW_RELEASE.
void onKey(World& world, int key, int action);

#pragma once
#include <string>

class World;

// The key callback: the option keys on gWorld, when there is one.
void onKey(int key, int action);
// Option keys on world, on press only. key is a GLFW key code, action GLFW_PRESS or GLFW_RELEASE.
void onKey(World& world, int key, int action);
// Shows text centred on the world's screen for the given seconds.
void showMessage(World& world, const std::string& text, double seconds);

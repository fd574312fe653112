#pragma once
#include <string>

// Option keys, on press only. key is a GLFW key code, action GLFW_PRESS or GLFW_RELEASE.
void onKey(int key, int action);
// Shows text centred on screen for the given seconds.
void showMessage(const std::string& text, double seconds);

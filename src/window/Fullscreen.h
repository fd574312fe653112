#pragma once
#include "window/ScreenLayout.h"

struct GLFWwindow;

// F11: the window covers the monitor it is on, at that monitor's current mode,
// and comes back where and as large as it was.
class Fullscreen {
public:
    void toggle(GLFWwindow* window);
    bool active = false;
    ScreenRect windowed;  // the window's place before it went fullscreen
};

#pragma once
#include <string>

// A small window of its own on the display that takes the keyboard focus
// away from the game, as another program would; gone with this object. Without
// a window manager nothing else moves the focus.
class FocusThief {
public:
    explicit FocusThief(const std::string& display);
    ~FocusThief();
    FocusThief(const FocusThief&) = delete;
    FocusThief& operator=(const FocusThief&) = delete;

    // Takes the focus; false when the X library, the display or the window is missing.
    bool steal();

private:
    struct Xlib;
    Xlib* x = nullptr;
};

#pragma once

// Where the frame update reads keys and the clock. Defaults to GLFW; tests
// install their own to drive the real update without a keyboard.
class Input {
public:
    virtual ~Input() = default;
    virtual bool keyDown(int glfwKey) = 0;
    virtual double time() = 0;
    // The left mouse button, and the cursor in window pixels.
    virtual bool leftButtonDown() { return false; }
    virtual void cursorPosition(double& x, double& y) { x = y = 0.0; }
};

// The current source; never null.
Input& input();
// Installs a source (null restores GLFW). The caller keeps ownership.
void setInput(Input* source);

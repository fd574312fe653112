#pragma once

struct GLFWgamepadstate;

// Where the frame update reads keys, gamepads and the clock. Defaults to GLFW;
// tests install their own to drive the real update without a keyboard or pad.
class Input {
public:
    virtual ~Input() = default;
    virtual bool keyDown(int glfwKey) = 0;
    virtual double time() = 0;
    // The left mouse button, and the cursor in window pixels.
    virtual bool leftButtonDown() { return false; }
    virtual void cursorPosition(double& x, double& y) { x = y = 0.0; }
    // The first connected gamepad's buttons and axes; false when none is connected.
    virtual bool gamepad(GLFWgamepadstate&) { return false; }
};

// The current source; never null.
Input& input();
// Installs a source (null restores GLFW). The caller keeps ownership.
void setInput(Input* source);

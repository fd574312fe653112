#pragma once

struct GLFWgamepadstate;

// Where the frame update reads keys, gamepads and the clock. The world is
// handed GLFW's; tests hand it their own to drive the real update without a
// keyboard or pad.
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

// The keyboard, mouse, pads and clock of GLFW's current context. It keeps no
// state of its own, so one serves every world.
Input& glfwInput();

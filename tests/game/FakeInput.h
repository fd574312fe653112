#pragma once
#include <GLFW/glfw3.h>
#include <set>
#include "input/Input.h"

// Keys held and a clock set by the test, handed to a world as its input
// (world.controls.input = &fake).
class FakeInput : public Input {
public:
    FakeInput() = default;
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool keyDown(int glfwKey) override { return held.count(glfwKey) > 0; }
    double time() override { return now; }
    bool leftButtonDown() override { return buttonDown; }
    void cursorPosition(double& x, double& y) override
    {
        x = cursorX;
        y = cursorY;
    }
    bool gamepad(GLFWgamepadstate& state) override
    {
        if (padConnected)
            state = pad;
        return padConnected;
    }

    void hold(int key) { held.insert(key); }
    // A pad at rest: sticks centred, triggers released, no button down.
    void plugInPad()
    {
        pad = GLFWgamepadstate{};
        pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
        padConnected = true;
    }
    void release(int key) { held.erase(key); }

    std::set<int> held;
    double now = 0.0;
    bool buttonDown = false;
    double cursorX = 0.0, cursorY = 0.0;
    bool padConnected = false;
    GLFWgamepadstate pad{};
};

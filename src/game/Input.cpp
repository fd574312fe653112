#include "game/Input.h"
#include <GLFW/glfw3.h>

namespace {

class GlfwInput : public Input {
public:
    bool keyDown(int glfwKey) override
    {
        GLFWwindow* window = glfwGetCurrentContext();
        return window && glfwGetKey(window, glfwKey) == GLFW_PRESS;
    }
    double time() override { return glfwGetTime(); }
    bool gamepad(GLFWgamepadstate& state) override
    {
        // Asked every tick, so a pad plugged in or out is picked up at once.
        for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick)
            if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, &state))
                return true;
        return false;
    }
};

GlfwInput glfwInput;
Input* current = &glfwInput;

}  // namespace

Input& input() { return *current; }

void setInput(Input* source) { current = source ? source : &glfwInput; }

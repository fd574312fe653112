/*
 * Answers the frame update's questions by asking GLFW anew on each call. Key and mouse button
 * answers are as fresh as the last event poll.
 */
#include "input/Input.h"
#include <GLFW/glfw3.h>

namespace {

class GlfwInput : public Input {
public:
    bool keyDown(int glfwKey) override
    {
        GLFWwindow* window = glfwGetCurrentContext();
        // GLFW_KEY_UNKNOWN is -1 and keyThatTypes can return it; it counts as not pressed and
        // never reaches glfwGetKey.
        return window && glfwKey >= 0 && glfwGetKey(window, glfwKey) == GLFW_PRESS;
    }
    double time() override { return glfwGetTime(); }
    bool leftButtonDown() override
    {
        GLFWwindow* window = glfwGetCurrentContext();
        return window && glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    }
    void cursorPosition(double& x, double& y) override
    {
        // Both stay 0 when no context is current.
        x = y = 0.0;
        if (GLFWwindow* window = glfwGetCurrentContext())
            glfwGetCursorPos(window, &x, &y);
    }
    // The lowest slot with a known mapping wins; joysticks GLFW has no mapping for are passed
    // over.
    bool gamepad(GLFWgamepadstate& state) override
    {
        // Asked every tick, so a pad plugged in or out is picked up at once.
        for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick)
            if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, &state))
                return true;
        return false;
    }
};

}  // namespace

Input& glfwInput()
{
    static GlfwInput stateless;
    return stateless;
}

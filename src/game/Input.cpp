#include "game/Input.h"
#include <GLFW/glfw3.h>

namespace {

class GlfwInput : public Input {
public:
    bool keyDown(int glfwKey) override
    {
        GLFWwindow* window = glfwGetCurrentContext();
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
        x = y = 0.0;
        if (GLFWwindow* window = glfwGetCurrentContext())
            glfwGetCursorPos(window, &x, &y);
    }
};

GlfwInput glfwInput;
Input* current = &glfwInput;

}  // namespace

Input& input() { return *current; }

void setInput(Input* source) { current = source ? source : &glfwInput; }

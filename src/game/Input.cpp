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
};

GlfwInput glfwInput;
Input* current = &glfwInput;

}  // namespace

Input& input() { return *current; }

void setInput(Input* source) { current = source ? source : &glfwInput; }

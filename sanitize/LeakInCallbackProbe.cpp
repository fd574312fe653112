// Leaks on purpose from inside a GLFW callback, as a leak in our key handling
// would (every option key runs inside glfwPollEvents). LeakSanitizer matches a
// suppression against every frame of a leak's stack, so a rule naming a whole
// library that calls back into our code would hide this leak; the test that
// runs this probe fails unless the leak is reported.
#include <GLFW/glfw3.h>
#include <cstring>

namespace {

// Cleared before exit, so that nothing points to the copy any more.
char* volatile lastCopy = nullptr;

void leakFromCallback(int, const char* description)
{
    const char* text = description ? description : "";
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    lastCopy = copy;
}

}  // namespace

int main()
{
    glfwSetErrorCallback(leakFromCallback);
    // Not initialised: GLFW reports that through the callback, from its own code.
    glfwGetTime();
    lastCopy = nullptr;
    return 0;
}

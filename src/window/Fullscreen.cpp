/*
 * Switches a GLFW window between its place on the desktop and the whole monitor it stands on. The
 * first toggle stores the window's rectangle in windowed, and the next one restores it; active
 * tells which way to go. GLFW wants these calls on the main thread.
 */
#include "window/Fullscreen.h"
#include <GLFW/glfw3.h>
#include <vector>

namespace {

GLFWmonitor* monitorShowing(const ScreenRect& place)
{
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    std::vector<ScreenRect> areas;
    for (int i = 0; i < count; ++i) {
        ScreenRect area;
        glfwGetMonitorPos(monitors[i], &area.x, &area.y);
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitors[i])) {
            area.width = mode->width;
            area.height = mode->height;
        }
        // Added even when the monitor reports no mode, so that an index into areas also fits
        // monitors.
        areas.push_back(area);
    }
    const int index = monitorUnder(place, areas);
    return index < 0 ? nullptr : monitors[index];
}

}  // namespace

void Fullscreen::toggle(GLFWwindow* window)
{
    if (!window)
        return;
    if (active) {
        glfwSetWindowMonitor(window, nullptr, windowed.x, windowed.y, windowed.width, windowed.height, GLFW_DONT_CARE);
        active = false;
        return;
    }
    ScreenRect place;
    glfwGetWindowPos(window, &place.x, &place.y);
    glfwGetWindowSize(window, &place.width, &place.height);
    GLFWmonitor* monitor = monitorShowing(place);
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode)
        return;  // no monitor to fill: stay a window
    // Stored before the switch, since afterwards GLFW would report the fullscreen rectangle.
    windowed = place;
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    active = true;
}

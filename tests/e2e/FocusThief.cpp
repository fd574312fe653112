/*
 * Takes the keyboard focus away from another window by means of a small window of its own. The
 * constructor loads Xlib, looks up its functions, opens the display and maps the window, and stops
 * at the first step that fails. What it got so far stays in the Xlib struct, where steal and the
 * destructor test it before use.
 */
#include "e2e/FocusThief.h"
#include <X11/Xlib.h>
#include <dlfcn.h>

// Xlib is loaded at run time: the test binary is not linked against it.
struct FocusThief::Xlib {
    void* library = nullptr;
    Display* display = nullptr;
    Window window = 0;
    decltype(&XSetInputFocus) setInputFocus = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XDestroyWindow) destroyWindow = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
};

namespace {

// A focus change the server refuses is reported, not fatal: Xlib's own
// handler would end the test process.
bool refused = false;
// Xlib calls this while it reads replies, so the result reaches steal through the flag and not
// through a return value.
int noteError(Display*, XErrorEvent*)
{
    refused = true;
    return 0;
}

template <typename F>
F symbol(void* library, const char* name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

FocusThief::FocusThief(const std::string& display) : x(new Xlib)
{
    x->library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x->library)
        return;
    auto openDisplay = symbol<decltype(&XOpenDisplay)>(x->library, "XOpenDisplay");
    auto rootWindow = symbol<decltype(&XDefaultRootWindow)>(x->library, "XDefaultRootWindow");
    auto createWindow = symbol<decltype(&XCreateSimpleWindow)>(x->library, "XCreateSimpleWindow");
    auto mapWindow = symbol<decltype(&XMapWindow)>(x->library, "XMapWindow");
    auto setErrorHandler = symbol<decltype(&XSetErrorHandler)>(x->library, "XSetErrorHandler");
    x->setInputFocus = symbol<decltype(&XSetInputFocus)>(x->library, "XSetInputFocus");
    x->sync = symbol<decltype(&XSync)>(x->library, "XSync");
    x->destroyWindow = symbol<decltype(&XDestroyWindow)>(x->library, "XDestroyWindow");
    x->closeDisplay = symbol<decltype(&XCloseDisplay)>(x->library, "XCloseDisplay");
    if (!openDisplay || !rootWindow || !createWindow || !mapWindow || !setErrorHandler || !x->setInputFocus ||
        !x->sync || !x->destroyWindow || !x->closeDisplay)
        return;
    x->display = openDisplay(display.c_str());
    if (!x->display)
        return;
    // The handler is set for the whole process, not just for this connection.
    setErrorHandler(noteError);
    // Off the game's 1024 x 768 window, in the screen's bottom right corner.
    x->window = createWindow(x->display, rootWindow(x->display), 1200, 960, 40, 40, 0, 0, 0);
    mapWindow(x->display, x->window);
    x->sync(x->display, False);
}

FocusThief::~FocusThief()
{
    if (x->display) {
        if (x->window)
            x->destroyWindow(x->display, x->window);
        // The display has to be closed before dlclose, which may unload the code being called.
        x->closeDisplay(x->display);
    }
    if (x->library)
        dlclose(x->library);
    delete x;
}

bool FocusThief::steal()
{
    if (!x->display || !x->window)
        return false;
    refused = false;
    x->setInputFocus(x->display, x->window, RevertToParent, CurrentTime);
    // XSetInputFocus only queues a request. XSync waits until the server has handled it, so a
    // refusal has set the flag before it is read.
    x->sync(x->display, False);
    return !refused;
}

/*
 * Sends a close message to a window of another client over a short-lived X connection of its own.
 * The library is loaded first, then its functions are looked up, and the display is opened only if
 * all of them were found. Each way out closes what was opened before it.
 */
#include "e2e/CloseWindow.h"
#include <X11/Xlib.h>
#include <dlfcn.h>

// Xlib is loaded at run time: the test binary is not linked against it.
bool sendCloseRequest(const std::string& display, unsigned long window)
{
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib)
        return false;
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
    auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(xlib, "XSendEvent"));
    auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XFlush"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XCloseDisplay"));
    Display* connection = openDisplay && internAtom && sendEvent && flush && closeDisplay
                              ? openDisplay(display.c_str())
                              : nullptr;
    if (!connection) {
        dlclose(xlib);
        return false;
    }

    // Format 32 makes the server read the payload as the longs in data.l, the first naming the
    // protocol.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = internAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(internAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // Non-zero means the event was sent, not that the window has closed.
    const bool sent = sendEvent(connection, window, False, NoEventMask, &event) != 0;
    flush(connection);
    closeDisplay(connection);
    dlclose(xlib);
    return sent;
}

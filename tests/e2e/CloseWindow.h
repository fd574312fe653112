#pragma once
#include <string>

// Asks the window to close as its close button would: a WM_DELETE_WINDOW
// client message. Returns false when the X library or display is unavailable.
bool sendCloseRequest(const std::string& display, unsigned long window);

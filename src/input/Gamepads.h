#pragma once
#include <string>

// The game's own gamepad mappings, beside the game: SDL game-controller
// database lines, for pads GLFW does not know.
constexpr const char* gamepadMappingFile = "gamecontrollerdb.txt";
// A database with every known pad is about 400 kB; more is not a mapping file.
constexpr long long largestMappingFile = 4 * 1024 * 1024;

struct MappingLoad {
    bool found = false;   // the file exists
    bool read = false;    // it was read and handed to GLFW
    int rejected = 0;     // lines GLFW refused
};

// Adds the mappings of path to GLFW's (after glfwInit). A missing file is
// normal and silent; a file that cannot be read, is too large or has broken
// lines gets a line on standard error, and the game goes on with what it has.
MappingLoad loadGamepadMappings(const std::string& path = gamepadMappingFile);

// Where a line goes that the player should see for some seconds.
using ScreenMessage = void (*)(const std::string& text, double seconds);
// Says on the console and through show on screen when a pad is plugged in or out.
void watchGamepads(ScreenMessage show);

// Back held on the pad for a second (through the input seam).
bool gamepadQuitHeld();
// Start pressed on the pad since the last frame (through the input seam).
bool gamepadPausePressed();

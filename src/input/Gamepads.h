#pragma once
#include <array>
#include <string>
#include <vector>

class GamepadControls;
class Input;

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

// How long "Gamepad angeschlossen" and "Gamepad getrennt" stand on the screen.
constexpr double gamepadMessageSeconds = 2.0;

// Pads plugged in or out. GLFW's joystick callback is handed no window, so it
// could reach the game only through a global; the watch asks GLFW once a
// frame instead, after the events are polled, and sees the same changes.
class GamepadWatch {
public:
    // Names the pads already connected on the console (after glfwInit).
    void start();
    // Says on the console what was plugged in or out since the last look, and
    // returns the messages for the screen.
    std::vector<std::string> look();

private:
    static constexpr int joystickSlots = 16;  // GLFW_JOYSTICK_1 .. GLFW_JOYSTICK_LAST
    std::array<bool, joystickSlots> present{};
};

// Back held on the pad for a second.
bool gamepadQuitHeld(Input& input, GamepadControls& pad);
// Start pressed on the pad since the last frame.
bool gamepadPausePressed(Input& input, GamepadControls& pad);

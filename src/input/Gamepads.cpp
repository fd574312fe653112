/*
 * Loads gamepad mappings from a file into GLFW, reports devices that come and go, and asks the pad
 * for pause and quit. The watch first records which joysticks are present, then each look compares
 * GLFW's answer with that record and updates it. The pause and quit helpers only fetch the pad's
 * state; the press and hold logic lives in GamepadControls. GLFW must be initialised before any of
 * it is called.
 */
#include "input/Gamepads.h"
#include "base/FileBytes.h"
#include <GLFW/glfw3.h>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include "input/Input.h"
#include "input/GamepadDrive.h"

static_assert(GLFW_JOYSTICK_LAST + 1 == 16, "a watch slot for every joystick GLFW knows");

namespace {

// GLFW reads the mappings line by line, as it splits them (at CR or LF), and
// says why it refused one only through the error it leaves behind; handed one
// line at a time, each refusal is its own.
int updateMappingsByLine(const std::string& mappings)
{
    int refused = 0;
    glfwGetError(nullptr);  // an error from before is not the file's
    size_t start = 0;
    while (start < mappings.size()) {
        // Without a further line break the search gives npos, which the minimum turns into the end
        // of the text.
        const size_t end = std::min(mappings.find_first_of("\r\n", start), mappings.size());
        if (end > start) {
            glfwUpdateGamepadMappings(mappings.substr(start, end - start).c_str());
            // Reading the error also clears it, so a refusal is counted once and not again for the
            // next line.
            if (glfwGetError(nullptr) == GLFW_INVALID_VALUE)
                ++refused;
        }
        // Steps over one break character. CR LF leaves an empty piece between the two, which the
        // length check skips; after the last line this passes the end and stops the loop.
        start = end + 1;
    }
    return refused;
}

}  // namespace

// A missing file is no error and returns silently with found unset. One that exists but is too
// large or unreadable sets found but not read, and prints why.
MappingLoad loadGamepadMappings(const std::string& path)
{
    MappingLoad load;
    std::string mappings;
    const FileRead read = readFileBytes(path, largestMappingFile, mappings);
    if (read == FileRead::Missing)
        return load;
    load.found = true;
    if (read == FileRead::TooLarge) {
        std::cerr << "Fehler: " << path << " ist zu gro\xdf oder nicht lesbar; keine Gamepad-Zuordnungen geladen."
                  << std::endl;
        return load;
    }
    if (read == FileRead::Unreadable) {
        std::cerr << "Fehler: " << path << " konnte nicht gelesen werden." << std::endl;
        return load;
    }
    load.read = true;

    // GLFW reads up to the first NUL byte; a stray one must not hide the lines after it.
    std::replace(mappings.begin(), mappings.end(), '\0', '\n');
    // A refused line does not stop the rest: good lines before and after it still take effect.
    load.rejected = updateMappingsByLine(mappings);
    // The literal is split after \xfc because b and e are hex digits and would be taken into the
    // escape.
    if (load.rejected > 0)
        std::cerr << path << ": " << load.rejected << " fehlerhafte Gamepad-Zuordnung(en) \xfc" "bersprungen."
                  << std::endl;
    else
        std::cout << "Gamepad-Zuordnungen geladen: " << path << std::endl;
    return load;
}

void GamepadWatch::start()
{
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        present[size_t(joystick)] = glfwJoystickPresent(joystick);
        // Devices without a mapping are recorded as present but not named here.
        const char* name = glfwJoystickIsGamepad(joystick) ? glfwGetGamepadName(joystick) : nullptr;
        if (name)
            std::cout << "Gamepad gefunden: " << name << std::endl;
    }
}

std::vector<std::string> GamepadWatch::look()
{
    std::vector<std::string> messages;
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        const bool now = glfwJoystickPresent(joystick);
        bool& before = present[size_t(joystick)];
        if (now == before)
            continue;
        // Stored before reporting, so one change gives one message. A device unplugged and
        // replugged between two calls goes unnoticed.
        before = now;
        if (!now) {
            std::cout << "Eingabeger\xe4t getrennt." << std::endl;
            messages.push_back("Gamepad getrennt");
        } else if (glfwJoystickIsGamepad(joystick)) {
            const char* name = glfwGetGamepadName(joystick);
            // GLFW gives a null name if the device has gone since the check, and streaming a null
            // pointer is undefined.
            std::cout << "Gamepad angeschlossen: " << (name ? name : "?") << std::endl;
            messages.push_back("Gamepad angeschlossen");
        } else {
            // Console only, with no message returned. The GUID is printed because a mapping line
            // begins with it.
            const char* name = glfwGetJoystickName(joystick);
            std::cout << "Eingabeger\xe4t ohne Gamepad-Zuordnung: " << (name ? name : "?") << " ("
                      << glfwGetJoystickGUID(joystick) << ", siehe " << gamepadMappingFile << ")" << std::endl;
        }
    }
    return messages;
}

bool gamepadPausePressed(Input& input, GamepadControls& controls)
{
    GLFWgamepadstate pad;
    const bool connected = input.gamepad(pad);
    // Without a pad the local state is not passed on; null tells the controls to treat Start as
    // up.
    return controls.startPressed(connected ? &pad : nullptr);
}

bool gamepadQuitHeld(Input& input, GamepadControls& controls)
{
    GLFWgamepadstate pad;
    const bool connected = input.gamepad(pad);
    // Must be asked repeatedly while Back is down, since the hold is timed from the first call
    // that sees it pressed.
    return controls.quitHeld(connected ? &pad : nullptr, input.time());
}

/*
 * Connects GLFW's gamepad support to the game: it loads extra mappings, announces pads that come
 * and go, and answers whether the pad asks for pause or quit. GLFW's callbacks are plain functions
 * without user data, so the message function and the count of refused lines are kept at file
 * level. The pause and quit questions read the pad through input() and leave press and hold
 * tracking to gamepadControls().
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

namespace {

constexpr double connectMessageSeconds = 2.0;
// Stays null until watchGamepads sets it, and may be set to null again; callers check it first.
ScreenMessage showMessage = nullptr;

// GLFW reports each refused mapping line as an invalid value.
int refusedLines = 0;
void countRefusedLine(int code, const char*)
{
    if (code == GLFW_INVALID_VALUE)
        ++refusedLines;
}

void joystickChanged(int joystick, int event)
{
    if (event == GLFW_CONNECTED) {
        if (glfwJoystickIsGamepad(joystick)) {
            const char* name = glfwGetGamepadName(joystick);
            std::cout << "Gamepad angeschlossen: " << (name ? name : "?") << std::endl;
            if (showMessage)
                showMessage("Gamepad angeschlossen", connectMessageSeconds);
        } else {
            const char* name = glfwGetJoystickName(joystick);
            // The GUID is what a mapping line starts with, so the player can find or write one for
            // this device.
            std::cout << "Eingabeger\xe4t ohne Gamepad-Zuordnung: " << (name ? name : "?") << " ("
                      << glfwGetJoystickGUID(joystick) << ", siehe " << gamepadMappingFile << ")" << std::endl;
        }
    } else if (event == GLFW_DISCONNECTED) {
        std::cout << "Eingabeger\xe4t getrennt." << std::endl;
        if (showMessage)
            showMessage("Gamepad getrennt", connectMessageSeconds);
    }
}

}  // namespace

MappingLoad loadGamepadMappings(const std::string& path)
{
    MappingLoad load;
    std::string mappings;
    const FileRead read = readFileBytes(path, largestMappingFile, mappings);
    // Returns with found still false, which tells the caller that there simply was no file.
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

    // The counter outlives a call, so an earlier load's refusals would otherwise be added to this
    // one's.
    refusedLines = 0;
    // GLFW reads up to the first NUL byte; a stray one must not hide the lines after it.
    std::replace(mappings.begin(), mappings.end(), '\0', '\n');
    // The counting callback is in place just for the update; the previous one is put back straight
    // afterwards so that later errors reach it again.
    GLFWerrorfun previous = glfwSetErrorCallback(countRefusedLine);
    glfwUpdateGamepadMappings(mappings.c_str());
    glfwSetErrorCallback(previous);
    load.rejected = refusedLines;
    // The literal is split after \xfc because a hex escape swallows every hex digit that follows,
    // and b and e are such digits.
    if (load.rejected > 0)
        std::cerr << path << ": " << load.rejected << " fehlerhafte Gamepad-Zuordnung(en) \xfc" "bersprungen."
                  << std::endl;
    else
        std::cout << "Gamepad-Zuordnungen geladen: " << path << std::endl;
    return load;
}

void watchGamepads(ScreenMessage show)
{
    showMessage = show;
    glfwSetJoystickCallback(joystickChanged);
    // Pads plugged in before the callback was set cause no event, so they are looked up here and
    // named on the console.
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        const char* name = glfwJoystickIsGamepad(joystick) ? glfwGetGamepadName(joystick) : nullptr;
        if (name)
            std::cout << "Gamepad gefunden: " << name << std::endl;
    }
}

bool gamepadPausePressed()
{
    GLFWgamepadstate pad;
    const bool connected = input().gamepad(pad);
    // Without a pad the state is never filled in, so null is passed instead, which also clears the
    // remembered button.
    return gamepadControls().startPressed(connected ? &pad : nullptr);
}

bool gamepadQuitHeld()
{
    GLFWgamepadstate pad;
    const bool connected = input().gamepad(pad);
    // The time comes from the input source too, so an installed source controls both the button
    // and the clock.
    return gamepadControls().quitHeld(connected ? &pad : nullptr, input().time());
}

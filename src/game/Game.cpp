#include "game/Game.h"
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <iostream>
#include <malloc.h>
#include "audio/Audio.h"
#include "base/LoadError.h"
#include "game/WorldSound.h"
#include "game/CommandLine.h"
#include "input/Input.h"
#include "game/Keys.h"
#include "game/Pause.h"
#include "game/MemoryTuning.h"
#include "game/Update.h"
#include "input/Gamepads.h"
#include "game/World.h"
#include "input/KeyLayout.h"
#include "game/RenderFrame.h"
#include "game/FitToFramebuffer.h"
#include "window/Fullscreen.h"
#include "game/Records.h"
#include "game/LeaderboardInPlay.h"
#include "game/GameOptions.h"
#include "game/PlayerTicks.h"
#include "game/TrackChooserScreen.h"
#include "game/TrackSwitch.h"

World* gWorld = nullptr;
bool gRunning = true;
double gLastTime = 0.0;
double gFrameTime = 0.0;
int gMouseX = 0, gMouseY = 0;
int gMouseDeltaX = 0, gMouseDeltaY = 0;

namespace {

GLFWwindow* window = nullptr;
bool useRecordFiles = true;  // --no-records turns them off for every track of the run
std::optional<LinkSettings> leaderboardSettings;  // every track of the run talks to the same board
// The driver lets go of the old level's last textures (the shadow map among
// them) only once the new level's first frame has bound its own in their place.
bool trimAfterNextFrame = false;

const int windowWidth = 1024;
const int windowHeight = 768;

Fullscreen fullscreen;
// What the picture is drawn into; on a HiDPI screen more pixels than the window's size.
int framebufferWidth = windowWidth;
int framebufferHeight = windowHeight;
// A minimised window has nothing to draw into; this long it waits for events instead.
constexpr double minimisedWaitSeconds = 1.0 / 60.0;

// A game left in the background stops its clock.
void focusCallback(GLFWwindow*, int focused)
{
    if (!gWorld)
        return;
    if (focused)
        windowBack(*gWorld);
    else
        pauseForWindow(*gWorld);
}

void iconifyCallback(GLFWwindow*, int iconified)
{
    if (!gWorld)
        return;
    if (iconified)
        pauseForWindow(*gWorld);
    else
        windowBack(*gWorld);
}

void keyCallback(GLFWwindow*, int key, int scancode, int action, int)
{
    // The option keys act once per press; GLFW 3 adds repeats we never want.
    if (action == GLFW_REPEAT)
        return;
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
        fullscreen.toggle(window);
        return;
    }
    if (gWorld && trackChooserKey(*gWorld, key, action))
        return;
    onKey(typedKey(key, scancode), action);
}

void framebufferSizeCallback(GLFWwindow*, int width, int height)
{
    framebufferWidth = width;
    framebufferHeight = height;
    if (gWorld)
        fitToFramebuffer(*gWorld, width, height);
}

bool openWindow(bool visible)
{
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    window = glfwCreateWindow(windowWidth, windowHeight, "TQ7NP - Kriechrennen", nullptr, nullptr);
    if (!window)
        return false;
    glfwMakeContextCurrent(window);
    return true;
}

void setFixedGlState()
{
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 0);
}

bool quitRequested()
{
    // Escape in the chooser goes back to the race; neither it nor Q quits from there.
    // Both are polled every frame: a press the chooser took must not wait in
    // GLFW's sticky state and quit once it has closed.
    const bool quitKey =
        quitKeysQuit(input().keyDown(GLFW_KEY_ESCAPE), input().keyDown(keyThatTypes('Q')));
    return !gRunning || quitKey ||
           (window && glfwWindowShouldClose(window)) || gamepadQuitHeld();
}

void cursorPosition(int& x, int& y)
{
    double cx = 0.0, cy = 0.0;
    input().cursorPosition(cx, cy);
    x = static_cast<int>(cx);
    y = static_cast<int>(cy);
}

}  // namespace

namespace {

// The player learns where the race is: the track's name, for a few seconds,
// at the start and after every switch.
constexpr double trackNameSeconds = 3.0;

void announceTrack(World& world)
{
    if (!world.facts.name.empty())
        showMessage(world, world.facts.name, trackNameSeconds);
}

}  // namespace

bool initGame() { return initGame(CommandLineOptions{}); }

bool initGame(const CommandLineOptions& options, const std::optional<LinkSettings>& leaderboard)
{
    HeapWarmUp heap;
    glfwInit();  // a failure shows up as a window that cannot be opened
    if (!openWindow(options.verifyPath.empty())) {
        std::cerr << "Glfw Fenster konnte nicht ge\xf6" "ffnet werden." << std::endl;
        glfwTerminate();
        return true;
    }

    glewExperimental = GL_TRUE;  // GLEW skips core entry points of 3.x contexts otherwise
    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK) {
        std::cerr << "Glew Error: " << glewGetErrorString(glewResult) << std::endl;
        glfwDestroyWindow(window);
        window = nullptr;
        glfwTerminate();
        return true;
    }
    glGetError();  // glewInit may leave an error flag behind

    // Wait for the display unless a rate was asked for; a driver left to its
    // default may run thousands of frames a second.
    glfwSwapInterval(options.fps == CommandLineOptions::vsyncFps ? 1 : 0);
    glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_TRUE);
    setFixedGlState();

    const float aspect = 4.0f / 3.0f;
    const std::string& scenePath = options.scenePath;
    heap.release();
    gWorld = new World(scenePath, aspect);
    useRecordFiles = !options.noRecords;
    startRecords(*gWorld, scenePath, useRecordFiles);
    announceTrack(*gWorld);
    leaderboardSettings = leaderboard;
    if (leaderboardSettings)
        startLeaderboard(*gWorld, *leaderboardSettings);
    allowTrackChooser(options.replayPath.empty() && options.recordPath.empty());
    glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
    fitToFramebuffer(*gWorld, framebufferWidth, framebufferHeight);
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    startAudio();

    glfwSetKeyCallback(window, keyCallback);
    loadGamepadMappings();
    watchGamepads([](const std::string& text, double seconds) {
        if (gWorld)
            showMessage(*gWorld, text, seconds);
    });
    glfwSetWindowFocusCallback(window, focusCallback);
    glfwSetWindowIconifyCallback(window, iconifyCallback);
    gLastTime = input().time();  // loading time does not count into the first frame
    return false;
}

void drawFrame()
{
    if (framebufferWidth <= 0 || framebufferHeight <= 0) {
        glfwWaitEventsTimeout(minimisedWaitSeconds);
        return;
    }
    // renderFrame clears the window once the sun's map is drawn; a clear before
    // that would only be written over.
    renderFrame();
    drawTrackChooser(*gWorld);
    glfwSwapBuffers(window);
    if (trimAfterNextFrame) {
        // What the driver freed goes back to the system, as the switch's own free did.
        glFinish();
        malloc_trim(0);
        trimAfterNextFrame = false;
    }
    // GLFW 3 does not poll inside the swap; the key callback and the close
    // notice arrive here, between drawing and the update.
    glfwPollEvents();
}

void stepFrame()
{
    if (quitRequested())
        gRunning = false;
    if (gWorld && gamepadPausePressed() && !trackChooserOpen())
        togglePause(*gWorld);

    const double now = input().time();
    const double dt = now - gLastTime;
    gLastTime = now;

    Vec3 move(0.0f);
    Vec3 rotation(0.0f);
    const float step = static_cast<float>(dt * 20.0);
    const float turn = static_cast<float>(dt * 7.0);

    // Tested in this order so that the later key of a pair wins; the keys are
    // the ones typing these letters on the player's layout.
    if (input().keyDown(keyThatTypes('W')))
        move.z = step;
    if (input().keyDown(keyThatTypes('S')))
        move.z = -step;
    if (input().keyDown(keyThatTypes('A')))
        move.x = step;
    if (input().keyDown(keyThatTypes('D')))
        move.x = -step;

    if (input().leftButtonDown()) {
        int cx = 0, cy = 0;
        cursorPosition(cx, cy);
        gMouseDeltaY = gMouseY - cy;
        gMouseDeltaX = gMouseX - cx;
        rotation.x = static_cast<float>(cy - gMouseY) * turn;
        rotation.z = static_cast<float>(cx - gMouseX) * turn;
        gMouseX = cx;
        gMouseY = cy;
    } else {
        // The last drag step keeps turning the free camera after the release.
        cursorPosition(gMouseX, gMouseY);
        rotation.x = static_cast<float>(-gMouseDeltaY) * turn;
        rotation.z = static_cast<float>(-gMouseDeltaX) * turn;
    }

    // The chooser's keys move no camera either.
    if (trackChooserOpen())
        move = rotation = Vec3(0.0f);

    gFrameTime = dt;
    updateWorld(move, rotation, dt);
    if (gWorld) {
        keepHudClearForChooser(*gWorld);
        updateAudio(soundSnapshot(*gWorld), dt);
    }
}

bool switchTrack(const std::string& scenePath)
{
    forgetTrackChooser();  // its texts belong to the old world
    std::unique_ptr<World> old(gWorld);
    gWorld = nullptr;  // callbacks between here and the new world see none
    try {
        gWorld = asLoadError([&] { return switchedWorld(std::move(old), scenePath, useRecordFiles); }).release();
    } catch (const LoadError& message) {
        std::cerr << message.what() << std::endl;
    }
    if (!gWorld) {
        gRunning = false;
        return false;
    }
    announceTrack(*gWorld);
    if (leaderboardSettings)
        startLeaderboard(*gWorld, *leaderboardSettings);
    fitToFramebuffer(*gWorld, framebufferWidth, framebufferHeight);
    restartAudio();
    gOptions.restartKeyPressed = false;
    trimAfterNextFrame = true;
    std::cout << "Strecke: " << gWorld->facts.name << std::endl;
    gLastTime = input().time();  // loading time does not count into the first frame
    return true;
}

void shutdownGame()
{
    stopAudio();
    forgetTrackChooser();
    // The world releases GL objects, so it goes while the context still exists.
    delete gWorld;
    gWorld = nullptr;
    if (window)
        glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
}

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
#include "game/StatusMessage.h"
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
#include "game/GameShell.h"
#include "game/TrackChooserScreen.h"
#include "game/TrackSwitch.h"

World* gWorld = nullptr;
bool gRunning = true;
double gLastTime = 0.0;
double gFrameTime = 0.0;
int gMouseX = 0, gMouseY = 0;
int gMouseDeltaX = 0, gMouseDeltaY = 0;

namespace {

// A minimised window has nothing to draw into; this long it waits for events instead.
constexpr double minimisedWaitSeconds = 1.0 / 60.0;

GameShell& shellOf(GLFWwindow* window) { return *static_cast<GameShell*>(glfwGetWindowUserPointer(window)); }

// A game left in the background stops its clock: the frame update pauses it.
void focusCallback(GLFWwindow* window, int focused)
{
    shellOf(window).windowEvents.push_back(focused ? WindowEvent::FocusBack : WindowEvent::FocusLost);
}

void iconifyCallback(GLFWwindow* window, int iconified)
{
    shellOf(window).windowEvents.push_back(iconified ? WindowEvent::Iconified : WindowEvent::Restored);
}

void framebufferSizeCallback(GLFWwindow* window, int width, int height)
{
    GameShell& shell = shellOf(window);
    shell.framebufferWidth = width;
    shell.framebufferHeight = height;
    shell.windowEvents.push_back(WindowEvent::FramebufferResized);
}

void keyCallback(GLFWwindow* window, int key, int scancode, int action, int)
{
    // The option keys act once per press; GLFW 3 adds repeats we never want.
    if (action == GLFW_REPEAT)
        return;
    GameShell& shell = shellOf(window);
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
        shell.fullscreen.toggle(window);
        return;
    }
    if (!gWorld)
        return;
    if (trackChooserKey(shell.chooser, *gWorld, key, action))
        return;
    onKey(typedKey(*gWorld->controls.layout, key, scancode), action);
}

// What the window said since the last frame, in its order.
void takeWindowEvents(GameShell& shell, World& world)
{
    for (const WindowEvent event : shell.windowEvents) {
        switch (event) {
        case WindowEvent::FocusLost:
        case WindowEvent::Iconified:
            pauseForWindow(world);
            break;
        case WindowEvent::FocusBack:
        case WindowEvent::Restored:
            windowBack(world);
            break;
        case WindowEvent::FramebufferResized:
            fitToFramebuffer(world, shell.framebufferWidth, shell.framebufferHeight);
            break;
        }
    }
    shell.windowEvents.clear();
}

GLFWwindow* openWindow(bool visible)
{
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    GLFWwindow* window =
        glfwCreateWindow(GameShell::windowWidth, GameShell::windowHeight, "TQ7NP - Kriechrennen", nullptr, nullptr);
    if (window)
        glfwMakeContextCurrent(window);
    return window;
}

void setFixedGlState()
{
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, GameShell::windowWidth, GameShell::windowHeight);
    glClearColor(0, 0, 0, 0);
}

bool quitRequested(GameShell& shell, World* world)
{
    // Escape in the chooser goes back to the race; neither it nor Q quits from there.
    // Both are polled every frame: a press the chooser took must not wait in
    // GLFW's sticky state and quit once it has closed.
    bool quitKey = false;
    bool padQuit = false;
    if (world) {
        PlayerControls& controls = world->controls;
        quitKey = quitKeysQuit(shell.chooser, controls.input->keyDown(GLFW_KEY_ESCAPE),
                               controls.input->keyDown(keyThatTypes(*controls.layout, 'Q')));
        padQuit = gamepadQuitHeld(*controls.input, controls.pad);
    }
    return !gRunning || quitKey || (shell.window && glfwWindowShouldClose(shell.window)) || padQuit;
}

void cursorPosition(Input& input, int& x, int& y)
{
    double cx = 0.0, cy = 0.0;
    input.cursorPosition(cx, cy);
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

void onKey(int key, int action)
{
    if (gWorld)
        onKey(*gWorld, key, action);
}

bool initGame(GameShell& shell) { return initGame(shell, CommandLineOptions{}); }

bool initGame(GameShell& shell, const CommandLineOptions& options, const std::optional<LinkSettings>& leaderboard)
{
    HeapWarmUp heap(shell.warmUpHeap);
    glfwInit();  // a failure shows up as a window that cannot be opened
    shell.window = openWindow(options.verifyPath.empty());
    if (!shell.window) {
        std::cerr << "Glfw Fenster konnte nicht ge\xf6" "ffnet werden." << std::endl;
        glfwTerminate();
        return true;
    }

    glewExperimental = GL_TRUE;  // GLEW skips core entry points of 3.x contexts otherwise
    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK) {
        std::cerr << "Glew Error: " << glewGetErrorString(glewResult) << std::endl;
        glfwDestroyWindow(shell.window);
        shell.window = nullptr;
        glfwTerminate();
        return true;
    }
    glGetError();  // glewInit may leave an error flag behind

    // Wait for the display unless a rate was asked for; a driver left to its
    // default may run thousands of frames a second.
    glfwSwapInterval(options.fps == CommandLineOptions::vsyncFps ? 1 : 0);
    glfwSetInputMode(shell.window, GLFW_STICKY_KEYS, GLFW_TRUE);
    setFixedGlState();

    const float aspect = 4.0f / 3.0f;
    const std::string& scenePath = options.scenePath;
    heap.release();
    gWorld = new World(scenePath, aspect);
    shell.useRecordFiles = !options.noRecords;
    startRecords(*gWorld, scenePath, shell.useRecordFiles);
    announceTrack(*gWorld);
    shell.leaderboardSettings = leaderboard;
    if (shell.leaderboardSettings)
        startLeaderboard(*gWorld, *shell.leaderboardSettings);
    shell.chooser.allowed = options.replayPath.empty() && options.recordPath.empty();
    glfwSetWindowUserPointer(shell.window, &shell);
    glfwGetFramebufferSize(shell.window, &shell.framebufferWidth, &shell.framebufferHeight);
    fitToFramebuffer(*gWorld, shell.framebufferWidth, shell.framebufferHeight);
    glfwSetFramebufferSizeCallback(shell.window, framebufferSizeCallback);
    shell.audio.start();

    glfwSetKeyCallback(shell.window, keyCallback);
    loadGamepadMappings();
    shell.gamepads.start();
    glfwSetWindowFocusCallback(shell.window, focusCallback);
    glfwSetWindowIconifyCallback(shell.window, iconifyCallback);
    gLastTime = gWorld->controls.input->time();  // loading time does not count into the first frame
    return false;
}

void drawFrame(GameShell& shell)
{
    if (shell.framebufferWidth <= 0 || shell.framebufferHeight <= 0) {
        glfwWaitEventsTimeout(minimisedWaitSeconds);
        return;
    }
    // renderFrame clears the window once the sun's map is drawn; a clear before
    // that would only be written over.
    renderFrame(*gWorld, gFrameTime, shell.chooser.open());
    drawTrackChooser(shell.chooser, *gWorld);
    glfwSwapBuffers(shell.window);
    if (shell.trimAfterNextFrame) {
        // What the driver freed goes back to the system, as the switch's own free did.
        glFinish();
        malloc_trim(0);
        shell.trimAfterNextFrame = false;
    }
    // GLFW 3 does not poll inside the swap; the key callback and the close
    // notice arrive here, between drawing and the update.
    glfwPollEvents();
}

void stepFrame(GameShell& shell)
{
    if (quitRequested(shell, gWorld))
        gRunning = false;
    if (!gWorld)
        return;
    World& world = *gWorld;
    takeWindowEvents(shell, world);
    for (const std::string& message : shell.gamepads.look())
        showMessage(world, message, gamepadMessageSeconds);
    PlayerControls& controls = world.controls;
    if (gamepadPausePressed(*controls.input, controls.pad) && !shell.chooser.open())
        togglePause(world);

    const double now = controls.input->time();
    const double dt = now - gLastTime;
    gLastTime = now;

    Vec3 move(0.0f);
    Vec3 rotation(0.0f);
    const float step = static_cast<float>(dt * 20.0);
    const float turn = static_cast<float>(dt * 7.0);

    // Tested in this order so that the later key of a pair wins; the keys are
    // the ones typing these letters on the player's layout.
    if (controls.input->keyDown(keyThatTypes(*controls.layout, 'W')))
        move.z = step;
    if (controls.input->keyDown(keyThatTypes(*controls.layout, 'S')))
        move.z = -step;
    if (controls.input->keyDown(keyThatTypes(*controls.layout, 'A')))
        move.x = step;
    if (controls.input->keyDown(keyThatTypes(*controls.layout, 'D')))
        move.x = -step;

    if (controls.input->leftButtonDown()) {
        int cx = 0, cy = 0;
        cursorPosition(*controls.input, cx, cy);
        gMouseDeltaY = gMouseY - cy;
        gMouseDeltaX = gMouseX - cx;
        rotation.x = static_cast<float>(cy - gMouseY) * turn;
        rotation.z = static_cast<float>(cx - gMouseX) * turn;
        gMouseX = cx;
        gMouseY = cy;
    } else {
        // The last drag step keeps turning the free camera after the release.
        cursorPosition(*controls.input, gMouseX, gMouseY);
        rotation.x = static_cast<float>(-gMouseDeltaY) * turn;
        rotation.z = static_cast<float>(-gMouseDeltaX) * turn;
    }

    // The chooser's keys move no camera either.
    if (shell.chooser.open())
        move = rotation = Vec3(0.0f);

    gFrameTime = dt;
    if (!updateWorld(world, move, rotation, dt))
        gRunning = false;
    if (world.boardLapsCame) {
        world.boardLapsCame = false;
        showBoardLapsInChooser(shell.chooser, world);
    }
    keepHudClearForChooser(shell.chooser, world);
    shell.audio.update(soundSnapshot(world), dt);
}

bool switchTrack(GameShell& shell, const std::string& scenePath)
{
    forgetTrackChooser(shell.chooser);  // its texts belong to the old world
    std::unique_ptr<World> old(gWorld);
    gWorld = nullptr;  // callbacks between here and the new world see none
    try {
        gWorld = asLoadError([&] { return switchedWorld(std::move(old), scenePath, shell.useRecordFiles); }).release();
    } catch (const LoadError& message) {
        std::cerr << message.what() << std::endl;
    }
    if (!gWorld) {
        gRunning = false;
        return false;
    }
    announceTrack(*gWorld);
    if (shell.leaderboardSettings)
        startLeaderboard(*gWorld, *shell.leaderboardSettings);
    fitToFramebuffer(*gWorld, shell.framebufferWidth, shell.framebufferHeight);
    shell.audio.restart();
    shell.trimAfterNextFrame = true;
    std::cout << "Strecke: " << gWorld->facts.name << std::endl;
    gLastTime = gWorld->controls.input->time();  // loading time does not count into the first frame
    return true;
}

void shutdownGame(GameShell& shell)
{
    shell.audio.stop();
    forgetTrackChooser(shell.chooser);
    // The world releases GL objects, so it goes while the context still exists.
    delete gWorld;
    gWorld = nullptr;
    if (shell.window)
        glfwDestroyWindow(shell.window);
    shell.window = nullptr;
    glfwTerminate();
}

#pragma once
#include <optional>
#include <vector>
#include "audio/Audio.h"
#include "boardclient/LeaderboardLink.h"
#include "game/TrackChooserScreen.h"
#include "input/Gamepads.h"
#include "window/Fullscreen.h"

struct GLFWwindow;

// What the window sends between two frames, in the order it came: the
// callbacks only note it, and the frame update hands it to the world.
enum class WindowEvent { FocusLost, FocusBack, Iconified, Restored, FramebufferResized };

// Everything the running game keeps around the world, for the whole run and
// across its tracks: the window and what it reports, the run's settings, the
// sound, the track chooser and the pads. main owns the one shell; the window's
// user pointer leads GLFW's callbacks to it.
struct GameShell {
    static constexpr int windowWidth = 1024;
    static constexpr int windowHeight = 768;

    GLFWwindow* window = nullptr;
    bool warmUpHeap = true;  // false: start-up leaves the allocator as it is (the benchmark compares)
    bool useRecordFiles = true;  // --no-records turns them off for every track of the run
    std::optional<LinkSettings> leaderboardSettings;  // every track of the run talks to the same board
    // The driver lets go of the old level's last textures (the shadow map among
    // them) only once the new level's first frame has bound its own in their place.
    bool trimAfterNextFrame = false;

    Fullscreen fullscreen;
    // What the picture is drawn into; on a HiDPI screen more pixels than the window's size.
    int framebufferWidth = windowWidth;
    int framebufferHeight = windowHeight;
    std::vector<WindowEvent> windowEvents;  // since the last frame update

    Audio audio;
    ChooserScreen chooser;
    GamepadWatch gamepads;
};

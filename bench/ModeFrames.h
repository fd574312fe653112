#pragma once
#include <functional>
#include <string>
#include <vector>

class World;

// One way of playing the benchmark times a whole frame in: the option keys a
// player has on, set before the frame's update and taken back after its draw.
struct PlayMode {
    std::string name;  // figure keys: <name>_frame, ratio_<name>_to_pixel_floor, fps_<name>
    bool turbo;        // the turbo burns: the picture is blurred
    std::function<void(World&)> switchOn;
    std::function<void(World&)> switchOff;
};

// Plain, turbo, daylight cycle, wireframe and the free camera over the whole
// island, alone and in the combinations players use.
const std::vector<PlayMode>& playModes();

// The free camera high over the island, looking down at all of it.
void lookOverTheIsland(World& world);

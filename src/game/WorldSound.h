#pragma once
#include "audio/SoundCues.h"

class World;

// What the sound needs of the world this frame: speed, throttle, turbo, grip,
// the chassis' motion, the lap count and the best lap, and whether it may be heard.
SoundSnapshot soundSnapshot(const World& world);

#pragma once
#include "race/TickInput.h"
#include "race/TickRate.h"
#include "race/TickReport.h"

class World;

// A frame that owes more ticks runs only these; a long hitch slows the game
// instead of letting it jump ahead.
constexpr int maxTicksPerFrame = 15;

// One tick of the race and the poses it leaves for the frames to blend: the
// snail model, the follow camera and the lamp (and the daylight the lamp
// rides in); the records capture the snail. What the tick made happen waits
// in world.frameNews for the frame to show (presentTicks); files are written
// after the frame's ticks (saveRecords). Advances world.tickCount and
// world.gameTime.
TickReport tickWorld(World& world, const TickInput& in);

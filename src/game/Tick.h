#pragma once
#include "race/TickInput.h"
#include "race/TickRate.h"
#include "race/TickReport.h"

class World;

// A frame that owes more ticks runs only these; a long hitch slows the game
// instead of letting it jump ahead.
constexpr int maxTicksPerFrame = 15;

// One tick of the race, then what the picture and the records make of it:
// the snail model, needle and turbo gauge, lap texts and messages, daylight,
// the follow camera and the lap capture. Advances world.tickCount and
// world.gameTime; files are written after the frame's ticks (saveRecords).
TickReport tickWorld(World& world, const TickInput& in);

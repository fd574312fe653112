#pragma once
#include "game/TickInput.h"

class World;

// The game's rules run on a fixed step of game time, the rate their per-step
// constants were made for; the frame rate only decides how many run per frame.
constexpr int ticksPerSecond = 60;
constexpr double tickSeconds = 1.0 / ticksPerSecond;
// A frame that owes more ticks runs only these; a long hitch slows the game
// instead of letting it jump ahead.
constexpr int maxTicksPerFrame = 15;

// One tick: one physics step, then driving, turbo, restart, fall check, laps,
// needle, daylight and the follow camera. Advances world.tickCount and
// world.gameTime.
void tickWorld(World& world, const TickInput& in);

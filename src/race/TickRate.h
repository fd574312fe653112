#pragma once

// The game's rules run on a fixed step of game time, the rate their per-step
// constants were made for; the frame rate only decides how many run per frame.
constexpr int ticksPerSecond = 60;
constexpr double tickSeconds = 1.0 / ticksPerSecond;

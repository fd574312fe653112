#pragma once
#include <cstdint>
#include <vector>
#include "race/TickInput.h"

// A recorded run: the player's input for every tick from a fresh start, and
// a checksum of the snail's state after every full second of game time
// (checksums[k] belongs to tick 60 * (k + 1)).
struct Replay {
    uint64_t levelFingerprint = 0;  // the level (and rules) it was driven on
    std::vector<TickInput> ticks;
    std::vector<uint64_t> checksums;
};

// The tick after which checksum k was taken.
inline int64_t checksumTick(size_t k, int ticksPerSecond) { return int64_t(k + 1) * ticksPerSecond; }

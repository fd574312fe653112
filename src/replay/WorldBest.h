#pragma once
#include <cstdint>
#include <map>
#include <string>

// The best lap the leaderboard holds for a level, as the game shows it: the
// holder's name already in the on-screen font's Latin-1 (what the font cannot
// show becomes '?').
struct WorldBest {
    double seconds = 0.0;
    std::string holder;
};

// Level fingerprint -> its world best; empty when no leaderboard is set or none
// has answered yet.
using WorldBests = std::map<uint64_t, WorldBest>;

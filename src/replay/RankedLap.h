#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One lap on a level's board as the game lists it: its place, time and
// holder (in the on-screen font's Latin-1), and the id its record file is
// downloaded by.
struct RankedLap {
    int64_t id = 0;
    int64_t rank = 0;
    double seconds = 0.0;
    std::string holder;
};

// Level fingerprint -> its board's top laps, best first.
using RankedLaps = std::map<uint64_t, std::vector<RankedLap>>;

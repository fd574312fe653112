#pragma once
#include <optional>
#include "rescue/RescueRules.h"
#include "rescue/TrackLine.h"

// What the world keeps for rescues: the level's centre line (none: the game
// plays without rescues) and the watch's memory between ticks.
struct RescueState {
    std::optional<TrackLine> line;
    RescueWatch watch;
    RoadMemory road;
    bool keyWasDown = false;  // the key rescues once per press
    int count = 0;            // rescues so far, for tests and curious players
};

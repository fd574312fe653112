#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Math.h"

// Where the snail model was at one moment of a lap, in scene axes.
struct GhostPose {
    Vec3 position{0.0f};
    Quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The best lap ever driven on one level: its time, the snail's pose at every
// tick of it (pose k at lap time k / 60 s, for the ghost), and the recorded
// input of the run that drove it, so that the time can be proved by replaying.
struct LapRecord {
    uint64_t levelFingerprint = 0;  // which level (and rules) the lap was driven on
    uint32_t lapNumber = 0;         // the lap of the run in runInputs that set the time
    double lapSeconds = 0.0;
    std::vector<double> gateSplits;  // when the lap passed each gate; empty in a version-1 file
    std::vector<GhostPose> poses;
    std::vector<uint8_t> runInputs;  // a replay file of the run, kept as it is
};

// Poses per second: one per tick.
constexpr int ghostPosesPerSecond = 60;
// A lap of this length or longer is not a record anybody drove.
constexpr double longestRecordSeconds = 3600.0;
// The longest run a lap from elsewhere is driven again for, before it is
// believed: 15 minutes of game time (about a twentieth of a second of a
// processor per minute). Longer runs are refused undriven.
constexpr int64_t longestProvedRunTicks = 15 * 60 * 60;

// Poses a lap of the given length holds: lap times 0, 1/60, ... up to the
// first that reaches the finish. 0 for a time that is no lap.
uint32_t posesForLap(double lapSeconds);

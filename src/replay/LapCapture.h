#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "race/TickReport.h"
#include "replay/GhostLap.h"

class Race;

// A lap the capture saw from line to line.
struct CapturedLap {
    int32_t lapNumber = 0;  // as the lap counter showed it while it ran
    double lapSeconds = 0.0;
    std::vector<GhostPose> poses;  // resampled for a record
};

// Collects the snail's pose at every tick of the running lap.
struct LapCapture {
    std::vector<TimedPose> samples;  // this lap, from the tick before the line
    int32_t lapCount = 0;            // the lap the samples belong to; 0 before the first crossing
    double lapStartTime = 0.0;
    bool hasLastTick = false;
    double lastTickTime = 0.0;
    GhostPose lastTickPose;
};

// Feeds one tick: the game time at its end, the lap counter and the lap's
// start time after it, the snail's pose, and whether the tick crossed the line
// (starting lap 1 or ending a lap: lapEnded holds that lap's time). Returns
// the lap this tick finished, if any. A restart (lap counter back to 0) drops
// the lap in progress.
std::optional<CapturedLap> captureTick(LapCapture& capture, double gameTime, int32_t lapCount, double lapStartTime,
                                       const GhostPose& pose, bool crossedLine, std::optional<double> lapEnded);

// The same for the tick the race has just run, from what it reported.
std::optional<CapturedLap> captureRaceTick(LapCapture& capture, const Race& race, const TickReport& report);

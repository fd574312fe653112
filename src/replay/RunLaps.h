#pragma once
#include <optional>
#include <vector>
#include "replay/LapProof.h"
#include "replay/Replay.h"

// A lap a run drove, as the race drove it.
struct DrivenLap {
    int32_t number = 0;
    double seconds = 0.0;
    std::vector<double> gateSplits;
    std::vector<DrivenSample> driven;  // as in LapProof
};

// Every lap the run completes on the level, in order. Drives the whole run.
std::vector<DrivenLap> lapsOfRun(const RaceLevel& level, const Replay& run);

// The fastest of them (the earlier on a tie), if the run completes one.
std::optional<DrivenLap> bestLapOf(const std::vector<DrivenLap>& laps);

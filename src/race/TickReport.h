#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A lap that ended in the tick: its number (1 for the first) and its time.
struct FinishedLap {
    int32_t number = 0;
    double seconds = 0.0;
    bool bestOfRun = false;  // faster than every earlier lap of this run
    std::vector<double> gateSplits;  // when it passed each gate, since it began
};

// A gate passed in the tick: gate index (1 for the first after the line), the
// lap it belongs to, and the time since that lap began.
struct PassedGate {
    int32_t lap = 0;
    int32_t gate = 0;
    double split = 0.0;
};

// What happened in one tick. Everything that reacts to the race (the HUD,
// records and the ghost, sound, replays) reads this instead of comparing the
// race with the tick before.
struct TickReport {
    bool restarted = false;    // back at the start: lap count 0
    bool fell = false;         // below the island: the next tick restarts
    bool rescued = false;      // put back onto the road
    bool lapStarted = false;   // the first crossing of the line: lap 1 begins
    std::optional<FinishedLap> lap;
    std::optional<PassedGate> gate;
    bool turboStarted = false;
    bool turboStopped = false;
    float hit = 0.0f;          // m/s the chassis lost against the level in this tick; 0: none
    // The first time in a race that the float environment had been changed
    // (by a driver or a library) and was put back: what was changed.
    std::string floatEnvironmentRestored;
};

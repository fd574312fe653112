#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "replay/LapRecord.h"

struct RaceLevel;

// Loads the level of scenePath (relative to the game folder, which must be the
// working directory) the way the race needs it: physics, start, finish line,
// gates and centre line, without a window, GL or sound. Throws a German
// message naming the file when the level cannot be read.
std::shared_ptr<const RaceLevel> loadRaceLevel(const std::string& scenePath);
// The level's fingerprint (rules version included), as records and replays carry it.
uint64_t fingerprintOf(const RaceLevel& level);

// What driving a record's run again gave.
struct LapProof {
    bool proved = false;
    std::string reason;  // German, when not proved ("Runde weicht ab bei Tick T", ...)
};

// Drives record.runInputs on a fresh race of level and checks that lap
// record.lapNumber ends at exactly record.lapSeconds with every gate passed,
// and that the stored poses are the driven ones (within 1e-4). Safe to call
// from several threads at once on one level.
LapProof proveRecord(const RaceLevel& level, const LapRecord& record);

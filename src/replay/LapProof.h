#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Math.h"
#include "race/LoadRaceLevel.h"
#include "race/RaceLevel.h"
#include "replay/LapRecord.h"

// The level's fingerprint (rules version included), as records and replays carry it.
inline uint64_t fingerprintOf(const RaceLevel& level) { return level.fingerprint; }

// Where the snail was and how fast it went after one tick of a driven lap.
struct DrivenSample {
    double lapTime = 0.0;  // since the lap began; the last sample's is the lap time
    Vec3 position{0.0f};   // the model's origin, scene axes
    float speed = 0.0f;    // km/h, negative backwards
};

// What driving a record's run again gave.
struct LapProof {
    bool proved = false;
    std::string reason;  // German, when not proved ("Runde weicht ab bei Tick T", ...)
    int64_t tick = -1;   // where the run or the poses left the record, when they did
    // Of a proved lap, as driven here (never as the record claims): every
    // tick from the crossing that began it to the one that ended it, and when
    // it passed each gate.
    std::vector<DrivenSample> driven;
    std::vector<double> gateSplits;
};

// Drives record.runInputs on a fresh race of level and checks that lap
// record.lapNumber ends at exactly record.lapSeconds with every gate passed
// (at the stored splits, when the record has them), and that the stored
// poses are the driven ones (within 1e-4). Safe to call from several threads
// at once on one level. keepGoing, when given, is asked every second of game
// time; false ends the proof unproved ("abgebrochen"), so a game that quits
// does not wait for a downloaded record to be driven to its end.
LapProof proveRecord(const RaceLevel& level, const LapRecord& record, const std::function<bool()>& keepGoing = {});

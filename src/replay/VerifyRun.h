#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include "replay/LapRecord.h"

// What --verify is asked to prove.
struct VerifyRequest {
    std::string path;       // a replay, or a record file whose run is driven
    std::string scenePath;  // the level it must have been driven on
    bool useRecordFiles = true;  // a lap that beats the level's record is saved, as in play
    int hashEvery = 0;           // > 0: print the race's state hash every that many ticks
};

// Drives a recorded run as fast as it goes on the level's race, without a
// window, GL or sound: prints every gate and lap ("Zwischenzeit N.K: ...",
// "Runde N: ...") and how the run ended, or where it diverged. A record
// file's stored lap and ghost poses must be the driven ones. Returns the exit
// code; a refusal is one German line on err. started is called once the file
// and the level are read, before the first tick: a refused file prints
// nothing on out. recordSaved is told of each record the run saves.
class Race;

// "Zustand bei Tick N: HEX": the state hash builds and machines compare.
std::string stateHashLine(const Race& race);

int verifyRun(const VerifyRequest& request, std::ostream& out, std::ostream& err,
              const std::function<void()>& started = {},
              const std::function<void(const LapRecord&)>& recordSaved = {});

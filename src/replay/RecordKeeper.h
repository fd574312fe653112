#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "race/TickReport.h"
#include "replay/LapCapture.h"
#include "replay/LapRecord.h"
#include "replay/RecordStore.h"
#include "scene/Medals.h"

class Race;
struct RaceLevel;

// The records of one run, without a picture: the level's record file, the lap
// the ghost drives, the capture of the lap being driven, and a new record
// waiting to be written once the frame's ticks have run.
struct RecordKeeper {
    bool active = false;  // set up for this run (even with --no-records: the ghost races this run's best)
    RecordStore store;
    std::optional<LapRecord> ghostLap;  // the faster of the record and this run's best lap
    LapCapture capture;
    // The replay of the run so far, stored with a new record so that its time
    // can be proved; empty when the run is not recorded.
    std::function<std::vector<uint8_t>()> runInputs;
    std::optional<LapRecord> unsaved;  // written by saveRecords, never inside a tick
    // Told of every record saveRecords has written (the leaderboard's outbox takes a copy).
    std::function<void(const LapRecord&)> saved;
    // The level's author time, which medals are measured against; none: no
    // medals. Its author run is driven on a thread of its own while the game
    // starts (a tenth of a second on a small machine): authorRun until
    // authorTime() or saveRecords has taken its answer into authorSeconds.
    std::shared_future<std::optional<double>> authorRun;
    std::optional<double> authorSeconds;
    MedalSteps medalSteps;
    Medal newMedal = Medal::None;  // the better medal the record saveRecords wrote last has earned
};

// Opens the record of the level with this fingerprint from the records
// folder, unless useRecordFiles is false.
void openRecords(RecordKeeper& keeper, const std::string& scenePath, uint64_t fingerprint, bool useRecordFiles);

// A lap the keeper saw end, and what it made of it.
struct KeptLap {
    double seconds = 0.0;
    std::optional<double> ghostSeconds;  // the lap it raced, if any
    bool newGhost = false;               // it is now the lap the ghost drives
};

// After each tick: captures the snail's pose; at a finish keeps this run's
// best for the ghost and marks a new record for saving.
std::optional<KeptLap> keepRecordTick(RecordKeeper& keeper, const Race& race, const TickReport& report);

// The level's author time and medal steps (from its facts), for the medals of
// new records: the steps at once, the time driven on a thread of its own.
void knowAuthorTime(RecordKeeper& keeper, std::shared_ptr<const RaceLevel> level, const std::string& scenePath);

// The author time, waiting for its run the first time if it is still being driven.
const std::optional<double>& authorTime(RecordKeeper& keeper);

// After the frame's ticks: writes the record waiting since a tick, if any,
// and tells `saved` when it was written. A record that earns a better medal
// than the one it replaces prints "Medaille: NAME (Autorenzeit MM:SS:HH)"
// after its "Neuer Rekord" and sets newMedal; otherwise newMedal is None.
void saveRecords(RecordKeeper& keeper);

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include "race/RaceLevel.h"
#include "replay/LapRecord.h"

// A lap from elsewhere (a record file the player was given, a lap off the
// leaderboard) made fit to race as a ghost: it must read as a record, be of
// this level, and its run must drive its lap and poses again here. Nothing a
// stranger wrote is shown before that.
struct GhostProof {
    std::optional<LapRecord> lap;  // the proved lap
    std::string problem;           // German, when none: "ist unbrauchbar (...)", "geh\xf6rt zu Strecke HEX", ...
};

// keepGoing, when given, is asked every second of game time (see proveRecord).
GhostProof proveGhost(const uint8_t* data, size_t size, const RaceLevel& level,
                      const std::function<bool()>& keepGoing = {});

// --geist: the record file at path as a ghost on level. Without a lap, message
// is the one German line the game ends with ("Fehler: Die Runde in ...").
std::optional<LapRecord> proveGhostFile(const std::string& path, const RaceLevel& level, std::string& message);
